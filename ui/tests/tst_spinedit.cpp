/*
 * Drives a TSpinEdit as a user would, by keys, clicks, focus changes and input-method events, and
 * checks its text, its value and its beeps. Before a test, init() builds a window with two boxes,
 * Spin under test and Other as the place the focus goes to or comes from, and puts a counter in
 * the beep hook; cleanup() undoes both. The rules differ by the way in: typed and composed text is
 * filtered with a beep, text set or pasted is not, and numbers are brought within the bounds when
 * the focus leaves or an arrow steps.
 */
#include "beep.h"
#include "holds.h"
#include "spinedit.h"

#include <QClipboard>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

class tst_TSpinEdit : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void readInteger_data();
    void readInteger();
    void clampsWhenFocusLeaves_data();
    void clampsWhenFocusLeaves();
    void typingFilter_data();
    void typingFilter();
    void typedWithModifiers_data();
    void typedWithModifiers();
    void shortcutsKeepWorking_data();
    void shortcutsKeepWorking();
    void inputMethodAndComposedText_data();
    void inputMethodAndComposedText();
    void cursorStaysInTextDuringComposition_data();
    void cursorStaysInTextDuringComposition();
    void arrowKeysStayWithinBounds_data();
    void arrowKeysStayWithinBounds();
    void arrowClickStepsOnceAndTakesFocus();
    void holdingAnArrowRepeats();

private:
    // Static, so that it can be given to SetBeepHook() without an object; the counter it raises
    // has to be static with it.
    static void CountBeep() { ++Beeps; }
    static inline int Beeps = 0;

    QWidget *Window = nullptr;
    TSpinEdit *Spin = nullptr;
    TSpinEdit *Other = nullptr;
};

void tst_TSpinEdit::init()
{
    // The counter outlives a test, being static, so it starts from zero here.
    Beeps = 0;
    SetBeepHook(CountBeep);
    Window = new QWidget;
    auto *layout = new QVBoxLayout(Window);
    // The bounds 1 and 100 are what the expected texts below rest on; the minimum is also what a
    // text that is no number counts as.
    Spin = new TSpinEdit(1, 100, Window);
    Other = new TSpinEdit(1, 9999, Window);
    layout->addWidget(Spin);
    layout->addWidget(Other);
    Window->show();
    Window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Window));
    Spin->setFocus();
    QTRY_VERIFY(Spin->Editor()->hasFocus());
}

void tst_TSpinEdit::cleanup()
{
    // Deletes both boxes too, as children of the window. The hook is taken out last, so it is
    // still in place while they are destroyed.
    delete Window;
    SetBeepHook(nullptr);
}

void tst_TSpinEdit::readInteger_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<int>("value");

    QTest::newRow("plain") << "42" << true << 42;
    QTest::newRow("leading spaces") << "   7" << true << 7;
    QTest::newRow("plus") << "+5" << true << 5;
    QTest::newRow("minus") << "-5" << true << -5;
    QTest::newRow("leading zeros") << "007" << true << 7;
    QTest::newRow("int max") << "2147483647" << true << 2147483647;
    // 2147483648 does not fit an int before the minus is applied, hence the long long and the
    // cast; the column also takes an int and no other type.
    QTest::newRow("int min") << "-2147483648" << true << int(-2147483648LL);
    QTest::newRow("dollar hex") << "$1F" << true << 31;
    QTest::newRow("x hex") << "x10" << true << 16;
    QTest::newRow("X hex") << "Xff" << true << 255;
    QTest::newRow("0x hex") << "0x7FFFFFFF" << true << 2147483647;
    QTest::newRow("0X hex") << "0Xa" << true << 10;
    // Hex digits give the 32 bits of an int: $80000000 is 2147483648, which wraps to -2147483648,
    // and $FFFFFFFF becomes -1. A 33rd bit, as in $100000000, is too large.
    QTest::newRow("hex turns negative") << "$80000000" << true << int(-2147483648LL);
    QTest::newRow("hex all ones") << "$FFFFFFFF" << true << -1;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("lone minus") << "-" << false << 0;
    QTest::newRow("trailing space") << "5 " << false << 0;
    QTest::newRow("decimal separator") << "1.5" << false << 0;
    QTest::newRow("too large") << "2147483648" << false << 0;
    QTest::newRow("too small") << "-2147483649" << false << 0;
    QTest::newRow("hex too large") << "$100000000" << false << 0;
    QTest::newRow("signed hex") << "-$10" << false << 0;
    QTest::newRow("bare prefix") << "0x" << false << 0;
    QTest::newRow("letters") << "abc" << false << 0;
    // U+0661 is a digit to Unicode, but not one of the ASCII digits 0 to 9.
    QTest::newRow("other digits") << QString::fromUtf8("\u0661") << false << 0;
}

