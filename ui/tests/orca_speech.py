"""What the clients that listen to Orca share: what Orca has said, read from its debug log (each
utterance is there, whether speech reaches a speech server or not), the keys a user presses, and
the wait for Orca to listen. Imported from beside the client, as checks is."""
import re
import subprocess
import sys
import time

# Each utterance ends in its voice, or "None" where Orca gives it none (Orca 48 says the About
# window's text so), which also ends a text that holds a quote.
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)' ?(?:\{|None$)", re.MULTILINE)
# What Orca logs once it listens: Orca 43 (Debian 12), then Orca 48 (Debian 13).
STARTED = ("Startup complete", "ORCA: Starting Atspi main event loop")


def wait_until(condition, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.05)
    return False


def keys(*names):
    return lambda: subprocess.run(["xdotool", "key", "--delay", "100", *names], check=True)


def typed(text):
    return lambda: subprocess.run(["xdotool", "type", "--delay", "50", text], check=True)


class OrcaLog:
    def __init__(self, path):
        self.path = path

    def text(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as log:
                return log.read()
        except FileNotFoundError:
            return ""

    def utterances(self):
        return [m.group(1) for m in SPOKEN.finditer(self.text())]

    def spoken_after(self, action, at_least):
        """What Orca says after the action: it waits for at least that many texts, then until
        Orca has said nothing more for as long as a listener would wait for more."""
        before = len(self.utterances())
        action()
        wait_until(lambda: len(self.utterances()) >= before + at_least, 30)
        deadline = time.monotonic() + 30
        said, quiet_since = len(self.utterances()), time.monotonic()
        while time.monotonic() < deadline and time.monotonic() - quiet_since < 1.5:
            time.sleep(0.05)
            if len(self.utterances()) != said:
                said, quiet_since = len(self.utterances()), time.monotonic()
        return self.utterances()[before:]

    def wait_started(self):
        """Ends the client when Orca does not listen within 30 s."""
        if not wait_until(lambda: any(mark in self.text() for mark in STARTED), 30):
            print("FAIL: Orca did not start")
            print(self.text()[-3000:])
            sys.exit(1)
