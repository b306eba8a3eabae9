#include "taskbarentry.h"

#ifdef Q_OS_WIN
#include "errorbox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <windows.h>

#include <dwmapi.h>

namespace {

// Gives Windows a picture through set, which takes a copy of the bitmap.
template <typename Set> void HandOver(const QImage &picture, Set set)
{
    const HBITMAP bitmap = picture.toHBITMAP();
    set(bitmap);
    DeleteObject(bitmap);
}

// A window of a pixel, always under the main window it owns: the system shows its title in the
// taskbar and shows no entry for the window it owns. Windows would make the entry's thumbnail
// and Peek from this window, a blank pixel: told that the entry stands for another window, it
// asks the entry for both pictures, which are made from the main window.
class TTaskbarEntry : public QWindow {
public:
    explicit TTaskbarEntry(QWidget *mainWindow) : MainWindow(mainWindow)
    {
        setFlags(Qt::Window | Qt::FramelessWindowHint);
        setTitle(ApplicationTitle(QApplication::applicationFilePath()));
        const BOOL yes = TRUE;
        for (const DWORD attribute : {DWMWA_FORCE_ICONIC_REPRESENTATION, DWMWA_HAS_ICONIC_BITMAP})
            DwmSetWindowAttribute(HWND(winId()), attribute, &yes, sizeof yes);
        mainWindow->installEventFilter(this);
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *focus) {
            if (focus == this && MainWindow && MainWindow->isVisible())
                MainWindow->activateWindow();
        });
    }

protected:
    bool event(QEvent *event) override
    {
        // The entry's own Close closes the main window, which then takes the entry with it.
        if (event->type() == QEvent::Close && MainWindow && MainWindow->isVisible()) {
            event->ignore();
            MainWindow->close();
            return true;
        }
        return QWindow::event(event);
    }

    bool nativeEvent(const QByteArray &, void *message, qintptr *result) override
    {
        const auto *msg = static_cast<const MSG *>(message);
        if (!MainWindow || (msg->message != WM_DWMSENDICONICTHUMBNAIL &&
                            msg->message != WM_DWMSENDICONICLIVEPREVIEWBITMAP))
            return false;
        QImage picture = MainWindow->grab().toImage();
        if (msg->message == WM_DWMSENDICONICTHUMBNAIL) {
            // The largest thumbnail the taskbar shows, in pixels, width in the high word.
            const QSize largest(HIWORD(msg->lParam), LOWORD(msg->lParam));
            if (picture.width() > largest.width() || picture.height() > largest.height())
                picture = picture.scaled(largest, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            HandOver(picture,
                     [msg](HBITMAP bitmap) { DwmSetIconicThumbnail(msg->hwnd, bitmap, 0); });
        } else {
            // Peek draws the picture from the entry's corner, which lies at the main window's: the
            // client area is that far into the frame.
            RECT entry = {};
            GetWindowRect(msg->hwnd, &entry);
            POINT client = {0, 0};
            ClientToScreen(HWND(MainWindow->winId()), &client);
            client.x -= entry.left;
            client.y -= entry.top;
            HandOver(picture, [msg, &client](HBITMAP bitmap) {
                DwmSetIconicLivePreviewBitmap(msg->hwnd, bitmap, &client, 0);
            });
        }
        *result = 0;
        return true;
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Placed by the system's own rectangles, which the live preview's offset is reckoned
        // from: Qt's frame geometry leaves out borders it takes for invisible, and under wine
        // misses the frame by the border's width.
        if (watched == MainWindow && event->type() == QEvent::Move) {
            RECT frame = {};
            GetWindowRect(HWND(MainWindow->winId()), &frame);
            SetWindowPos(HWND(winId()), nullptr, frame.left, frame.top, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        // Windows keeps the pictures until told that the main window has been drawn again.
        if (watched == MainWindow && event->type() == QEvent::UpdateRequest)
            DwmInvalidateIconicBitmaps(HWND(winId()));
        // Owned windows take no part in ending the program when the last window closes; the
        // entry does, once the main window has really closed.
        if (watched == MainWindow && event->type() == QEvent::Close) {
            QTimer::singleShot(0, this, [this] {
                if (!MainWindow || !MainWindow->isVisible())
                    close();
            });
        }
        return false;
    }

private:
    QPointer<QWidget> MainWindow;
};

} // namespace

Qt::WindowFlags MainWindowType()
{
    return Qt::Tool;
}

void AttachTaskbarEntry(QWidget *mainWindow)
{
    auto *entry = new TTaskbarEntry(mainWindow);
    entry->setIcon(QApplication::windowIcon());
    // Where the main window first shows: the middle of the screen.
    if (const QScreen *screen = mainWindow->screen())
        entry->setGeometry(QRect(screen->availableGeometry().center(), QSize(1, 1)));
    entry->show();
    mainWindow->winId();
    mainWindow->windowHandle()->setTransientParent(entry);
}

#else

Qt::WindowFlags MainWindowType()
{
    return Qt::Window;
}

void AttachTaskbarEntry(QWidget *) {}

#endif