void tst_TSpinEdit::readInteger()
{
    QFETCH(QString, text);
    QFETCH(bool, isNumber);
    QFETCH(int, value);
    const auto read = TSpinEdit::ReadInteger(text);
    QCOMPARE(read.has_value(), isNumber);
    if (isNumber)
        QCOMPARE(*read, value);

    // Value() does not clamp: "-5" gives -5 here although the minimum is 1.
    Spin->Editor()->setText(text);
    QCOMPARE(Spin->Value(), isNumber ? value : 1); // not a number: the minimum
}

void tst_TSpinEdit::clampsWhenFocusLeaves_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("after");

    QTest::newRow("zero") << "0"
                          << "1";
    QTest::newRow("above") << "101"
                           << "100";
    QTest::newRow("negative") << "-5"
                              << "1";
    QTest::newRow("hex above") << "$FF"
                               << "100";
    QTest::newRow("inside") << "50"
                            << "50";
    QTest::newRow("not a number keeps its text") << "abc"
                                                 << "abc";
    QTest::newRow("empty keeps its text") << ""
                                          << "";
    // This does not fit 32 bits and so is no number, unlike 101, which is one and is clamped to
    // 100.
    QTest::newRow("too large keeps its text") << "99999999999"
                                              << "99999999999";
}

void tst_TSpinEdit::clampsWhenFocusLeaves()
{
    QFETCH(QString, text);
    QFETCH(QString, after);
    Spin->Editor()->setText(text);
    // Tab moves the focus from Spin to Other. The text is corrected on leaving, so it is read only
    // after Other has the focus.
    QTest::keyClick(Window, Qt::Key_Tab);
    QTRY_VERIFY(Other->Editor()->hasFocus());
    QCOMPARE(Spin->Editor()->text(), after);
}

void tst_TSpinEdit::typingFilter_data()
{
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("beeps");

    QTest::newRow("digits") << QChar('.') << "123"
                            << "123" << 0;
    QTest::newRow("signs") << QChar('.') << "+-"
                           << "+-" << 0;
    // The filter looks at characters, not at the whole number: "1.5" can be typed although
    // ReadInteger() rejects it.
    QTest::newRow("separator") << QChar('.') << "1.5"
                               << "1.5" << 0;
    // With the comma as separator the point is dropped with one beep, leaving "15,2".
    QTest::newRow("other separator") << QChar(',') << "1.5,2"
                                     << "15,2" << 1;
    QTest::newRow("letters and space") << QChar('.') << "a1 b"
                                       << "1" << 3;
    // ReadInteger() knows $ as a hex prefix, yet typing it is refused.
    QTest::newRow("dollar") << QChar('.') << "$1"
                            << "1" << 1;
}

