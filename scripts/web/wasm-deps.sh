# Sourced by the web scripts: what building the core for WebAssembly needs. Defines
# wasm_packages, wasm_environment and wasm_dependencies. Needs apt.sh sourced before it; its
# folders are those of the repo this file lies in.
wasm_repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# Debian's Emscripten, and Debian's Node both to run its compiler and to run the tests.
wasm_packages=(emscripten nodejs cmake make pkg-config)

# emcc runs its JavaScript parts with the node on the PATH, which finds Debian's modules (acorn)
# only when it is Debian's own; and Emscripten's own cache is frozen, which is what it is built
# against, so no run writes outside the build folder.
wasm_environment() {
    export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
}

# GMP and MPFR from Debian's own source packages, and GoogleTest from its source in /usr/src,
# built with Emscripten into prefix $1. A whole prefix is kept outside the clone, keyed by those
# sources, the compiler and these steps, as the Windows libraries are: another clone or a fresh
# root would build the same libraries again.
wasm_dependencies() {
    local prefix=$1 work=$wasm_repo/build-web/wasm-sources key kept= lock
    apt_install_missing "${wasm_packages[@]}" dpkg-dev autoconf automake libtool m4 texinfo \
        googletest
    wasm_environment
    mkdir -p "$work" "$prefix"
    if [[ ! -f $prefix/lib/libgtest.a ]]; then
        key=$( (apt_source_version "$work" gmp && apt_source_version "$work" mpfr4 &&
            dpkg-query -W -f='${Version}\n' emscripten binaryen autoconf automake libtool \
                googletest && echo "$prefix" && declare -f wasm_dependencies) |
            sha256sum | cut -c1-16)
        kept=${QUORVEL_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quorvel}/wasm-deps/$key
        mkdir -p "$(dirname "$kept")"
        exec {lock}>"$kept.lock"
        flock "$lock"
        [[ -f $kept/.complete ]] && cp -a "$kept/." "$prefix/"
    fi
    # Generic C, with no assembly: --host=none. Debian's tarball of GMP has no doc/, which its
    # configure names, so its build files are made again first.
    if [[ ! -f $prefix/lib/libgmp.a ]]; then
        (cd "$(apt_source "$work" gmp)" && autoreconf -fi >/dev/null &&
            emconfigure ./configure -q --host=none --disable-assembly --prefix="$prefix" \
                --enable-static --disable-shared >/dev/null &&
            emmake make -j "$(nproc)" >/dev/null && emmake make install >/dev/null)
    fi
    if [[ ! -f $prefix/lib/libmpfr.a ]]; then
        (cd "$(apt_source "$work" mpfr4)" && autoreconf -fi >/dev/null &&
            emconfigure ./configure -q --host=none --prefix="$prefix" --enable-static \
                --disable-shared --with-gmp="$prefix" >/dev/null &&
            emmake make -j "$(nproc)" >/dev/null && emmake make install >/dev/null)
    fi
    # Their licences, for the page that links them in, with the sources they came from; and
    # Emscripten's, whose C and C++ libraries the module holds too.
    if [[ ! -f $prefix/licences/SOURCES.txt ]]; then
        apt_gmp_mpfr_licences "$work" "$prefix/licences"
        cp /usr/share/doc/emscripten/copyright "$prefix/licences/emscripten-copyright.txt"
        echo "Emscripten's C and C++ libraries: Debian source package" \
            "$(dpkg-query -W -f='${source:Package} ${source:Version}' emscripten)" \
            >>"$prefix/licences/SOURCES.txt"
    fi
    # The core's tests throw through GoogleTest's assertions, as they do natively.
    if [[ ! -f $prefix/lib/libgtest.a ]]; then
        emcmake cmake -S /usr/src/googletest -B "$work/googletest" -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=ON \
            -DCMAKE_CXX_FLAGS=-fexceptions >/dev/null
        cmake --build "$work/googletest" -j "$(nproc)" >/dev/null
        cmake --install "$work/googletest" >/dev/null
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
