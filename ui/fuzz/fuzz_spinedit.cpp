// The main window's spin boxes fed what a user, with any modifiers held, an input method, the
// clipboard and a screen reader can send, in any order: every call returns, a box left or used
// by Calculate is within its bounds, a box that nothing was pasted into holds only what typing
// allows, and every text query answers with a piece of the text at its place.
#include "accessible.h"
#include "beep.h"
#include "calc.h"
#include "spinedit.h"
#include "unit1.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

TForm1 *Form = nullptr;

[[noreturn]] void Fault(const QString &what)
{
    std::fprintf(stderr, "spin box: %s\n", qPrintable(what));
    std::abort();
}

void CheckInRange(TSpinEdit *spin, const char *after)
{
    const std::int32_t value = spin->Value();
    if (value < spin->Minimum() || value > spin->Maximum())
        Fault(QString("%1 holds \"%2\" after %3").arg(spin->objectName(), spin->text(), after));
}

// Only a paste or a screen reader's edit may put other characters into a box than typing can.
void CheckTyped(const QList<TSpinEdit *> &spins, QChar separator)
{
    for (TSpinEdit *spin : spins)
        for (const QChar c : spin->text())
            if ((c < u'0' || c > u'9') && c != u'+' && c != u'-' && c != separator)
                Fault(QString("%1 took \"%2\" by typing").arg(spin->objectName(), spin->text()));
}

void Send(QWidget *target, QEvent *event)
{
    QApplication::sendEvent(target, event);
}

