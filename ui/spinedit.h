#pragma once

#include "lineedit.h"

#include <cstdint>
#include <optional>

class QToolButton;

// A text box with a pair of arrow buttons inside its right edge. Its value is whatever its text
// reads as; out-of-range values are brought back within the bounds when the focus leaves.
class TSpinEdit : public TLineEdit {
    Q_OBJECT

public:
    explicit TSpinEdit(int minimum, int maximum, QWidget *parent = nullptr);

    // The text read as a 32-bit integer by the window's rule (formrules.h).
    static std::optional<std::int32_t> ReadInteger(const QString &text);

    // The text read as an integer, or the minimum when it is none.
    std::int32_t Value() const;
    // Rewrites the text with the value, limited to the bounds.
    void SetValue(std::int64_t value);
    // What leaving the box does: a value outside the bounds is replaced by the nearest bound.
    void BringIntoRange();
    int Minimum() const { return MinValue; }
    int Maximum() const { return MaxValue; }
    void SetDecimalSeparator(QChar separator) { DecimalSeparator = separator; }

    // The text part, which is the box itself.
    QLineEdit *Editor() { return this; }
    QToolButton *UpButton() const { return Up; }
    QToolButton *DownButton() const { return Down; }

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Step(int delta);
    // What may enter the box, by the window's rules.
    bool AcceptsText(const QString &text) const;
    bool AcceptsKey(const QString &text) const;

    QToolButton *Up;
    QToolButton *Down;
    int MinValue;
    int MaxValue;
    QChar DecimalSeparator = u'.';
};
