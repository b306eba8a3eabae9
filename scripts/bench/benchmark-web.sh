#!/usr/bin/env bash
# The browser edition's bytes and start: the module's size as served (raw, gzip -9, brotli -q 11)
# and the page's, then in each browser the time from navigation until the page can calculate
# (median, lowest and highest of ROUNDS fresh loads, default 20), and one Calculate's time there.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/lib/apt.sh"
source "$root/scripts/web/browser-deps.sh"
apt_install_missing brotli gzip
site=$(bash "$root/scripts/web/build-web.sh")
browser_dependencies

# Files $2... as a server sends them, each compressed on its own: their raw, gzip and brotli bytes.
sizes() {
    local raw=0 gzip=0 brotli=0 file
    for file in "${@:2}"; do
        raw=$((raw + $(wc -c <"$file")))
        gzip=$((gzip + $(gzip -9n <"$file" | wc -c)))
        brotli=$((brotli + $(brotli -q 11 -c <"$file" | wc -c)))
    done
    printf '%-28s %9s %9s %9s\n' "$1" $raw $gzip $brotli
}
printf '%-28s %9s %9s %9s\n' bytes raw gzip brotli
sizes quorvel.wasm "$site/quorvel.wasm"
sizes quorvel.mjs "$site/quorvel.mjs"
mapfile -t page < <(find "$site" -maxdepth 1 -type f | LC_ALL=C sort)
sizes "the whole site" "${page[@]}"
QUORVEL_WEB_SITE=$site node "$root/scripts/bench/web_startup.mjs" "${1:-20}"
