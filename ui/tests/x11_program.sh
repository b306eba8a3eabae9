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
# Typing changes nothing in the result boxes; Calculate does.
results=106x47+88+175
shown=$(x11_pixels "$main" $results)
x11_click "$main" 160 67 # Calculate
x11_wait_redrawn "$main" "$shown" $results || fail "Calculate showed no results"
# The picture shows the results as Calculate leaves them, before copying moves the cursor.
mkdir -p "$screenshots"
import -window "$main" "$screenshots/main-window.png"
damage=$(x11_copy_text "$main" 140 185)
coefficient=$(x11_copy_text "$main" 148 210)
[[ $damage == "44-67" ]] || fail "total damage '$damage'"
[[ $coefficient == "4.33333333333333" ]] || fail "coefficient '$coefficient'"

x11_click "$main" 160 100 # Save
printf 'Knight%15s4.33333333333333\r\n' '' >expected.qvl
x11_wait_bytes units.qvl expected.qvl || fail "units.qvl holds '$(cat -A units.qvl)'"

# Made full screen by its window manager (as a user's shortcut asks), the window asks its state
# back: at its size, shown, the results kept. The program is held still (SIGSTOP) until openbox
# has written the state: the window asks it back sooner than the test could see it, and a window
# at its size proves nothing before the manager has set the state. openbox carries out no
# request to maximise a window of fixed size or to make it larger, so no other enlarged state is
# asked of it here.
normal() {
    local states
    states=$(xprop -id "$main" _NET_WM_STATE)
    [[ $(x11_client_size "$main") == "201 x 289" && $states != *MAXIMIZED* &&
        $states != *FULLSCREEN* ]]
}
full_screen() { [[ $(xprop -id "$main" _NET_WM_STATE) == *FULLSCREEN* ]]; }
kill -STOP $(x11_process_tree "$pid") || fail "the program has ended"
wmctrl -i -r "$main" -b add,fullscreen
x11_wait_for "openbox making the window full screen" full_screen ||
    fail "openbox did not make the window full screen: $(xprop -id "$main" _NET_WM_STATE)"
kill -CONT $(x11_process_tree "$pid")
x11_wait_for "the window back from full screen" normal ||
    fail "after full screen: $(x11_client_size "$main"), $(xprop -id "$main" _NET_WM_STATE)"
x11_holds_for 1 normal || fail "the window did not stay at its size after full screen"
x11_window "Quorvel info v1.0 beta" 1 >/dev/null || fail "the window went away after full screen"
[[ $(x11_copy_text "$main" 140 185) == "44-67" ]] || fail "after full screen the results went"

x11_click "$main" 160 132 # Quit
x11_wait_ended 50 "$pid" || fail "the program is still running after Quit"
wait "$pid" || fail "the program exited with status $?"

# The About window: beside the main window, on top, closing it leaves the program running,
# closing the main window with it open ends the program.
"$program" &
pid=$!
main=$(x11_window "Quorvel info v1.0 beta")
x11_click "$main" 28 272 # About
about=$(x11_window "About") || fail "About did not open"
on_top() { xprop -id "$about" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; }
x11_wait_for "About on top" on_top || fail "About is not on top"
size=$(x11_client_size "$about")
[[ $size == "257 x 162" ]] || fail "About client area $size"
icon "$about" || fail "the About window's icon"
x11_wait_active "$about" || fail "About is not the active window"
[[ $(xdotool search --onlyvisible --name '^Quorvel info v1.0 beta$') == "$main" ]] ||
    fail "the main window went away"

x11_screenshot "$screenshots/about-window.png" "$main" "$about"

wmctrl -c About
x11_wait_for "closing About" x11_no_window About || fail "About is still shown after close"
kill -0 "$pid" 2>/dev/null || fail "closing About ended the program"
x11_click "$main" 28 272
x11_window "About" >/dev/null || fail "About did not open again"
wmctrl -c "Quorvel info v1.0 beta"
x11_wait_ended 50 "$pid" || fail "closing the main window did not end the program"
wait "$pid" || fail "the program exited with status $?"

# Past the file-size limit (RLIMIT_FSIZE, set for the program alone) a save fails as on a full
# disk: the error box, the program goes on, the list as it was. The line would end past
# 1,024 bytes. QMessageBox offers no copy of its text on Linux: it is read as a screen reader
# reads it, through AT-SPI in a D-Bus session of the test's own.
printf 'o%.0s' $(seq 1020) >units.qvl
cp units.qvl before.qvl
eval "$(dbus-launch --sh-syntax)"
trap 'kill "$DBUS_SESSION_BUS_PID" 2>/dev/null; x11_end_scratch_session' EXIT
# Touching the registry starts the accessibility bus; a program started before it does not
# appear.
timeout 30 /usr/bin/python3 -c 'import pyatspi; pyatspi.Registry.getDesktop(0)'
(ulimit -f 1 && QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec "$program") &
pid=$!
main=$(x11_window "Quorvel info v1.0 beta")
x11_wait_active "$main" || fail "the main window did not become active"
x11_click "$main" 160 100 # Save
box=$(x11_window quorvel) || fail "no error box past the file-size limit"
x11_wait_active "$box" || fail "the error box is not active"
text=$(timeout 30 /usr/bin/python3 "$here/x11_error_box.py" quorvel) || fail "the error box's text"
[[ $text == "I/O error 112." ]] || fail "past the file-size limit the error box says '$text'"
xdotool key Return
x11_wait_for "closing the error box" x11_no_window quorvel || fail "the error box stays"
kill -0 "$pid" 2>/dev/null || fail "a save past the file-size limit ended the program"
cmp -s units.qvl before.qvl || fail "a save past the file-size limit left '$(tail -c 8 units.qvl)'"
wmctrl -c "Quorvel info v1.0 beta"
x11_wait_ended 50 "$pid" || fail "closing the main window did not end the program"
wait "$pid" || fail "the program exited with status $?"
echo "3 passed, 0 failed"
