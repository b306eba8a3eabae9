#include "notice.h"

#include <QAccessible>

TNotice::TNotice(QWidget *parent) : QWidget(parent)
{
    hide();
}

void TNotice::Announce(const QString &text)
{
    setAccessibleName(text);
#ifdef Q_OS_WIN
    // Qt 6.4's UI Automation bridge raises a change to a text value as a notification, which
    // Narrator and NVDA speak wherever the focus is.
    QAccessibleValueChangeEvent changed(this, text);
    QAccessible::updateAccessibility(&changed);
#else
    // Qt 6.4 passes no alert or announcement to AT-SPI; a notification that appears is what
    // Orca speaks, and keeps in its list of messages.
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
#endif
}
