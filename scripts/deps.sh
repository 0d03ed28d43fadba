#!/usr/bin/env bash
# Installs the Debian packages the build and the program need, if any is missing;
# scripts/deps.sh --test adds what the tests and the screenshots need.
# As root it installs them; otherwise it prints the command and stops.
set -euo pipefail

PACKAGES=(
  # build: compilers, Qt, and every library the programs and tests link
  build-essential cmake pkg-config
  qt6-base-dev qt6-svg-dev libgl-dev
  libserialport-dev libicu-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # Qt's own dialog texts in Russian
  qt6-translations-l10n
)
TEST_PACKAGES=(
  # tests: locales to run under, a display with a window manager, input through it
  locales xvfb xauth xdotool openbox imagemagick
  fonts-liberation2 fonts-dejavu
  poppler-utils python3-openpyxl python3-xlrd
  # packaging checks
  lintian appstream debootstrap gzip man-db bash-completion
  desktop-file-utils libxml2-utils shared-mime-info dpkg-dev file
  # fuzzing and sanitizers
  clang libclang-rt-14-dev
  # exported workbooks and CSV files opened by the spreadsheet program users open them with
  libreoffice-calc-nogui python3-uno
)
testing=0
if [ "${1:-}" = "--test" ]; then
  testing=1
  PACKAGES+=("${TEST_PACKAGES[@]}")
fi

# Locales the suite runs under: a comma-decimal Russian one (the users') and German.
LOCALES=(ru_RU.UTF-8 de_DE.UTF-8 en_US.UTF-8 en_GB.UTF-8)

missing_locales() {
  local have
  have=$(locale -a 2>/dev/null | tr 'A-Z' 'a-z' | sed 's/utf-8/utf8/')
  for loc in "${LOCALES[@]}"; do
    grep -qx "$(echo "$loc" | tr 'A-Z' 'a-z' | sed 's/utf-8/utf8/')" <<<"$have" || echo "$loc"
  done
}

generate_locales() {
  [ "$testing" = 1 ] || return 0
  local todo
  todo=$(missing_locales)
  [ -z "$todo" ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing locales ($todo). Generate them with: sudo locale-gen $todo" >&2
    return 1
  fi
  for loc in $todo; do
    grep -q "^$loc UTF-8" /etc/locale.gen 2>/dev/null || echo "$loc UTF-8" >>/etc/locale.gen
  done
  locale-gen >/dev/null
}

missing=()
for pkg in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
if [ ${#missing[@]} -eq 0 ]; then
  generate_locales
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages. Install them with:" >&2
  echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
if ! apt-get install -y --no-install-recommends "${missing[@]}"; then
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
fi
generate_locales
