#!/usr/bin/env bash
# Builds the browser edition into dist/quorvel-web-<version>.zip, ready for any static host: the
# site folder (index.html at the top of the archive, the module, the page's scripts and styles)
# and the licences of what the module links in. The same sources give the same bytes.
# --check-reproducible: builds it again from a copy of the sources in a folder of another name,
# whose files bear the time of the copy, with another time zone and umask (GMP and MPFR as built
# for the first), and compares the two archives byte for byte. QUORVEL_DIST names another folder
# than dist/ for the archive.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/lib/apt.sh"
apt_install_missing zip dpkg-dev

if [[ ${1:-} == --check-reproducible ]]; then
    source "$root/scripts/lib/reproducible.sh"
    check_reproducible "$root" scripts/web/package-web.sh build-web/wasm-prefix
    exit
fi

# The Debian package's version, as the Windows downloads have it: 1.0.0~beta is 1.0.0-beta.
version=$(dpkg-parsechangelog -l "$root/debian/changelog" -SVersion | tr '~' '-')
epoch=$(dpkg-parsechangelog -l "$root/debian/changelog" -STimestamp)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
site=$(bash "$root/scripts/web/build-web.sh" "$stage/site")
mkdir -p "$site/licences"
cp "$root/LICENSE" "$site/licences/quorvel-LICENSE.txt"
cp "$root"/build-web/wasm-prefix/licences/* "$site/licences/"
chmod -R u=rwX,go=rX "$site"
find "$site" -exec touch --no-dereference --date="@$epoch" {} +

dist=${QUORVEL_DIST:-$root/dist}
mkdir -p "$dist"
zip=$dist/quorvel-web-$version.zip
rm -f "$zip"
(cd "$site" && find . -mindepth 1 -printf '%P\n' | LC_ALL=C sort | TZ=UTC zip -q -9 -X -D -@ "$zip")
echo "Built $zip ($(stat -c %s "$zip") bytes)"
