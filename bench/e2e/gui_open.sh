#!/usr/bin/env bash
# bench/e2e/gui_open.sh [BUILD_DIR] [RUNS] [ROWS]: the main window opening an archive of
# ROWS realistic rows (1,000,000) as `rz47 FILE` does, RUNS times (5), with
# archive_gui_open_bench (offscreen); prints each run and the median time until the
# window has shown the table, and the highest peak memory.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(cd "${1:-build}" && pwd)
runs=${2:-5}
rows=${3:-1000000}
export LC_ALL=ru_RU.UTF-8 QT_QPA_PLATFORM=offscreen
shown=() peaks=()
for _ in $(seq "$runs"); do
  line=$("$build/bench/archive/archive_gui_open_bench" "$rows")
  echo "$line"
  shown+=("$(sed -n 's/.*shown after \([0-9]*\) ms.*/\1/p' <<<"$line")")
  peaks+=("$(sed -n 's/.*peak \([0-9]*\) MB.*/\1/p' <<<"$line")")
done
median=$(printf '%s\n' "${shown[@]}" | LC_ALL=C sort -n | sed -n "$(((runs + 1) / 2))p")
peak=$(printf '%s\n' "${peaks[@]}" | LC_ALL=C sort -n | tail -1)
echo "open $rows rows in the window: median $median ms until shown of $runs runs, peak $peak MB"
