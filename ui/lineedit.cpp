#include "lineedit.h"

TLineEdit::TLineEdit(const QString &text, QWidget *parent) : QLineEdit(text, parent) {}

void TLineEdit::KeepCursorInText()
{
    // Qt moves the cursor through a composition still shown as if it were text; inserting
    // beyond the text's end would pad it with spaces.
    if (cursorPosition() > text().size())
        setCursorPosition(static_cast<int>(text().size()));
}

void TLineEdit::keyPressEvent(QKeyEvent *event)
{
    KeepCursorInText();
    QLineEdit::keyPressEvent(event);
}

void TLineEdit::inputMethodEvent(QInputMethodEvent *event)
{
    KeepCursorInText();
    QLineEdit::inputMethodEvent(event);
}
