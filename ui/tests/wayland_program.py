"""The built program on a real Wayland compositor, weston nested in a private Xvfb: once as a native
Wayland client, where Qt draws the title bar, and once through XWayland. Input goes through the
Xvfb into weston's seat, and each click is seen to arrive; the texts are read through AT-SPI,
the window's place and size from weston's screenshots. Run inside dbus-run-session."""
import os
import re
import select
import signal
import subprocess
import sys
import tempfile
import threading
import time
import traceback

import pyatspi
from Xlib import X, display as xdisplay
from Xlib.ext import ge, xinput

from checks import check, failures, holds, verdict, wait_for

CAPTION = "Quorvel info v1.0 beta"
BACKGROUND = "#204060"
CLIENT = (201, 289)
CRASH_SIGNALS = {signal.SIGSEGV, signal.SIGBUS, signal.SIGABRT, signal.SIGILL, signal.SIGFPE,
                 signal.SIGTRAP}
# A press of a pointer button as the program's protocol log shows it (the fourth figure is the
# state, 1 for pressed).
PRESSED = re.compile(r"wl_pointer[@#]\d+\.button\(\d+, \d+, \d+, 1\)")
# What each weston crash did to the run, for the summary.
crashes = []


class RawPresses:
    """The button presses an X server takes from its pointer, whichever window they go to: on
    XWayland, the presses weston sent to one of its X windows."""

    def __init__(self, name):
        self.display = xdisplay.Display(name)
        # From version 2.1 on, the server sends raw events even while a window holds a grab.
        xinput.XIQueryVersion(display=self.display.display,
                              opcode=self.display.display.get_extension_major(xinput.extname),
                              major_version=2, minor_version=2)
        self.display.screen().root.xinput_select_events(
            [(xinput.AllMasterDevices, xinput.RawButtonPressMask)])
        self.display.flush()
        self.seen = 0

    def __call__(self):
        while self.display.pending_events():
            event = self.display.next_event()
            if event.type == ge.GenericEventCode and event.evtype == xinput.RawButtonPress:
                self.seen += 1
        return self.seen


class Enlargements:
    """How often an X window was made larger than the program's fixed size, counted from the
    server's notices of its new sizes: a window manager's maximise, as an X client sees it. The
    window asks its size back at once, so a look at its size afterwards would miss it."""

    def __init__(self, name, window):
        self.display = xdisplay.Display(name)
        self.window = self.display.create_resource_object("window", int(window))
        self.window.change_attributes(event_mask=X.StructureNotifyMask)
        self.display.flush()
        self.seen = 0

    def __call__(self):
        while self.display.pending_events():
            event = self.display.next_event()
            if (event.type == X.ConfigureNotify and event.window == self.window and
                    (event.width > CLIENT[0] or event.height > CLIENT[1])):
                self.seen += 1
        return self.seen


