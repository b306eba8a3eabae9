"""Uses the program as a blind user does, with Orca: starts it, presses keys and clicks, and
checks each thing Orca says against what it should say, in order."""
import os
import subprocess
import sys

import orca.orca_platform
import pyatspi

from checks import check, failures
from orca_speech import OrcaLog, keys, typed

program, log_path = sys.argv[1], sys.argv[2]
# Orca 43 (Debian 12) and Orca 48 (Debian 13) word some things otherwise.
ORCA_48 = int(orca.orca_platform.version.split(".")[0]) >= 48
print("Orca", orca.orca_platform.version)


def frame_said(name):
    return f"{name} frame" if ORCA_48 else f"{name} frame."


def spin_said(name, value):
    return f"{name} spin button {value}." if ORCA_48 else f"{name} {value} spin button."


def button_said(name):
    return f"{name} button." if ORCA_48 else f"{name} push button."


# Typing over a selected text: Orca 48 may first say that the selection went.
UNSELECTED = "Text unselected."


def notification_said(text):
    return ["notification", text] if ORCA_48 else [f"notification {text}."]


frame = None


def answering():
    """The program still answers over the bus: its window can be read."""
    try:
        return frame.name == "Quorvel info v1.0 beta"
    except Exception:
        return False


def step(what, action, expected):
    said = log.spoken_after(action, len(expected))
    check(said == expected, f"{what}: Orca said {said}, not {expected}")
    check(frame is None or answering(), f"{what}: the program does not answer")


log = OrcaLog(log_path)
log.wait_started()

# A call the program does not answer fails in 5 s, not in the bus's 25.
pyatspi.setTimeout(5000, 20000)
env = dict(os.environ, QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
quorvel = subprocess.Popen([program], env=env)
try:
    step("the window opens", lambda: None,
         [frame_said("Quorvel info v1.0 beta"), "Unit name text.", "Unit selected."])
    desktop = pyatspi.Registry.getDesktop(0)
    app = next(a for a in desktop if a is not None and a.name == os.path.basename(program))
    frame = app[0]
    step("a name typed", typed("Knight"), [UNSELECTED] if ORCA_48 else [])
    step("Home", keys("Home"), ["K"])
    # Moving by words asks for the word at the end of the text.
    step("the next word", keys("ctrl+Right"), ["Knight"])
    step("the word before", keys("ctrl+Left"), ["Knight"])

    spins = ["Unit damage, lowest", "Unit damage, highest", "Attack skill", "Defense skill",
             "Hit points", "Quantity", "Enemy defense skill"]
    last_value = None
    for name, figure in zip(spins, ["2", "3", "5", "5", "10", "20", "3"]):
        step(f"Tab to {name}", keys("Tab"), [spin_said(name, 1)])
        # Orca speaks the value as it changes, skipping values that came while it was busy; Orca
        # 43 never the value it spoke last.
        repeated = int(figure) == last_value and not ORCA_48
        said = log.spoken_after(typed(figure), 0 if repeated else 1)
        if ORCA_48 and said[:1] == [UNSELECTED]:
            said = said[1:]
        check(said == [] if repeated else
              said[-1:] == [figure] and all(figure.startswith(value) for value in said),
              f"{figure} typed into {name}: Orca said {said}")
        last_value = int(figure)
    step("Up in the last figure", keys("Up"), ["4"])
    step("Down in the last figure", keys("Down"), ["3"])

    results = notification_said("Total damage 44-67, Program coefficient 4.33333333333333")
    step("Tab to Calculate", keys("Tab"), [button_said("Calculate")])
    step("Space on Calculate", keys("space"), results)
    step("Enter on Calculate", keys("Return"), results)

    calculate = next(c for c in frame if c.name == "Calculate")
    position = calculate.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    click = lambda: subprocess.run(
        ["xdotool", "mousemove", str(position.x + position.width // 2),
         str(position.y + position.height // 2), "click", "1"], check=True)
    step("Calculate clicked", click, results)

    step("back to the last figure", keys("shift+Tab"), [spin_said("Enemy defense skill", 3)])
    press = lambda: calculate.queryAction().doAction(0)
    step("Calculate pressed through its action, the focus staying", press, results)
    step("on to Calculate", keys("Tab"), [button_said("Calculate")])

    step("Tab to Save", keys("Tab"), [button_said("Save")])
    step("Tab to Quit", keys("Tab"), [button_said("Quit")])
    step("Tab to the total damage", keys("Tab"),
         ["Total damage read only text.", "44-67 selected."])
    step("Tab to the coefficient", keys("Tab"),
         ["Program coefficient read only text.", "4.33333333333333 selected."])
    # Orca 43 reads the line at the caret too.
    step("Tab to the memo", keys("Tab"), ["About the program coefficient read only text."] +
         ([] if ORCA_48 else ["This coefficient shows the number of turns "]))
    step("Tab to About", keys("Tab"), [button_said("About")])
finally:
    quorvel.kill()
    quorvel.wait()

if failures:
    print(f"{len(failures)} failures")
    sys.exit(1)
print("Orca said everything as it should")
