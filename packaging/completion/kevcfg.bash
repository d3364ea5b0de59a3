# bash completion for kevcfg: commands, their options, port names and board names.

_kevcfg() {
    local cur prev command
    COMPREPLY=()
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD - 1]}
    command=${COMP_WORDS[1]}

    local commands="new check show get set sheet ports info read write diff apply activate scan"
    local link="--port --address --baud --stop-bits --parity -v -q"
    if [[ $COMP_CWORD -eq 1 ]]; then
        COMPREPLY=($(compgen -W "$commands --help --version" -- "$cur"))
        return
    fi

    case $prev in
    --port)
        COMPREPLY=($(compgen -W "$(kevcfg ports 2>/dev/null)" -- "$cur"))
        return
        ;;
    --board)
        COMPREPLY=($(compgen -W "32_NORM 32_WIDE 24_WIDE 48_WIDE 16_WIDE 32_RGB_WIDE UNDEFINED" -- "$cur"))
        return
        ;;
    --baud)
        COMPREPLY=($(compgen -W "9600 14400 19200 28800 38400 57600 115200 all" -- "$cur"))
        return
        ;;
    --parity)
        COMPREPLY=($(compgen -W "none even odd all" -- "$cur"))
        return
        ;;
    --stop-bits)
        COMPREPLY=($(compgen -W "1 2" -- "$cur"))
        return
        ;;
    --output | --pdf)
        COMPREPLY=($(compgen -f -- "$cur"))
        return
        ;;
    --address | --from | --to | --wait)
        return
        ;;
    esac

    local options
    case $command in
    new) options="--output" ;;
    check) options="" ;;
    show) options="--json" ;;
    get) options="" ;;
    set) options="--output" ;;
    sheet) options="--pdf" ;;
    ports) options="" ;;
    info) options="--json $link" ;;
    read) options="--output --namur $link" ;;
    write) options="--namur --apply --verify --dry-run --json $link" ;;
    diff) options="--namur --json $link" ;;
    apply) options="$link" ;;
    activate) options="--board $link" ;;
    scan) options="--port --from --to --baud --parity --stop-bits --wait --json -q" ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options --help --version" -- "$cur"))
    else
        COMPREPLY=($(compgen -f -- "$cur"))
    fi
}
complete -F _kevcfg kevcfg
