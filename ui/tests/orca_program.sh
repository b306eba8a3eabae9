#!/usr/bin/env bash
# The built program in a real X session with Orca, GNOME's screen reader, in a private D-Bus
# session: a client types and presses keys as a user does, and compares what Orca says (read
# from its debug log, with speech itself off) with what it should say.
set -euo pipefail
program=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
source "$QUORVEL_SCRIPTS/lib/x11-session.sh"
source "$QUORVEL_SCRIPTS/lib/bus-session.sh"
source "$QUORVEL_SCRIPTS/lib/orca-session.sh"

# Orca allows one instance per user, whatever the session: never replace the user's own, and
# take turns with the page's Orca test (web/tests/orca_page.sh).
orca_lock 120
if pgrep -u "$(id -u)" -x orca >/dev/null; then
    echo "SKIP: Orca is already running for this user"
    exit 77
fi

x11_start_in_scratch_folder

orca_prefs 48
orca_run 150 "$here/orca_client.py" "$program"