// Whether the key was a paste.
bool Key(QWidget *target, int key, const QString &text, Qt::KeyboardModifiers modifiers = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    Send(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    Send(target, &release);
    return press.matches(QKeySequence::Paste);
}

// What may be held with a key; AltGr comes as Ctrl+Alt on Windows, as GroupSwitch with the
// platform's altgr option.
constexpr Qt::KeyboardModifiers Held[] = {
    Qt::NoModifier,
    Qt::ShiftModifier,
    Qt::ControlModifier,
    Qt::AltModifier,
    Qt::ControlModifier | Qt::AltModifier,
    Qt::ControlModifier | Qt::ShiftModifier,
    Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier,
    Qt::GroupSwitchModifier,
    Qt::ControlModifier | Qt::GroupSwitchModifier,
    Qt::MetaModifier,
    Qt::ControlModifier | Qt::KeypadModifier,
};

void TextQuery(QAccessibleTextInterface *reading, FuzzedDataProvider &input)
{
    const auto boundary = static_cast<QAccessible::TextBoundaryType>(
        input.ConsumeIntegralInRange<int>(QAccessible::CharBoundary, QAccessible::NoBoundary));
    const int offset = input.ConsumeIntegralInRange(-3, 40);
    const int kind = input.ConsumeIntegralInRange(0, 2);
    int start = -2, end = -2;
    QString piece;
    if (kind == 0)
        piece = reading->textAtOffset(offset, boundary, &start, &end);
    else if (kind == 1)
        piece = reading->textBeforeOffset(offset, boundary, &start, &end);
    else
        piece = reading->textAfterOffset(offset, boundary, &start, &end);
    const QString text = reading->text(0, reading->characterCount());
    const bool none = start == -1 && end == -1 && piece.isEmpty();
    if (!none &&
        (start < 0 || end < start || end > text.size() || piece != text.mid(start, end - start)))
        Fault(QString("query %1/%2 at %3 on \"%4\" gave \"%5\" %6..%7")
                  .arg(kind)
                  .arg(int(boundary))
                  .arg(offset)
                  .arg(text, piece)
                  .arg(start)
                  .arg(end));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Left for the process to end with it: Qt's globals go before a static's destructor runs.
    new QApplication(*argc, *argv);
    InstallAccessibleInterfaces();
    QAccessible::setActive(true);
    SetBeepHook([] {});
    Form = new TForm1;
    Form->show();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const QList<TSpinEdit *> spins = Form->findChildren<TSpinEdit *>();
    for (TSpinEdit *spin : spins)
        spin->setText("1");
    TSpinEdit *spin = spins.front();
    spin->setFocus();
    bool pasted = false;

    for (int step = 0; step < 64 && input.remaining_bytes() > 0; ++step) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(spin);
        // One byte picks the step, as it did before keys came with modifiers, and what is held,
        // so that the inputs kept from then still take the same steps.
        const auto pick = input.ConsumeIntegral<std::uint8_t>();
        const Qt::KeyboardModifiers held = Held[pick / 12 % std::size(Held)];
        switch (pick % 12) {
        case 0: { // a typed character: any UTF-16 unit, or one outside the BMP
            const char32_t character =
                input.ConsumeBool() ? input.ConsumeIntegral<char16_t>()
                                    : input.ConsumeIntegralInRange<char32_t>(0x10000, 0x10FFFF);
            pasted |= Key(spin, 0, QString::fromUcs4(&character, 1), held);
            break;
        }
        case 1: { // an input method's commit, with or without a composition left open
            QInputMethodEvent event(QString::fromStdString(input.ConsumeRandomLengthString(4)), {});
            event.setCommitString(QString::fromStdString(input.ConsumeRandomLengthString(6)));
            Send(spin, &event);
            break;
        }
        case 2: // a paste
            pasted = true;
            QGuiApplication::clipboard()->setText(
                QString::fromStdString(input.ConsumeRandomLengthString(12)));
            Key(spin, Qt::Key_V, {}, Qt::ControlModifier);
            break;
        case 3:
            Key(spin, input.ConsumeBool() ? Qt::Key_Up : Qt::Key_Down, {});
            break;
        case 4: { // editing and moving keys, and with Ctrl the clipboard's and undo's
            static constexpr int keys[] = {
                Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Home, Qt::Key_End, Qt::Key_Left,
                Qt::Key_Right,     Qt::Key_Return, Qt::Key_Tab,  Qt::Key_A,   Qt::Key_C,
                Qt::Key_V,         Qt::Key_X,      Qt::Key_Z,    Qt::Key_Y,   Qt::Key_Insert};
            pasted |=
                Key(spin, keys[input.ConsumeIntegralInRange<std::size_t>(0, std::size(keys) - 1)],
                    {}, held);
            break;
        }
        case 5: { // the focus moves to another box
            TSpinEdit *previous = spin;
            spin = spins[input.ConsumeIntegralInRange<qsizetype>(0, spins.size() - 1)];
            spin->setFocus();
            if (previous != spin) {
                QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
                Send(previous, &out);
                CheckInRange(previous, "the focus left it");
            }
            break;
        }
        case 6:
            if (QAccessibleValueInterface *value = iface->valueInterface())
                value->setCurrentValue(input.ConsumeFloatingPoint<double>());
            break;
        case 7:
            if (QAccessibleTextInterface *reading = iface->textInterface())
                TextQuery(reading, input);
            break;
        case 8:
            if (QAccessibleEditableTextInterface *editing = iface->editableTextInterface()) {
                pasted = true;
                const int start = input.ConsumeIntegralInRange(-2, 20);
                const int end = input.ConsumeIntegralInRange(-2, 20);
                editing->replaceText(start, end,
                                     QString::fromStdString(input.ConsumeRandomLengthString(8)));
            }
            break;
        case 9:
            (input.ConsumeBool() ? spin->UpButton() : spin->DownButton())->click();
            break;
        case 10: { // Calculate, with the focus still in the box
            Form->Button2Click();
            for (TSpinEdit *each : spins)
                CheckInRange(each, "Calculate");
            TUnitFigures figures;
            figures.DamageMin = Form->SpinEdit1->Value();
            figures.DamageMax = Form->SpinEdit2->Value();
            figures.AttackSkill = Form->SpinEdit3->Value();
            figures.DefenseSkill = Form->SpinEdit4->Value();
            figures.HitPoints = Form->SpinEdit5->Value();
            figures.Quantity = Form->SpinEdit7->Value();
            figures.EnemyDefenseSkill = Form->SpinEdit6->Value();
            const TCalcResult result = Calculate(figures, Form->DecimalSeparator());
            if (Form->Edit2->text() != QString::fromStdString(result.TotalDamageText) ||
                Form->Edit3->text() != QString::fromStdString(result.CoefficientText))
                Fault("the results are not those of the figures shown");
            break;
        }
        case 11: // a query on a result box or the memo
            for (QWidget *box : std::initializer_list<QWidget *>{Form->Edit2, Form->Edit3,
                                                                 Form->Memo1, Form->Edit1})
                TextQuery(QAccessible::queryAccessibleInterface(box)->textInterface(), input);
            break;
        }
        if (!pasted)
            CheckTyped(spins, QChar::fromLatin1(Form->DecimalSeparator()));
    }
    return 0;
}
