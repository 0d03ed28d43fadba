#!/usr/bin/env bash
# bench/e2e/merge_read.sh [BUILD_DIR] [RUNS] [ROWS]: `rz47cli read --merge BIG.rz4 -o OUT.rz4`
# from the in-process simulated gauge (RZ47_DEVICE=sim) holding 1,600 records, all new
# to the archive of ROWS realistic rows (1,000,000): load, read, duplicate test, save.
# Then the same read into a fresh table, to tell the read itself from the merge.
# Prints the median wall time of RUNS runs (5) and peak memory.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/e2e/measure.sh
e2e_setup "${1:-}" "${2:-}" "${3:-}" 5
e2e_gauge_fixture "$work/gauge.txt"
# The store of previous reads goes into the scratch folder, not the user's.
export RZ47_DEVICE=sim RZ47_SIM_FIXTURE=$work/gauge.txt XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config
e2e_measure "read 1600 + merge into $rows rows" "$runs" "$cli" --quiet read --merge "$big" -o "$work/out.rz4"
e2e_measure "read 1600 into an empty table" "$runs" "$cli" --quiet read -o "$work/out.rz4"
