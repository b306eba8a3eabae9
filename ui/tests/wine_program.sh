#!/usr/bin/env bash
# The real quorvel.exe under wine in a private X session with a window manager: the window at its
# size with its caption, figures typed and calculated (with both decimal separators of the
# regional settings), Save with the bytes it appends, the error
# box for a missing list, a list another program holds and a read-only one, About, and Quit.
# Writes screenshots of both windows to folder $4 (scripts/screenshots.sh copies them into docs/).
# All of it with the program in a Downloads folder where DLLs and Qt plugins were planted beside
# it ($5 for a DLL, $6 a style plugin, $7 a platform plugin), none of which it may load.
set -euo pipefail
program=$1
settingchange=$2
holdfile=$3
screenshots=$4
planted=$5
planted_style=$6
planted_platform=$7
here=$(cd "$(dirname "$0")" && pwd)
source "$QUORVEL_SCRIPTS/lib/x11-session.sh"

# As root, wine runs as an unprivileged user, who needs the scratch folder.
if [[ $(id -u) -eq 0 ]]; then
    win() { bash "$QUORVEL_SCRIPTS/windows/wine-unprivileged.sh" "$@"; }
    end_wine() { win --end-server; }
else
    win() { wine "$@"; }
    end_wine() { wineserver -k 2>/dev/null || true; timeout 60 wineserver -w; }
fi
fail() { echo "FAIL: $*"; exit 1; }

x11_start_in_scratch_folder
# A DLL of the name of each system DLL the program uses that is not a known DLL, which Windows
# would look for beside the program first; the Windows platform and style plugins in the folders
# beside it where Qt looks for plugins.
mkdir -p Downloads/platforms Downloads/styles
cp "$program" Downloads/
for dll in authz d3d11 d3d9 dwmapi dwrite dxgi netapi32 userenv uxtheme version winmm wtsapi32; do
    cp "$planted" "Downloads/$dll.dll"
done
cp "$planted_platform" Downloads/platforms/qwindows.dll
cp "$planted_style" Downloads/styles/qwindowsvistastyle.dll
program=$SCRATCH/Downloads/$(basename "$program")
nothing_planted_loaded() {
    local marks
    marks=$(cd Downloads && find . -name '*.loaded')
    [[ -z $marks ]] || fail "the program loaded what was planted beside it: ${marks//$'\n'/ }"
}
# A wineserver left by a test on another display would keep this one's clipboard there.
end_wine
[[ $(id -u) -eq 0 ]] && chown -R 65534:65534 "$SCRATCH"
international='HKCU\Control Panel\International'
set_separator() {
    win reg add "$international" /v sDecimal /d "$1" /f >/dev/null 2>&1
    win "$settingchange"
}
set_separator .

# Wine takes seconds to start a program.
window() { x11_window "$1" 30; }

start() {
    win "$program" &
    pid=$!
    main=$(window "Quorvel info v1.0 beta") || {
        nothing_planted_loaded
        fail "the main window did not appear"
    }
    x11_wait_active "$main" || fail "the main window did not become active"
    nothing_planted_loaded
}

# The figures through the tab order from the name box, then Calculate; prints both results.
calculate() {
    click 100 15
    xdotool key ctrl+a
    xdotool type --delay 20 "$1"
    shift
    for figure in "$@"; do
        xdotool key Tab
        xdotool type --delay 20 "$figure"
    done
    click 160 67
    echo "$(copy_text 140 185) $(copy_text 148 210)"
}

# The error box (the window with the application title that is not the taskbar entry): its text
# as Ctrl+C copies it; OK closes it.
no_error_box() { ! xdotool search --onlyvisible --name "^$title\$" | grep -qvx "$entry"; }
error_box() {
    local box=
    for _ in $(seq 100); do
        box=$(xdotool search --onlyvisible --name "^$title\$" | grep -vx "$entry" | head -1) || true
        [[ -n $box ]] && break
        sleep 0.1
    done
    [[ -n $box ]] || fail "no error box for $1"
    x11_wait_active "$box" || fail "the error box for $1 is not active"
    xclip -selection clipboard </dev/null
    xdotool key ctrl+c
    x11_wait_for "copying the error box" x11_clipboard_holds_text
    local text
    text=$(x11_clipboard_text | tr -d '\r' | sed -n 4p)
    [[ $text == "$2" ]] || fail "$1: the error box says '$text', not '$2'"
    xdotool key Return
    x11_wait_for "closing the error box" no_error_box || fail "the error box for $1 stays"
    kill -0 "$pid" 2>/dev/null || fail "$1 ended the program"
}

