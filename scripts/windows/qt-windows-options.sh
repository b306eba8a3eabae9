# Sourced by the Qt for Windows build and its benchmark: how Qt is configured for the program.
# Only what the program and its tests use; each -no- option below is measured by
# benchmark-qt-windows.sh. Defines the qt_windows_ flags, qt_windows_source and
# qt_windows_configure. Needs apt.sh sourced before it.
qt_windows_flags=(-release -static -static-runtime -xplatform win32-g++ -qt-host-path /usr
                  -nomake tests -nomake examples -optimize-size
                  -no-opengl -no-feature-vulkan -no-dbus -no-feature-sql -no-feature-network
                  -no-feature-printsupport -no-feature-concurrent -no-feature-xml
                  -no-feature-tabletevent -no-pkg-config -no-icu
                  -qt-zlib -qt-pcre -qt-libpng -qt-harfbuzz -qt-freetype -no-libjpeg -no-gif
                  -no-feature-library -no-feature-direct2d1_1 -no-feature-graphicsview
                  -no-feature-mdiarea -no-feature-dockwidget -no-feature-wizard
                  -no-feature-calendarwidget -no-feature-textmarkdownreader
                  -no-feature-textmarkdownwriter -no-feature-textodfwriter
                  -no-feature-mimetype -no-feature-filedialog -no-feature-colordialog
                  -no-feature-fontdialog -no-feature-style-stylesheet -no-feature-gestures
                  -no-feature-filesystemmodel -no-feature-progressdialog
                  -no-feature-errormessage)
qt_windows_repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
qt_windows_toolchain=$qt_windows_repo/cmake/x86_64-w64-mingw32.cmake
qt_windows_cmake_flags=(-DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)
qt_windows_compile_flags="-ffunction-sections -fdata-sections"
qt_windows_patches=("$qt_windows_repo"/windows/qt-patches/*.patch)

# Unpacks qt6-base into folder $1 (once), applies the program's own mends to it, each once, and
# prints the source tree's path. Needs apt.sh.
qt_windows_source() {
    local tree patch
    tree=$(apt_source "$1" qt6-base)
    for patch in "${qt_windows_patches[@]}"; do
        patch -d "$tree" -p1 -R -s -f --dry-run <"$patch" >/dev/null 2>&1 ||
            patch -d "$tree" -p1 -s -N <"$patch" >&2
    done
    echo "$tree"
}

# Configures source tree $1 in build folder $2, installing into folder $3, with the flags that
# follow. The prefix Qt records is a fixed one, and the sources and the build are named by fixed
# names: what Qt puts into the program names no folder of the machine that built it, and two
# builders with the cache in different folders make the same program.
qt_windows_configure() {
    local tree=${1%/} build=$2 prefix=$3 map
    shift 3
    map="-ffile-prefix-map=$tree=qt6-base -ffile-prefix-map=$build=qt6-base-build"
    mkdir -p "$build"
    (cd "$build" && "$tree/configure" -prefix /opt/qt6-windows -extprefix "$prefix" "$@" -- \
        -DCMAKE_TOOLCHAIN_FILE="$qt_windows_toolchain" "${qt_windows_cmake_flags[@]}" \
        "-DCMAKE_C_FLAGS=$qt_windows_compile_flags $map" \
        "-DCMAKE_CXX_FLAGS=$qt_windows_compile_flags $map") \
        >"$build/configure.log" 2>&1 || { tail -n 40 "$build/configure.log" >&2; return 1; }
}
