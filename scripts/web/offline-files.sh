#!/bin/bash
# Adds to a built site folder what lets the page start offline and be installed: the icons
# rendered from the program's SVG, the web app manifest, the service worker's registration and
# the service worker itself, headed by the list of every file of the site with its SHA-256.
# Run last by build-web.sh, once every other file is in place:
#   scripts/web/offline-files.sh SITE [WORK]
# WORK (default: SITE's parent folder) keeps the icon renderer between builds.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
site=$(cd "$1" && pwd)
work=$(mkdir -p "${2:-$site/..}" && cd "${2:-$site/..}" && pwd)
. "$root/scripts/lib/apt.sh"
apt_install_missing g++ pkg-config qt6-base-dev libqt6svg6

# The icons come from the renderer the window's own icon pictures come from.
tool=$work/render_icons
source=$root/data/render_icons.cpp
if [[ ! -x $tool || $source -nt $tool ]]; then
    # shellcheck disable=SC2046 # pkg-config's flags are words
    g++ -std=c++20 -O1 -fPIC -I"$root/ui" "$source" $(pkg-config --cflags --libs Qt6Gui) \
        -o "$tool"
fi
mkdir -p -m 700 "$work/xdg-runtime"
XDG_RUNTIME_DIR=$work/xdg-runtime "$tool" --png "$root/data/org.example.QuorvelInfo.svg" "$site"
cp "$root/web/app.webmanifest" "$root/web/offline.js" "$site/"

# The list: every file but the worker, in a fixed order, so that equal sites give equal bytes.
list=$(cd "$site" && find . -type f ! -name sw.js ! -name '.*' -printf '%P\n' | LC_ALL=C sort |
    while IFS= read -r path; do
        [[ $path =~ ^[A-Za-z0-9._/-]+$ ]] || { echo "unexpected file name: $path" >&2; exit 1; }
        printf '    "%s": "%s",\n' "$path" "$(sha256sum "$path" | cut -d' ' -f1)"
    done)
version=$(sha256sum <<<"$list" | cut -c1-16)
{
    echo "self.QuorvelBuild = {"
    echo "  version: '$version',"
    echo "  files: {"
    echo "$list"
    echo "  },"
    echo "};"
    cat "$root/web/sw.js"
} >"$site/sw.js"