class Session:
    """A private Xvfb with weston in it, and the program started there."""

    def __init__(self, scratch, xwayland):
        self.scratch = scratch
        self.runtime = tempfile.mkdtemp(dir=scratch)
        os.chmod(self.runtime, 0o700)
        self.ready = False
        self.weston = None
        self.inner = None
        self.program = None
        self.presses = None
        self.failures_at_end = None
        # A server that cannot take the display it chose ends without naming one, or does not
        # answer there: try another. A loaded machine may take seconds to answer.
        xvfb_log = os.path.join(scratch, "xvfb.log")
        for _ in range(3):
            read, write = os.pipe()
            self.xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write), "-screen", "0", "1100x850x24", "-nolisten",
                 "tcp"], pass_fds=[write], stderr=open(xvfb_log, "a"))
            os.close(write)
            # The server writes the number and its newline apart; a pipe closed between the two
            # ends it.
            with os.fdopen(read, "rb") as pipe:
                self.outer = ":" + pipe.readline().decode().strip()
            if self.outer != ":" and self.answers(20):
                break
            self.xvfb.kill()
            self.xvfb.wait()
        else:
            check(False, "Xvfb does not answer; it said:\n" + open(xvfb_log).read())
            return
        ini = os.path.join(scratch, "weston.ini")
        with open(ini, "w") as f:
            f.write(f"[core]\nidle-time=0\n[shell]\nbackground-color=0xff{BACKGROUND[1:]}\n"
                    "panel-position=none\nanimation=none\nclose-animation=none\n"
                    "startup-animation=none\nfocus-animation=none\n"
                    # No on-screen keyboard over the windows.
                    "[input-method]\npath=/bin/true\n")
        self.weston_log = os.path.join(scratch, "weston.log")
        command = ["weston", "--backend=x11-backend.so", "--socket=quorvel-wl", "--width=1024",
                   "--height=768", "--use-pixman", "--debug", f"--config={ini}"]
        if xwayland:
            command.append("--xwayland")
        self.weston = subprocess.Popen(command, env=dict(os.environ, DISPLAY=self.outer,
                                                          XDG_RUNTIME_DIR=self.runtime),
                                       stdout=subprocess.DEVNULL,
                                       stderr=open(self.weston_log, "w"))
        # Opened before anything waits for weston: once waited for, its number may be another
        # process's, and a watch that failed to open it would leave every failure to be set aside.
        self.watcher = threading.Thread(target=self.watch, args=(os.pidfd_open(self.weston.pid),),
                                        daemon=True)
        self.watcher.start()
        if not wait_for(lambda: os.path.exists(os.path.join(self.runtime, "quorvel-wl")),
                        "weston did not start", 30):
            return
        if xwayland:
            def listening():
                found = re.search(r"xserver listening on display (:\d+)",
                                  open(self.weston_log).read())
                return found and found.group(1)
            self.inner = wait_for(listening, "XWayland did not start", 30)
            if not self.inner:
                return
        self.ready = True

    def watch(self, pidfd):
        """Notes how many failures there were when weston ended: those noted after it are of a
        dead compositor if it crashed."""
        select.select([pidfd], [], [])
        self.failures_at_end = len(failures)
        os.close(pidfd)

    def answers(self, seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if subprocess.run(["xdpyinfo", "-display", self.outer], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL).returncode == 0:
                return True
            time.sleep(0.1)
        return False

    def start(self, program, platform):
        env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime, QT_QPA_PLATFORM=platform,
                   QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        self.program_log = os.path.join(self.scratch, f"{platform}.log")
        if platform == "wayland":
            env.update(WAYLAND_DISPLAY="quorvel-wl", WAYLAND_DEBUG="client")
            self.presses = lambda: len(PRESSED.findall(open(self.program_log).read()))
        else:
            env.update(DISPLAY=self.inner)
            self.presses = RawPresses(self.inner)
        self.program = subprocess.Popen([program], cwd=self.scratch, env=env,
                                        stdout=subprocess.DEVNULL,
                                        stderr=open(self.program_log, "w"))

    def requests(self, name):
        """How many times the program has sent its window's request of that name."""
        return len(re.findall(rf"-> xdg_toplevel[@#]\d+\.{name}\(",
                              open(self.program_log).read()))

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=self.outer), check=True)
        time.sleep(0.3)

    def click(self, x, y, what, repeat=1):
        """Clicks at x, y of weston's screen; whether every press arrived, counted where the
        program's X server or the program itself took it."""
        before = self.presses()
        # weston's X11 backend sets its pointer's place only when the X pointer enters its
        # window, and then moves it by the X pointer's steps; an enter as the session starts can
        # come before its output is laid out, and puts the pointer at 0,0. So, one step at a
        # time, the pointer leaves weston's window and enters it again beside the place. XWayland
        # 24 left its pointer at 0,0 for a press that came straight after the pointer entered one
        # of its windows: a step inside comes first, and through XWayland the press waits until
        # the program's X server has the pointer there.
        for place in ((1090, 840), (x + 1, y), (x, y)):
            self.xdotool("mousemove", str(place[0]), str(place[1]))
        if self.inner:
            def where():
                return subprocess.run(["xdotool", "getmouselocation"],
                                      env=dict(os.environ, DISPLAY=self.inner),
                                      capture_output=True, text=True).stdout
            if not wait_for(lambda: where().startswith(f"x:{x} y:{y} "),
                            f"{what}: XWayland's pointer did not come to {x},{y}", 5):
                print(f"XWayland's pointer: {where().strip()}")
        self.xdotool("click", "--repeat", str(repeat), "--delay", "80", "1")
        holds(lambda: self.presses() - before < repeat, 5)
        arrived = self.presses() - before
        return check(arrived == repeat,
                     f"{what}: {arrived} of {repeat} presses at {x},{y} arrived")

    def frame(self):
        """Left, top, width and height of what is not background."""
        self.xdotool("mousemove", "1020", "760")
        folder = tempfile.mkdtemp(dir=self.scratch)
        subprocess.run(["weston-screenshooter"], cwd=folder, timeout=20, check=True,
                       env=dict(os.environ, XDG_RUNTIME_DIR=self.runtime,
                                WAYLAND_DISPLAY="quorvel-wl"), stdout=subprocess.DEVNULL)
        picture = os.path.join(folder, os.listdir(folder)[0])
        self.last_picture = picture
        # Weston draws its pointer into the picture, not always where it was sent: an opening
        # with a square larger than the pointer's body leaves only the windows.
        info = subprocess.run(["convert", picture, "-fuzz", "1%", "-fill", "black", "-opaque",
                               BACKGROUND, "-fill", "white", "+opaque", "black", "-morphology",
                               "Open", "Square:12", "-trim", "info:"],
                              capture_output=True, text=True, check=True).stdout.split()
        width, height = map(int, info[2].split("x"))
        left, top = map(int, info[3].split("+")[1:])
        return left, top, width, height

    def framed(self):
        """The frame when the window stands alone at its size under Qt's title bar: 30 pixels
        above the client area, 3 around it."""
        frame = self.frame()
        return frame if frame[2:] == (CLIENT[0] + 6, CLIENT[1] + 33) else None

    def alive(self):
        return self.program.poll() is None

    def last_words(self):
        """How the program ended: its status, a protocol error, and what it said apart from the
        protocol log."""
        log = open(self.program_log, errors="replace").read()
        said = [l for l in log.splitlines() if not l.startswith("[")]
        error = re.findall(r"wl_display[@#]1\.error\(.*", log)
        status = self.program.poll()
        state = "still running" if status is None else f"ended with {status}"
        return "\n".join([state, *error, *said[-30:]])

    def weston_crashed(self):
        """Whether weston ended of a fault of its own; an outside kill is no crash of weston's."""
        return (self.weston is not None and self.weston.poll() is not None and
                -self.weston.returncode in CRASH_SIGNALS)

    def stop(self):
        # The signal that ended weston before this stop, if one did.
        self.crashed = -self.weston.returncode if self.weston_crashed() else 0
        for process in (self.program, self.weston, self.xvfb):
            if process and process.poll() is None:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()


