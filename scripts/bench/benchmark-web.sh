#!/usr/bin/env bash
# The browser edition's benchmark: builds the site (scripts/web/build-web.sh) and runs
# web_benchmark.mjs in Debian's chromium and firefox-esr, headless: the bytes the page loads,
# compressed as a static host sends them (gzip -9, brotli -q 11); navigation until it can
# calculate, against the same page with its module replaced by a stand-in in JavaScript and
# against a minimal page of the same window, the three alternating over RUNS runs (default 40);
# and one Calculate's time over CALLS calls a batch (200000).
# Installs with apt what it needs. Prints the figures; asserts nothing.
#   bash scripts/bench/benchmark-web.sh [RUNS] [CALLS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/lib/apt.sh"
source "$root/scripts/web/browser-deps.sh"
site=$(bash "$root/scripts/web/build-web.sh")
browser_dependencies
timeout -k 10 3600 node "$root/scripts/bench/web_benchmark.mjs" "$site" "${1:-40}" "${2:-200000}"
