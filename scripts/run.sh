#!/usr/bin/env bash
# Builds Quorvel info and starts it: only what the program needs, in a build folder of its own
# with no test configured, so that it neither needs the test packages nor reconfigures the
# tests' tree.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build-run" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build "$root/build-run" -j "$(nproc)"
exec "$root/build-run/ui/quorvel"
