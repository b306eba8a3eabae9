#!/usr/bin/env bash
# Builds the Debian package in a scratch copy of the source tree, checks it with lintian and
# puts the .deb into dist/. --check-reproducible: builds it twice, in folders of different
# lengths, with other time zones, locales and umasks, the second with its clock a day ahead, and
# compares the packages byte for byte.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/apt.sh"

apt_install_missing build-essential devscripts debhelper lintian equivs
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# A copy of what git would commit (tracked and new files, without the ignored build trees) in
# the folder, and the build's packages beside it.
build_in() {
    local source=$1
    shift
    mkdir -p "$source"
    (cd "$root" && git ls-files -z --cached --others --exclude-standard) |
        (cd "$root" && tar --null -T - -cf -) | tar -xf - -C "$source"
    (cd "$source" && "$@" dpkg-buildpackage -us -uc -b)
}

"${APT_SUDO[@]}" mk-build-deps -i -r -t 'apt-get -y -q --no-install-recommends' \
    "$root/debian/control"
rm -f "$root"/quorvel-build-deps_*

if [[ ${1:-} == --check-reproducible ]]; then
    apt_install_missing faketime diffoscope-minimal
    # Both builds stamped with a release moment after them, as a build on the morning of a
    # release is: no file time may then come from the moment the build ran. The tests run
    # elsewhere; the second build's clock runs a day ahead, the file times it reads do not.
    export DEB_BUILD_OPTIONS=nocheck NO_FAKE_STAT=1
    export SOURCE_DATE_EPOCH=$(($(date +%s) + 2 * 86400))
    (umask 022 && build_in "$scratch/a/quorvel" env TZ=UTC LC_ALL=C.UTF-8)
    (umask 002 && build_in "$scratch/a-much-longer-folder-name/second/quorvel" \
        env TZ=Pacific/Kiritimati LC_ALL=POSIX faketime -f +1d)
    status=0
    for first in "$scratch"/a/*.deb; do
        second=$scratch/a-much-longer-folder-name/second/$(basename "$first")
        if cmp -s "$first" "$second"; then
            echo "reproducible: $(basename "$first") $(sha256sum <"$first" | cut -c1-16)"
        else
            echo "NOT reproducible: $(basename "$first")"
            diffoscope --text - "$first" "$second" | head -n 80 || true
            status=1
        fi
    done
    exit $status
fi

build_in "$scratch/quorvel"
deb=$(ls "$scratch"/quorvel_*.deb)
lintian --fail-on error,warning --display-info "$deb"
mkdir -p "$root/dist"
rm -f "$root"/dist/quorvel_*.deb
cp "$deb" "$root/dist/"
echo "Built dist/$(basename "$deb")"
