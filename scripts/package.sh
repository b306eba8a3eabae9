#!/usr/bin/env bash
# Builds the Debian package in a scratch copy of the source tree, checks it with lintian and
# puts the .deb into dist/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

tools=(build-essential devscripts debhelper lintian equivs)
missing=()
for package in "${tools[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$package")
done
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
if [[ ${#missing[@]} -gt 0 ]]; then
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends \
        "${missing[@]}"
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
source=$scratch/quorvel
mkdir "$source"
# What git would commit: tracked and new files, without the ignored build trees.
(cd "$root" && git ls-files -z --cached --others --exclude-standard) |
    (cd "$root" && tar --null -T - -cf -) | tar -xf - -C "$source"

cd "$source"
"${sudo[@]}" mk-build-deps -i -r -t 'apt-get -y -q --no-install-recommends' debian/control
rm -f quorvel-build-deps_*
dpkg-buildpackage -us -uc -b
deb=$(ls "$scratch"/quorvel_*.deb)
lintian --fail-on error,warning --display-info "$deb"
mkdir -p "$root/dist"
rm -f "$root"/dist/quorvel_*.deb
cp "$deb" "$root/dist/"
echo "Built dist/$(basename "$deb")"
