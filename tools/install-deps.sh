#!/usr/bin/env bash
# Installs the Debian packages that are missing, with one line of output:
#   tools/install-deps.sh [--tests] [PACKAGE...]
# Without --tests, what building and starting the program need; with it, what the tests and
# benchmarks need too. apt is not called when everything is there.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-serialport-dev libx11-dev
  fonts-dejavu-core
)
if [ "${1:-}" = "--tests" ]; then
  shift
  # Xvfb, a window manager and the X tools the end-to-end tests drive the window with; weston and
  # Qt's Wayland plugin for the ones on Wayland; ser2net for the line served over RFC 2217; the
  # validators of the desktop entry and the metainfo; Google Benchmark for bench/.
  packages+=(
    xvfb x11-utils xdotool openbox
    weston qt6-wayland
    ser2net
    desktop-file-utils appstream
    libbenchmark-dev
  )
fi
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing Debian packages: ${missing[*]}" >&2
# shellcheck source=tools/apt.sh
. "$here/apt.sh"
apt_install "${missing[@]}"
