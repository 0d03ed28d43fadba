#!/usr/bin/env bash
# bench/e2e/statistics_open.sh [BUILD_DIR] [RUNS] [ROWS]: Ctrl+T in the main window on
# ROWS realistic rows (1,000,000) until the statistics window has painted its figures,
# then a sort and a deletion with the window open against the same without it, RUNS
# times (5), with statistics_open_bench (offscreen); prints each run, the medians and
# the highest peak memory above the table alone.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(cd "${1:-build}" && pwd)
runs=${2:-5}
rows=${3:-1000000}
export LC_ALL=ru_RU.UTF-8 QT_QPA_PLATFORM=offscreen
painted=() sortWithout=() sortWith=() delWithout=() delWith=() figures=() openPeaks=() followPeaks=()
field() { sed -n "s/.*$1.*/\\1/p" <<<"$2"; }
for _ in $(seq "$runs"); do
  line=$("$build/bench/tools/statistics_open_bench" "$rows" 2>/dev/null)
  echo "$line"
  painted+=("$(field 'painted with figures after \([0-9]*\) ms' "$line")")
  sortWithout+=("$(field 'sort \([0-9]*\) ms without' "$line")")
  sortWith+=("$(field 'without the window, \([0-9]*\) ms with' "$line")")
  delWithout+=("$(field 'delete \([0-9]*\) ms without' "$line")")
  delWith+=("$(field 'ms without, \([0-9]*\) ms with' "$line")")
  figures+=("$(field 'new figures painted \([0-9]*\) ms later' "$line")")
  openPeaks+=("$(field 'peak opening [0-9]* MB (+\([0-9]*\) MB)' "$line")")
  followPeaks+=("$(field 'peak following [0-9]* MB (+\([0-9]*\) MB)' "$line")")
done
median() { printf '%s\n' "$@" | LC_ALL=C sort -n | sed -n "$((($# + 1) / 2))p"; }
highest() { printf '%s\n' "$@" | LC_ALL=C sort -n | tail -1; }
echo "statistics of $rows rows, median of $runs runs: painted $(median "${painted[@]}") ms after Ctrl+T;" \
  "sort $(median "${sortWithout[@]}") ms without the window, $(median "${sortWith[@]}") ms with it;" \
  "delete $(median "${delWithout[@]}") ms without, $(median "${delWith[@]}") ms with" \
  "(figures $(median "${figures[@]}") ms later); peak above the table: opening +$(highest "${openPeaks[@]}") MB," \
  "following +$(highest "${followPeaks[@]}") MB"
