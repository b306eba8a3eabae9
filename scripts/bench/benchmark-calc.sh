#!/usr/bin/env bash
# Times Calculate, the same steps on the x87 hardware type, and one append to a real file, built
# as the Debian package builds them (scripts/lib/package-build.sh), in build-package/.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/lib/apt.sh"
source "$root/scripts/lib/package-build.sh"
bash "$root/scripts/install-deps.sh" --test
package_configure "$root/build-package"
cmake --build "$root/build-package" -j "$(nproc)" --target bench_calc
"$root/build-package/calc/tests/bench_calc" "$@"