void tst_TSpinEdit::typingFilter()
{
    QFETCH(QChar, separator);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(int, beeps);
    Spin->SetDecimalSeparator(separator);
    Spin->Editor()->clear();
    QTest::keyClicks(Spin->Editor(), typed);
    QCOMPARE(Spin->Editor()->text(), text);
    QCOMPARE(Beeps, beeps);

    // Enter is dropped with a beep; Backspace and the clipboard keys work as in an edit box.
    QTest::keyClick(Spin->Editor(), Qt::Key_Return);
    QCOMPARE(Beeps, beeps + 1);
    Spin->Editor()->setText("12");
    QTest::keyClick(Spin->Editor(), Qt::Key_End);
    QTest::keyClick(Spin->Editor(), Qt::Key_Backspace);
    QCOMPARE(Spin->Editor()->text(), QString("1"));
    QTest::keyClick(Spin->Editor(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Spin->Editor(), Qt::Key_C, Qt::ControlModifier);
    // End drops the selection made by Ctrl+A. Without it the paste would replace the "1" with
    // itself, and the text would be "1" rather than "11".
    QTest::keyClick(Spin->Editor(), Qt::Key_End);
    QTest::keyClick(Spin->Editor(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Spin->Editor()->text(), QString("11"));
    QCOMPARE(Beeps, beeps + 1);
}

void tst_TSpinEdit::typedWithModifiers_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("keyText");
    // In this table "5" with one beep means that the key was refused; "5" with none means that it
    // was not taken as typing at all.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("beeps");

    // Qt on Windows reports AltGr as Ctrl+Alt, with the character of the layout as the text.
    const Qt::KeyboardModifiers altGr = Qt::ControlModifier | Qt::AltModifier;
    QTest::newRow("German AltGr+Q") << int(Qt::Key_Q) << altGr << "@"
                                    << "5" << 1;
    QTest::newRow("German AltGr+E")
        << int(Qt::Key_E) << altGr << QString(QChar(0x20AC)) << "5" << 1;
    QTest::newRow("German AltGr+2") << int(Qt::Key_2) << altGr << QString(QChar(0xB2)) << "5" << 1;
    QTest::newRow("German AltGr+M") << int(Qt::Key_M) << altGr << QString(QChar(0xB5)) << "5" << 1;
    QTest::newRow("German AltGr+8") << int(Qt::Key_8) << altGr << "["
                                    << "5" << 1;
    QTest::newRow("Polish AltGr+Z") << int(Qt::Key_Z) << altGr << QString(QChar(0x17C)) << "5" << 1;
    QTest::newRow("Polish AltGr+L") << int(Qt::Key_L) << altGr << QString(QChar(0x142)) << "5" << 1;
    QTest::newRow("Polish AltGr+Shift+Z")
        << int(Qt::Key_Z) << (altGr | Qt::ShiftModifier) << QString(QChar(0x17B)) << "5" << 1;
    QTest::newRow("French AltGr+a grave") << int(Qt::Key_Agrave) << altGr << "@"
                                          << "5" << 1;
    QTest::newRow("French AltGr+quote") << int(Qt::Key_QuoteDbl) << altGr << "#"
                                        << "5" << 1;
    // Ctrl+V alone pastes; with Alt and a printable text the same key is typing, and "@" is
    // refused.
    QTest::newRow("Czech AltGr+V") << int(Qt::Key_V) << altGr << "@"
                                   << "5" << 1;
    QTest::newRow("Czech AltGr+S") << int(Qt::Key_S) << altGr << QString(QChar(0x111)) << "5" << 1;
    QTest::newRow("Swedish AltGr+4") << int(Qt::Key_4) << altGr << "$"
                                     << "5" << 1;
    // AltGr can also come as a modifier of its own, without Ctrl and Alt.
    QTest::newRow("AltGr as GroupSwitch")
        << int(Qt::Key_Q) << Qt::KeyboardModifiers(Qt::GroupSwitchModifier) << "@"
        << "5" << 1;
    QTest::newRow("Ctrl and GroupSwitch")
        << int(Qt::Key_Q) << (Qt::ControlModifier | Qt::GroupSwitchModifier) << "@"
        << "5" << 1;
    QTest::newRow("Alt with a letter")
        << int(Qt::Key_Q) << Qt::KeyboardModifiers(Qt::AltModifier) << "q"
        << "5" << 1;
    QTest::newRow("Meta with a letter")
        << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::MetaModifier) << "a"
        << "5" << 1;
    // U+200C has no visible form, but it is text and no control character, so it is refused with a
    // beep like a letter.
    QTest::newRow("Persian Ctrl+Shift+2")
        << int(Qt::Key_2) << (Qt::ControlModifier | Qt::ShiftModifier) << QString(QChar(0x200C))
        << "5" << 1;
    QTest::newRow("Ctrl with keypad star")
        << int(Qt::Key_Asterisk) << (Qt::ControlModifier | Qt::KeypadModifier) << "*"
        << "5" << 1;
    // What the rule allows is typed whatever is held.
    QTest::newRow("Ctrl+Alt with a digit") << int(Qt::Key_7) << altGr << "7"
                                           << "57" << 0;
    QTest::newRow("Alt with a digit")
        << int(Qt::Key_7) << Qt::KeyboardModifiers(Qt::AltModifier) << "7"
        << "57" << 0;
    QTest::newRow("Ctrl with keypad minus")
        << int(Qt::Key_Minus) << (Qt::ControlModifier | Qt::KeypadModifier) << "-"
        << "5-" << 0;
    // No text, or a control character, is no typing: AltGr on a dead key, Ctrl+Alt+Q.
    QTest::newRow("Ctrl+Alt without text") << int(Qt::Key_Dead_Circumflex) << altGr << ""
                                           << "5" << 0;
    // 0x11 is 17, the control character of Q, the 17th letter.
    QTest::newRow("Ctrl+Alt with a control character") << int(Qt::Key_Q) << altGr << "\x11"
                                                       << "5" << 0;
}

