#!/usr/bin/env bash
# Builds Quorvel info and starts it: only what the program needs, in a build folder of its own
# with no test configured, so that it neither needs the test packages nor reconfigures the
# tests' tree. --web: builds the browser edition instead and serves it on this machine, printing
# its address, until Ctrl-C.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [[ ${1:-} == --web ]]; then
    site=$(bash "$root/scripts/web/build-web.sh")
    exec node "$root/scripts/web/serve.mjs" "$site" "${QUORVEL_WEB_PORT:-8000}"
fi
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build-run" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build "$root/build-run" -j "$(nproc)"
exec "$root/build-run/ui/quorvel"
