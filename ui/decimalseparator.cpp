#include "decimalseparator.h"

#include <QLocale>
#include <QStringEncoder>

#ifdef Q_OS_WIN
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QWidget>

#include <cwchar>

#include <windows.h>
#endif

char DecimalSeparator(const QLocale &locale)
{
    const QString point = locale.decimalPoint();
    if (point.size() != 1)
        return '.';
    // Windows writes a character its code page lacks as '?': only what reads back is the point.
    QStringEncoder encoder(QStringConverter::System);
    const QByteArray bytes = encoder.encode(point);
    QStringDecoder decoder(QStringConverter::System);
    return bytes.size() == 1 && QString(decoder.decode(bytes)) == point ? bytes.front() : '.';
}

#ifdef Q_OS_WIN

namespace {

// Qt 6.4 reads the system locale's decimal point afresh at each call, but on Windows no widget
// hears of a change: the platform plugin drops the "intl" setting change that the system
// broadcasts, and QApplication forwards QEvent::LocaleChange to the windows everywhere else.
class TRegionalSettingsWatch : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        // The system sends the change to every top-level window: each widget is told by its own.
        const auto *msg = static_cast<const MSG *>(message);
        if (type == "windows_generic_MSG" && msg->message == WM_SETTINGCHANGE && msg->lParam &&
            wcscmp(reinterpret_cast<const wchar_t *>(msg->lParam), L"intl") == 0) {
            if (QWidget *window = QWidget::find(reinterpret_cast<WId>(msg->hwnd))) {
                QEvent change(QEvent::LocaleChange);
                QApplication::sendEvent(window, &change);
            }
        }
        return false;
    }
};

} // namespace

void WatchRegionalSettings()
{
    static TRegionalSettingsWatch watch;
    QCoreApplication::instance()->installNativeEventFilter(&watch);
}

#else

// Elsewhere the settings are the locale's environment, which a running program keeps.
void WatchRegionalSettings() {}

#endif
