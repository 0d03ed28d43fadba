#!/usr/bin/env bash
# bench/device/busy_core_read.sh [BUILD_DIR] [RUNS]: the time of a 300-record read
# (`rz47cli read` from rz47-gauge-sim over a pseudo-terminal) by an ordinary user, all
# on one core, first with that core idle, then with a busy process beside it.
# Prints the median of RUNS reads for each and their ratio; an ordinary user's read
# must not be starved by a busy machine (target: ratio <= 2).
# As root, the programs run as the unprivileged account scripts/test-as-user.sh uses.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(cd "${1:-build}" && pwd)
runs=${2:-5}
sim=$build/sim/rz47-gauge-sim
cli=$build/src/cli/rz47cli
work=$(mktemp -d)
chmod 755 "$work"
as_user=()
who=$(id -un)
if [ "$(id -u)" -eq 0 ]; then
  id -u rz47-tester >/dev/null 2>&1 || useradd --system --no-create-home --home-dir /nonexistent \
    --shell /usr/sbin/nologin rz47-tester
  chown rz47-tester "$work"
  who=rz47-tester
  as_user=(setpriv --reuid="$(id -u rz47-tester)" --regid="$(id -g rz47-tester)" --clear-groups)
fi
busy=""
simpid=""
cleanup() {
  [ -n "$busy" ] && kill "$busy" 2>/dev/null
  [ -n "$simpid" ] && kill "$simpid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# The gauge, on core 0 like everything else here.
taskset -c 0 "${as_user[@]}" "$sim" --link "$work/gauge" >"$work/sim.out" 2>&1 &
simpid=$!
for _ in $(seq 50); do [ -e "$work/gauge" ] && break; sleep 0.1; done

median_read_seconds() {
  local times=()
  for _ in $(seq "$runs"); do
    local t0 t1
    t0=$(date +%s.%N)
    taskset -c 0 "${as_user[@]}" "$cli" --quiet --port "$work/gauge" read -o "$work/out.rz4"
    t1=$(date +%s.%N)
    times+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')")
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p"
}

idle=$(median_read_seconds)
taskset -c 0 "${as_user[@]}" sh -c 'while :; do :; done' &
busy=$!
loaded=$(median_read_seconds)
awk -v who="$who" -v n="$runs" -v a="$idle" -v b="$loaded" \
  'BEGIN { printf "user %s, %d reads each: idle core %.3f s, busy core %.3f s, ratio %.2f\n", who, n, a, b, b / a }'
