#include "spinedit.h"

#include "beep.h"

#include <QAccessible>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int RepeatDelayMs = 400;
constexpr int RepeatIntervalMs = 100;
constexpr int ButtonWidth = 15;

std::optional<std::uint64_t> ReadDigits(QStringView digits, int base, std::uint64_t limit)
{
    if (digits.isEmpty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const QChar c : digits) {
        const char16_t u = c.unicode();
        int digit = -1;
        if (u >= '0' && u <= '9')
            digit = u - '0';
        else if (base == 16 && u >= 'a' && u <= 'f')
            digit = u - 'a' + 10;
        else if (base == 16 && u >= 'A' && u <= 'F')
            digit = u - 'A' + 10;
        if (digit < 0)
            return std::nullopt;
        value = value * base + digit;
        if (value > limit)
            return std::nullopt;
    }
    return value;
}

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
    QStringView rest(text);
    while (rest.startsWith(u' '))
        rest = rest.mid(1);
    if (rest.startsWith(u'+') || rest.startsWith(u'-')) {
        const bool negative = rest.startsWith(u'-');
        const auto magnitude = ReadDigits(rest.mid(1), 10, negative ? 0x80000000u : 0x7FFFFFFFu);
        if (!magnitude)
            return std::nullopt;
        return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(*magnitude)
                                                  : static_cast<std::int64_t>(*magnitude));
    }
    std::optional<std::uint64_t> value;
    if (rest.startsWith(u'$') || rest.startsWith(u'x') || rest.startsWith(u'X'))
        value = ReadDigits(rest.mid(1), 16, 0xFFFFFFFFu);
    else if (rest.startsWith(u"0x") || rest.startsWith(u"0X"))
        value = ReadDigits(rest.mid(2), 16, 0xFFFFFFFFu);
    else
        value = ReadDigits(rest, 10, 0x7FFFFFFFu);
    if (!value)
        return std::nullopt;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(*value));
}

std::int32_t TSpinEdit::Value() const
{
    return ReadInteger(text()).value_or(MinValue);
}

void TSpinEdit::SetValue(std::int64_t value)
{
    setText(QString::number(std::clamp<std::int64_t>(value, MinValue, MaxValue)));
}

void TSpinEdit::Step(int delta)
{
    SetValue(std::int64_t{Value()} + delta);
}

void TSpinEdit::BringIntoRange()
{
    const std::int32_t value = Value();
    if (value < MinValue || value > MaxValue)
        SetValue(value);
}

bool TSpinEdit::AcceptsText(const QString &text) const
{
    return std::all_of(text.begin(), text.end(), [this](QChar c) {
        return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == DecimalSeparator;
    });
}

bool TSpinEdit::AcceptsKey(const QString &text) const
{
    // A control key other than Enter edits or moves; a key without text only moves.
    if (text.size() == 1 && text.front() != u'\r' && text.front() != u'\n' &&
        (text.front().unicode() < 0x20 || text.front().unicode() == 0x7F))
        return true;
    return AcceptsText(text);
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
