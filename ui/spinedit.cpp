#include "spinedit.h"

#include "beep.h"
#include "formrules.h"
#include "textview.h"

#include <QAccessible>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QToolButton>

namespace {

constexpr int RepeatDelayMs = 400;
constexpr int RepeatIntervalMs = 100;
constexpr int ButtonWidth = 15;

// QLineEdit types a key's text unless Ctrl, with or without Shift, is all that is held: that
// makes a shortcut (Ctrl+C, Ctrl+V, Ctrl+A), even where the system sends the letter as its text.
// It still types a formatting character so held, such as the zero-width non-joiner of
// Ctrl+Shift+2 on a Persian keyboard. Every other key's text is typed: AltGr, which Qt on Windows
// reports as Ctrl+Alt (as GroupSwitch with the platform's altgr option), Alt with a letter that
// no button takes, Ctrl with a key of the keypad.
bool IsShortcut(const QKeyEvent *event)
{
    if ((event->modifiers() & ~Qt::ShiftModifier) != Qt::ControlModifier)
        return false;
    const QString text = event->text();
    return text.isEmpty() || text.front().category() != QChar::Other_Format;
}

} // namespace

TSpinEdit::TSpinEdit(int minimum, int maximum, QWidget *parent)
    : TLineEdit(QString::number(minimum), parent), Up(new QToolButton(this)),
      Down(new QToolButton(this)), MinValue(minimum), MaxValue(maximum)
{
    setTextMargins(0, 0, ButtonWidth, 0);
    setInputMethodHints(Qt::ImhPreferNumbers | Qt::ImhNoPredictiveText);
    for (QToolButton *button : {Up, Down}) {
        button->setArrowType(button == Up ? Qt::UpArrow : Qt::DownArrow);
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::ArrowCursor);
        button->setAutoRepeat(true);
        button->setAutoRepeatDelay(RepeatDelayMs);
        button->setAutoRepeatInterval(RepeatIntervalMs);
        connect(button, &QToolButton::pressed, this, [this] { setFocus(Qt::MouseFocusReason); });
    }
    connect(Up, &QToolButton::clicked, this, [this] { Step(1); });
    connect(Down, &QToolButton::clicked, this, [this] { Step(-1); });
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (QAccessible::isActive()) {
            QAccessibleValueChangeEvent event(this, Value());
            QAccessible::updateAccessibility(&event);
        }
    });
}

std::optional<std::int32_t> TSpinEdit::ReadInteger(const QString &text)
{
    return ::ReadInteger(Utf16(text));
}

std::int32_t TSpinEdit::Value() const
{
    return SpinValue(Utf16(text()), MinValue);
}

void TSpinEdit::SetValue(std::int64_t value)
{
    setText(FromUtf16(SpinText(value, MinValue, MaxValue)));
}

void TSpinEdit::Step(int delta)
{
    setText(FromUtf16(SpinStepText(Utf16(text()), MinValue, MaxValue, delta)));
}

void TSpinEdit::BringIntoRange()
{
    const QString current = text();
    const std::u16string kept = SpinTextInRange(Utf16(current), MinValue, MaxValue);
    if (kept != Utf16(current))
        setText(FromUtf16(kept));
}

bool TSpinEdit::AcceptsText(const QString &text) const
{
    return SpinAcceptsText(Utf16(text), DecimalSeparator.unicode());
}

bool TSpinEdit::AcceptsKey(const QString &text) const
{
    return SpinAcceptsKey(Utf16(text), DecimalSeparator.unicode());
}

void TSpinEdit::focusOutEvent(QFocusEvent *event)
{
    BringIntoRange();
    TLineEdit::focusOutEvent(event);
}

void TSpinEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        Step(event->key() == Qt::Key_Up ? 1 : -1);
        return;
    }
    if (!IsShortcut(event) && !AcceptsKey(event->text())) {
        Beep();
        return;
    }
    TLineEdit::keyPressEvent(event);
}

void TSpinEdit::inputMethodEvent(QInputMethodEvent *event)
{
    // An input method's text is typed text too, whether committed or still being composed.
    if (AcceptsText(event->commitString()) && AcceptsText(event->preeditString())) {
        TLineEdit::inputMethodEvent(event);
        return;
    }
    Beep();
    QInputMethodEvent dropped;
    TLineEdit::inputMethodEvent(&dropped); // ends any composition still shown
}

void TSpinEdit::resizeEvent(QResizeEvent *event)
{
    TLineEdit::resizeEvent(event);
    const int frame =
        hasFrame() ? style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this) : 0;
    const int left = width() - frame - ButtonWidth;
    const int inner = height() - 2 * frame;
    const int upHeight = inner / 2;
    Up->setGeometry(left, frame, ButtonWidth, upHeight);
    Down->setGeometry(left, frame + upHeight, ButtonWidth, inner - upHeight);
}
