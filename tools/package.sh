#!/usr/bin/env bash
# Builds the Debian package for the release this machine runs, with debian/rules, and has lintian
# check it: its errors fail the script, with --strict its warnings too.
#   tools/package.sh [--strict]  ->  build-deb/kivrel_<version>_<arch>.deb
# dpkg-buildpackage writes its results next to the source tree it builds, so it builds a copy of
# the tree under build-deb/, and everything it makes stays there.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
fail_on=error
if [ "${1:-}" = "--strict" ]; then
  fail_on=error,warning
fi
out="$root/build-deb"
src="$out/kivrel"

# The build needs debian/control's Build-Depends and the release's build-essential, lintian checks
# the result; nothing else is installed, and apt is left alone where all of them are there already.
if ! command -v lintian >/dev/null || ! command -v dpkg-checkbuilddeps >/dev/null \
  || ! (cd "$root" && dpkg-checkbuilddeps 2>/dev/null); then
  echo "Installing the package's build dependencies, dpkg-dev and lintian" >&2
  # shellcheck source=tools/apt.sh
  . "$root/tools/apt.sh"
  apt_install build-essential dpkg-dev lintian
  apt_get build-dep -y --no-install-recommends "$root"
fi

rm -rf "$src"
rm -f "$out"/kivrel*.deb "$out"/kivrel_*.changes "$out"/kivrel_*.buildinfo
mkdir -p "$src"
tar -C "$root" --exclude-vcs --exclude=./build --exclude='./build-*' -cf - . | tar -C "$src" -xf -

# debhelper points HOME at the build tree; the compiler cache stays the user's own.
if command -v ccache >/dev/null; then
  CCACHE_DIR="${CCACHE_DIR:-$(ccache -k cache_dir)}"
  export CCACHE_DIR
fi
(cd "$src" && nice dpkg-buildpackage -b -us -uc -j"$(nproc)")

echo "lintian:" >&2
lintian --fail-on "$fail_on" "$out"/kivrel_*.changes >&2
ls "$out"/kivrel_*.deb
