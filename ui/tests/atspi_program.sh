#!/usr/bin/env bash
# The built program in a real X session, used only through a real AT-SPI client in a private
# D-Bus session, as a screen reader uses it.
set -euo pipefail
program=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
source "$QUORVEL_SCRIPTS/lib/x11-session.sh"
source "$QUORVEL_SCRIPTS/lib/bus-session.sh"

x11_start_in_scratch_folder

cat >session.sh <<'INNER'
set -euo pipefail
program=$1
client=$2
# Touching the registry starts the accessibility bus; a program started before it does not
# appear.
/usr/bin/python3 -c 'import pyatspi; pyatspi.Registry.getDesktop(0)'
QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" &
pid=$!
status=0
/usr/bin/python3 -B "$client" "$(basename "$program")" "$PWD/units.qvl" || status=$?
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
    echo "FAIL: the program is still running after Quit"
    kill "$pid"
    status=1
fi
exit "$status"
INNER
run_in_bus_session 120 bash session.sh "$program" "$here/atspi_client.py"