// A key that carries printable text is typed, and checked as typing is, unless it is a shortcut.
void tst_TSpinEdit::typedWithModifiers()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, keyText);
    QFETCH(QString, text);
    QFETCH(int, beeps);
    Spin->setText("5");
    // Built by hand because keyClick() takes no text of its own; sendEvent() returns once the
    // event is handled, so the results can be read at once.
    QKeyEvent press(QEvent::KeyPress, key, modifiers, keyText);
    QApplication::sendEvent(Spin, &press);
    QCOMPARE(Spin->text(), text);
    QCOMPARE(Beeps, beeps);
}

void tst_TSpinEdit::shortcutsKeepWorking_data()
{
    QTest::addColumn<bool>("controlCharacters");

    QTest::newRow("letters as text") << false;           // as QTest sends them
    QTest::newRow("control characters as text") << true; // as X11 and Windows send them
}

void tst_TSpinEdit::shortcutsKeepWorking()
{
    QFETCH(bool, controlCharacters);
    const auto ctrl = [&](Qt::Key letter, Qt::KeyboardModifiers more = {}) {
        const char16_t upper = char16_t(letter);
        // Qt::Key_A to Qt::Key_Z have the codes of the capitals. Ctrl+C thus gives 67 - 65 + 1 = 3
        // as a control character; as text it gives "c", or "C" with Shift.
        const QChar shown = controlCharacters          ? QChar(upper - u'A' + 1)
                            : more & Qt::ShiftModifier ? QChar(upper)
                                                       : QChar(upper - u'A' + u'a');
        QKeyEvent press(QEvent::KeyPress, letter, Qt::ControlModifier | more, QString(shown));
        QApplication::sendEvent(Spin, &press);
    };
    Spin->setText("12");
    ctrl(Qt::Key_A);
    ctrl(Qt::Key_C);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("12"));
    // The selection stays after copying, so Ctrl+X has the whole text to cut.
    ctrl(Qt::Key_X);
    QCOMPARE(Spin->text(), QString());
    QGuiApplication::clipboard()->setText("3@");
    ctrl(Qt::Key_V);
    QCOMPARE(Spin->text(), QString("3@")); // a paste, as in an ordinary edit box
    // Undo takes back the paste alone, to the empty text after the cut, and Ctrl+Shift+Z brings it
    // back.
    ctrl(Qt::Key_Z);
    QCOMPARE(Spin->text(), QString());
    ctrl(Qt::Key_Z, Qt::ShiftModifier);
    QCOMPARE(Spin->text(), QString("3@"));
    QCOMPARE(Beeps, 0);
}