start
# The application title, from the executable's name quorvel.exe: the taskbar entry's and the
# error box's.
title=Quorvel
entry=$(xdotool search --name "^$title\$" | head -1) || fail "no taskbar entry '$title'"
[[ $(xprop -id "$entry" _NET_WM_STATE) != *SKIP_TASKBAR* ]] || fail "the entry is not on the taskbar"
xprop -id "$main" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR ||
    fail "the main window has a taskbar entry of its own"
# Wine draws a tool window's caption and border itself, inside the X window: the client area is
# what is left, below the caption, between the borders.
x11_inner_frame "$main" 201 289 ||
    fail "the window is $(x11_client_size "$main") for a client area of 201 x 289"
border=$FRAME_BORDER
caption=$FRAME_CAPTION
at() { echo "$(($1 + border)) $(($2 + border + caption))"; }
click() { x11_click "$main" $(at "$1" "$2"); }
copy_text() { x11_copy_text "$main" $(at "$1" "$2"); }
# The part of the window that holds the result boxes, for x11_pixels.
results() {
    local left top right bottom
    read -r left top < <(at 88 175)
    read -r right bottom < <(at 194 222)
    echo "$((right - left))x$((bottom - top))+$left+$top"
}
# Calculate again, which shows the results from their start, as copying them did not; waits
# until they are drawn so.
calculate_again() {
    local shown
    shown=$(x11_pixels "$main" "$(results)")
    click 160 67
    x11_wait_redrawn "$main" "$shown" "$(results)" || fail "Calculate did not draw the results"
}
xprop -id "$main" _NET_WM_ALLOWED_ACTIONS | grep -q _NET_WM_ACTION_CLOSE ||
    fail "the main window cannot be closed"
xprop -id "$main" _NET_WM_ALLOWED_ACTIONS | grep -q _NET_WM_ACTION_MAXIMIZE &&
    fail "the main window can be maximised"

