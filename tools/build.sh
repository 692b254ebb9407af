#!/usr/bin/env bash
# Configures and builds one build tree, showing the build tool's progress:
#   tools/build.sh [--target NAME]... DIR [-DNAME=VALUE...]
# Without --target everything is built, tests and benchmarks included. A tree is configured when
# it is new or when an option given differs from the one it was configured with.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
targets=()
names=()
while [ "${1:-}" = "--target" ]; do
  targets+=(--target "$2")
  names+=("$2")
  shift 2
done
dir="$1"; shift
options=("$@")

# Whether every option given is the tree's already.
configured() {
  [ -f "$dir/build.ninja" ] || return 1
  local option name value line
  for option in "${options[@]}"; do
    name="${option#-D}"; value="${name#*=}"; name="${name%%=*}"; name="${name%%:*}"
    line="$(grep -m1 "^$name:" "$dir/CMakeCache.txt")" || return 1
    [ "${line#*=}" = "$value" ] || return 1
  done
}

if ! configured; then
  configure=(-S "$root" -B "$dir")
  if [ -f "$dir/build.ninja" ]; then
    echo "Configuring $dir again: ${options[*]}" >&2
  else
    echo "Configuring $dir (first build: this takes a few minutes)" >&2
    configure+=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo)
    # Google Benchmark comes with the test command's packages: a tree configured before them
    # leaves the benchmarks out until the test command asks for them.
    dpkg-query -W -f='${Status}' libbenchmark-dev 2>/dev/null | grep -q "install ok installed" \
      || options=(-DKIVREL_BUILD_BENCH=OFF "${options[@]}")
  fi
  log="$(mktemp)"
  trap 'rm -f "$log"' EXIT
  if ! cmake "${configure[@]}" "${options[@]}" >"$log" 2>&1; then
    cat "$log" >&2
    exit 1
  fi
fi
if [ ${#targets[@]} -gt 0 ]; then
  echo "Building ${names[*]} in $dir" >&2
else
  echo "Building everything in $dir" >&2
fi
cmake --build "$dir" "${targets[@]}" -- -j"$(nproc)"
