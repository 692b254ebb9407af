#!/usr/bin/env bash
# Starts kivrel on a pseudo-terminal fed by kivrel-demo: tools/demo.sh [kivrel arguments...]
# KIVREL_DEMO_ARGS: options for the demo, e.g. "--wave=square --rate=480".
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "$here/.." && pwd)/build"  # the tree run.sh builds and starts kivrel from
demo="$build/tools/kivrel-demo"

"$here/install-deps.sh"
"$here/build.sh" --target kivrel --target kivrel-demo "$build"

# shellcheck disable=SC2086  # the demo's options are meant to split into words
coproc DEMO { exec "$demo" ${KIVREL_DEMO_ARGS:-}; }
# shellcheck disable=SC2153  # set by coproc
demo_pid=$DEMO_PID
trap 'kill "$demo_pid" 2>/dev/null || true; wait "$demo_pid" 2>/dev/null || true' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

if ! read -r port <&"${DEMO[0]}" || [ -z "$port" ]; then
  echo "demo.sh: kivrel-demo gave no pseudo-terminal" >&2
  exit 1
fi
echo "demo.sh: feeding $port" >&2
"$build/app/kivrel" --port="$port" "$@"
