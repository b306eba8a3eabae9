#!/usr/bin/env bash
# Builds Quorvel info and runs every test, the browser edition's among them
# (scripts/web/test-web.sh). --sanitize: an AddressSanitizer and UndefinedBehaviorSanitizer build
# of the desktop program, leaving out the exhaustive check.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/ctest.sh"

build=$root/build
sanitize=OFF
ctest_args=()
if [[ ${1:-} == --sanitize ]]; then
    build=$root/build-sanitize
    sanitize=ON
    ctest_args=(-LE exhaustive)
    export LSAN_OPTIONS=suppressions=$root/scripts/lib/lsan.supp:print_suppressions=0
fi

bash "$root/scripts/install-deps.sh" --test
# The run below proves only as much as quorvel_ctest reads from its results.
bash "$root/scripts/ctest_check.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUORVEL_SANITIZE=$sanitize \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build "$build" -j "$(nproc)"
status=0
quorvel_ctest native "$build" "${ctest_args[@]}" || status=1
if [[ $sanitize == OFF ]]; then
    bash "$root/scripts/web/test-web.sh" || status=1
fi
exit $status
