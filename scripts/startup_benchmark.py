#!/usr/bin/python3
"""Times exec to the mapped main window and reads peak memory, for the program and for a
minimal Qt Widgets window, alternating them, in a private Xvfb. Prints medians and ratios."""
import os
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X, display as xdisplay


def start_xvfb():
    read, write = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
        pass_fds=(write,), stderr=subprocess.DEVNULL)
    os.close(write)
    number = os.read(read, 32).decode().strip()
    os.close(read)
    return server, ":" + number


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


def one_run(connection, root, command, env, workdir):
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    connection.sync()
    start = time.monotonic()
    process = subprocess.Popen(command, env=env, cwd=workdir, stderr=subprocess.DEVNULL)
    mapped = None
    while mapped is None:
        event = connection.next_event()
        if event.type == X.MapNotify and not event.override:
            mapped = time.monotonic()
    time.sleep(0.3)  # let the first paint finish before reading the peak
    peak = peak_kib(process.pid)
    process.kill()
    process.wait()
    root.change_attributes(event_mask=0)
    connection.sync()
    while connection.pending_events():
        connection.next_event()
    return mapped - start, peak


def main():
    program, minimal = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 20
    server, name = start_xvfb()
    try:
        connection = connect(name)
        root = connection.screen().root
        env = dict(os.environ, DISPLAY=name, QT_QPA_PLATFORM="xcb")
        results = {program: [], minimal: []}
        with tempfile.TemporaryDirectory() as workdir:
            for command in (program, minimal):  # warm the caches once, untimed
                one_run(connection, root, [command], env, workdir)
            for _ in range(rounds):
                for command in (program, minimal):
                    results[command].append(one_run(connection, root, [command], env, workdir))
        medians = {}
        for command, runs in results.items():
            seconds = statistics.median(r[0] for r in runs)
            kib = statistics.median(r[1] for r in runs)
            medians[command] = (seconds, kib)
            print(f"{os.path.basename(command):16} start {seconds * 1000:7.1f} ms   "
                  f"peak {kib / 1024:6.1f} MiB   ({len(runs)} runs)")
        (pt, pm), (mt, mm) = medians[program], medians[minimal]
        print(f"ratio            start {pt / mt:.3f}          peak {pm / mm:.3f}")
    finally:
        server.kill()
        server.wait()


if __name__ == "__main__":
    main()
