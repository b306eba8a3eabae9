"""What the clients that drive the real program share: a failed check is noted and the run goes
on, so that one run names every fault, and the exit status comes from all of them at the end.
Imported from beside the client, since Python looks first in the folder of the script it runs;
the clients run with python3 -B, so that the import writes no compiled copy into the source tree."""
import time

failures = []


def check(condition, what):
    """Notes a failure when the condition is false; returns the condition."""
    if not condition:
        failures.append(what)
        print("FAIL:", what, flush=True)
    return condition


def wait_for(condition, what, seconds=15):
    """The condition's first true value within that many seconds, or None and a failure."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        result = condition()
        if result:
            return result
        time.sleep(0.05)
    check(False, what)
    return None


def holds(condition, seconds):
    """Whether the condition keeps holding for so long, checked every tenth of a second: a
    state that must not change, watched for as long as a user would notice it change."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if not condition():
            return False
        time.sleep(0.1)
    return True


def verdict():
    """The exit status, after a line that counts the failures."""
    print(f"{0 if failures else 1} passed, {len(failures)} failed")
    return 1 if failures else 0
