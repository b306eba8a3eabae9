#!/usr/bin/env bash
# The built program in a real X session with Orca, GNOME's screen reader, in a private D-Bus
# session: a client types and presses keys as a user does, and compares what Orca says (read
# from its debug log, with speech itself off) with what it should say.
set -euo pipefail
program=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
source "$QUORVEL_SCRIPTS/lib/x11-session.sh"
source "$QUORVEL_SCRIPTS/lib/bus-session.sh"

# Orca allows one instance per user, whatever the session: never replace the user's own.
if pgrep -u "$(id -u)" -x orca >/dev/null; then
    echo "SKIP: Orca is already running for this user"
    exit 77
fi

x11_start_in_scratch_folder

mkdir prefs
cat >prefs/orca-customizations.py <<'PY'
import orca.debug
import orca.orca_platform
import orca.settings as settings
# Orca 43 waits on the speech server at each utterance; Orca 48 does not, and says its messages
# (a notification among them) only with speech on. Either way the debug log has each utterance.
settings.enableSpeech = int(orca.orca_platform.version.split(".")[0]) >= 48
# No braille display here: trying to reach one on every event slows Orca down.
settings.enableBraille = False
settings.enableKeyEcho = False
settings.enableEchoByCharacter = False
settings.enableEchoByWord = True
orca.debug.debugFile.reconfigure(line_buffering=True)
PY

cat >session.sh <<'INNER'
set -euo pipefail
program=$1
client=$2
# Touching the registry starts the accessibility bus; a program started before it does not
# appear.
/usr/bin/python3 -c 'import pyatspi; pyatspi.Registry.getDesktop(0)'
orca -u "$PWD/prefs" --debug-file="$PWD/orca.log" >orca.out 2>&1 &
orca_pid=$!
status=0
/usr/bin/python3 -B "$client" "$program" "$PWD/orca.log" || status=$?
# Gone before the next test looks for another Orca.
kill "$orca_pid" 2>/dev/null || true
for _ in $(seq 50); do kill -0 "$orca_pid" 2>/dev/null || break; sleep 0.1; done
kill -KILL "$orca_pid" 2>/dev/null || true
exit "$status"
INNER
run_in_bus_session 150 bash session.sh "$program" "$here/orca_client.py"
