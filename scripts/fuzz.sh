#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang 14, AddressSanitizer and UBSan, replays every kept
# input (the corpora and every input that ever failed), then fuzzes each harness for SECONDS
# (default 60). An input that fails is written to the harness's failed/ folder, to be kept
# with its fix.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
source "$root/scripts/lib/apt.sh"

apt_install_missing clang-14 libclang-rt-14-dev cmake make pkg-config libmpfr-dev qt6-base-dev
build=$root/build-fuzz
cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUORVEL_FUZZ=ON -DBUILD_TESTING=OFF
cmake --build "$build" -j "$(nproc)" --target fuzz_unitlist fuzz_calculation fuzz_spinedit

# Qt keeps its globals to the end of the process: leaks are not what these harnesses look for.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1

harnesses=(
    "calc/fuzz_unitlist calc/fuzz/corpus/unitlist calc/fuzz/failed/unitlist"
    "calc/fuzz_calculation calc/fuzz/corpus/calculation calc/fuzz/failed/calculation"
    "ui/fuzz_spinedit ui/fuzz/corpus/spinedit ui/fuzz/failed/spinedit"
)
status=0
for harness in "${harnesses[@]}"; do
    read -r target corpus failed <<<"$harness"
    name=${target#*/}
    binary=$build/${target%%/*}/fuzz/$name
    mkdir -p "$root/$failed"
    log=$build/$name.log
    work=$(mktemp -d)
    # Each kept input once, what a failing one leaves in the scratch folder (it is kept already);
    # then new inputs go to the scratch folder, not into the repository.
    if ! "$binary" -runs=0 -timeout=5 -artifact_prefix="$work/" "$root/$failed" "$root/$corpus" \
        >"$log.replay" 2>&1; then
        echo "$name: a kept input fails"; tail -n 40 "$log.replay"; status=1
        rm -rf "$work"; continue
    fi
    if "$binary" -timeout=5 -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$root/$failed/" "$work" "$root/$corpus" >"$log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        edges=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
        echo "$name: passed, $runs runs in ${seconds} s, $edges edges covered," \
            "corpus $(ls "$root/$corpus" | wc -l) kept + $(ls "$work" | wc -l) new inputs"
    else
        echo "$name: FAILED; the input is in $failed/"; tail -n 40 "$log"; status=1
    fi
    rm -rf "$work"
done
exit $status
