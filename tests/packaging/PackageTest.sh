#!/usr/bin/env bash
# Builds the Debian package as `make package` does (an optimised build of its
# own, not the sanitized one of the tests), has lintian judge it and fails on
# any error or warning, then checks what the package holds.
# Arguments: the source folder, the folder for the package's build.
set -euo pipefail
source=$1
build=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

log=$(mktemp)
trap 'rm -f "$log"' EXIT
quietly() { "$@" > "$log" 2>&1 || { cat "$log"; fail "$*"; }; }
quietly cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKEV_BUILD_TESTS=OFF
quietly cmake --build "$build" --parallel 2
rm -f "$build"/kev-config_*.deb
quietly cpack --config "$build/CPackConfig.cmake" -B "$build"
debs=("$build"/kev-config_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made ${debs[*]}"
deb=${debs[0]}

lintian --fail-on error,warning "$deb" 2> "$log" || { cat "$log"; fail "lintian finds errors or warnings in $(basename "$deb")"; }

root=$(mktemp -d)
trap 'rm -rf "$root" "$log"' EXIT
dpkg-deb --extract "$deb" "$root"
dpkg-deb --control "$deb" "$root/DEBIAN"
version=$(dpkg-deb --field "$deb" Version)

# dpkg's triggers register the MIME type, the entry and the icon.
for script in preinst postinst prerm postrm; do
    [ ! -e "$root/DEBIAN/$script" ] || fail "a hand-written $script"
done
dpkg-deb --field "$deb" Depends | grep -q 'libqt6widgets6' || fail "no dependency on Qt Widgets"
[ "$(dpkg-deb --field "$deb" Description | wc -l)" -gt 3 ] || fail "no long description"

# The programs in the users' PATH, the simulator for developers beside them.
[ "$(ls "$root/usr/bin")" = "$(printf 'kev-config\nkevcfg')" ] || fail "usr/bin holds $(ls "$root/usr/bin")"
sim=$root/usr/libexec/kev-config/kev-panel-sim
[ -x "$sim" ] || fail "the simulator is not in usr/libexec/kev-config"
"$sim" --version | grep -q "^kev-panel-sim $version\b" || fail "the packaged simulator's version"

# Hardened as Debian's own programs are; lintian only mentions some of it.
fortified=0
for program in "$root/usr/bin/kev-config" "$root/usr/bin/kevcfg" "$sim"; do
    name=$(basename "$program")
    headers=$(readelf --wide --file-header --program-headers --dynamic "$program")
    grep -q 'Type:.*DYN' <<< "$headers" || fail "$name is not position-independent"
    grep -q 'GNU_RELRO' <<< "$headers" || fail "$name has no read-only relocations"
    grep -q 'FLAGS.*BIND_NOW\|FLAGS_1.*NOW' <<< "$headers" || fail "$name does not bind at start"
    symbols=$(readelf --wide --dyn-syms "$program")
    grep -q '__stack_chk_fail' <<< "$symbols" || fail "$name has no stack protector"
    grep -q '__[a-z]*_chk@' <<< "$symbols" && fortified=$((fortified + 1))
done
# The simulator's buffers are sized at run time, so none of its calls can be
# checked; the programs that print with sizes known when compiled can.
[ $fortified -gt 0 ] || fail "no fortified call in any program"

# The manual pages compressed and formatting cleanly.
for page in kev-config kevcfg kev-panel-sim; do
    file=$root/usr/share/man/man1/$page.1.gz
    gzip -t "$file" || fail "manual page $page"
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$file" 2>&1 > /dev/null)
    [ -z "$warnings" ] || fail "manual page $page: $warnings"
done
[ -z "$(find "$root/usr/share/man" -type f ! -name '*.gz')" ] || fail "an uncompressed manual page"

# The licence, and a changelog that names this version.
doc=$root/usr/share/doc/kev-config
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$doc/copyright" ||
    fail "the copyright file is not machine-readable"
changes=$(mktemp)
zcat "$doc/changelog.gz" > "$changes"
logged=$(dpkg-parsechangelog -l "$changes" -S Version)
rm -f "$changes"
[ "$logged" = "$version" ] || fail "the changelog's last version is $logged, the package's $version"

# What software centres read: valid, naming the desktop entry and this release.
metainfo=$root/usr/share/metainfo/example.kev.config.metainfo.xml
verdict=$(appstreamcli validate --no-net "$metainfo") || fail "the metainfo does not validate: $verdict"
entry=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
[ -f "$root/usr/share/applications/$entry" ] || fail "the metainfo launches $entry, which is not there"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo lists no release $version"

echo "$(basename "$deb"): lintian clean, laid out as Debian expects"
