#include "spinedit.h"

#include "application.h"

#include <QKeyEvent>
#include <QLineEdit>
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

} // namespace

TSpinEdit::TSpinEdit(int minimum, int maximum, QWidget *parent)
    : QWidget(parent), Edit(new QLineEdit(this)), Up(new QToolButton(this)),
      Down(new QToolButton(this)), MinValue(minimum), MaxValue(maximum)
{
    Edit->setText(QString::number(minimum));
    Edit->installEventFilter(this);
    setFocusProxy(Edit);
    setFocusPolicy(Qt::StrongFocus);

    for (QToolButton *button : {Up, Down}) {
        button->setArrowType(button == Up ? Qt::UpArrow : Qt::DownArrow);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRepeat(true);
        button->setAutoRepeatDelay(RepeatDelayMs);
        button->setAutoRepeatInterval(RepeatIntervalMs);
        connect(button, &QToolButton::pressed, Edit,
                [this] { Edit->setFocus(Qt::MouseFocusReason); });
    }
    connect(Up, &QToolButton::clicked, this, [this] { Step(1); });
    connect(Down, &QToolButton::clicked, this, [this] { Step(-1); });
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
    return ReadInteger(Edit->text()).value_or(MinValue);
}

void TSpinEdit::SetValue(std::int32_t value)
{
    Edit->setText(QString::number(value));
}

void TSpinEdit::Step(int delta)
{
    const std::int64_t stepped = std::int64_t{Value()} + delta;
    SetValue(static_cast<std::int32_t>(std::clamp<std::int64_t>(stepped, MinValue, MaxValue)));
}

void TSpinEdit::CheckValue()
{
    const std::int32_t value = Value();
    if (value < MinValue || value > MaxValue)
        SetValue(std::clamp(value, MinValue, MaxValue));
}

bool TSpinEdit::AcceptsKey(const QString &text) const
{
    if (text.size() != 1)
        return true; // not a character key: navigation, or a composed text
    const QChar c = text.front();
    if (c == u'\r' || c == u'\n')
        return false;
    return c.unicode() < 0x20 || c.unicode() == 0x7F || (c >= u'0' && c <= u'9') || c == u'+' ||
           c == u'-' || c == DecimalSeparator;
}

bool TSpinEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit) {
        if (event->type() == QEvent::FocusOut) {
            CheckValue();
        } else if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
                Step(key->key() == Qt::Key_Up ? 1 : -1);
                return true;
            }
            // Shortcuts (Ctrl+C, Ctrl+V, Alt+...) are not typed characters.
            const bool shortcut = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
            if (!shortcut && !AcceptsKey(key->text())) {
                Beep();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

QSize TSpinEdit::sizeHint() const
{
    const QSize edit = Edit->sizeHint();
    return {edit.width() + ButtonWidth, edit.height()};
}

void TSpinEdit::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int upHeight = height() / 2;
    Edit->setGeometry(0, 0, width() - ButtonWidth, height());
    Up->setGeometry(width() - ButtonWidth, 0, ButtonWidth, upHeight);
    Down->setGeometry(width() - ButtonWidth, upHeight, ButtonWidth, height() - upHeight);
}
