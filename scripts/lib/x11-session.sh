# Sourced by the real-window tests: starts a private Xvfb with a window manager, and helpers to
# drive the program as a user would. Defines x11_start, x11_start_in_scratch_folder (which sets
# SCRATCH and an EXIT trap), x11_end_all and x11_end_scratch_session (one of which a caller's own
# EXIT trap must run) and the x11_ helpers below, and sets DISPLAY. Needs from its caller only
# what apt.sh's x11_packages installs.
XVFB_PID=
WM_PID=
X11_LOG=

# Waits up to 10 s for a command to succeed; says which part of the session did not answer.
x11_wait_for() {
    local what=$1
    shift
    for _ in $(seq 100); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
    echo "$what did not answer"
    return 1
}

# Whether a command keeps succeeding for $1 seconds, checked every 0.1 s: a state that must not
# change, watched for as long as a user would notice it change.
x11_holds_for() {
    local tenths=$(($1 * 10))
    shift
    for _ in $(seq "$tenths"); do "$@" >/dev/null 2>&1 || return 1; sleep 0.1; done
}

# Whether no visible window has exactly this title.
x11_no_window() { ! xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }

# A session that does not come up is started again from nothing, up to three times: a server
# that ends or stops answering on a loaded machine leaves no display to wait on. Each failed try
# says what its server and window manager said.
x11_start() {
    local try
    for try in 1 2 3; do
        x11_start_once && return 0
        echo "the X session did not start (try $try of 3)"
        x11_end_server
    done
    return 1
}

x11_start_once() {
    local fifo display=
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    X11_LOG=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" 2>>"$X11_LOG" &
    XVFB_PID=$!
    read -r -t 20 display <"$fifo" || true
    rm -f "$fifo"
    if [[ -n $display ]]; then
        export DISPLAY=:$display
        # Without a window manager nothing takes the focus, and keys reach whichever window
        # lies under the pointer without making it active.
        if x11_wait_for Xvfb xdpyinfo; then
            openbox >>"$X11_LOG" 2>&1 &
            WM_PID=$!
            x11_wait_for openbox wmctrl -m && return 0
        fi
    else
        echo "Xvfb named no display"
    fi
    if x11_server_runs; then echo "Xvfb still runs"; else echo "Xvfb has ended"; fi
    cat "$X11_LOG"
    return 1
}

# Whether a process still runs: one that ended is a zombie until it is waited for.
x11_runs() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    stat=${stat##*) }
    [[ ${stat%% *} != Z ]]
}
x11_server_runs() { [[ -n $XVFB_PID ]] && x11_runs "$XVFB_PID"; }

# The session, run from a scratch folder that holds an empty units.qvl; both go at exit.
x11_start_in_scratch_folder() {
    SCRATCH=$(mktemp -d)
    trap 'x11_end_scratch_session' EXIT
    x11_start
    cd "$SCRATCH"
    : >units.qvl
}

# Ends every process the test started in the background and all they started, the program under
# test among them, then the session; says what the server and openbox said if the server ended
# before the test did. A program that stays after a failed test would otherwise be waited for
# until something outside ends the test. The server goes last: a program that loses it first
# says so, as if that were the fault.
x11_end_all() {
    local pids status=0
    if [[ -n $XVFB_PID ]] && ! x11_server_runs; then
        echo "Xvfb ended before the test did; what it and openbox said:"
        cat "$X11_LOG"
    fi
    mapfile -t pids < <(x11_job_trees except $WM_PID $XVFB_PID)
    x11_end_processes "${pids[@]}" || status=1
    x11_end_server || status=1
    return $status
}

# The session ended and the scratch folder removed, for the EXIT trap of a test that runs in
# one; fails, and with it the test, when a process outlived the end.
x11_end_scratch_session() {
    local status=0
    x11_end_all || status=1
    rm -rf "$SCRATCH"
    return $status
}

# Ends the server and its window manager, and forgets the session's log: after a failed try to
# start, and at the end.
x11_end_server() {
    local pids status=0
    mapfile -t pids < <(x11_job_trees only $WM_PID $XVFB_PID)
    x11_end_processes "${pids[@]}" || status=1
    rm -f "$X11_LOG"
    XVFB_PID= WM_PID= X11_LOG=
    return $status
}

# The shell's background jobs that still run, either "only" those named or all "except" them,
# and every process below them, one a line. A job that has ended is left out: its number may
# since belong to another program.
x11_job_trees() {
    local mode=$1 job named
    shift
    for job in $(jobs -pr); do
        [[ " $* " == *" $job "* ]] && named=only || named=except
        if [[ $named == "$mode" ]]; then x11_process_tree "$job"; fi
    done
}

# A process and every process below it, one a line.
x11_process_tree() {
    local child
    echo "$1"
    for child in $(pgrep -P "$1"); do x11_process_tree "$child"; done
}

