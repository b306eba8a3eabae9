#include "decimalseparator.h"

#include "formrules.h"
#include "textview.h"

#include <QLocale>
#include <QStringEncoder>

#ifdef Q_OS_WIN
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QWidget>

#include <cwchar>

#include <windows.h>
#endif

char DecimalSeparator(const QString &point)
{
    return DecimalSeparatorOf(Utf16(point), [](char16_t character) -> std::optional<char> {
        // Windows writes a character its code page lacks as '?': only what reads back is the
        // point.
        const QString text(QChar{character});
        QStringEncoder encoder(QStringConverter::System);
        const QByteArray bytes = encoder.encode(text);
        QStringDecoder decoder(QStringConverter::System);
        if (bytes.size() == 1 && QString(decoder.decode(bytes)) == text)
            return bytes.front();
        return std::nullopt;
    });
}

#ifdef Q_OS_WIN

QString SystemDecimalPoint()
{
    // The user's setting itself, which the "intl" broadcast announces: the locale calls may keep
    // answering what a process read first (wine's do).
    wchar_t point[16];
    DWORD size = sizeof point;
    if (RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\International", L"sDecimal", RRF_RT_REG_SZ,
                     nullptr, point, &size) == ERROR_SUCCESS)
        return QString::fromWCharArray(point);
    return QLocale::system().decimalPoint();
}

namespace {

// On Windows no widget hears of a change of the regional settings: the platform plugin drops the
// "intl" setting change that the system broadcasts, and QApplication forwards
// QEvent::LocaleChange to the windows everywhere else.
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

QString SystemDecimalPoint()
{
    return QLocale::system().decimalPoint();
}

// Elsewhere the settings are the locale's environment, which a running program keeps.
void WatchRegionalSettings() {}

#endif
