#!/usr/bin/env bash
# Builds the browser edition into a site folder ([out-dir], build-web/site by default): index.html
# at its top, the module (quorvel.mjs, quorvel.wasm) and the page's scripts and styles, which is
# all that is served. Installs with apt what it needs; GMP and MPFR are built for WebAssembly once
# (scripts/web/wasm-deps.sh). --tests also builds the core's tests for Node and the digest for the
# browsers in the same build folder. Prints the site folder's path last.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/lib/apt.sh"
source "$root/scripts/web/wasm-deps.sh"

testing=OFF
if [[ ${1:-} == --tests ]]; then
    testing=ON
    shift
fi
site=$(realpath -m "${1:-$root/build-web/site}")
build=$root/build-web/module
prefix=$root/build-web/wasm-prefix

apt_install_missing esbuild >&2
wasm_dependencies "$prefix" >&2
# The tests run under the machine's node as it stands: emcmake's own emulator adds a switch for
# threads that Node 20 and later refuse. The same bytes from every build, whatever folder it ran
# in.
PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig emcmake cmake -S "$root/web" -B "$build" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=$testing -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)" \
    -DCMAKE_CXX_FLAGS="-ffile-prefix-map=$root=." -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >&2
cmake --build "$build" -j "$(nproc)" >&2

rm -rf "$site"
mkdir -p "$site"
cp "$build/quorvel.mjs" "$build/quorvel.wasm" "$site/"
# The page's own files: everything in web/ that a browser loads; the module's own script
# (*.post.js) is inside quorvel.mjs.
find "$root/web" -maxdepth 1 -type f \( -name '*.html' -o -name '*.js' -o -name '*.mjs' \
    -o -name '*.css' -o -name '*.svg' -o -name '*.png' -o -name '*.ico' \) ! -name '*.post.js' \
    -exec cp -t "$site/" {} +
[[ -f $site/index.html ]] || { echo "FAIL: the page has no index.html" >&2; exit 1; }
bash "$root/scripts/web/bundle-page.sh" "$site"
# Last: the service worker's list holds every other file with its hash.
bash "$root/scripts/web/offline-files.sh" "$site" "$root/build-web" >&2
echo "$site"
