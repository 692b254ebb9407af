#!/usr/bin/env bash
# Builds the Release tree for figures and runs the live benchmark; prints the "## Live" section
# of BENCHMARKS.md. Usage: bench/live/run.sh [kivrel-bench-live options, e.g. --seconds=20]
# Two builds side by side, each a column of the table:
#   bench/live/run.sh --program=before=OTHER_TREE/app/kivrel --program=after=build-bench/app/kivrel
# KIVREL_BENCH_BUILD: the build tree (default: build-bench/ beside tools/).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${KIVREL_BENCH_BUILD:-$root/build-bench}"
"$root/tools/install-deps.sh" --tests
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIVREL_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target kivrel kivrel-bench-live >/dev/null

# Other work on the machine skews CPU shares and latencies: wait up to five minutes for quiet.
for _ in $(seq 30); do
  load=$(cut -d' ' -f1 /proc/loadavg)
  awk -v l="$load" 'BEGIN { exit !(l <= 1.5) }' && break
  echo "run.sh: load average $load, waiting for it to drop below 1.5" >&2
  sleep 10
done

echo "## Live"
echo
echo "Command: \`bench/live/run.sh${*:+ $*}\` (Release build in \`${build#"$root"/}\`), $(date -u +%Y-%m-%d)."
"$build/bench/live/kivrel-bench-live" "$@"
