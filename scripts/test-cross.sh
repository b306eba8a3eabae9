#!/usr/bin/env bash
# Builds the calculator core and its tests for another processor or system and runs them
# there: arm64 (under qemu), i386 (natively, or under qemu), windows (MinGW-w64, under wine), or
# all three.
# Installs what it needs with apt; builds in build-cross/<target>/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
targets=("$@")
[[ ${#targets[@]} -eq 0 || ${targets[0]} == all ]] && targets=(arm64 i386 windows)

source "$root/scripts/lib/apt.sh"
source "$root/scripts/windows/windows-deps.sh"
source "$root/scripts/lib/ctest.sh"
apt_install_missing cmake make pkg-config

# Installs the packages that are missing, for the architecture named first (empty: the
# machine's own).
need() {
    [[ -n $1 ]] && apt_add_architecture "$1"
    shift
    apt_install_missing "$@"
}

# Configures, builds and runs the core's tests with a toolchain file of the repo.
build_and_test() {
    local target=$1 toolchain=$2
    shift 2
    local build=$root/build-cross/$target
    cmake -S "$root/calc" -B "$build" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/$toolchain.cmake" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
        "$@"
    cmake --build "$build" -j "$(nproc)"
    quorvel_ctest "$target" "$build"
}

for target in "${targets[@]}"; do
    echo "== $target"
    start=$SECONDS
    case $target in
    arm64)
        need arm64 g++-aarch64-linux-gnu qemu-user-static libmpfr-dev:arm64 libgmp-dev:arm64 \
            libgtest-dev:arm64 pkg-config
        # Debian's arm64 libraries, and the program, sign their return addresses (PAC). qemu's
        # default processor checks each signature with the architecture's own cipher, emulated
        # at a cost that made every function call some ten times dearer; the processor's own
        # algorithm, which the architecture allows in its place, signs and checks as well.
        export QEMU_CPU=max,pauth-impdef=on
        build_and_test arm64 aarch64-linux-gnu
        # The whole program too, with Debian's arm64 Qt beside the machine's own, and its
        # widget tests on the offscreen platform; the host's moc and rcc generate the code.
        need arm64 qt6-base-dev:arm64 qt6-base-private-dev:arm64 libqt6svg6:arm64 \
            fonts-liberation2 fonts-wine
        build=$root/build-cross/arm64-qt
        cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_TOOLCHAIN_FILE="$root/cmake/aarch64-linux-gnu.cmake" -DQT_HOST_PATH=/usr \
            -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
            -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
        cmake --build "$build" -j "$(nproc)" \
            --target quorvel tst_spinedit tst_form1 tst_form2 tst_accessible tst_look
        quorvel_ctest arm64 "$build" -L qtest
        unset QEMU_CPU
        ;;
    i386)
        need i386 g++-i686-linux-gnu libmpfr-dev:i386 libgmp-dev:i386 libgtest-dev:i386 pkg-config \
            qemu-user-static libbenchmark-dev:i386
        # A kernel without 32-bit support cannot run them natively: qemu then stands in.
        probe=$(mktemp -d)
        echo 'int main() { return 0; }' >"$probe/probe.c"
        i686-linux-gnu-gcc -static -o "$probe/probe" "$probe/probe.c"
        emulator=()
        if "$probe/probe" 2>/dev/null; then
            echo "i386 binaries run natively"
        else
            echo "i386 binaries run under qemu-i386: this kernel cannot execute them"
            emulator=(-DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/qemu-i386-static)
        fi
        rm -rf "$probe"
        build_and_test i386 i686-linux-gnu "${emulator[@]}"
        ;;
    windows)
        prefix=$root/build-cross/windows-prefix
        windows_dependencies "$prefix"
        export QUORVEL_WINDOWS_PREFIX=$prefix
        windows_emulator
        build_and_test windows x86_64-w64-mingw32 \
            -DCMAKE_CROSSCOMPILING_EMULATOR="$WINDOWS_EMULATOR"
        ;;
    *)
        echo "unknown target '$target': arm64, i386, windows or all" >&2
        exit 2
        ;;
    esac
    echo "== $target: $((SECONDS - start)) s"
done
