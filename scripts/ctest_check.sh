#!/usr/bin/env bash
# What quorvel_ctest (scripts/lib/ctest.sh) makes of a run: a small project of its own in a scratch
# folder, with a test that passes, one that fails, one ctest leaves out as disabled and two that
# skip inside (a QtTest SKIP, a GoogleTest with a DISABLED_ case), each run on its own; a run in
# which nothing ran fails too.
set -euo pipefail
source "$(dirname "$0")/lib/ctest.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(fixture NONE)
enable_testing()
add_test(NAME passes COMMAND sh -c "echo '[  PASSED  ] 1 test.'")
add_test(NAME fails COMMAND sh -c "echo 'first'; echo 'a <b> & \"c\"'; exit 1")
add_test(NAME disabled COMMAND true)
set_tests_properties(disabled PROPERTIES DISABLED TRUE)
add_test(NAME qtest_skip COMMAND sh -c "echo 'SKIP   : tst_fixture::shown() no display'")
add_test(NAME gtest_disabled
         COMMAND sh -c "echo '[  PASSED  ] 1 test.'; echo '  YOU HAVE 1 DISABLED TEST'")
CMAKE
cmake -S "$work" -B "$work/build" >/dev/null

# The ctest arguments, whether the run passes, and a line its output must hold.
cases=(
    "-R ^passes$|pass|100% tests passed"
    "-L no-such-label|fail|No tests were found"
    "-R ^fails$|fail|=== | a <b> & \"c\""
    "-R ^disabled$|fail|FAIL: skipped: disabled: disabled"
    "-R ^qtest_skip$|fail|FAIL: skipped: qtest_skip: SKIP   : tst_fixture::shown() no display"
    "-R ^gtest_disabled$|fail|FAIL: skipped: gtest_disabled: YOU HAVE 1 DISABLED TEST"
)
status=0
for case in "${cases[@]}"; do
    IFS='|' read -r arguments expected line <<<"$case"
    read -ra arguments <<<"$arguments"
    outcome=pass
    output=$(quorvel_ctest native "$work/build" "${arguments[@]}" 2>&1) || outcome=fail
    if [[ $outcome != "$expected" ]]; then
        echo "FAIL: ${arguments[*]}: the run should $expected, but did not:"
        echo "$output"
        status=1
    elif [[ -n $line && $output != *"$line"* ]]; then
        echo "FAIL: ${arguments[*]}: no line \"$line\" in:"
        echo "$output"
        status=1
    fi
done
((status == 0)) && echo "${#cases[@]} cases passed"
exit $status