def application(name):
    def found():
        desktop = pyatspi.Registry.getDesktop(0)
        # The client library keeps the desktop's programs from the bus's signals, which a
        # process without a main loop reads late: after a program ended with its crashed
        # compositor, the list stayed empty, and the next session's program was never found.
        desktop.clear_cache()
        for app in desktop:
            if app is not None and app.name == name and app.childCount > 0:
                if any(w.name == CAPTION for w in app):
                    return app
        return None
    return wait_for(found, "the program does not appear on the accessibility bus", 30)


def named(app, caption):
    return next((w for w in app if w is not None and w.name == caption), None)


def controls(frame):
    return {(c.getRole(), c.name): c for c in frame}


def text_of(obj):
    return obj.queryText().getText(0, -1)


def type_figures(session, app, x, y, when):
    """A click into the name box at x, y, and once the focus is there: the name, then each
    figure through the tab order, then Space on Calculate. Keys typed before the click's focus
    has arrived would go to no box on a busy machine."""
    name_box = controls(named(app, CAPTION))[(pyatspi.ROLE_TEXT, "Unit name")]

    def focused():
        return name_box.getState().contains(pyatspi.STATE_FOCUSED)
    # The name box has the focus from the start: the click must be seen to bring it back.
    session.xdotool("key", "Tab")
    if not wait_for(lambda: not focused(), f"{when}: Tab left the focus in the name box"):
        return
    session.click(x, y, f"{when}: the click into the name box")
    if not wait_for(focused, f"{when}: the click gave the name box no focus"):
        return
    session.xdotool("key", "ctrl+a")
    session.xdotool("type", "--delay", "20", "Knight")
    for figure in (2, 3, 5, 5, 10, 20, 3):
        session.xdotool("key", "Tab")
        session.xdotool("type", "--delay", "20", str(figure))
    session.xdotool("key", "Tab", "space")


