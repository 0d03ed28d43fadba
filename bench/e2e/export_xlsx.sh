#!/usr/bin/env bash
# bench/e2e/export_xlsx.sh [BUILD_DIR] [RUNS] [ROWS]: `rz47cli export BIG.rz4 OUT.xlsx` of
# an archive of ROWS realistic rows (1,000,000) as a user runs it: median wall time of
# RUNS runs (3), peak memory, and the size of the workbook.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/e2e/measure.sh
e2e_setup "${1:-}" "${2:-}" "${3:-}" 3
e2e_measure "export $rows rows to .xlsx" "$runs" "$cli" --quiet export "$big" "$work/out.xlsx"
echo "workbook: $(($(stat -c %s "$work/out.xlsx") / 1024)) KB"
