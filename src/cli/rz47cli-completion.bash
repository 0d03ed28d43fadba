# bash completion for rz47cli. The command names are those of rz47cli.usage (the
# package test compares them).
_rz47cli() {
  local cur prev words cword
  _init_completion || return
  local commands="devices read materials write-materials screenshot sort export report copy stats"

  case $prev in
    --port) _filedir; return ;;
    --lang) COMPREPLY=($(compgen -W "ru en" -- "$cur")); return ;;
    --timeout | --ink | --paper | --block) return ;;
  esac

  # The global options stand before or after the command.
  local globals="--port --lang --timeout --quiet --help --version"
  # The command is the first word that is no option nor an option's value; after
  # "--" every word is one.
  local i command=""
  for ((i = 1; i < cword; i++)); do
    case ${words[i]} in
      --) ((i + 1 < cword)) && command=${words[i + 1]}; break ;;
      --port | --lang | --timeout | -o | --merge | --dump | --ink | --paper | --separator | --block) ((i++)) ;;
      -*) ;;
      *) command=${words[i]}; break ;;
    esac
  done

  if [[ -z $command ]]; then
    if [[ $cur == -* ]]; then
      COMPREPLY=($(compgen -W "$globals -h" -- "$cur"))
    else
      COMPREPLY=($(compgen -W "$commands" -- "$cur"))
    fi
    return
  fi

  case $command in
    read)
      case $prev in
        -o | --merge) _filedir rz4; return ;;
        --dump) _filedir; return ;;
      esac
      COMPREPLY=($(compgen -W "-o --merge --dump $globals" -- "$cur")) ;;
    write-materials)
      [[ $cur == -* ]] && COMPREPLY=($(compgen -W "--dry-run $globals" -- "$cur")) || _filedir ;;
    screenshot)
      [[ $prev == -o ]] && { _filedir bmp; return; }
      COMPREPLY=($(compgen -W "-o --ink --paper $globals" -- "$cur")) ;;
    sort)
      case $prev in
        -o) _filedir rz4; return ;;
        [0-9]*) COMPREPLY=($(compgen -W "asc desc" -- "$cur")); return ;;
      esac
      [[ $cur == -* ]] && COMPREPLY=($(compgen -W "-o $globals" -- "$cur")) || _filedir rz4 ;;
    export)
      if [[ $prev == --separator ]]; then COMPREPLY=($(compgen -W "semicolon comma tab" -- "$cur"))
      elif [[ $cur == -* ]]; then COMPREPLY=($(compgen -W "--stats --separator $globals" -- "$cur"))
      elif [[ $prev == export ]]; then _filedir rz4; else _filedir '@(xlsx|xls|csv)'; fi ;;
    report)
      [[ $prev == -o ]] && { _filedir pdf; return; }
      [[ $cur == -* ]] && COMPREPLY=($(compgen -W "-o --stats $globals" -- "$cur")) || _filedir rz4 ;;
    copy)
      [[ $cur == -* ]] && COMPREPLY=($(compgen -W "--block $globals" -- "$cur")) || _filedir rz4 ;;
    stats)
      [[ $cur == -* ]] && COMPREPLY=($(compgen -W "--json $globals" -- "$cur")) || _filedir rz4 ;;
  esac
} &&
  complete -F _rz47cli rz47cli
