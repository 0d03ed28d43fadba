#!/usr/bin/env bash
# bench/device/pty_read.sh [BUILD_DIR] [RUNS]: `rz47cli read` of 1,600 records from
# rz47-gauge-sim over a pseudo-terminal, through the real serial code, as a user runs
# it (process start included): median wall and processor time of RUNS reads (5) and
# peak memory, and the time a record.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(cd "${1:-build}" && pwd)
runs=${2:-5}
. bench/e2e/measure.sh
sim=$build/sim/rz47-gauge-sim
cli=$build/src/cli/rz47cli
work=$(mktemp -d)
simpid=""
cleanup() {
  [ -n "$simpid" ] && kill "$simpid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
e2e_gauge_fixture "$work/gauge.txt"
"$sim" --fixture "$work/gauge.txt" --link "$work/gauge" >"$work/sim.out" 2>&1 &
simpid=$!
for _ in $(seq 50); do [ -e "$work/gauge" ] && break; sleep 0.1; done
# The store of previous reads goes into the scratch folder, not the user's.
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config
line=$(e2e_measure "read 1600 records over a pty" "$runs" "$cli" --quiet --port "$work/gauge" read -o "$work/out.rz4")
echo "$line"
LC_ALL=C awk -v t="$(sed -n 's/.*median \([0-9.]*\) s wall.*/\1/p' <<<"$line")" \
  'BEGIN { printf "%.0f us a record (the 1 Mbaud wire needs 340)\n", t * 1e6 / 1600 }'
