// Whether an event tells a widget that its window's scale changed.
#pragma once

#include <QEvent>
#include <QtGlobal>

// Qt 6.6 and later tell a window and its widgets by QEvent::DevicePixelRatioChange, a number no
// earlier Qt gives an event: a build against Qt 6.4 meets it when it runs with a later Qt, as
// Debian 12's package does on Debian 13.
inline bool IsScaleChange(const QEvent *event)
{
    constexpr auto DevicePixelRatioChange = QEvent::Type(222);
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    static_assert(DevicePixelRatioChange == QEvent::DevicePixelRatioChange);
#endif
    return event->type() == DevicePixelRatioChange;
}
