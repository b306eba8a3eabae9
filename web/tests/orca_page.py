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
ORCA_48 = int(orca.orca_platform.version.split(".")[0]) >= 48
TITLE = "Quorvel info v1.0 beta"
RESULTS = "Total damage 44-67, Program coefficient 4.33333333333333"

log = OrcaLog(log_path)
EXPLORE = os.environ.get("QUORVEL_ORCA_EXPLORE") == "1"


def step(what, action, expected_parts, at_least=1):
    """The action, and what Orca then says: every part must be in one of its texts."""
    said = log.spoken_after(action, at_least)
    if EXPLORE:
        print(f"{what}: {said}", flush=True)
    for part in expected_parts:
        check(any(part in text for text in said), f"{what}: Orca said {said}, without {part!r}")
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


log.wait_started()
pyatspi.setTimeout(5000, 20000)
env = dict(os.environ, GNOME_ACCESSIBILITY="1", MOZ_CRASHREPORTER_DISABLE="1")
firefox = subprocess.Popen(["firefox-esr", "--no-remote", "--profile", profile, url], env=env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
try:
    step("the page opens", lambda: wait_until(document, 90),
         [TITLE, "Unit name", "entry"])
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
        step(f"Tab to {name}", keys("Tab"), [name, "spin button", "1"])
        log.spoken_after(typed(figure), 0)
    step("Up in the last figure", keys("Up"), ["4"])
    step("Down in the last figure", keys("Down"), ["3"])

    step("Tab to Calculate", keys("Tab"), ["Calculate", "button"])
    step("Space on Calculate", keys("space"), [RESULTS])
    step("Enter on Calculate", keys("Return"), [RESULTS])
    calculate = named(page, "Calculate", pyatspi.ROLE_PUSH_BUTTON)
    box = calculate.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    step("Calculate clicked", lambda: subprocess.run(
        ["xdotool", "mousemove", str(box.x + box.width // 2), str(box.y + box.height // 2),
         "click", "1"], check=True), [RESULTS])
    step("back to the last figure", keys("shift+Tab"), ["Enemy defense skill", "spin button", "3"])
    # Firefox's action clicks as a pointer does, taking the focus to the button.
    step("Calculate pressed through its action", lambda: calculate.queryAction().doAction(0),
         [RESULTS])
    step("Tab to Save", keys("Tab"), ["Save", "button"])
    step("Tab to Quit", keys("Tab"), ["Quit", "button"])
    step("Tab to the total damage", keys("Tab"), ["Total damage", "read only", "entry", "44-67"])
    step("Tab to the coefficient", keys("Tab"),
         ["Program coefficient", "read only", "entry", "4.33333333333333"])
    step("Tab to the memo", keys("Tab"), ["About the program coefficient", "read only", "entry"])
    step("Tab to About", keys("Tab"), ["About", "button"])
    step("About opened", keys("Return"), ["About", "Program version 1.0.0 beta"])
    step("About closed with Escape", keys("Escape"), ["About", "button"])
finally:
    firefox.kill()
    firefox.wait()

if failures:
    print(f"{len(failures)} failures")
    sys.exit(1)
print("Orca said everything as it should")
