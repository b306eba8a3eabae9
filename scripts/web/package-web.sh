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
    first=${QUORVEL_DIST:-$root/dist}
    second=$(mktemp -d)
    trap 'rm -rf "$second"' EXIT
    (umask 022 && TZ=UTC bash "$0")
    copy=$second/a-much-longer-folder-name/quorvel
    mkdir -p "$copy/build-web"
    (cd "$root" && git ls-files -z --cached --others --exclude-standard |
        xargs -0 cp --parents -t "$copy")
    cp -a "$root/build-web/wasm-prefix" "$copy/build-web/"
    (umask 002 && TZ=Pacific/Kiritimati QUORVEL_DIST=$second/dist \
        bash "$copy/scripts/web/package-web.sh")
    status=0
    for file in "$second"/dist/*; do
        if cmp -s "$file" "$first/$(basename "$file")"; then
            echo "reproducible: $(basename "$file") $(sha256sum <"$file" | cut -c1-16)"
        else
            echo "NOT reproducible: $(basename "$file")"
            status=1
        fi
    done
    exit $status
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
