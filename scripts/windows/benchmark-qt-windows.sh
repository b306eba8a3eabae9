#!/usr/bin/env bash
# What each -no- option of the Qt for Windows build saves. Qt is configured once as the build
# configures it and once more for each option, with that option left out, and the build steps
# each adds are counted. With --build, Qt is also built with every one of them left out: the
# time of each option's own steps is summed from that build's log, and the size of the Qt
# prefix and of quorvel.exe linked against it are set beside the build's own. Works in
# $QUORVEL_BENCH_DIR (default /tmp/quorvel-qt-windows-bench). Run it at a low priority (nice) beside
# other work: a configure takes a few minutes and the build about an hour.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/lib/apt.sh"
source "$root/scripts/windows/qt-windows-options.sh"

work=${QUORVEL_BENCH_DIR:-/tmp/quorvel-qt-windows-bench}
qt=$(bash "$root/scripts/windows/build-qt-windows.sh" | tail -n 1)
tree=$(qt_windows_source "$(dirname "$qt")/sources")
mkdir -p "$work"

# Each -no- option of the build, but for three that cannot be left out: tablet events need
# wintab, which the source lacks; Vulkan needs headers that MinGW lacks, and Qt's configure takes
# the machine's own instead; -no-pkg-config keeps the machine's own libraries out of the build.
# With each, what stands in its place when it is left out: MinGW has no libjpeg of its own, so
# JPEG would come from Qt's copy, and Debian's source lacks Qt's copy of SQLite, so SQL would
# come without its SQLite driver.
kept=(-no-feature-tabletevent -no-feature-vulkan -no-pkg-config)
declare -A instead=([-no-libjpeg]=-qt-libjpeg [-no-feature-sql]=-no-sql-sqlite)
options=()
for flag in "${qt_windows_flags[@]}"; do
    [[ $flag == -no-* && " ${kept[*]} " != *" $flag "* ]] && options+=("$flag")
done

# The flags of the build with the options in $@ left out.
flags_without() {
    local flag option kept
    for flag in "${qt_windows_flags[@]}"; do
        kept=$flag
        for option in "$@"; do
            [[ $flag == "$option" ]] && kept=${instead[$option]:-}
        done
        [[ -n $kept ]] && echo "$kept"
    done
}

# Configures folder $1 with the options $2... left out, once, and prints its build outputs.
outputs() {
    local name=$1 build=$work/$1
    shift
    if [[ ! -f $build/outputs.txt ]]; then
        rm -rf "$build"
        mapfile -t flags < <(flags_without "$@")
        qt_windows_configure "$tree" "$build" "$work/prefix-$name" "${flags[@]}"
        ninja -C "$build" -t targets all | cut -d: -f1 | sort >"$build/outputs.txt"
    fi
    cat "$build/outputs.txt"
}

steps() { ninja -C "$work/$1" -t commands | wc -l; }

outputs base >/dev/null
printf '%-31s %7s\n' "left out" "steps"
printf '%-31s %7s\n' "(none: the build itself)" "$(steps base)"
for option in "${options[@]}"; do
    outputs "${option#-}" "$option" | comm -13 <(outputs base) - >"$work/${option#-}.extra.txt"
    printf '%-31s %+7d\n' "$option" "$(($(steps "${option#-}") - $(steps base)))"
done
[[ ${1:-} == --build ]] || exit 0

all=$work/all
outputs all "${options[@]}" >/dev/null
if [[ ! -f $work/prefix-all/.complete ]]; then
    start=$SECONDS
    nice -n 19 cmake --build "$all" -j "$(nproc)" >"$all/build.log" 2>&1 ||
        { tail -n 40 "$all/build.log" >&2; exit 1; }
    cmake --install "$all" >/dev/null
    echo "$((SECONDS - start))" >"$work/prefix-all/.complete"
fi

# Seconds of build steps in the whole build's log for the outputs listed on standard input; a
# step with several outputs is logged once for each.
seconds() {
    awk 'NR == FNR { want[$0] = 1; next }
         FNR > 1 && ($4 in want) && !seen[$1 " " $2 " " $5]++ { ms += $2 - $1 }
         END { printf "%.0f", ms / 1000 }' - "$all/.ninja_log"
}

echo
echo "Qt with every option above left out: $(cat "$work/prefix-all/.complete") s wall," \
    "$(steps all) steps"
printf '%-31s %9s\n' "steps of" "seconds"
printf '%-31s %9s\n' "the build itself" "$(outputs base | seconds)"
for option in "${options[@]}"; do
    printf '%-31s %9s\n' "$option" "$(seconds <"$work/${option#-}.extra.txt")"
done
printf '%-31s %9s\n' "all of them" "$(outputs all | comm -13 <(outputs base) - | seconds)"

echo
echo "Qt prefix: $(du -sb "$qt" | cut -f1) bytes, with every option left out:" \
    "$(du -sb "$work/prefix-all" | cut -f1) bytes"
for build in base all; do
    prefix=$qt
    [[ $build == all ]] && prefix=$work/prefix-all
    QUORVEL_QT_WINDOWS=$prefix QUORVEL_WINDOWS_BUILD=$work/program-$build \
        bash "$root/scripts/windows/build-windows.sh" >/dev/null
    echo "quorvel.exe against $build: $(stat -c %s "$work/program-$build/quorvel.exe") bytes"
done
