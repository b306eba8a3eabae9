#!/usr/bin/env bash
# What x11_end_processes (scripts/lib/x11-session.sh), which ends what a real-window test left
# running, makes of a process that ends on TERM, one that ends only on KILL, and one that
# outlives KILL: a process in uninterruptible sleep does, and here KILL is kept from one.
set -euo pipefail
source "$(dirname "$0")/lib/apt.sh"
apt_install_missing procps
source "$(dirname "$0")/lib/x11-session.sh"

# KILL never reaches the process numbered $immortal.
immortal=
kill() {
    if [[ $1 == -KILL && -n $immortal ]]; then
        local pid rest=()
        shift
        for pid; do [[ $pid == "$immortal" ]] || rest+=("$pid"); done
        ((${#rest[@]} == 0)) || command kill -KILL "${rest[@]}"
    else
        command kill "$@"
    fi
}

# Starts a sleep in the background that ignores TERM if $1 is "deaf", and waits until it is the
# sleep: a TERM sent while the subshell has not yet set its trap would end it.
start() {
    if [[ $1 == deaf ]]; then
        (trap '' TERM && exec sleep 600) &
    else
        sleep 600 &
    fi
    for _ in $(seq 100); do
        [[ $(cat "/proc/$!/comm" 2>/dev/null) == sleep ]] && return 0
        sleep 0.05
    done
    echo "FAIL: the sleep did not start"
    exit 1
}

status=0
# Each case: how the process takes TERM, whether KILL reaches it, whether the end must succeed,
# and a line its output must hold ("-" for none).
for case in "hears|killable|pass|-" "deaf|killable|pass|-" "deaf|immortal|fail|still runs"; do
    IFS='|' read -r ears kill outcome line <<<"$case"
    start "$ears"
    pid=$!
    immortal=
    [[ $kill == immortal ]] && immortal=$pid
    result=pass
    output=$(x11_end_processes "$pid") || result=fail
    command kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    if [[ $result != "$outcome" ]]; then
        echo "FAIL: a process that is $ears and $kill: the end should $outcome, but did not:"
        echo "$output"
        status=1
    elif [[ $line == - && -n $output ]] || [[ $line != - && $output != *"$line"* ]]; then
        echo "FAIL: a process that is $ears and $kill: the end said"
        echo "${output:-nothing}"
        status=1
    fi
done
((status == 0)) && echo "x11_end_processes: 3 cases passed"
exit $status
