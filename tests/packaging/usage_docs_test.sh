#!/usr/bin/env bash
# The usage texts against what documents them and what the programs accept:
# `rz47cli --help` is the README's command-line block, every command it names is one
# rz47cli knows and the bash completion offers, the completion completes, every option
# `rz47-gauge-sim --help` names is accepted, and its fault options are the ones
# sim/README.md lists.
# Usage: usage_docs_test.sh SOURCE_DIR RZ47CLI RZ47_GAUGE_SIM
set -euo pipefail
src=$1 cli=$2 sim=$3
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The first fenced block after a heading of a Markdown file.
fenced_block() { awk -v h="$2" '$0 == h {f = 1; next} f && /^```/ {if (n++) exit; next} f && n {print}' "$1"; }

cli_help=$("$cli" --help)
readme_block=$(fenced_block "$src/README.md" "## Command line")
[ "$cli_help" = "$readme_block" ] ||
  fail "README's command-line block differs from rz47cli --help: $(diff <(echo "$readme_block") <(echo "$cli_help"))"

# Command names: the first word of each indented line under "commands:".
commands=$(echo "$cli_help" | awk '/^commands:/ {f = 1; next} /^$/ {f = 0} f && /^  [a-z]/ {print $1}')
[ "$(echo "$commands" | wc -l)" -ge 9 ] || fail "too few commands in the usage: $commands"
for command in $commands; do
  # Device commands run against the in-process simulated gauge, so none waits for one.
  err=$(RZ47_DEVICE=sim "$cli" --timeout 10 "$command" 2>&1 >/dev/null </dev/null) && true
  case $err in *"unknown command"*) fail "rz47cli does not know $command from its usage" ;; esac
done
"$cli" no-such-command >/dev/null 2>&1 && fail "rz47cli accepted an unknown command"
completion=$src/src/cli/rz47cli-completion.bash
offered=$(sed -n 's/^ *local commands="\(.*\)"$/\1/p' "$completion" | tr ' ' '\n')
[ "$offered" = "$commands" ] || fail "completion offers [$offered], the usage names [$commands]"

# Completions as bash computes them: words typed so far -> expected candidates.
complete_line() {
  bash -c 'source /usr/share/bash-completion/bash_completion; source "$1"; shift
           COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
           _rz47cli rz47cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
           printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " "' _ "$completion" "$@"
}
while IFS='|' read -r words expected; do
  read -ra typed <<<"$words"
  [ "${words: -1}" = " " ] && typed+=("")
  got=$(complete_line "${typed[@]}")
  [ "$got" = "$expected" ] || fail "completing '$words': got '$got', expected '$expected'"
done <<'EOF'
rz47cli ex|export 
rz47cli --l|--lang 
rz47cli --lang |en ru 
rz47cli --quiet w|write-materials 
rz47cli --port /dev/ttyUSB0 s|screenshot sort stats 
rz47cli sort a.rz4 3 |asc desc 
rz47cli read --|--dump --help --lang --merge --port --quiet --timeout --version 
rz47cli copy -|--block --help --lang --port --quiet --timeout --version 
rz47cli export a.rz4 --|--help --lang --port --quiet --separator --stats --timeout --version 
rz47cli export a.rz4 a.csv --separator |comma semicolon tab 
rz47cli write-materials --|--dry-run --help --lang --port --quiet --timeout --version 
rz47cli stats a.rz4 --la|--lang 
rz47cli copy a.rz4 --lang |en ru 
rz47cli -- s|screenshot sort stats 
rz47cli sort -o b.rz4 a.rz4 3 |asc desc 
EOF

sim_help=$("$sim" --help)
sim_options=$(echo "$sim_help" | grep -o '\[--[a-z-]*[^]]*\]' | tr -d '[]')
[ "$(echo "$sim_options" | wc -l)" -ge 10 ] || fail "too few options in the simulator's usage"
while read -r option value; do
  # Options are taken before --help is, so an unknown or malformed one fails first.
  "$sim" "$option" ${value:+1} --help >/dev/null 2>&1 || fail "rz47-gauge-sim refuses $option from its usage"
done <<<"$sim_options"
"$sim" --no-such-option --help >/dev/null 2>&1 && fail "rz47-gauge-sim accepted an unknown option"
fault_options=$(echo "$sim_options" | awk '$1 != "--fixture" && $1 != "--link" && $1 != "--replay" {print $1}' | sort)
table_options=$(grep -o '^| `--[a-z-]*' "$src/sim/README.md" | tr -d '|` ' | sort)
[ "$fault_options" = "$table_options" ] ||
  fail "sim/README.md lists [$table_options], the usage names [$fault_options]"

[ $failures -eq 0 ] || exit 1
echo "usage texts ok: $(echo "$commands" | wc -l) commands, $(echo "$sim_options" | wc -l) simulator options"
