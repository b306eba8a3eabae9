# Sourced by the real-window tests: starts a private Xvfb with a window manager, and helpers to
# drive the program as a user would.
XVFB_PID=
WM_PID=

x11_start() {
    local fifo
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" &
    XVFB_PID=$!
    read -r -t 20 display <"$fifo"
    rm -f "$fifo"
    [[ -n ${display:-} ]] || { echo "Xvfb did not start"; return 1; }
    export DISPLAY=:$display
    for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    openbox >/dev/null 2>&1 &
    WM_PID=$!
    for _ in $(seq 100); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done
}

# The session, run from a scratch folder that holds an empty units.qvl; both go at exit.
x11_start_in_scratch_folder() {
    SCRATCH=$(mktemp -d)
    trap 'x11_stop; rm -rf "$SCRATCH"' EXIT
    x11_start
    cd "$SCRATCH"
    : >units.qvl
}

x11_stop() {
    [[ -n $WM_PID ]] && kill "$WM_PID" 2>/dev/null
    [[ -n $XVFB_PID ]] && kill "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null || true
}

# The id of the visible window with exactly this title, waiting up to 10 s for it.
x11_window() {
    local id
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
        [[ -n $id ]] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# "WIDTH x HEIGHT" of a window's client area.
x11_client_size() { xwininfo -id "$1" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w " x " h}'; }

x11_click() { xdotool mousemove --window "$1" "$2" "$3" click 1; sleep 0.3; }

# A box's text as a user copies it: click into it, select all, copy.
x11_copy_text() {
    x11_click "$1" "$2" "$3"
    xdotool key ctrl+a ctrl+c
    sleep 0.3
    xclip -o -selection clipboard
}
