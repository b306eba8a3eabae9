# Sourced by the test scripts. Defines quorvel_ctest TARGET BUILD [CTEST ARGUMENTS]: runs a
# build's tests with ctest and fails when any test skipped, but for the skips that
# allowed-skips.txt beside this file allows on TARGET (native, arm64, i386, windows): a skipped
# test has not passed. Needs nothing from its caller.
quorvel_ctest() {
    local target=$1 build=$2 status=0 results skips
    shift 2
    results=$(realpath "$build")/ctest-results.xml
    rm -f "$results"
    ctest --test-dir "$build" --output-on-failure --output-junit "$results" \
        --test-output-size-passed 4194304 --test-output-size-failed 4194304 "$@" || status=$?
    [[ -f $results ]] || { echo "FAIL: ctest wrote no results"; return 1; }
    # Each failed test's last lines again, marked for the summary at the end of a CI run, where
    # they would otherwise lie deep in a long log.
    awk -v target="$target" '
        /<testcase / { match($0, /name="[^"]*"/); name = substr($0, RSTART + 6, RLENGTH - 7)
                       failed = $0 ~ /status="fail"/; n = 0 }
        failed && /<system-out>/ { out = 1 }
        failed && out {
            line = $0; sub(/^[ \t]*<system-out>/, "", line); sub(/<\/system-out>.*/, "", line)
            gsub(/&lt;/, "<", line); gsub(/&gt;/, ">", line); gsub(/&quot;/, "\"", line)
            gsub(/&amp;/, "\\&", line); tail[n++ % 40] = line
        }
        failed && /<\/system-out>/ {
            out = 0; print "=== FAILED (" target "): " name ", its last lines:"
            for (i = (n > 40 ? n - 40 : 0); i < n; i++) print "=== | " tail[i % 40]
        }
    ' "$results"
    # Each skip as "test: what it said": a test ctest did not run, and each QtTest or GoogleTest
    # case that skipped within one that ran.
    skips=$(awk '
        /<testcase / { match($0, /name="[^"]*"/); name = substr($0, RSTART + 6, RLENGTH - 7)
                       if ($0 ~ /status="notrun"/) print name ": not run" }
        /^[ \t]*(<system-out>)?SKIP   : |\[  SKIPPED \] / { sub(/^[ \t]*(<system-out>)?/, ""); print name ": " $0 }
    ' "$results" | sort -u)
    local allowed=() target_of pattern reason line
    while IFS=$'\t' read -r target_of pattern reason; do
        [[ $target_of == "$target" ]] && allowed+=("$pattern")
    done < <(grep -v '^#' "$(dirname "${BASH_SOURCE[0]}")/allowed-skips.txt")
    while IFS= read -r line; do
        [[ -n $line ]] || continue
        for pattern in "${allowed[@]}"; do
            [[ $line =~ $pattern ]] && { echo "allowed skip: $line"; continue 2; }
        done
        echo "FAIL: skipped: $line"
        status=1
    done <<<"$skips"
    return $status
}
