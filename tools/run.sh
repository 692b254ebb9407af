#!/usr/bin/env bash
# Installs what is missing, builds and starts kivrel with the given arguments.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install-deps.sh"
"$root/tools/build.sh" "$root/build" >/dev/null
exec "$root/build/app/kivrel" "$@"
