#!/usr/bin/python3
"""Times exec to the first sight of the main window and reads peak memory, for the program, a
window with text and a bare window, alternating them: on X11 in a private Xvfb (to the window's
MapNotify), and on Wayland in weston nested in a private Xvfb (to the first buffer committed).
With --wine first, the Windows builds of the three under wine in a private Xvfb, with a wineserver
kept running as a desktop keeps one (to the MapNotify of the first window larger than a pixel).
Prints medians and ratios."""
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X, display as xdisplay


def start_xvfb():
    # A server that cannot take the display it chose ends without naming one: try again.
    for _ in range(5):
        read, write = os.pipe()
        server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten",
             "tcp"], pass_fds=(write,), stderr=subprocess.DEVNULL)
        os.close(write)
        # The server writes the number and its newline apart; a pipe closed between the two
        # ends it.
        with os.fdopen(read, "rb") as pipe:
            number = pipe.readline().decode().strip()
        if number:
            return server, ":" + number
        server.wait()
    sys.exit("Xvfb did not start")


def stop(process):
    process.terminate()
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def connect(name):
    for _ in range(100):
        try:
            return xdisplay.Display(name)
        except Exception:
            time.sleep(0.1)
    return xdisplay.Display(name)


def peak_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def finish(process):
    time.sleep(0.3)  # let the first paint finish before reading the peak
    peak = peak_kib(process.pid)
    process.kill()
    process.wait()
    return peak


class X11:
    name = "xcb"

    def __enter__(self):
        self.server, display = start_xvfb()
        self.connection = connect(display)
        self.root = self.connection.screen().root
        self.env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb")
        self.env.pop("WAYLAND_DISPLAY", None)
        return self

    def __exit__(self, *exc):
        stop(self.server)

    def shown(self, event):
        return event.type == X.MapNotify and not event.override

    def launch(self, command, workdir):
        return subprocess.Popen([command], env=self.env, cwd=workdir,
                                stderr=subprocess.DEVNULL)

    def run(self, command, workdir):
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.connection.sync()
        start = time.monotonic()
        process = self.launch(command, workdir)
        while not self.shown(self.connection.next_event()):
            pass
        seen = time.monotonic() - start
        peak = finish(process)
        self.root.change_attributes(event_mask=0)
        self.connection.sync()
        while self.connection.pending_events():
            self.connection.next_event()
        return seen, peak


class Wine(X11):
    name = "wine"

    def __enter__(self):
        super().__enter__()
        self.prefix = tempfile.mkdtemp()
        self.env.update(WINEPREFIX=self.prefix, WINEDEBUG="-all")
        prefix_script = os.path.join(os.path.dirname(__file__), "..", "windows", "wine-prefix.sh")
        subprocess.run(["bash", prefix_script], env=self.env, check=True)
        # The server wineboot left would end by itself soon: one kept running takes its place.
        subprocess.run(["wineserver", "--wait"], env=self.env)
        self.wineserver = subprocess.Popen(["wineserver", "--foreground", "--persistent"],
                                           env=self.env)
        return self

    def __exit__(self, *exc):
        subprocess.run(["wineserver", "--kill"], env=self.env)
        stop(self.wineserver)
        subprocess.run(["rm", "-rf", self.prefix])
        super().__exit__(*exc)

    def shown(self, event):
        # The program's taskbar entry, a window of a pixel, maps before its main window.
        if event.type != X.MapNotify or event.override:
            return False
        geometry = event.window.get_geometry()
        return geometry.width > 1 and geometry.height > 1

    def launch(self, command, workdir):
        return subprocess.Popen(["wine", command], env=self.env, cwd=workdir,
                                stderr=subprocess.DEVNULL)


class Wayland:
    name = "wayland"
    FIRST_FRAME = re.compile(r"-> wl_surface@\d+\.attach\(wl_buffer@")

    def __enter__(self):
        self.server, display = start_xvfb()
        connect(display).close()  # weston gives up on a server not yet answering
        self.runtime = tempfile.mkdtemp()
        os.chmod(self.runtime, 0o700)
        self.weston = subprocess.Popen(
            ["weston", "--backend=x11-backend.so", "--socket=bench-wl", "--width=1024",
             "--height=768", "--use-pixman"], env=dict(os.environ, DISPLAY=display,
                                                       XDG_RUNTIME_DIR=self.runtime),
            stdout=subprocess.DEVNULL, stderr=open(os.path.join(self.runtime, "log"), "w"))
        for _ in range(100):
            if os.path.exists(os.path.join(self.runtime, "bench-wl")):
                break
            time.sleep(0.1)
        else:
            sys.exit("weston did not start:\n" + open(os.path.join(self.runtime, "log")).read())
        self.env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime, WAYLAND_DISPLAY="bench-wl",
                        QT_QPA_PLATFORM="wayland", WAYLAND_DEBUG="client")
        self.env.pop("DISPLAY", None)
        return self

    def __exit__(self, *exc):
        stop(self.weston)
        stop(self.server)

    def run(self, command, workdir):
        start = time.monotonic()
        process = subprocess.Popen([command], env=self.env, cwd=workdir,
                                   stderr=subprocess.PIPE, text=True)
        # The protocol trace names the first buffer attached to a surface: the first frame.
        trace = []
        for line in process.stderr:
            if self.FIRST_FRAME.search(line):
                break
            trace.append(line)
        else:
            sys.exit(f"{command} showed no frame on Wayland:\n" + "".join(trace[-20:]))
        seen = time.monotonic() - start
        peak = finish(process)
        process.stderr.close()
        return seen, peak


def main():
    arguments = sys.argv[1:]
    platforms = (X11, Wayland)
    if arguments[0] == "--wine":
        platforms = (Wine,)
        arguments.pop(0)
    commands = [os.path.abspath(c) for c in arguments[:3]]
    rounds = int(arguments[3]) if len(arguments) > 3 else 30
    for platform in platforms:
        with platform() as session, tempfile.TemporaryDirectory() as workdir:
            for command in commands:  # warm the caches once, untimed
                session.run(command, workdir)
            runs = {command: [] for command in commands}
            for _ in range(rounds):
                for command in commands:
                    runs[command].append(session.run(command, workdir))
        medians = {c: (statistics.median(r[0] for r in runs[c]),
                       statistics.median(r[1] for r in runs[c])) for c in commands}
        program, text, bare = (medians[c] for c in commands)
        print(f"{session.name}: medians of {rounds} alternating runs")
        for command in commands:
            seconds, kib = medians[command]
            print(f"  {os.path.basename(command):16} start {seconds * 1000:7.1f} ms   "
                  f"peak {kib / 1024:6.1f} MiB")
        print(f"  program / text window   start {program[0] / text[0]:.3f}   "
              f"peak {program[1] / text[1]:.3f}")
        print(f"  program / bare window   start {program[0] / bare[0]:.3f}   "
              f"peak {program[1] / bare[1]:.3f}", flush=True)


if __name__ == "__main__":
    main()
