"""Prints the text of the error box of the running program named $1, as a screen reader reads
it through AT-SPI: QMessageBox offers no copy of its text on Linux."""
import sys
import time

import pyatspi


def box_text(name):
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != name:
            continue
        for window in app:
            if window is not None and window.name == name:
                texts = [c.name for c in window if c.getRole() == pyatspi.ROLE_LABEL and c.name]
                if texts:
                    return texts[0]
    return None


deadline = time.monotonic() + 20
while time.monotonic() < deadline:
    text = box_text(sys.argv[1])
    if text is not None:
        print(text)
        sys.exit(0)
    time.sleep(0.1)
print(f"no error box of {sys.argv[1]} on the accessibility bus", file=sys.stderr)
sys.exit(1)
