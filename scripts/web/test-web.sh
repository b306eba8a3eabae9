#!/usr/bin/env bash
# Tests the browser edition: builds the site and the core's tests for WebAssembly
# (scripts/web/build-web.sh --tests), runs the core's own tests under Node, then every
# web/tests/*.test.mjs with Node's test runner in Debian's chromium and firefox-esr, headless.
# The npm packages the tests drive the browsers with are installed from the lock file into
# build-web/npm, outside the source tree. Installs with apt what it needs. Each further argument
# is a test file to run alone (web/tests/orca_page.sh among them), instead of them all.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/lib/apt.sh"
source "$root/scripts/lib/ctest.sh"
source "$root/scripts/web/wasm-deps.sh"
source "$root/scripts/web/browser-deps.sh"

site=$(bash "$root/scripts/web/build-web.sh" --tests)
wasm_environment
status=0 failed=()
quorvel_ctest wasm "$root/build-web/module" || { status=1; failed+=("the core under Node"); }

browser_dependencies
export QUORVEL_WEB_SITE=$site QUORVEL_WEB_MODULE_TESTS=$root/build-web/module/web-tests
# One file at a time, each starting its browsers once: two files' browsers side by side on a
# machine of two cores would slow each other's timers. Each file has a time-out of its own too.
# Last, Orca reading the page in a Firefox with a window on an X display: scripts/test.sh runs
# this after the desktop's tests, Orca's among them, and orca-session.sh keeps any two Orca tests
# of this machine apart.
files=("$@")
[[ ${#files[@]} -gt 0 ]] || files=("$root"/web/tests/*.test.mjs "$root/web/tests/orca_page.sh")
for file in "${files[@]}"; do
    echo "=== $(basename "$file")"
    run=(node --test "$file")
    [[ $file != *.sh ]] || run=(bash "$file" "$site")
    if ! timeout -k 10 1500 "${run[@]}"; then
        failed+=("$(basename "$file")")
        status=1
    fi
done
if [[ $status -ne 0 ]]; then
    echo "FAIL: the web tests that failed: ${failed[*]}"
fi
exit $status
