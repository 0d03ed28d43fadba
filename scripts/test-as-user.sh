#!/usr/bin/env bash
# scripts/test-as-user.sh BUILD_DIR [CTEST ARGS...]: runs ctest in BUILD_DIR as an
# ordinary user, the way the program's users run it. As root it makes a system account
# without privileges (rz47-tester) and runs the tests under it with setpriv; as any
# other user it runs them as that user. A privilege that users lack (a scheduling
# class they cannot leave, a folder only root may write) then fails a test.
# Where the account cannot reach the build tree (a checkout under /root), the tests
# run as root with every capability dropped instead, which takes the same privileges
# away (CAP_SYS_NICE, CAP_DAC_OVERRIDE, ...).
set -euo pipefail
build=$(cd "$1" && pwd)
shift
if [ "$(id -u)" -ne 0 ]; then
  exec ctest --test-dir "$build" "$@"
fi
user=rz47-tester
id -u "$user" >/dev/null 2>&1 || useradd --system --no-create-home --home-dir /nonexistent \
  --shell /usr/sbin/nologin "$user"
uid=$(id -u "$user")
gid=$(id -g "$user")
# ctest keeps its logs in the build tree, and the tests their data folders (kept reads,
# recovery copies): the tester may write there and nowhere else in it.
mkdir -p "$build/Testing/Temporary"
chmod 1777 "$build/Testing" "$build/Testing/Temporary"
rm -rf "$build/test-home"
mkdir -p "$build/test-home"
chmod 1777 "$build/test-home"
runtime=$(mktemp -d)
chown "$uid:$gid" "$runtime"
chmod 700 "$runtime"
trap 'rm -rf "$runtime"' EXIT
drop=(setpriv --reuid="$uid" --regid="$gid" --clear-groups --inh-caps=-all)
if ! "${drop[@]}" test -r "$build/CTestTestfile.cmake"; then
  echo "($user cannot reach $build: running as root without capabilities)"
  chown 0:0 "$runtime"
  drop=(setpriv --inh-caps=-all --ambient-caps=-all --bounding-set=-all)
fi
status=0
env -i PATH="$PATH" LANG="${LANG:-C.UTF-8}" ${LC_ALL:+LC_ALL="$LC_ALL"} HOME="$runtime" \
  XDG_RUNTIME_DIR="$runtime" TMPDIR=/tmp QT_QPA_PLATFORM=offscreen \
  "${drop[@]}" ctest --test-dir "$build" "$@" || status=$?
exit $status
