#!/usr/bin/env bash
# Builds the whole program for 64-bit Windows from the same sources, against Qt for Windows built
# from Debian's source (scripts/windows/build-qt-windows.sh) and GMP and MPFR likewise, with its
# icon rendered by a native build of the renderer. Builds in build-cross/windows-qt/ (or the folder
# QUORVEL_WINDOWS_BUILD names), against another Qt for Windows if QUORVEL_QT_WINDOWS names its
# prefix; the arguments name the targets to build (default: the program).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/lib/apt.sh"
source "$root/scripts/windows/windows-deps.sh"

bash "$root/scripts/install-deps.sh"
prefix=$root/build-cross/windows-prefix
windows_dependencies "$prefix"
qt=${QUORVEL_QT_WINDOWS:-$(bash "$root/scripts/windows/build-qt-windows.sh" | tail -n 1)}

# The Windows renderer would need Windows to run.
host=$root/build-cross/host
cmake -S "$root" -B "$host" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$host" -j "$(nproc)" --target render_icons_tool >/dev/null
"$host/data/render_icons_tool" --ico "$root/data/org.example.QuorvelInfo.svg" "$host/quorvel.ico"

build=${QUORVEL_WINDOWS_BUILD:-$root/build-cross/windows-qt}
# A build folder keeps the Qt it was first configured with: against another, it starts afresh.
if [[ -f $build/CMakeCache.txt && $(cat "$build/qt-prefix" 2>/dev/null) != "$qt" ]]; then
    rm -rf "$build"
fi
mkdir -p "$build"
echo "$qt" >"$build/qt-prefix"
windows_emulator
export QUORVEL_WINDOWS_PREFIX=$prefix
# rcc writes each resource file's time into the program: the release's moment, not the checkout's.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(dpkg-parsechangelog -l "$root/debian/changelog" \
    -STimestamp)}
"$qt/bin/qt-cmake" -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$root/cmake/x86_64-w64-mingw32.cmake" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$WINDOWS_EMULATOR" -DQUORVEL_WINDOWS_ICON="$host/quorvel.ico" \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${@:-quorvel}"
