#pragma once

#include <QWidget>

#include <cstdint>
#include <optional>

class QLineEdit;
class QToolButton;

// A text box with a pair of arrow buttons at its right edge. Its value is whatever its text
// reads as; out-of-range values are brought back within the bounds when the focus leaves.
class TSpinEdit : public QWidget {
    Q_OBJECT

public:
    explicit TSpinEdit(int minimum, int maximum, QWidget *parent = nullptr);

    // The text read as a 32-bit integer: leading spaces, then an optional sign and decimal
    // digits, or (without a sign) hexadecimal digits after "$", "x", "X", "0x" or "0X" up to
    // FFFFFFFF taken as signed. Nothing else reads as a number.
    static std::optional<std::int32_t> ReadInteger(const QString &text);

    // The text read as an integer, or the minimum when it is none.
    std::int32_t Value() const;
    void SetValue(std::int32_t value);
    int Minimum() const { return MinValue; }
    int Maximum() const { return MaxValue; }
    void SetDecimalSeparator(QChar separator) { DecimalSeparator = separator; }

    QLineEdit *Editor() const { return Edit; }
    QToolButton *UpButton() const { return Up; }
    QToolButton *DownButton() const { return Down; }

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Step(int delta);
    void CheckValue();
    bool AcceptsKey(const QString &text) const;

    QLineEdit *Edit;
    QToolButton *Up;
    QToolButton *Down;
    int MinValue;
    int MaxValue;
    QChar DecimalSeparator = u'.';
};
