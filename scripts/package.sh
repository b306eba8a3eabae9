#!/usr/bin/env bash
# Builds the Debian package in a scratch copy of the source tree, checks it with lintian and
# puts the .deb into dist/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/apt.sh"

apt_install_missing build-essential devscripts debhelper lintian equivs

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
source=$scratch/quorvel
mkdir "$source"
# What git would commit: tracked and new files, without the ignored build trees.
(cd "$root" && git ls-files -z --cached --others --exclude-standard) |
    (cd "$root" && tar --null -T - -cf -) | tar -xf - -C "$source"

cd "$source"
"${APT_SUDO[@]}" mk-build-deps -i -r -t 'apt-get -y -q --no-install-recommends' debian/control
rm -f quorvel-build-deps_*
dpkg-buildpackage -us -uc -b
deb=$(ls "$scratch"/quorvel_*.deb)
lintian --fail-on error,warning --display-info "$deb"
mkdir -p "$root/dist"
rm -f "$root"/dist/quorvel_*.deb
cp "$deb" "$root/dist/"
echo "Built dist/$(basename "$deb")"
