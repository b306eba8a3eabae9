#!/usr/bin/env bash
# Refreshes the screenshots in docs/ from the real-window tests' last run, which write them into
# their build folder: run scripts/test.sh first, and scripts/test-windows.sh for the Windows ones.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
copied=0
for folder in "$root/build/ui/tests/screenshots" \
    "$root/build-cross/windows-qt/ui/tests/screenshots"; do
    for picture in "$folder"/*.png; do
        [[ -f $picture ]] || continue
        cp "$picture" "$root/docs/"
        echo "docs/$(basename "$picture") from $picture"
        copied=1
    done
done
if ((!copied)); then
    echo "no screenshots: run scripts/test.sh or scripts/test-windows.sh first" >&2
    exit 1
fi
