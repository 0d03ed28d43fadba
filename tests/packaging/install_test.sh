#!/usr/bin/env bash
# Installs the Debian package on a bare Debian 12 (debootstrap minbase: nothing the
# package does not pull in) with the commands of the README's Install section, then
# uses what it installed: rz47cli --help, a read from rz47-gauge-sim over a
# pseudo-terminal, an export and a report from that read, rz47 --version.
#
# Usage: install_test.sh BUILD_DIR   (as root: debootstrap, chroot and mounts)
# The bare tree and apt's downloads are kept under RZ47_CHROOT_CACHE (default
# /var/tmp/rz47-install-test) and reused; each run installs into a fresh copy.
set -euo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$(dirname "$0")/../.." && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || fail "the install test needs root (debootstrap, chroot)"

cache=${RZ47_CHROOT_CACHE:-/var/tmp/rz47-install-test}
mkdir -p "$cache/apt-archives/partial"
work=$(mktemp -d /var/tmp/rz47-install.XXXXXX)
root=$work/root
cleanup() {
  for m in var/cache/apt/archives dev/pts dev proc; do
    mountpoint -q "$root/$m" 2>/dev/null && umount -l "$root/$m"
  done
  # Never into a mount that is somehow still there.
  rm -rf --one-file-system "$work"
}
trap cleanup EXIT

# The bare tree, made once from the mirror this machine's apt uses (as a new machine's
# installer would) and made again when the mirror changes or after a month.
mirror=$(grep -hoE '^(URIs:|deb) *[^ ]+' /etc/apt/sources.list.d/*.sources /etc/apt/sources.list 2>/dev/null \
  | awk '{print $NF}' | grep -E '/debian/?$' | head -1) || true
[ -n "$mirror" ] || fail "no Debian mirror in the apt sources"
base=$cache/bookworm-minbase
(
  flock 9
  if [ "$(cat "$base.mirror" 2>/dev/null)" != "$mirror" ] || [ -n "$(find "$base.mirror" -mtime +30)" ]; then
    echo "install test: debootstrap bookworm from $mirror into $base"
    rm -rf --one-file-system "$base" "$base.new" "$base.mirror"
    debootstrap --variant=minbase bookworm "$base.new" "$mirror" >"$cache/debootstrap.log" 2>&1 \
      || fail "debootstrap (see $cache/debootstrap.log)"
    mv "$base.new" "$base"
    echo "$mirror" >"$base.mirror"
  fi
) 9>"$cache/lock"
cp -a "$base" "$root"

# The package, made as the README says (cpack -G DEB in the build folder).
(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/out/*.deb)
version=$(dpkg-deb -f "$deb" Version)
mkdir -p "$root/root/project/build"
cp "$deb" "$root/root/project/build/"

mount --bind /proc "$root/proc"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
mount --bind "$cache/apt-archives" "$root/var/cache/apt/archives"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# Stand-ins for the user at the keyboard: root needs no sudo, and apt's question is
# answered yes. The downloads stay in the cache for the next run.
printf '#!/bin/sh\nexec "$@"\n' >"$root/usr/local/bin/sudo"
chmod 755 "$root/usr/local/bin/sudo"
printf 'APT::Get::Assume-Yes "true";\nBinary::apt::APT::Keep-Downloaded-Packages "true";\n' \
  >"$root/etc/apt/apt.conf.d/90install-test"

install=$(awk '$0 == "## Install" {f = 1; next} f && /^## / {exit} f && /^```/ {if (n++) exit; next} f && n {print}' "$src/README.md")
[ -n "$install" ] || fail "no command block in the README's Install section"
echo "install test: running the README's Install commands in the bare system:"
echo "$install" | sed 's/^/  /'
chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  DEBIAN_FRONTEND=noninteractive /bin/bash -euo pipefail -c "cd /root/project && $install" >"$work/install.log" 2>&1 \
  || { tail -30 "$work/install.log"; fail "the README's Install commands failed"; }

cat >"$root/root/check.sh" <<'EOS'
#!/bin/bash
# Runs in the bare system after the install.
set -euo pipefail
version=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
cd "$(mktemp -d)"
for program in rz47 rz47cli rz47-gauge-sim; do
  missing=$(ldd "/usr/bin/$program" | grep 'not found' || true)
  [ -z "$missing" ] || fail "$program lacks libraries: $missing"
done
rz47cli --help | head -1 | grep -q '^usage: rz47cli ' || fail "rz47cli --help"
[ "$(rz47 --version)" = "rz47 $version" ] || fail "rz47 --version says '$(rz47 --version)', not rz47 $version"

# The simulator prints its terminal's path once it serves; the read goes through the
# serial code on that terminal.
exec 3< <(exec rz47-gauge-sim --link "$PWD/gauge")
sim=$!
read -r port <&3 || fail "rz47-gauge-sim printed no terminal"
rz47cli --quiet --port "$PWD/gauge" read -o demo.rz4 || fail "read from $port"
kill "$sim"
rows=$(rz47cli copy demo.rz4 | wc -l)
[ "$rows" -eq 301 ] || fail "the read table has $rows lines, not the heading and 300 demo rows"
rz47cli export demo.rz4 demo.xlsx || fail "export"
[ "$(head -c 2 demo.xlsx)" = "PK" ] || fail "the workbook is no zip file"
# The report paints with Qt's offscreen platform and the packaged fonts.
rz47cli report demo.rz4 -o demo.pdf || fail "report"
[ "$(head -c 5 demo.pdf)" = "%PDF-" ] || fail "the report is no PDF"
echo "installed programs ok: $rows table lines read from the simulator over $port"
EOS
chmod 755 "$root/root/check.sh"
chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  /root/check.sh "$version" || fail "the installed programs (install log: see above)"
echo "install test ok: $(basename "$deb") on a bare Debian 12 pulled in $(grep -c '^Setting up' "$work/install.log") packages"
