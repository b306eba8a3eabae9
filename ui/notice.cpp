#include "notice.h"

#include <QAccessible>

TNotice::TNotice(QWidget *parent) : QWidget(parent)
{
    hide();
}

void TNotice::Announce(const QString &text)
{
    setAccessibleName(text);
    // Qt 6.4 passes no alert or announcement to AT-SPI; a notification that appears is what
    // Orca speaks, and keeps in its list of messages.
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}
