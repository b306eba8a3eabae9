#!/usr/bin/env bash
# The browser edition's benchmark: builds the site (scripts/web/build-web.sh), installs the npm
# packages the browser tests use, and runs web_benchmark.mjs in Debian's chromium and firefox-esr,
# headless: the bytes the page loads, compressed as a static host sends them; navigation until it
# can calculate, against a plain page of the same window, alternating over RUNS runs (40); and
# one Calculate's time over CALLS calls a batch (200000). Installs with apt what it needs.
#   bash scripts/bench/benchmark-web.sh [RUNS] [CALLS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/lib/apt.sh"
apt_install_missing chromium firefox-esr pulseaudio
command -v npm >/dev/null || apt_install_missing npm

site=$(bash "$root/scripts/web/build-web.sh")
npm_folder=$root/build-web/npm
mkdir -p "$npm_folder"
cp "$root/web/tests/package.json" "$root/web/tests/package-lock.json" "$npm_folder/"
(cd "$npm_folder" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
export QUORVEL_WEB_NODE_MODULES=$npm_folder/node_modules
timeout -k 10 3600 node "$root/scripts/bench/web_benchmark.mjs" "$site" "${1:-40}" "${2:-200000}"
