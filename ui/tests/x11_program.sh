#!/usr/bin/env bash
# The built program in a real X session: its icon for the taskbar, figures typed through the tab
# order, Calculate, the results read back, Save, the line in units.qvl, Quit. Writes screenshots
# of both windows to folder $2 (scripts/screenshots.sh copies them into docs/).
set -euo pipefail
program=$1
screenshots=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$QUORVEL_SCRIPTS/lib/x11-session.sh"

x11_start_in_scratch_folder

"$program" &
pid=$!
main=$(x11_window "Quorvel info v1.0 beta")

fail() { echo "FAIL: $*"; exit 1; }

size=$(x11_client_size "$main")
[[ $size == "201 x 289" ]] || fail "client area $size"
icon() { /usr/bin/python3 "$here/x11_window_icon.py" "$1" "$here/../../data/icons"; }
icon "$main" || fail "the main window's icon"

x11_wait_active "$main" || fail "the main window did not become active"
# The focus starts in the name box with its text selected: typing replaces it.
xdotool type --delay 15 "Knight"
for figure in 2 3 5 5 10 20 3; do
    xdotool key Tab
    xdotool type --delay 15 "$figure"
done
x11_click "$main" 160 67 # Calculate
# The picture shows the results as Calculate leaves them, before copying moves the cursor.
mkdir -p "$screenshots"
import -window "$main" "$screenshots/main-window.png"
damage=$(x11_copy_text "$main" 140 185)
coefficient=$(x11_copy_text "$main" 148 210)
[[ $damage == "44-67" ]] || fail "total damage '$damage'"
[[ $coefficient == "4.33333333333333" ]] || fail "coefficient '$coefficient'"

x11_click "$main" 160 100 # Save
expected=$(printf 'Knight%15s4.33333333333333\r\n' '')
[[ $(cat units.qvl) == "$expected" ]] || fail "units.qvl holds '$(cat -A units.qvl)'"

x11_click "$main" 160 132 # Quit
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "the program is still running after Quit"
wait "$pid" || fail "the program exited with status $?"

# The About window: beside the main window, on top, closing it leaves the program running,
# closing the main window with it open ends the program.
"$program" &
pid=$!
main=$(x11_window "Quorvel info v1.0 beta")
x11_click "$main" 28 272 # About
about=$(x11_window "About") || fail "About did not open"
xprop -id "$about" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "About is not on top"
size=$(x11_client_size "$about")
[[ $size == "257 x 162" ]] || fail "About client area $size"
icon "$about" || fail "the About window's icon"
[[ $(xdotool getactivewindow) == "$about" ]] || fail "About is not the active window"
[[ $(xdotool search --onlyvisible --name '^Quorvel info v1.0 beta$') == "$main" ]] ||
    fail "the main window went away"

x11_screenshot "$screenshots/about-window.png" "$main" "$about"

wmctrl -c About
x11_wait_for "closing About" x11_no_window About || fail "About is still shown after close"
kill -0 "$pid" 2>/dev/null || fail "closing About ended the program"
x11_click "$main" 28 272
x11_window "About" >/dev/null || fail "About did not open again"
wmctrl -c "Quorvel info v1.0 beta"
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "closing the main window did not end the program"
wait "$pid" || fail "the program exited with status $?"
echo "2 passed, 0 failed"
