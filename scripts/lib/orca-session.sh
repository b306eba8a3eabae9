# Sourced by the tests that have Orca, GNOME's screen reader, read a program in a private D-Bus
# session; needs bus-session.sh sourced first. Defines:
# - orca_lock SECONDS: Orca allows one instance per user on a machine; waits that long at most
#   for any other such test of this user to end, then holds the lock until the caller ends. The
#   desktop's test and the page's take the same lock, so that two runs side by side (two clones,
#   two scripts) take turns instead of failing.
# - orca_prefs SPEECH: Orca's settings in prefs/ of the current folder; SPEECH "on", or "48" for
#   speech only where Orca needs it to say its messages (Orca 48). Either way the debug log has
#   each utterance.
# - orca_run SECONDS CLIENT ARG...: runs /usr/bin/python3 CLIENT ARG... LOG in a private D-Bus
#   session with Orca listening, LOG being Orca's debug log, within SECONDS; returns its status.
orca_lock() {
    local file=/tmp/quorvel-orca-$(id -u).lock
    exec {ORCA_LOCK_FD}>>"$file"
    if ! flock -w "$1" "$ORCA_LOCK_FD"; then
        echo "FAIL: another Orca test of this user held $file for $1 s"
        return 1
    fi
}

orca_prefs() {
    local speech=True
    [[ $1 == on ]] || speech='int(orca.orca_platform.version.split(".")[0]) >= 48'
    mkdir prefs
    cat >prefs/orca-customizations.py <<PY
import orca.debug
import orca.orca_platform
import orca.settings as settings
# Orca 43 waits on the speech server at each utterance; Orca 48 does not, and says its messages
# (a notification among them) only with speech on.
settings.enableSpeech = $speech
# No braille display here: trying to reach one on every event slows Orca down.
settings.enableBraille = False
settings.enableKeyEcho = False
settings.enableEchoByCharacter = False
settings.enableEchoByWord = True
orca.debug.debugFile.reconfigure(line_buffering=True)
PY
}

orca_run() {
    local seconds=$1
    shift
    cat >session.sh <<'INNER'
set -euo pipefail
# Touching the registry starts the accessibility bus; a program started before it does not
# appear.
/usr/bin/python3 -c 'import pyatspi; pyatspi.Registry.getDesktop(0)'
orca -u "$PWD/prefs" --debug-file="$PWD/orca.log" >orca.out 2>&1 &
orca_pid=$!
status=0
/usr/bin/python3 -B "$@" "$PWD/orca.log" || status=$?
# Gone before the next test looks for another Orca.
kill "$orca_pid" 2>/dev/null || true
for _ in $(seq 50); do kill -0 "$orca_pid" 2>/dev/null || break; sleep 0.1; done
kill -KILL "$orca_pid" 2>/dev/null || true
exit "$status"
INNER
    run_in_bus_session "$seconds" bash session.sh "$@"
}
