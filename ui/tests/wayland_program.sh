#!/usr/bin/env bash
# The built program on weston, natively and through XWayland, in a private D-Bus session so that
# its texts can be read through AT-SPI.
set -euo pipefail
program=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
source "$QUORVEL_SCRIPTS/lib/bus-session.sh"
# Touching the registry starts the accessibility bus before the program.
run_in_bus_session 180 bash -c \
    '/usr/bin/python3 -c "import pyatspi; pyatspi.Registry.getDesktop(0)" &&
     /usr/bin/python3 -B "$0" "$1"' "$here/wayland_program.py" "$program"
