"""Uses the page in Firefox as a blind user does, with Orca: opens it, presses keys and clicks,
and checks what Orca says: each control's name and role as the focus reaches it, and the results
after every Calculate, by the keyboard, the mouse and the button's own action."""
import os
import subprocess
import sys

import orca.orca_platform
import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "ui",
                                "tests"))
from checks import check, failures  # noqa: E402
from orca_speech import OrcaLog, keys, typed, wait_until  # noqa: E402

url, profile, log_path = sys.argv[1:4]
print("Orca", orca.orca_platform.version)
MAJOR = int(orca.orca_platform.version.split(".")[0])
RESULTS = "Total damage 44-67, Program coefficient 4.33333333333333"
# Where Orca's releases say the page otherwise. Orca 48 (Debian 13) says the button a click
# takes the focus to, as Orca 43 does not, and no "read only" for a read-only entry, which
# Firefox marks only as not editable.
SAID_BY_RELEASE = {
    43: {"Calculate clicked": [RESULTS], "read only": ["read only"]},
    48: {"Calculate clicked": ["Calculate", "button", RESULTS], "read only": []},
}
if MAJOR not in SAID_BY_RELEASE:
    print(f"FAIL: what Orca {MAJOR} says of the page is not known")
    sys.exit(1)
SAID = SAID_BY_RELEASE[MAJOR]
TITLE = "Quorvel info v1.0 beta"

log = OrcaLog(log_path)
EXPLORE = os.environ.get("QUORVEL_ORCA_EXPLORE") == "1"


def step(what, action, expected_parts, at_least=1, focus=None):
    """The action, and what Orca then says: every part must be in one of its texts. With focus,
    a (name, role) pair, the control with the focus must also have that name and role in the
    accessibility tree: Orca 43 says a box's label, not the name a page may give it otherwise."""
    said = log.spoken_after(action, at_least)
    if EXPLORE:
        print(f"{what}: {said}", flush=True)
    for part in expected_parts:
        check(any(part in text for text in said), f"{what}: Orca said {said}, without {part!r}")
    if focus is not None:
        shown = document()
        found = shown and pyatspi.findDescendant(shown, focused)
        check(found and (found.name, found.getRole()) == focus,
              f"{what}: the focus is on {found and (found.name, found.getRoleName())}, not on "
              f"{focus[0]!r}, a {pyatspi.Atspi.role_get_name(focus[1])}")
    return said


def document():
    """The page's document in Firefox's accessibility tree, once it is there."""
    def find(node, depth=0):
        try:
            if node.getRoleName() == "document web" and node.name == TITLE:
                return node
            if depth > 12:
                return None
            for child in node:
                found = child is not None and find(child, depth + 1)
                if found:
                    return found
        except Exception:
            return None
        return None
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "Firefox":
            found = find(app)
            if found:
                return found
    return None


def named(root, name, role):
    """The first object below root with that name and role (a pyatspi ROLE_ constant, since
    AT-SPI's role names differ between releases: "push button" in 2.46, "button" in 2.56)."""
    found = pyatspi.findDescendant(root, lambda o: o.name == name and o.getRole() == role)
    check(found is not None, f"no {role} named {name!r} in the page")
    return found


def centre_on_screen(obj, what):
    """The middle of the object on the screen. Firefox may first answer -1s for a place no client
    has asked for yet, and the place once it knows it."""
    box = None

    def known():
        nonlocal box
        box = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return box.x >= 0 and box.y >= 0 and box.width > 0 and box.height > 0
    check(wait_until(known, 10), f"{what} has no place on the screen: {tuple(box)}")
    return box.x + box.width // 2, box.y + box.height // 2


def focused(obj):
    try:
        return obj.getState().contains(pyatspi.STATE_FOCUSED)
    except Exception:
        return False


