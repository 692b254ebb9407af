#!/usr/bin/env bash
# Installs what building and starting the program need, builds the program (only the program) and
# starts it with the given arguments.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install-deps.sh"
"$root/tools/build.sh" --target kivrel "$root/build"
exec "$root/build/app/kivrel" "$@"