# Ends these processes: TERM, and KILL to any still running 5 s later; says which ones even KILL
# did not end within 2 s, and fails then. A stopped process acts on TERM only once it is
# continued.
x11_end_processes() {
    local pid running=() status=0
    (($#)) || return 0
    kill -TERM "$@" 2>/dev/null || true
    kill -CONT "$@" 2>/dev/null || true
    x11_wait_ended 50 "$@" && return 0
    # Only those still running: the number of one that ended in these 5 s may be another's now.
    for pid; do x11_runs "$pid" && running+=("$pid"); done
    kill -KILL "${running[@]}" 2>/dev/null || true
    x11_wait_ended 20 "${running[@]}" && return 0
    for pid in "${running[@]}"; do
        if x11_runs "$pid"; then
            echo "FAIL: process $pid ($(ps -o args= -p "$pid")) still runs"
            status=1
        fi
    done
    return $status
}

# Waits up to $1 tenths of a second for none of these processes to run.
x11_wait_ended() {
    local tenths=$1
    shift
    for _ in $(seq "$tenths"); do
        x11_any_runs "$@" || return 0
        sleep 0.1
    done
    return 1
}
x11_any_runs() {
    local pid
    for pid; do x11_runs "$pid" && return 0; done
    return 1
}

# The id of the visible window with exactly this title, waiting up to 10 s (or $2 s) for it.
x11_window() {
    local id
    for _ in $(seq $((${2:-10} * 10))); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
        [[ -n $id ]] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# Waits up to 10 s for the window manager to make this window the active one: keys typed before
# that do not go where a user's would.
x11_wait_active() { x11_wait_for "activating $1" x11_is_active "$1"; }
x11_is_active() { [[ $(xdotool getactivewindow) == "$1" ]]; }

# "WIDTH x HEIGHT" of a window's client area.
x11_client_size() { xwininfo -id "$1" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w " x " h}'; }

# A click at client coordinates. It waits for nothing: the caller waits for the click's effect.
x11_click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }

# A fingerprint of what a window shows, or of the part $2 (WIDTHxHEIGHT+X+Y) of it.
x11_pixels() { import -window "$1" ${2:+-crop "$2"} rgb:- 2>/dev/null | md5sum; }

# Waits up to 10 s for a window, or the part $3 of it, to show something other than $2 (a
# fingerprint from x11_pixels).
x11_wait_redrawn() { x11_wait_for "redrawing $1" x11_shows_other "$@"; }
x11_shows_other() { [[ $(x11_pixels "$1" "${3:-}") != "$2" ]]; }

# Waits up to 10 s for a file to hold the bytes of another.
x11_wait_bytes() { x11_wait_for "writing $1" cmp -s "$1" "$2"; }

# A box's text as a user copies it: click into it, select all, copy.
x11_copy_text() {
    x11_click "$1" "$2" "$3"
    xclip -selection clipboard </dev/null
    xdotool key ctrl+a ctrl+c
    x11_wait_for "the copy" x11_clipboard_holds_text >/dev/null || true
    x11_clipboard_text
}
x11_clipboard_holds_text() { [[ -n $(x11_clipboard_text 2>/dev/null) ]]; }
# The clipboard's text. xclip waits for the owner of the clipboard to answer, and a program that
# hangs never does.
x11_clipboard_text() { timeout 5 xclip -o -selection clipboard; }

# A picture of the part of the screen that holds these windows, with a margin for their frames.
x11_screenshot() {
    local file=$1 left=100000 top=100000 right=0 bottom=0 x y w h
    shift
    for id in "$@"; do
        read -r x y w h < <(xwininfo -id "$id" | awk '/Absolute upper-left X/{x=$4}
            /Absolute upper-left Y/{y=$4} /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')
        ((x < left)) && left=$x
        ((y < top)) && top=$y
        ((x + w > right)) && right=$((x + w))
        ((y + h > bottom)) && bottom=$((y + h))
    done
    left=$((left - 30)); top=$((top - 30)); right=$((right + 30)); bottom=$((bottom + 10))
    import -window root -crop "$((right - left))x$((bottom - top))+$left+$top" +repage "$file"
}

# A window that draws its own caption and border inside its X window (a Windows tool window under
# wine): sets FRAME_BORDER and FRAME_CAPTION from the client area it should have ($2 x $3), and
# fails when the rest is no plausible frame.
x11_inner_frame() {
    local width height
    read -r width height < <(x11_client_size "$1" | tr -d x)
    FRAME_BORDER=$(((width - $2) / 2))
    FRAME_CAPTION=$((height - $3 - 2 * FRAME_BORDER))
    ((FRAME_BORDER >= 0 && FRAME_BORDER <= 8 && FRAME_CAPTION >= 12 && FRAME_CAPTION <= 30))
}
