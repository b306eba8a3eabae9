# Sourced by the Windows builds: what building for 64-bit Windows needs besides Qt. Defines
# wine_packages, windows_dependencies and windows_emulator. Needs apt.sh sourced before it; its
# folders are those of the repo this file lies in.
windows_repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# Wine, and its own fonts for every prefix (scripts/windows/wine-prefix.sh): the classic faces and
# Marlett for the caption buttons.
wine_packages=(wine wine64 fonts-wine)

# GMP and MPFR from Debian's own source packages, GoogleTest from its source in /usr/src and
# Google Benchmark from its Debian source, built for MinGW-w64 into one prefix; each is kept
# between runs. A whole prefix is also kept outside the clone, keyed by those sources, the
# compiler and these steps, as Qt for Windows is: another clone or a fresh root would build the
# same libraries again.
windows_dependencies() {
    local prefix=$1 work=$windows_repo/build-cross/windows-sources host=x86_64-w64-mingw32 key kept= lock
    apt_install_missing g++-mingw-w64-x86-64-posix "${wine_packages[@]}" dpkg-dev autoconf automake libtool \
        m4 texinfo googletest
    mkdir -p "$work" "$prefix"
    # Only a prefix built here from nothing is kept: a copy of one (as the reproducibility check
    # makes) is no new build.
    if [[ ! -f $prefix/lib/libgmp.a ]]; then
        key=$( (apt_source_version "$work" gmp && apt_source_version "$work" mpfr4 &&
            apt_source_version "$work" benchmark &&
            dpkg-query -W -f='${Version}\n' g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 \
                mingw-w64-x86-64-dev autoconf automake libtool googletest &&
            echo "$prefix" && declare -f windows_dependencies &&
            cat "$windows_repo/cmake/x86_64-w64-mingw32.cmake") | sha256sum | cut -c1-16)
        kept=${QUORVEL_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quorvel}/windows-deps/$key
        mkdir -p "$(dirname "$kept")"
        exec {lock}>"$kept.lock"
        flock "$lock"
        [[ -f $kept/.complete ]] && cp -a "$kept/." "$prefix/"
    fi
    if [[ ! -f $prefix/lib/libgmp.a ]]; then
        (cd "$(apt_source "$work" gmp)" && autoreconf -fi >/dev/null &&
            ./configure -q --host=$host --prefix="$prefix" --enable-static --disable-shared &&
            make -j "$(nproc)" >/dev/null && make install >/dev/null)
    fi
    if [[ ! -f $prefix/lib/libmpfr.a ]]; then
        (cd "$(apt_source "$work" mpfr4)" && autoreconf -fi >/dev/null &&
            ./configure -q --host=$host --prefix="$prefix" --enable-static --disable-shared \
                --with-gmp="$prefix" && make -j "$(nproc)" >/dev/null && make install >/dev/null)
    fi
    cmake_dependency() {
        local name=$1 source=$2
        shift 2
        cmake -S "$source" -B "$work/$name" -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_TOOLCHAIN_FILE="$windows_repo/cmake/x86_64-w64-mingw32.cmake" \
            -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >/dev/null
        cmake --build "$work/$name" -j "$(nproc)" >/dev/null
        cmake --install "$work/$name" >/dev/null
    }
    # Their licences, for the downloads that link them in, with the sources they came from.
    [[ -f $prefix/licences/SOURCES.txt ]] || apt_gmp_mpfr_licences "$work" "$prefix/licences"
    [[ -f $prefix/lib/libgtest.a ]] ||
        cmake_dependency googletest /usr/src/googletest -DBUILD_GMOCK=OFF
    if [[ ! -f $prefix/lib/libbenchmark.a ]]; then
        local benchmark
        benchmark=$(apt_source "$work" benchmark)
        # Its version comes from git, which a source package lacks.
        cmake_dependency benchmark "$benchmark" -DBENCHMARK_ENABLE_TESTING=OFF \
            -DBENCHMARK_ENABLE_WERROR=OFF -DGIT_VERSION="$(basename "$benchmark" | sed 's/^benchmark-//')"
    fi
    if [[ -n $kept ]]; then
        if [[ ! -f $kept/.complete ]]; then
            rm -rf "$kept"
            cp -a "$prefix" "$kept"
            touch "$kept/.complete"
        fi
        exec {lock}>&-
    fi
}

# Sets WINDOWS_EMULATOR to what CMake runs Windows programs with: wine, as an unprivileged user
# when run as root, else in a prefix of the build's own.
windows_emulator() {
    if [[ $(id -u) -eq 0 ]]; then
        WINDOWS_EMULATOR="bash;$windows_repo/scripts/windows/wine-unprivileged.sh"
    else
        export WINEPREFIX=$windows_repo/build-cross/wine WINEDEBUG=-all
        [[ -d $WINEPREFIX ]] || bash "$windows_repo/scripts/windows/wine-prefix.sh"
        WINDOWS_EMULATOR=wine
    fi
}
