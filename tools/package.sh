#!/usr/bin/env bash
# Builds the Debian package for the release this machine runs, with debian/rules:
#   tools/package.sh  ->  build-deb/kivrel_<version>_<arch>.deb
# dpkg-buildpackage writes its results next to the source tree it builds, so it builds a copy of
# the tree under build-deb/, and everything it makes stays there.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build-deb"
src="$out/kivrel"

# The build needs debian/control's Build-Depends and the release's build-essential, lintian checks
# the result; nothing else is installed, and apt is left alone where all of them are there already.
if ! command -v lintian >/dev/null || ! command -v dpkg-checkbuilddeps >/dev/null \
  || ! (cd "$root" && dpkg-checkbuilddeps 2>/dev/null); then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends build-essential dpkg-dev lintian
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -qq --no-install-recommends "$root"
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
lintian "$out"/kivrel_*.changes >&2
ls "$out"/kivrel_*.deb