void tst_TSpinEdit::inputMethodAndComposedText_data()
{
    QTest::addColumn<QString>("commit");
    QTest::addColumn<QString>("preedit");
    // A row with keyText is sent as a key press, the others as an input-method event.
    QTest::addColumn<QString>("keyText");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("beeps");

    // Each row starts from the text "1" with the cursor at its end.
    QTest::newRow("commit digit") << "7"
                                  << ""
                                  << ""
                                  << "17" << 0;
    QTest::newRow("commit several") << "2-5"
                                    << ""
                                    << ""
                                    << "12-5" << 0;
    QTest::newRow("commit letter") << "a"
                                   << ""
                                   << ""
                                   << "1" << 1;
    // A commit is taken or refused as a whole: the 9 is lost with the a, and there is one beep,
    // not one for each character.
    QTest::newRow("commit digit and letter") << "9a"
                                             << ""
                                             << ""
                                             << "1" << 1;
    // The test sets no separator, so this row needs the box to start with one other than the
    // comma.
    QTest::newRow("commit other separator") << ","
                                            << ""
                                            << ""
                                            << "1" << 1;
    QTest::newRow("commit tab") << "\t"
                                << ""
                                << ""
                                << "1" << 1;
    QTest::newRow("commit full-width digit") << QString(QChar(0xFF11)) << ""
                                             << ""
                                             << "1" << 1;
    // Preedit text is shown but is no part of text(); the event that ends the composition drops
    // it, so "1" remains.
    QTest::newRow("preedit digit") << ""
                                   << "5"
                                   << ""
                                   << "1" << 0;
    // The letter is refused while still being composed, and the closing event adds no second beep.
    QTest::newRow("preedit letter") << ""
                                    << "k"
                                    << ""
                                    << "1" << 1;
    QTest::newRow("composed letter") << ""
                                     << "" << QString(QChar(0xE9)) << "1" << 1;
    QTest::newRow("composed digits") << ""
                                     << ""
                                     << "23"
                                     << "123" << 0;
    // One character, but a surrogate pair of two QChars in the string; it must beep once, not
    // twice.
    QTest::newRow("outside the plane") << ""
                                       << "" << QString::fromUcs4(U"\U0001D7D9") << "1" << 1;
    QTest::newRow("commit outside the plane") << QString::fromUcs4(U"\U0001D7D9") << ""
                                              << ""
                                              << "1" << 1;
}

// What an input method delivers and what a key with composed text carries are typed text, and
// go through the same acceptance as a key press.
void tst_TSpinEdit::inputMethodAndComposedText()
{
    QFETCH(QString, commit);
    QFETCH(QString, preedit);
    QFETCH(QString, keyText);
    QFETCH(QString, text);
    QFETCH(int, beeps);
    Spin->Editor()->setText("1");
    if (keyText.isEmpty()) {
        QInputMethodEvent event(preedit, {});
        event.setCommitString(commit);
        QApplication::sendEvent(Spin, &event);
        // An empty event ends the composition, leaving only what was committed.
        QInputMethodEvent done;
        QApplication::sendEvent(Spin, &done);
    } else {
        // Key 0 stands for no key in particular, so the text alone decides.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, keyText);
        QApplication::sendEvent(Spin, &press);
    }
    QCOMPARE(Spin->text(), text);
    QCOMPARE(Beeps, beeps);
    // A refusal must not turn input methods off for the box, or they could deliver nothing more.
    QVERIFY(Spin->inputMethodQuery(Qt::ImEnabled).toBool());
}

void tst_TSpinEdit::cursorStaysInTextDuringComposition_data()
{
    QTest::addColumn<bool>("committed");

    QTest::newRow("typed") << false;
    QTest::newRow("committed") << true;
}

// Right moves the cursor into a composition still shown; what comes next goes after the text,
// not after spaces.
void tst_TSpinEdit::cursorStaysInTextDuringComposition()
{
    QFETCH(bool, committed);
    // No text is set, so the test rests on a new box holding its minimum, "1", with the cursor
    // behind it; "23" is still only preedit.
    QInputMethodEvent composing("23", {});
    QApplication::sendEvent(Spin, &composing);
    QTest::keyClick(Spin, Qt::Key_Right);
    QTest::keyClick(Spin, Qt::Key_Right);
    if (committed) {
        QInputMethodEvent commit;
        commit.setCommitString("5");
        QApplication::sendEvent(Spin, &commit);
    } else {
        QTest::keyClick(Spin, Qt::Key_5);
    }
    QVERIFY2(!Spin->text().contains(u' '), qPrintable(Spin->text()));
    // Whether the composition's text follows is left open; the 5 must come right after the 1.
    QVERIFY(Spin->text().startsWith("15"));
}