def results_are_right(app, when):
    boxes = controls(named(app, CAPTION))
    damage = boxes[(pyatspi.ROLE_TEXT, "Total damage")]
    coefficient = boxes[(pyatspi.ROLE_TEXT, "Program coefficient")]
    ok = wait_for(lambda: text_of(damage) == "44-67" and
                  text_of(coefficient) == "4.33333333333333",
                  f"{when}: results '{text_of(damage)}' '{text_of(coefficient)}'", 5)
    return bool(ok)


def quit_with_status_0(session, app, when):
    controls(named(app, CAPTION))[(pyatspi.ROLE_PUSH_BUTTON, "Quit")].queryAction().doAction(0)
    try:
        status = session.program.wait(10)
    except subprocess.TimeoutExpired:
        status = None
    if not check(status == 0, f"{when}: Quit ended with {status}"):
        print(session.last_words())


def native(session, program):
    session.start(program, "wayland")
    app = application(os.path.basename(program))
    if not app:
        return
    frame = wait_for(session.framed, "the window does not appear at its size")
    if not frame:
        return
    left, top, width, _ = frame
    type_figures(session, app, left + 3 + 100, top + 30 + 15, "native")
    results_are_right(app, "native")

    # Qt's title bar offers maximise although the window asks for a close button only.
    requests = session.requests("set_maximized")
    session.click(left + width - 40, top + 14, "native: the click on maximise")
    # The next frame is the one that breaks: the focus moves, and the caret blinks.
    alive = holds(session.alive, 1)
    check(session.requests("set_maximized") > requests,
          "the click on maximise asked weston for nothing")
    session.xdotool("key", "shift+Tab")
    if not check(alive and holds(session.alive, 1.5), "maximise ended the program"):
        print(session.last_words())
        return
    frame = wait_for(session.framed, f"after maximise the window is {session.frame()[2:]}", 5)
    if not frame:
        return
    results_are_right(app, "after maximise")
    left, top, width, _ = frame
    # Qt's title bar takes each press on its caption as the start of a move, and maximises on no
    # double click (in Qt 6.4 as in later versions): a move asked for each press is what shows
    # that both came to the caption.
    requests = session.requests("move")
    session.click(left + 60, top + 14, "native: the double click on the caption", repeat=2)
    alive = holds(session.alive, 1)
    moves = session.requests("move") - requests
    check(moves == 2, f"the double click on the caption asked weston for {moves} moves, not 2")
    session.xdotool("key", "Tab")
    if not check(alive and holds(session.alive, 1.5),
                 "a double click on the caption ended the program"):
        print(session.last_words())
        return
    wait_for(session.framed, f"after the double click the window is {session.frame()[2:]}", 5)

    controls(named(app, CAPTION))[(pyatspi.ROLE_PUSH_BUTTON, "About")].queryAction().doAction(0)
    wait_for(lambda: named(app, "About"), "About did not open")
    # Sent as a child of the main window, so the compositor keeps it above. The protocol log
    # names an object interface@id up to libwayland 1.21 (Debian 12), interface#id after.
    log = open(session.program_log).read()
    check(re.search(r"xdg_toplevel[@#]\d+\.set_parent\(xdg_toplevel[@#]\d+\)", log),
          "About is not a child of the main window")
    check(not re.search(r"wl_display[@#]1\.error", log), "a protocol error")
    quit_with_status_0(session, app, "native")


