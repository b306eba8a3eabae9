# Sourced by the tests that use the accessibility bus. Defines run_in_bus_session SECONDS
# COMMAND...: runs a command in a private D-Bus session under a time limit and shows its output
# without the buses' own chatter as root in a container. Returns the command's status; 124 is a
# time-out. Needs nothing from its caller.
run_in_bus_session() {
    local seconds=$1 log status=0
    shift
    log=$(mktemp)
    timeout "$seconds" dbus-run-session -- "$@" >"$log" 2>&1 || status=$?
    grep -v -e 'Failed to set fd limit' -e 'Activating service' -e 'Successfully activated' \
        -e 'SpiRegistry daemon' -e 'XDG_RUNTIME_DIR' "$log" || true
    rm -f "$log"
    [[ $status -eq 124 ]] && echo "FAIL: timed out"
    return "$status"
}
