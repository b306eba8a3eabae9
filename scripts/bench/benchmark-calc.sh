#!/usr/bin/env bash
# Times Calculate, the same steps on the x87 hardware type, and one append to a real file.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
bash "$root/scripts/install-deps.sh" --test
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$root/build" -j "$(nproc)" --target bench_calc
"$root/build/calc/tests/bench_calc" "$@"
