#!/usr/bin/env bash
# bench/e2e/gui_open.sh [BUILD_DIR] [RUNS] [ROWS]: `rz47 ARCHIVE` as a user starts it,
# with an archive of ROWS realistic rows (1,000,000), RUNS times (5): the time from
# the process start to the first paint of the table with its rows (the program
# reports that paint when RZ47_REPORT_PAINT is set), the processor time used until
# then and the peak memory. Offscreen unless QT_QPA_PLATFORM is set (xcb with a
# DISPLAY measures a real X server too). Prints each run and the medians.
set -euo pipefail
source "$(dirname "$0")/measure.sh"
e2e_setup "${1:-build}" "${2:-}" "${3:-}" 5
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} RZ47_REPORT_PAINT=1
export XDG_RUNTIME_DIR=$work XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config
ticks=$(getconf CLK_TCK)
walls=() cpus=() peaks=()
for _ in $(seq "$runs"); do
  log=$work/stderr
  : >"$log"
  start=$(date +%s%N)
  "$build/src/app/rz47" "$big" 2>"$log" &
  pid=$!
  until grep -q "painted table" "$log"; do
    kill -0 "$pid" 2>/dev/null || { cat "$log" >&2; echo "rz47 ended before painting" >&2; exit 1; }
    sleep 0.002
  done
  read -r -a stat <"/proc/$pid/stat"
  peak=$(awk '/VmHWM/ {print int($2 / 1024)}' "/proc/$pid/status")
  kill "$pid"; wait "$pid" 2>/dev/null || true
  painted=$(sed -n 's/.*painted table at \([0-9]*\) (rows \([0-9]*\)).*/\1 \2/p' "$log")
  shown=${painted#* }
  [ "$shown" = "$rows" ] || { echo "painted $shown rows, not $rows" >&2; exit 1; }
  wall=$(((${painted% *} - start) / 1000000))
  cpu=$(((stat[13] + stat[14]) * 1000 / ticks))
  echo "painted $rows rows after $wall ms (processor $cpu ms), peak $peak MB"
  walls+=("$wall") cpus+=("$cpu") peaks+=("$peak")
done
median() { printf '%s\n' "$@" | LC_ALL=C sort -n | sed -n "$((($# + 1) / 2))p"; }
echo "rz47 ARCHIVE of $rows rows until the table is painted: median $(median "${walls[@]}") ms" \
  "(processor $(median "${cpus[@]}") ms) of $runs runs, peak $(median "${peaks[@]}") MB"
