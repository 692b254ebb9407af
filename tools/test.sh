#!/usr/bin/env bash
# Installs what the tests need, builds and runs every test: the unit and end-to-end tests of the
# normal build, then the unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install-deps.sh" --tests

# The benchmarks are built too, also in a tree run.sh configured before their library was there.
"$root/tools/build.sh" "$root/build" -DKIVREL_BUILD_BENCH=ON
(cd "$root/build" && ctest --output-on-failure -j2)

# The sanitizer pass builds only what it runs.
"$root/tools/build.sh" --target kivrel_unit_tests "$root/build-asan" -DKIVREL_SANITIZE=ON -DKIVREL_BUILD_BENCH=OFF
(cd "$root/build-asan" && ctest --output-on-failure -j2 -L unit)