void tst_TSpinEdit::arrowKeysStayWithinBounds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("after");

    QTest::newRow("up") << "5" << int(Qt::Key_Up) << "6";
    QTest::newRow("down") << "5" << int(Qt::Key_Down) << "4";
    QTest::newRow("up at maximum") << "100" << int(Qt::Key_Up) << "100";
    QTest::newRow("down at minimum") << "1" << int(Qt::Key_Down) << "1";
    // The step counts from the text as it stands and the result is clamped: 5001 becomes 100, and
    // 0 becomes 1, not 2.
    QTest::newRow("up from far above") << "5000" << int(Qt::Key_Up) << "100";
    QTest::newRow("up from zero") << "0" << int(Qt::Key_Up) << "1";
    // No number counts as the minimum: 1 + 1 = 2.
    QTest::newRow("up from no number") << "abc" << int(Qt::Key_Up) << "2";
    // One more would overflow an int, so the step has to be bounded without computing that sum in
    // one.
    QTest::newRow("up from int max") << "2147483647" << int(Qt::Key_Up) << "100";
}

void tst_TSpinEdit::arrowKeysStayWithinBounds()
{
    QFETCH(QString, text);
    QFETCH(int, key);
    QFETCH(QString, after);
    Spin->Editor()->setText(text);
    QTest::keyClick(Spin->Editor(), Qt::Key(key));
    QCOMPARE(Spin->Editor()->text(), after);
    QCOMPARE(Beeps, 0);
}

void tst_TSpinEdit::arrowClickStepsOnceAndTakesFocus()
{
    Other->Editor()->setText("0"); // clamped when the focus leaves for the arrow's box
    Other->Editor()->setFocus();
    QTRY_VERIFY(Other->Editor()->hasFocus());
    Spin->Editor()->setText("5");
    // Only the press: it must move the focus to Spin, which clamps Other from 0 to 1, while Spin
    // stays at 5.
    QTest::mousePress(Spin->UpButton(), Qt::LeftButton);
    QTRY_VERIFY(Spin->Editor()->hasFocus());
    QCOMPARE(Other->Editor()->text(), QString("1"));
    QCOMPARE(Spin->Editor()->text(), QString("5")); // the step comes with the release
    QTest::mouseRelease(Spin->UpButton(), Qt::LeftButton);
    QCOMPARE(Spin->Editor()->text(), QString("6"));
    QTest::mouseClick(Spin->DownButton(), Qt::LeftButton);
    QTest::mouseClick(Spin->DownButton(), Qt::LeftButton);
    QCOMPARE(Spin->Editor()->text(), QString("4"));
}

void tst_TSpinEdit::holdingAnArrowRepeats()
{
    // The times below rest on these: 400 ms to the first step while held, then 100 ms between
    // steps.
    QCOMPARE(Spin->UpButton()->autoRepeatDelay(), 400);
    QCOMPARE(Spin->UpButton()->autoRepeatInterval(), 100);
    QCOMPARE(Spin->DownButton()->autoRepeatDelay(), 400);
    QCOMPARE(Spin->DownButton()->autoRepeatInterval(), 100);

    Spin->Editor()->setText("10");
    QElapsedTimer held;
    // Started before the press, so the measured time is never shorter than the hold.
    held.start();
    QTest::mousePress(Spin->UpButton(), Qt::LeftButton);
    // Timers may run late on a loaded machine, never early.
    QTRY_VERIFY_WITH_TIMEOUT(Spin->Value() >= 12, 10000);
    // From 10, the first repeat gives 11 at 400 ms and the second 12 at 500 ms, so 12 cannot be
    // there sooner.
    QVERIFY(held.elapsed() >= 400 + 100);
    const int beforeRelease = Spin->Value();
    // The release itself steps once, as in a click.
    QTest::mouseRelease(Spin->UpButton(), Qt::LeftButton);
    QVERIFY(Spin->Value() >= beforeRelease + 1);
    QVERIFY(Spin->Value() <= beforeRelease + 2); // the release, and a repeat due in between
    const int released = Spin->Value();
    // No step after the release, for several repeat intervals.
    QVERIFY(HoldsFor([&] { return Spin->Value() == released; }));
}

// QTEST_MAIN runs the tests under a QApplication, which widgets need; the moc file is included
// because a class with Q_OBJECT is declared in a .cpp.
QTEST_MAIN(tst_TSpinEdit)
#include "tst_spinedit.moc"
