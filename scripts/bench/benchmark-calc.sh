#!/usr/bin/env bash
# Times Calculate, the same steps on the x87 hardware type, and one append to a real file, built
# as the Debian package builds them (scripts/lib/package-build.sh), in build-package/.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/lib/apt.sh"
source "$root/scripts/lib/package-build.sh"
bash "$root/scripts/install-deps.sh" --test
build=$root/build-package
package_configure "$build"
# The package's build lists every command it runs: only a failed build's end is shown.
cmake --build "$build" -j "$(nproc)" --target bench_calc >"$build/build.log" ||
    { tail -n 40 "$build/build.log"; exit 1; }
"$build/calc/tests/bench_calc" "$@"
