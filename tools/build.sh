#!/usr/bin/env bash
# Configures (once) and builds one build tree, showing the build tool's progress:
#   tools/build.sh [--target NAME]... DIR [cmake options...]
# Without --target everything is built, tests and benchmarks included.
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

if [ ! -f "$dir/build.ninja" ]; then
  echo "Configuring $dir (first build: this takes a few minutes)" >&2
  log="$(mktemp)"
  trap 'rm -f "$log"' EXIT
  if ! cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >"$log" 2>&1; then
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
