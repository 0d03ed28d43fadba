# Shared by the end-to-end scripts of bench/e2e (sourced, not run).
#
# e2e_setup [BUILD_DIR] [RUNS] [ROWS] DEFAULT_RUNS: the scripts' common start: sets
#   build, runs, rows (1,000,000), cli (rz47cli of the build), big (the archive of
#   `rows` rows) and work (a scratch folder removed when the script ends).
# e2e_big_archive BUILD ROWS: prints the path of an archive of ROWS realistic rows,
#   made once by make_big_archive into /var/tmp/rz47-bench and kept for later runs.
# e2e_gauge_fixture FILE: writes a simulated gauge's fixture (sim/gauge_fixture.h)
#   of 1,600 records of 2026 (the big archive holds 2014 to 2025), every tenth one
#   with the moment of the record before it, so a merge's duplicate test finds some.
# e2e_measure LABEL RUNS CMD...: runs CMD RUNS times and prints one line: LABEL,
#   the median wall time (process start included), the median processor time
#   (user + system; steadier than the wall time on a busy machine) and the highest
#   peak resident memory of the runs. CMD failing stops the script.
#
# The archive's texts are those of a Russian machine (dates dd.MM.yyyy, decimal
# comma), so the programs run in that locale.
export LC_ALL=ru_RU.UTF-8

e2e_setup() {
  build=$(cd "${1:-build}" && pwd)
  runs=${2:-$4}
  rows=${3:-1000000}
  cli=$build/src/cli/rz47cli
  big=$(e2e_big_archive "$build" "$rows")
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
}

e2e_big_archive() {
  local build=$1 rows=$2
  local dir=/var/tmp/rz47-bench
  local file=$dir/big-$rows.rz4
  mkdir -p "$dir"
  if [ ! -s "$file" ]; then
    "$build/bench/archive/make_big_archive" "$file.part" "$rows" >&2
    mv "$file.part" "$file"
  fi
  echo "$file"
}

e2e_gauge_fixture() {
  LC_ALL=C awk 'BEGIN {
    for (i = 0; i < 1600; i++) {
      k = i % 10 == 9 ? i - 1 : i
      s = k * 53 % 86400
      printf "record\t%02d.%02d.2026\t%02d:%02d:%02d\t%d\t%d\t%d\t%d.%02d\t%d\n",
        1 + k % 28, 1 + int(k / 28) % 12, int(s / 3600), int(s / 60) % 60, s % 60,
        1 + int(i / 10) % 250, 1 + i % 10, i % 13, 20 + i % 480, i % 100, 900 + i * 7 % 4000
    }
  }' >"$1"
}

e2e_measure() {
  local label=$1 runs=$2
  shift 2
  local log times=() cpus=() peak=0
  log=$(mktemp)
  for _ in $(seq "$runs"); do
    if ! /usr/bin/time -f '%e %U %S %M' -o "$log" "$@" >/dev/null; then
      echo "$label: command failed: $*" >&2
      cat "$log" >&2
      rm -f "$log"
      return 1
    fi
    local wall user sys rss
    read -r wall user sys rss <"$log"
    times+=("$wall")
    cpus+=("$(LC_ALL=C awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.2f", u + s }')")
    [ "$rss" -gt "$peak" ] && peak=$rss
  done
  rm -f "$log"
  local median cpu
  median=$(printf '%s\n' "${times[@]}" | LC_ALL=C sort -n | sed -n "$(((runs + 1) / 2))p")
  cpu=$(printf '%s\n' "${cpus[@]}" | LC_ALL=C sort -n | sed -n "$(((runs + 1) / 2))p")
  LC_ALL=C awk -v l="$label" -v n="$runs" -v t="$median" -v c="$cpu" -v m="$peak" -v all="${times[*]}" \
    'BEGIN { printf "%-34s median %.2f s wall, %.2f s cpu of %d runs (%s), peak %.0f MB\n", l, t, c, n, all, m / 1024 }'
}
