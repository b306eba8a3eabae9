"""Drives the running program as a screen reader does, through AT-SPI only: walks its tree,
sets the figures through the Value interface and the name through EditableText, presses the
buttons through their actions and reads the results through the Text interface."""
import sys

import pyatspi

from checks import check, verdict, wait_for

CAPTION = "Quorvel info v1.0 beta"
SPIN_NAMES = ["Unit damage, lowest", "Unit damage, highest", "Attack skill", "Defense skill",
              "Hit points", "Quantity", "Enemy defense skill"]


def application(name):
    app = None

    def found():
        nonlocal app
        desktop = pyatspi.Registry.getDesktop(0)
        app = next((a for a in desktop if a is not None and a.name == name), None)
        return app is not None and app.childCount > 0
    if not wait_for(found, "the program does not appear on the accessibility bus", 20):
        sys.exit(1)
    return app


def text_of(obj):
    return obj.queryText().getText(0, -1)


def labelled_by(obj):
    for relation in obj.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            return [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return []


BOUNDARIES = [pyatspi.TEXT_BOUNDARY_CHAR, pyatspi.TEXT_BOUNDARY_WORD_START,
              pyatspi.TEXT_BOUNDARY_WORD_END, pyatspi.TEXT_BOUNDARY_SENTENCE_START,
              pyatspi.TEXT_BOUNDARY_SENTENCE_END, pyatspi.TEXT_BOUNDARY_LINE_START,
              pyatspi.TEXT_BOUNDARY_LINE_END]


def ask_every_text_query(obj, when):
    """Every boundary at the start, the middle, the end and -1, at, before and after: each call
    answers within the bus time-out with a piece of the text at its place."""
    text = text_of(obj)
    reading = obj.queryText()
    for boundary in BOUNDARIES:
        for offset in sorted({0, len(text) // 2, len(text), -1}):
            for ask in (reading.getTextAtOffset, reading.getTextBeforeOffset,
                        reading.getTextAfterOffset):
                what = f"{when}: '{obj.name}' {ask.__name__}({offset}, {boundary})"
                try:
                    piece, start, end = ask(offset, boundary)
                except Exception as error:  # a time-out: the program no longer answers
                    check(False, f"{what} did not answer: {error}")
                    return False
                if start >= 0:
                    check(text[start:end] == piece, f"{what} gave '{piece}' at {start}..{end}")
    return True


def tree(obj, depth=0, lines=None):
    lines = [] if lines is None else lines
    lines.append("  " * depth + f"{obj.getRoleName()} \"{obj.name}\"")
    for child in obj:
        tree(child, depth + 1, lines)
    return lines


def main():
    program_name, list_path = sys.argv[1], sys.argv[2]
    # A program that stops answering fails each call after this long, instead of stalling.
    pyatspi.setTimeout(5000, 20000)
    app = application(program_name)
    frame = app[0]
    check(frame.getRole() == pyatspi.ROLE_FRAME and frame.name == CAPTION,
          f"main window is {frame.getRoleName()} '{frame.name}'")
    print("\n".join(tree(app)))

    children = list(frame)
    by_role = lambda role: [c for c in children if c.getRole() == role]
    for child in children:
        check(child.name == child.name.strip(), f"name with padding: '{child.name}'")
        check(child.getRole() not in (pyatspi.ROLE_FILLER, pyatspi.ROLE_SCROLL_BAR,
                                      pyatspi.ROLE_UNKNOWN),
              f"a {child.getRoleName()} '{child.name}' in the window")
        if child.getRole() in (pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_TEXT):
            check(child.childCount == 0, f"'{child.name}' has parts of its own")
    spins = by_role(pyatspi.ROLE_SPIN_BUTTON)
    check([s.name for s in spins] == SPIN_NAMES, f"spin buttons {[s.name for s in spins]}")
    texts = {t.name: t for t in by_role(pyatspi.ROLE_TEXT)}
    buttons = {b.name: b for b in by_role(pyatspi.ROLE_PUSH_BUTTON)}
    check(sorted(texts) == sorted(["Unit name", "Total damage", "Program coefficient",
                                   "About the program coefficient"]), f"texts {sorted(texts)}")
    check(sorted(buttons) == ["About", "Calculate", "Quit", "Save"], f"buttons {sorted(buttons)}")
    for spin in spins:
        # The damage boxes share one label, which would be said before each box's own name.
        label = [] if spin.name.startswith("Unit damage") else [spin.name]
        check(labelled_by(spin) == label, f"'{spin.name}' labelled by {labelled_by(spin)}")
        value = spin.queryValue()
        check(value.minimumValue == 1, f"'{spin.name}' minimum {value.minimumValue}")
    maxima = [s.queryValue().maximumValue for s in spins]
    check(maxima == [100, 100, 100, 100, 500, 9999, 100], f"maxima {maxima}")
    for name in ("Unit name", "Total damage", "Program coefficient"):
        labels = labelled_by(texts[name])
        check(labels == [name], f"'{name}' labelled by {labels}")

    text_objects = spins + list(texts.values())
    for obj in text_objects:
        if not ask_every_text_query(obj, "before Calculate"):
            return 1

    # A value outside the range, set as a value: limited at once.
    attack = spins[2]
    attack.queryValue().currentValue = 1000
    check(attack.queryValue().currentValue == 100, "value 1000 was not limited to 100")
    check(text_of(attack) == "100", f"attack skill shows '{text_of(attack)}'")
    # The same as text, as a paste: kept until Calculate brings it into range.
    attack.queryEditableText().setTextContents("1000")
    check(text_of(attack) == "1000", f"pasted text became '{text_of(attack)}'")
    calculate = buttons["Calculate"]
    damage, coefficient = texts["Total damage"], texts["Program coefficient"]
    calculate.queryAction().doAction(0)
    wait_for(lambda: text_of(attack) == "100", "Calculate did not bring 1000 into range")
    wait_for(lambda: text_of(damage) == "6-6" and text_of(coefficient) == "0.142857142857143",
             f"results for attack 100: '{text_of(damage)}' '{text_of(coefficient)}'")

    texts["Unit name"].queryEditableText().setTextContents("Knight")
    for spin, figure in zip(spins, [2, 3, 5, 5, 10, 20, 3]):
        spin.queryValue().currentValue = figure
        check(text_of(spin) == str(figure), f"'{spin.name}' shows '{text_of(spin)}'")
    calculate.queryAction().doAction(0)
    wait_for(lambda: text_of(damage) == "44-67", f"total damage '{text_of(damage)}'")
    wait_for(lambda: text_of(coefficient) == "4.33333333333333",
             f"coefficient '{text_of(coefficient)}'")

    for obj in text_objects:
        if not ask_every_text_query(obj, "after Calculate"):
            return 1
    # Where a screen reader asks once the caret stands after the typed name.
    word = texts["Unit name"].queryText().getTextAtOffset(6, pyatspi.TEXT_BOUNDARY_WORD_START)
    check(tuple(word) == ("Knight", 0, 6), f"the word at the end of the name is {tuple(word)}")

    # The result boxes are read-only for this client too.
    for box in (damage, coefficient, texts["About the program coefficient"]):
        check(box.getState().contains(pyatspi.STATE_READ_ONLY), f"'{box.name}' not read-only")
        try:
            box.queryEditableText().setTextContents("999")
            check(False, f"'{box.name}' took a text")
        except NotImplementedError:
            pass
    check(text_of(coefficient) == "4.33333333333333", "the coefficient box changed")

    buttons["Save"].queryAction().doAction(0)
    expected = b"Knight" + b" " * 15 + b"4.33333333333333\r\n"
    wait_for(lambda: open(list_path, "rb").read() == expected,
             f"units.qvl holds {open(list_path, 'rb').read()!r}")

    buttons["About"].queryAction().doAction(0)
    wait_for(lambda: any(w.getRole() == pyatspi.ROLE_FRAME and w.name == "About" for w in app),
             "About did not open as a frame named 'About'")

    buttons["Quit"].queryAction().doAction(0)
    return verdict()


if __name__ == "__main__":
    sys.exit(main())
