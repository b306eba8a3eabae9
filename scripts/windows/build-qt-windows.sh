#!/usr/bin/env bash
# Builds Qt 6 for 64-bit Windows (MinGW-w64) from Debian's own qt6-base source package, with
# the mends in windows/qt-patches/ and only what the program and its tests use: Core, Gui,
# Widgets, Test, the Windows platform plugin and styles, and the offscreen platform. Static, so
# that the program is one quorvel.exe; built for size. The machine's own Qt 6 serves as the host
# Qt (moc, rcc, uic): both must be the same version. The result is kept in a cache folder outside
# the clone, keyed by the source version, the compiler, the flags and the mends, so that a second
# run builds nothing; a run that finds another building the same Qt waits for it. Prints the
# prefix's path last. --prepare: only installs what the build needs and fetches the source, so
# that the build itself can then run beside other work, touching apt no more.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/lib/apt.sh"
apt_install_missing g++-mingw-w64-x86-64-posix qt6-base-dev qt6-base-dev-tools dpkg-dev \
    ninja-build cmake >&2

unset QUORVEL_WINDOWS_PREFIX
cache=${QUORVEL_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quorvel}/qt-windows
sources=$cache/sources
source "$root/scripts/windows/qt-windows-options.sh"

mkdir -p "$sources"
if [[ ${1:-} == --prepare ]]; then
    apt_source "$sources" qt6-base >/dev/null
    exit 0
fi
version=$(apt_source_version "$sources" qt6-base)
host_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
[[ ${version%%+*} == "${host_version%%+*}" ]] || {
    echo "qt6-base $version for Windows needs the same host Qt, not $host_version" >&2
    exit 1
}
compiler=$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)
key=$( (echo "$version" "$compiler" "${qt_windows_flags[*]}" "${qt_windows_cmake_flags[*]}" \
    "$qt_windows_compile_flags" && declare -f qt_windows_configure &&
    cat "$qt_windows_toolchain" "${qt_windows_patches[@]}") | sha256sum | cut -c1-16)
prefix=$cache/$key

exec 9>"$cache/$key.lock"
flock 9
if [[ ! -f $prefix/.complete ]]; then
    start=$SECONDS
    rm -rf "$prefix"
    tree=$(qt_windows_source "$sources")
    # A build that was stopped goes on where it stopped: its folder is this configuration's own.
    build=$cache/build-$key
    if [[ ! -f $build/.configured ]]; then
        rm -rf "$build"
        qt_windows_configure "$tree" "$build" "$prefix" "${qt_windows_flags[@]}"
        touch "$build/.configured"
    fi
    cmake --build "$build" -j "$(nproc)" >"$build/build.log" 2>&1 ||
        { tail -n 40 "$build/build.log" >&2; exit 1; }
    cmake --install "$build" >/dev/null
    rm -rf "$build"
    touch "$prefix/.complete"
    echo "Qt $version for Windows built in $((SECONDS - start)) s" >&2
fi

# The licences that go with the program, and the sources they came from.
if [[ ! -f $prefix/licences/SOURCES.txt ]]; then
    base=$(apt_source "$sources" qt6-base)
    mkdir -p "$prefix/licences"
    cp "$base/debian/copyright" "$prefix/licences/qt6-base-copyright.txt"
    for licence in LGPL-3.0-only GPL-2.0-only GPL-3.0-only; do
        cp "$base/LICENSES/$licence.txt" "$prefix/licences/Qt-$licence.txt"
    done
    echo "Qt: Debian source package qt6-base $version" >"$prefix/licences/SOURCES.txt"
fi
echo "Qt for Windows: $(du -sh "$prefix" | cut -f1) in $prefix" >&2
echo "$prefix"
