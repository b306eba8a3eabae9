#!/usr/bin/env bash
# Start-up time and peak memory of the program against a minimal Qt Widgets window.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh" --test
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$root/build" -j "$(nproc)" --target quorvel minimal_window
/usr/bin/python3 "$root/scripts/startup_benchmark.py" "$root/build/ui/quorvel" \
    "$root/build/ui/tests/minimal_window" "${1:-20}"