while read -r figures damage coefficient; do
    # shellcheck disable=SC2086
    got=$(calculate Knight ${figures//,/ })
    [[ $got == "$damage $coefficient" ]] || fail "$figures gave '$got'"
done <<'TABLE'
2,4,5,3,10,12,7         21-42 3.66666666666667
100,100,100,1,1,1,1     694-694 0.00142857142857143
1,1,1,100,500,1,1       1-1 3500
2,3,5,5,10,20,3         44-67 4.33333333333333
TABLE

# Save: the name in the ANSI code page (1252 here), padded, the coefficient, CR LF.
# Wine's keyboard has no "é" to type: the name is pasted.
[[ $(calculate Knight 2 3 5 5 10 20 3) == "44-67 4.33333333333333" ]] || fail "the figures"
printf 'Café' | xclip -selection clipboard
click 100 15
xdotool key ctrl+a ctrl+v
click 160 100
printf 'Caf\xe9%17s4.33333333333333\r\n' '' >expected.qvl
x11_wait_bytes units.qvl expected.qvl || fail "units.qvl holds '$(od -c units.qvl | head -3)'"

# A name that code page 1252 cannot hold (Korean) is refused whole: the box keeps the name it had,
# and Save writes that one again.
printf '\xea\xb6\x81\xec\x88\x98' | xclip -selection clipboard
click 100 15
xdotool key ctrl+a ctrl+v
[[ $(copy_text 100 15) == Café ]] || fail "the name box took a Korean name: $(copy_text 100 15)"
click 160 100
printf 'Caf\xe9%17s4.33333333333333\r\n' '' >>expected.qvl
x11_wait_bytes units.qvl expected.qvl || fail "units.qvl holds '$(od -c units.qvl | head -3)'"

# So are names that Save would write otherwise than the box shows them, whatever the code page:
# U+0081, which 1252 holds as the byte 81 and shows as a stray glyph; a tab, shown as a gap.
for name in 'Kn\xc2\x81ight' 'Kn\tight'; do
    # shellcheck disable=SC2059
    printf "$name" | xclip -selection clipboard
    click 100 15
    xdotool key ctrl+a ctrl+v
    [[ $(copy_text 100 15) == Café ]] || fail "the name box took $name: $(copy_text 100 15)"
done
click 160 100
printf 'Caf\xe9%17s4.33333333333333\r\n' '' >>expected.qvl
x11_wait_bytes units.qvl expected.qvl || fail "units.qvl holds '$(od -c units.qvl | head -3)'"

# The errors of Save: each in the error box, and the program goes on with its results kept.
mv units.qvl saved.qvl
click 160 100
error_box "a missing list" "File not found."
mv saved.qvl units.qvl
mkfifo hold
win "$holdfile" units.qvl <hold >held &
holder=$!
exec 3>hold
for _ in $(seq 300); do grep -q held held 2>/dev/null && break; sleep 0.1; done
grep -q held held || fail "the other program could not open units.qvl"
click 160 100
error_box "a list another program holds" "I/O error 32."
exec 3>&-
x11_wait_ended 100 "$holder" || fail "the other program did not end when its input closed"
wait "$holder" || fail "the other program failed"
chmod a-w units.qvl
click 160 100
error_box "a read-only list" "File access denied."
cmp -s units.qvl expected.qvl || fail "a failed Save changed units.qvl"
[[ $(copy_text 148 210) == 4.33333333333333 ]] || fail "the results went"
calculate_again
mkdir -p "$screenshots"
import -window "$main" "$screenshots/windows-main-window.png"

# About: above the main window, and one only however often it is asked for.
click 28 272
about=$(window About) || fail "About did not open"
on_top() { xprop -id "$about" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; }
x11_wait_for "About on top" on_top || fail "About is not on top"
[[ $(x11_client_size "$about") == "$((257 + 2 * border)) x $((162 + 2 * border + caption))" ]] ||
    fail "About is $(x11_client_size "$about") for a client area of 257 x 162"
click 28 272 # the click makes the main window active, and About leaves it so
x11_wait_active "$main" || fail "the click did not make the main window active"
one_about() { [[ $(xdotool search --onlyvisible --name '^About$' | wc -l) == 1 ]]; }
x11_holds_for 1 one_about || fail "two About windows"
x11_holds_for 1 x11_is_active "$main" || fail "About was activated again"
x11_screenshot "$screenshots/windows-about-window.png" "$main" "$about"

# One click on Quit ends the program, with status 0, after About was closed.
wmctrl -c About
x11_wait_for "closing About" x11_no_window About || fail "About is still shown after close"
click 160 132
x11_wait_ended 100 "$pid" || fail "the program is still running after one click on Quit"
wait "$pid" || fail "the program exited with status $?"

# The decimal symbol of the regional settings, changed while the program runs, as the Control
# Panel does: the value written, then the change announced to every window.
start
for symbol in , .; do
    set_separator "$symbol"
    [[ $(calculate Knight 2 3 5 5 10 20 3) == "44-67 4${symbol}33333333333333" ]] ||
        fail "with '$symbol' in the regional settings: $(copy_text 148 210)"
done
click 160 132
x11_wait_ended 100 "$pid" || fail "the program is still running after Quit"

# At 150 %, as Windows' display settings set it (wine reads it as its server starts): the window
# and every place in it 1.5 times as large; what the labels show is tst_look's to check.
set_dpi() {
    win reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
    end_wine
}
set_dpi 144
trap 'set_dpi 96; x11_end_all; rm -rf "$SCRATCH"' EXIT
start
x11_inner_frame "$main" 302 434 ||
    fail "at 150 % the window is $(x11_client_size "$main") for a client area of 302 x 434"
border=$FRAME_BORDER
caption=$FRAME_CAPTION
at() { echo "$((($1 * 3 + 1) / 2 + border)) $((($2 * 3 + 1) / 2 + border + caption))"; }
[[ $(calculate Knight 2 3 5 5 10 20 3) == "44-67 4.33333333333333" ]] || fail "the figures at 150 %"
calculate_again
import -window "$main" "$screenshots/windows-main-window-150.png"
click 160 132
x11_wait_ended 100 "$pid" || fail "the program is still running after Quit at 150 %"
nothing_planted_loaded
echo "1 passed, 0 failed"
