#!/usr/bin/env bash
# Installs into a temporary prefix and checks that everything stands where the
# desktop looks for it, and that the installed kevcfg runs.
# Arguments: the build folder, the MIME checker.
set -euo pipefail
build=$1
mimecheck=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" > /dev/null
for program in kev-config kevcfg; do
    [ -x "$prefix/bin/$program" ] || fail "bin/$program"
done
# The simulator serves developers and stays out of the users' PATH.
sim=$prefix/libexec/kev-config/kev-panel-sim
[ -x "$sim" ] || fail "libexec/kev-config/kev-panel-sim"
[ ! -e "$prefix/bin/kev-panel-sim" ] || fail "the simulator in bin/"
entry=$prefix/share/applications/kev-config.desktop
desktop-file-validate "$entry" || fail "the desktop entry does not validate"
grep -q '^Exec=kev-config %f$' "$entry" || fail "the entry does not take a file"
grep -q '^Name\[ru\]=' "$entry" || fail "no Russian name"
[ -f "$prefix/share/icons/hicolor/scalable/apps/kev-config.svg" ] || fail "SVG icon"
for size in 16 32 48 64 128 256; do
    [ -f "$prefix/share/icons/hicolor/${size}x${size}/apps/kev-config.png" ] || fail "PNG icon $size"
done
[ -f "$prefix/share/metainfo/example.kev.config.metainfo.xml" ] || fail "AppStream metainfo"
[ -f "$prefix/share/doc/kev-config/copyright" ] || fail "copyright"

# A manual page for each program, naming every option its --help lists.
documents() { # page, then the options
    local page=$prefix/share/man/man1/$1.1.gz text option
    [ -f "$page" ] || fail "manual page $1"
    text=$(MANWIDTH=1000 man -l "$page" 2> /dev/null)
    shift
    for option in "$@"; do
        grep -qE -- "(^|[^a-z-])$option([^a-z-]|\$)" <<< "$text" || fail "manual page $(basename "$page") lacks $option"
    done
}
options() { grep -oE -- '(^|[ ,])--?[a-zA-Z][a-z-]*' | tr -d ' ,' | sort -u; }
documents kev-panel-sim $("$sim" --help | options)
documents kev-config $(QT_QPA_PLATFORM=offscreen "$prefix/bin/kev-config" --help | options)

# The MIME type: told by the header, so a text file named .cfg is not claimed.
update-mime-database "$prefix/share/mime"
files=$(mktemp -d)
"$prefix/bin/kevcfg" new --output "$files/panel.cfg"
printf '[section]\nkey=value\n' > "$files/other.cfg"
types=$(XDG_DATA_DIRS="$prefix/share:/usr/share" QT_QPA_PLATFORM=offscreen "$mimecheck" "$files/panel.cfg" "$files/other.cfg")
rm -rf "$files"
[ "$(echo "$types" | sed -n 1p)" = "application/x-kev-config" ] || fail "a configuration file is $types"
[ "$(echo "$types" | sed -n 2p)" != "application/x-kev-config" ] || fail "a text .cfg is claimed"

"$prefix/bin/kevcfg" --help | grep -q "kevcfg" || fail "the installed kevcfg --help"

# Shell completion: installed where bash and zsh look, and knowing every
# command and every option each command's usage names.
bashcomp=$prefix/share/bash-completion/completions/kevcfg
[ -f "$bashcomp" ] || fail "bash completion"
[ -f "$prefix/share/zsh/vendor-completions/_kevcfg" ] || fail "zsh completion"
complete_words() { # the words completion offers after the given ones
    PATH="$prefix/bin:$PATH" bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _kevcfg; printf "%s\n" "${COMPREPLY[@]}"' _ "$bashcomp" "$@"
}
complete_words kevcfg wr | grep -qx write || fail "completion of a command"
for command in $("$prefix/bin/kevcfg" --help | grep -oE '^  [a-z]+' | sort -u); do
    complete_words kevcfg "" | grep -qx "$command" || fail "completion lacks the command $command"
done
complete_words kevcfg activate --board 32_R | grep -qx 32_RGB_WIDE || fail "completion of a board"
for command in $(complete_words kevcfg ""); do
    case $command in --*) continue ;; esac
    offered=$(complete_words kevcfg "$command" -)
    usage=$("$prefix/bin/kevcfg" "$command" --help | { grep -o -- '--[a-z][a-z-]*\|\s-[qv]\b' || true; } | tr -d ' ' | sort -u)
    for option in $usage; do
        echo "$offered" | grep -qx -- "$option" || fail "completion of $command lacks $option"
    done
    documents kevcfg "$command" $usage
done
echo "installed and found where the desktop looks"
