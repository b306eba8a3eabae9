#pragma once

#include <QLineEdit>

// A line edit whose cursor stays within its text, whatever an input method composes in it.
class TLineEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TLineEdit(const QString &text, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    void KeepCursorInText();
};