def through_xwayland(session, program):
    session.start(program, "xcb")
    app = application(os.path.basename(program))
    if not app:
        return
    x = dict(os.environ, DISPLAY=session.inner)
    window = wait_for(lambda: subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--name", f"^{CAPTION}$"], env=x,
        capture_output=True, text=True).stdout.split(), "no X window on XWayland")[0]

    def client_size():
        info = subprocess.run(["xwininfo", "-id", window], env=x, capture_output=True,
                              text=True).stdout
        return tuple(int(re.search(rf"{k}: +(\d+)", info).group(1))
                     for k in ("Width", "Height"))
    check(client_size() == CLIENT, f"client area {client_size()} through XWayland")

    def position():
        info = subprocess.run(["xwininfo", "-id", window], env=x, capture_output=True,
                              text=True).stdout
        return tuple(int(re.search(rf"Absolute upper-left {k}: +(-?\d+)", info).group(1))
                     for k in ("X", "Y"))

    # weston's window manager moves the window to the place weston chose for it once it shows
    # it: until then, the place X reports is one where no click reaches it.
    def placed():
        left, top = position()
        shown_left, shown_top, shown_width, shown_height = session.frame()
        inside = (shown_left <= left and shown_top <= top and
                  left + CLIENT[0] <= shown_left + shown_width and
                  top + CLIENT[1] <= shown_top + shown_height)
        return (left, top) if inside and position() == (left, top) else None
    place = wait_for(placed, "the X window is not where weston shows it")
    if not place:
        print(f"the X window at {position()}, weston's picture of it at {session.frame()}")
        return
    left, top = place
    type_figures(session, app, left + 100, top + 15, "XWayland")
    results_are_right(app, "XWayland")
    # weston's own frame: a double click on its caption, just above the client area, which
    # weston's window manager answers by enlarging the window to the screen.
    enlargements = Enlargements(session.inner, window)
    session.click(left + 60, top - 12, "XWayland: the double click on weston's caption",
                  repeat=2)
    check(holds(session.alive, 1),
          "a double click on the caption ended the program (XWayland)")
    wait_for(enlargements, "the double click on the caption maximised nothing (XWayland)", 5)
    wait_for(lambda: client_size() == CLIENT,
             f"after the double click the client area is {client_size()} (XWayland)", 5)
    controls(named(app, CAPTION))[(pyatspi.ROLE_PUSH_BUTTON, "About")].queryAction().doAction(0)
    about = wait_for(lambda: subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--name", "^About$"], env=x,
        capture_output=True, text=True).stdout.split(), "About did not open (XWayland)")
    if about:
        transient = subprocess.run(["xprop", "-id", about[0], "WM_TRANSIENT_FOR"], env=x,
                                   capture_output=True, text=True).stdout
        check(hex(int(window)) in transient, f"About is not the main window's: {transient}")
    quit_with_status_0(session, app, "XWayland")


def in_session(part, program, scratch, xwayland):
    """Runs a part in a session of its own. weston 14 now and then dies of a null pointer as a
    child window maps (in its desktop library, with this program as with the one before): what
    was checked after that proves nothing of the program, so the part runs once more in a new
    session for it, and a second crash fails. The failures noted before a crash stand; those
    noted after it are set aside and listed at the end."""
    for attempt in (1, 2):
        session = Session(scratch, xwayland)
        try:
            if session.ready:
                part(session, program)
        except Exception:
            # A session whose compositor has crashed answers nothing the part expects.
            if not session.weston_crashed():
                raise
            traceback.print_exc()
        finally:
            session.stop()
        if not session.crashed:
            return
        # The next session writes its own logs over these.
        lines = open(session.weston_log, errors="replace").readlines()[-15:]
        print(f"weston ended by signal {session.crashed} in {part.__name__}; its last lines:",
              "".join(lines), sep="\n", flush=True)
        # The watch may not have run yet when weston's end was seen first.
        session.watcher.join()
        after = failures[session.failures_at_end:]
        del failures[session.failures_at_end:]
        crash = (f"weston ended by signal {session.crashed} in {part.__name__} (run {attempt}),"
                 f" {len(after)} failure(s) noted after it set aside")
        crashes.append(crash + "".join(f"\n  set aside: {what}" for what in after))
        if attempt == 1:
            crashes.append(f"{part.__name__} ran again")
            print(f"{part.__name__} once more", flush=True)
    check(False, f"weston ended by signal {session.crashed} twice in {part.__name__}")


def main():
    program = os.path.realpath(sys.argv[1])
    with tempfile.TemporaryDirectory() as scratch:
        open(os.path.join(scratch, "units.qvl"), "w").close()
        in_session(native, program, scratch, xwayland=False)
        in_session(through_xwayland, program, scratch, xwayland=True)
    for crash in crashes:
        print(crash)
    return verdict()


if __name__ == "__main__":
    sys.exit(main())
