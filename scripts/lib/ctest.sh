# Sourced by the test scripts. Defines quorvel_ctest TARGET BUILD [CTEST ARGUMENTS]: runs a
# build's tests with ctest and fails when no test ran, or when any test skipped, but for the
# skips that allowed-skips.txt beside this file allows on TARGET (native, arm64, i386, windows):
# a skipped test has not passed. check_ctest_results.py beside this file reads the results.
# Needs nothing from its caller; installs python3 if missing.
source "$(dirname "${BASH_SOURCE[0]}")/apt.sh"

quorvel_ctest() {
    local target=$1 build=$2 status=0 results lib
    shift 2
    apt_install_missing python3
    results=$(realpath "$build")/ctest-results.xml
    rm -f "$results"
    # A label or pattern that matches nothing, or a build with no tests, has proved nothing.
    ctest --test-dir "$build" --output-on-failure --output-junit "$results" --no-tests=error \
        --test-output-size-passed 4194304 --test-output-size-failed 4194304 "$@" || status=$?
    [[ -f $results ]] || { echo "FAIL: ctest wrote no results"; return 1; }
    lib=$(dirname "${BASH_SOURCE[0]}")
    /usr/bin/python3 "$lib/check_ctest_results.py" "$target" "$results" "$lib/allowed-skips.txt" ||
        status=1
    return $status
}
