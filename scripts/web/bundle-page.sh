#!/usr/bin/env bash
# Bundles the window's script in a site folder: page.js with every module it imports, the module's
# script among them, in one file, since each file is a step more on the way to the start. The
# modules it loads later, and wasm-start.js, which the page runs on its own, stay apart; the
# bundled ones are left out of the folder, but for the module's script, which the storage worker
# loads too. Its comments name each module by its path in the folder, whatever folder the build
# ran in. Needs Debian's esbuild.
#   bash scripts/web/bundle-page.sh SITE-FOLDER
set -euo pipefail
site=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$site"
esbuild page.js --bundle --format=esm --log-level=warning --charset=utf8 \
    --external:./wasm-start.js --external:./storage.js --external:./listpanel.js \
    --external:./offline.js --metafile="$work/meta.json" --outfile="$work/page.js" >&2
node -e 'for (const input of Object.keys(require(process.argv[1]).inputs)) console.log(input)' \
    "$work/meta.json" | while IFS= read -r input; do
    [[ $input == quorvel.mjs ]] || rm "$input"
done
mv "$work/page.js" page.js
