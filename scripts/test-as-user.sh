#!/usr/bin/env bash
# scripts/test-as-user.sh BUILD_DIR [CTEST ARGS...]: runs ctest in BUILD_DIR as an
# ordinary user, the way the program's users run it. As root it makes a system account
# without privileges (rz47-tester) and runs the tests under it with setpriv; as any
# other user it runs them as that user. A privilege that users lack (a scheduling
# class they cannot leave, a device node only root may open) then fails a test.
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
# ctest keeps its logs in the build tree; the tester may write there and nowhere else.
mkdir -p "$build/Testing/Temporary"
chmod 1777 "$build/Testing" "$build/Testing/Temporary"
runtime=$(mktemp -d)
chown "$uid:$gid" "$runtime"
chmod 700 "$runtime"
trap 'rm -rf "$runtime"' EXIT
status=0
env -i PATH="$PATH" LANG="${LANG:-C.UTF-8}" ${LC_ALL:+LC_ALL="$LC_ALL"} HOME="$runtime" \
  XDG_RUNTIME_DIR="$runtime" TMPDIR=/tmp QT_QPA_PLATFORM=offscreen \
  setpriv --reuid="$uid" --regid="$gid" --clear-groups --inh-caps=-all \
  ctest --test-dir "$build" "$@" || status=$?
exit $status
