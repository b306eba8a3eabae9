#!/usr/bin/env bash
# Makes the Windows downloads in dist/: quorvel-1.0.0-beta-windows-x86_64.zip, portable (the
# program, an empty unit list and the licences in one folder, to start from anywhere), and
# quorvel-1.0.0-beta-setup.exe, an installer for the current user (windows/quorvel.nsi). Every
# file carries the release's moment, that of the newest debian/changelog entry, so that every
# build gives the same bytes.
# --check-reproducible: builds both again, the program too, from a copy of the sources in a
# folder of another name, whose files bear the time of the copy, with another time zone and
# umask (GMP and MPFR as built for the first), and compares them byte for byte with the first.
# QUORVEL_DIST names another folder than dist/ for the downloads.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/lib/apt.sh"
apt_install_missing zip nsis dpkg-dev

if [[ ${1:-} == --check-reproducible ]]; then
    source "$root/scripts/lib/reproducible.sh"
    check_reproducible "$root" scripts/windows/package-windows.sh build-cross/windows-prefix
    exit
fi

bash "$root/scripts/windows/build-windows.sh" quorvel
qt=$(bash "$root/scripts/windows/build-qt-windows.sh" | tail -n 1)
prefix=$root/build-cross/windows-prefix
version=1.0.0-beta
epoch=$(dpkg-parsechangelog -l "$root/debian/changelog" -STimestamp)

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
folder=$stage/quorvel-$version
mkdir -p "$folder/licences"
cp "${QUORVEL_WINDOWS_BUILD:-$root/build-cross/windows-qt}/quorvel.exe" "$folder/"
cp "$root/LICENSE" "$folder/licences/quorvel-LICENSE.txt"
for licence in "$qt"/licences/* "$prefix"/licences/*; do
    [[ $(basename "$licence") == SOURCES.txt ]] || cp "$licence" "$folder/licences/"
done
# The MinGW-w64 runtime linked into the program: its C runtime, threads and GCC's support code.
runtime_source() { dpkg-query -W -f='${source:Package} ${source:Version}' "$1"; }
cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$folder/licences/mingw-w64-copyright.txt"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$folder/licences/gcc-mingw-w64-copyright.txt"
{
    cat "$qt/licences/SOURCES.txt" "$prefix/licences/SOURCES.txt"
    echo "MinGW-w64 runtime: Debian source package $(runtime_source mingw-w64-x86-64-dev)"
    echo "GCC runtime (libgcc, libstdc++): Debian source package" \
        "$(runtime_source gcc-mingw-w64-x86-64-posix-runtime)"
} | sed 's/$/\r/' >"$folder/licences/SOURCES.txt"

# The uninstaller removes exactly the licence files the installer puts there.
(cd "$folder/licences" && ls | sort |
    sed 's/.*/    !insertmacro RemoveInstalled "$INSTDIR\\licences\\&"/') \
    >"$stage/uninstall-licences.nsh"
# The installer's and the uninstaller's helper (windows/uninstall-helper.cpp), hardened as the
# program is, with no time of the build in it.
x86_64-w64-mingw32-g++-posix -std=c++20 -Wall -Wextra -Werror -Os -municode -mwindows -static -s \
    -fstack-protector-strong -Wl,--no-insert-timestamp -o "$stage/uninstall-helper.exe" \
    "$root/windows/uninstall-helper.cpp"
# An empty unit list beside the program, so that the portable one saves as soon as it is unpacked;
# the installer makes its own in Documents.
: >"$folder/units.qvl"
chmod -R u=rwX,go=rX "$stage"
find "$stage" -exec touch --no-dereference --date="@$epoch" {} +

dist=${QUORVEL_DIST:-$root/dist}
mkdir -p "$dist"
zip=$dist/quorvel-$version-windows-x86_64.zip
setup=$dist/quorvel-$version-setup.exe
rm -f "$zip" "$setup"
(cd "$stage" && find "quorvel-$version" | LC_ALL=C sort | TZ=UTC zip -q -9 -X -D -@ "$zip")
SOURCE_DATE_EPOCH=$epoch makensis -V2 -DSTAGE="$folder" -DHELPER="$stage/uninstall-helper.exe" \
    -DUNINSTALL_LIST="$stage/uninstall-licences.nsh" -DOUTFILE="$setup" "$root/windows/quorvel.nsi"
echo "Built $zip ($(stat -c %s "$zip") bytes) and $setup ($(stat -c %s "$setup") bytes)"
