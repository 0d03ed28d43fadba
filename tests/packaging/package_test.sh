#!/usr/bin/env bash
# Builds the Debian package from the build tree, unpacks it into a scratch root and
# checks what a desktop needs: the programs, the desktop entry, the MIME type, the
# icons, the udev rule and the runtime dependencies; then what Debian asks: lintian
# without an error or a warning, the copyright file naming every library the programs
# link, one version everywhere, manual pages, AppStream metadata, and the debug
# symbols in the separate rz47-dbgsym package.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/out/*.deb)
dpkg-deb -x "$deb" "$work/root"
(cd "$work/root" && find . -type f -o -type l | sort) > "$work/files"

for path in ./usr/bin/rz47 ./usr/bin/rz47cli ./usr/bin/rz47-gauge-sim \
            ./usr/share/applications/rz47.desktop ./usr/share/mime/packages/rz47.xml \
            ./usr/share/icons/hicolor/scalable/apps/rz47.svg \
            ./usr/share/icons/hicolor/scalable/mimetypes/application-x-rz47-archive.svg \
            ./usr/share/icons/hicolor/48x48/apps/rz47.png \
            ./usr/share/icons/hicolor/256x256/mimetypes/application-x-rz47-archive.png \
            ./usr/lib/udev/rules.d/70-rz47.rules \
            ./usr/share/doc/rz47/copyright ./usr/share/doc/rz47/changelog.gz \
            ./usr/share/man/man1/rz47.1.gz ./usr/share/man/man1/rz47cli.1.gz \
            ./usr/share/man/man1/rz47-gauge-sim.1.gz \
            ./usr/share/metainfo/org.example.rz47.metainfo.xml \
            ./usr/share/bash-completion/completions/rz47cli; do
  grep -qxF "$path" "$work/files" || fail "package lacks $path"
done
for program in rz47 rz47cli rz47-gauge-sim; do
  [ -x "$work/root/usr/bin/$program" ] || fail "$program is not executable"
done

desktop-file-validate "$work/root/usr/share/applications/rz47.desktop" || fail "desktop entry"
grep -qx 'Exec=rz47 %f' "$work/root/usr/share/applications/rz47.desktop" || fail "Exec line"
grep -qx 'MimeType=application/x-rz47-archive;' "$work/root/usr/share/applications/rz47.desktop" || fail "MimeType"
xmllint --noout "$work/root/usr/share/mime/packages/rz47.xml" || fail "MIME XML"

# The MIME database built from the package maps *.rz4 to the archive type.
mkdir -p "$work/mime/packages"
cp "$work/root/usr/share/mime/packages/rz47.xml" "$work/mime/packages/"
update-mime-database "$work/mime" >/dev/null 2>&1 || fail "update-mime-database"
grep -q 'application/x-rz47-archive:\*\.rz4' "$work/mime/globs2" || fail "*.rz4 glob"

rules="$work/root/usr/lib/udev/rules.d/70-rz47.rules"
grep -q 'TAG+="uaccess"' "$rules" || fail "udev rule without uaccess"
grep -q 'ATTR{latency_timer}="1"' "$rules" || fail "udev rule without latency timer"
if grep -Eq 'MODE="0?6[0-7]6"|MODE="0?[0-7][0-7][2367]"' "$rules"; then fail "world-writable device node"; fi

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6printsupport6 libserialport0 zlib1g libicu fonts-liberation2; do
  echo "$depends" | grep -qi "$lib" || fail "Depends lacks $lib: $depends"
done

# Debian's own checker, on both packages; an override would need a comment saying why
# (there is none).
ddeb=$(ls "$work"/out/rz47-dbgsym_*.ddeb) || fail "no rz47-dbgsym package"
for package in "$deb" "$ddeb"; do
  lintian --fail-on error,warning "$package" >"$work/lintian.log" 2>&1 \
    || { grep -v 'root privileges' "$work/lintian.log"; fail "lintian: $(basename "$package")"; }
done

root=$work/root
appstreamcli validate --no-net "$root/usr/share/metainfo/org.example.rz47.metainfo.xml" >"$work/appstream.log" 2>&1 \
  || { cat "$work/appstream.log"; fail "AppStream metadata"; }
grep -q '<launchable type="desktop-id">rz47.desktop</launchable>' "$root/usr/share/metainfo/org.example.rz47.metainfo.xml" \
  || fail "metadata does not launch rz47.desktop"

# One version: the package's, the changelog's newest entry, the newest AppStream
# release and what the program says.
version=$(dpkg-deb -f "$deb" Version)
changelog_version=$(zcat "$root/usr/share/doc/rz47/changelog.gz" | dpkg-parsechangelog -l- -S Version)
release_version=$(xmllint --xpath 'string(//releases/release[1]/@version)' "$root/usr/share/metainfo/org.example.rz47.metainfo.xml")
program_version=$("$root/usr/bin/rz47" --version)
[ "$changelog_version" = "$version" ] || fail "changelog says $changelog_version, the package $version"
[ "$release_version" = "$version" ] || fail "AppStream release $release_version, the package $version"
[ "$program_version" = "rz47 $version" ] || fail "rz47 --version says '$program_version', the package $version"

# Every library the programs link (but the compiler's and the C library's) is named,
# by its Debian package, in the copyright file.
for program in rz47 rz47cli rz47-gauge-sim; do
  for soname in $(LC_ALL=C readelf -d "$root/usr/bin/$program" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p'); do
    # (awk reads to the end: an early exit would break the pipe under pipefail)
    path=$(ldconfig -p | awk -v s="$soname" '$1 == s && /x86-64/ && !n++ {print $NF}')
    owner=$( (dpkg -S "$path" 2>/dev/null || dpkg -S "$(readlink -f "$path")") | awk -F: 'NR == 1 {print $1}')
    case $owner in libc6 | libstdc++6 | libgcc-s1) continue ;; esac
    grep -qw "$owner" "$root/usr/share/doc/rz47/copyright" || fail "copyright does not name $owner ($soname of $program)"
  done
done

# The programs are stripped; their debug information is in rz47-dbgsym, by build id.
dpkg-deb -x "$ddeb" "$work/dbgsym"
for program in rz47 rz47cli rz47-gauge-sim; do
  id=$(LC_ALL=C readelf -n "$root/usr/bin/$program" | sed -n 's/.*Build ID: \([0-9a-f]*\)/\1/p')
  debug="$work/dbgsym/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug"
  [ -n "$id" ] && [ -f "$debug" ] || fail "rz47-dbgsym lacks the symbols of $program (build id '$id')"
  readelf -S "$debug" 2>/dev/null | grep -q '\.debug_info' || fail "the symbols of $program carry no debug information"
  if readelf -S "$root/usr/bin/$program" | grep -q '\.debug_info\|\.symtab'; then fail "$program is not stripped"; fi
done
echo "package ok: $(basename "$deb"), $(wc -l < "$work/files") files; $(basename "$ddeb")"
