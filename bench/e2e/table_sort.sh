#!/usr/bin/env bash
# bench/e2e/table_sort.sh [BUILD_DIR] [RUNS] [ROWS]: `rz47cli sort BIG.rz4 2 asc -o OUT.rz4`
# (load, sort by date and time, save) on an archive of ROWS realistic rows (1,000,000),
# as a user runs it: median wall time of RUNS runs (5) and peak memory.
# Also the descending sort and the sort by a text column (material), for comparison.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/e2e/measure.sh
e2e_setup "${1:-}" "${2:-}" "${3:-}" 5
e2e_measure "sort $rows rows by date asc" "$runs" "$cli" --quiet sort "$big" 2 asc -o "$work/out.rz4"
e2e_measure "sort $rows rows by date desc" "$runs" "$cli" --quiet sort "$big" 2 desc -o "$work/out.rz4"
e2e_measure "sort $rows rows by thickness" "$runs" "$cli" --quiet sort "$big" 6 asc -o "$work/out.rz4"
e2e_measure "sort $rows rows by material" "$runs" "$cli" --quiet sort "$big" 5 asc -o "$work/out.rz4"