log.wait_started()
pyatspi.setTimeout(5000, 20000)
env = dict(os.environ, GNOME_ACCESSIBILITY="1", MOZ_CRASHREPORTER_DISABLE="1")
firefox = subprocess.Popen(["firefox-esr", "--no-remote", "--profile", profile, url], env=env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
try:
    step("the page opens", lambda: wait_until(document, 90),
         [TITLE, "Unit name", "entry"], focus=("Unit name", pyatspi.ROLE_ENTRY))
    page = document()
    check(page is not None, "Firefox shows no page")
    if page is None:
        sys.exit(1)
    # The focus in the name box, its text selected, as the window opens.
    log.spoken_after(typed("Knight"), 0)

    # The figure boxes in the tab order, each a spin button with its name and value.
    spins = ["Unit damage, lowest", "Unit damage, highest", "Attack skill", "Defense skill",
             "Hit points", "Quantity", "Enemy defense skill"]
    for name, figure in zip(spins, ["2", "3", "5", "5", "10", "20", "3"]):
        step(f"Tab to {name}", keys("Tab"), [name, "spin button", "1"],
             focus=(name, pyatspi.ROLE_SPIN_BUTTON))
        log.spoken_after(typed(figure), 0)
    step("Up in the last figure", keys("Up"), ["4"])
    step("Down in the last figure", keys("Down"), ["3"])

    step("Tab to Calculate", keys("Tab"), ["Calculate", "button"],
         focus=("Calculate", pyatspi.ROLE_PUSH_BUTTON))
    step("Space on Calculate", keys("space"), [RESULTS])
    step("Enter on Calculate", keys("Return"), [RESULTS])
    calculate = named(page, "Calculate", pyatspi.ROLE_PUSH_BUTTON)
    x, y = centre_on_screen(calculate, "Calculate")
    # Clicked from the last figure, so that the focus it takes shows that the click landed on
    # Calculate; one on Save would also give no results to say.
    step("back to the last figure", keys("shift+Tab"), ["Enemy defense skill", "spin button", "3"])
    check(not focused(calculate), "the focus stayed on Calculate after Shift+Tab")
    step("Calculate clicked", lambda: subprocess.run(
        ["xdotool", "mousemove", "--sync", str(x), str(y), "click", "1"], check=True),
        SAID["Calculate clicked"])
    check(focused(calculate), "the click did not take the focus to Calculate")
    step("back to the last figure", keys("shift+Tab"), ["Enemy defense skill", "spin button", "3"])
    # Firefox's action clicks as a pointer does, taking the focus to the button.
    step("Calculate pressed through its action", lambda: calculate.queryAction().doAction(0),
         [RESULTS])
    step("Tab to Save", keys("Tab"), ["Save", "button"], focus=("Save", pyatspi.ROLE_PUSH_BUTTON))
    step("Tab to Quit", keys("Tab"), ["Quit", "button"], focus=("Quit", pyatspi.ROLE_PUSH_BUTTON))
    read_only = SAID["read only"]
    step("Tab to the total damage", keys("Tab"), ["Total damage", *read_only, "entry", "44-67"],
         focus=("Total damage", pyatspi.ROLE_ENTRY))
    step("Tab to the coefficient", keys("Tab"),
         ["Program coefficient", *read_only, "entry", "4.33333333333333"],
         focus=("Program coefficient", pyatspi.ROLE_ENTRY))
    step("Tab to the memo", keys("Tab"), ["About the program coefficient", *read_only, "entry"],
         focus=("About the program coefficient", pyatspi.ROLE_ENTRY))
    step("Tab to About", keys("Tab"), ["About", "button"],
         focus=("About", pyatspi.ROLE_PUSH_BUTTON))
    step("About opened", keys("Return"), ["About", "Program version 1.0.0 beta"])
    about = pyatspi.findDescendant(
        page, lambda o: o.getRole() == pyatspi.ROLE_DIALOG and o.name == "About")
    check(about is not None and focused(about), "the About window is not open with the focus")
    step("About closed with Escape", keys("Escape"), ["About", "button"])
finally:
    firefox.kill()
    firefox.wait()

if failures:
    print(f"{len(failures)} failures")
    sys.exit(1)
print("Orca said everything as it should")
