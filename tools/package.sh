#!/usr/bin/env bash
# Builds the Debian package build-deb/kivrel_<version>_amd64.deb: tools/package.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# dpkg-shlibdeps computes the dependencies; file tells the packager which files are programs.
"$root/tools/install-deps.sh" dpkg-dev file
"$root/tools/build.sh" --target package "$root/build-deb" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DKIVREL_BUILD_TESTS=OFF -DKIVREL_BUILD_BENCH=OFF
ls "$root"/build-deb/kivrel_*.deb
