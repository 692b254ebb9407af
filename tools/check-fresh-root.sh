#!/usr/bin/env bash
# Follows the README's Install section on a fresh minimal root of a Debian release: builds the
# package with tools/package.sh, installs it with apt and asks the installed program its version.
# Any lintian warning fails the check, as a build error would.
#   sudo tools/check-fresh-root.sh RELEASE [MIRROR]     (RELEASE: bookworm, trixie, ...)
# It needs root and the package mirror, so it is no part of the test command. The root is made
# under /var/tmp and removed when the check passes; a failed one is kept for a look.
set -euo pipefail

if [ "${1:-}" = "--in" ]; then
  # Called back by mmdebstrap once the root is set up, with /proc, /sys and /dev mounted in it.
  chroot_dir="$2"
  tree="$(cd "$(dirname "$0")/.." && pwd)"
  mkdir "$chroot_dir/src"
  tar -C "$tree" --exclude-vcs --exclude=./build --exclude='./build-*' -cf - . | tar -C "$chroot_dir/src" -xf -
  # shellcheck disable=SC2016  # expanded inside the root
  chroot "$chroot_dir" /bin/bash -euo pipefail -c '
    cd /src
    . ./tools/apt.sh
    start=$(date +%s)
    apt_get update
    ./tools/package.sh --strict
    built=$(date +%s)
    apt_get install -y ./build-deb/kivrel_*.deb
    installed=$(date +%s)
    echo "kivrel --version: $(kivrel --version)"
    echo "time: package.sh $((built - start)) s, install $((installed - built)) s"'
  exit 0
fi

release="${1:?usage: $0 RELEASE [MIRROR]}"
[ "$(id -u)" -eq 0 ] || { echo "$0: needs root (mmdebstrap and chroot)" >&2; exit 1; }
dir="$(mktemp -d "/var/tmp/kivrel-fresh-$release.XXXXXX")"
start=$(date +%s)
# shellcheck disable=SC2016  # $1 is mmdebstrap's, expanded when it runs the hook
KIVREL_CHECK="$(cd "$(dirname "$0")" && pwd)/check-fresh-root.sh" nice mmdebstrap --variant=minbase --quiet \
  --customize-hook='"$KIVREL_CHECK" --in "$1"' \
  "$release" "$dir" ${2:+"$2"}
end=$(date +%s)
echo "time: $release fresh root to installed package $((end - start)) s"
rm -rf --one-file-system "$dir"
