#!/usr/bin/env bash
# The built program on weston, natively and through XWayland, in a private D-Bus session so that
# its texts can be read through AT-SPI.
set -euo pipefail
program=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
status=0
# Touching the registry starts the accessibility bus before the program.
timeout 180 dbus-run-session -- bash -c \
    '/usr/bin/python3 -c "import pyatspi; pyatspi.Registry.getDesktop(0)" &&
     /usr/bin/python3 "$0" "$1"' "$here/wayland_program.py" "$program" >log.$$ 2>&1 ||
    status=$?
grep -v -e 'Failed to set fd limit' -e 'Activating service' -e 'Successfully activated' \
    -e 'SpiRegistry daemon' log.$$ || true
rm -f log.$$
[[ $status -eq 124 ]] && echo "FAIL: timed out"
exit "$status"
