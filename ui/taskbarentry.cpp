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

namespace {

// A window of a pixel, always under the main window it owns: the system shows its title in the
// taskbar and shows no entry for the window it owns.
class TTaskbarEntry : public QWindow {
public:
    explicit TTaskbarEntry(QWidget *mainWindow) : MainWindow(mainWindow)
    {
        setFlags(Qt::Window | Qt::FramelessWindowHint);
        setTitle(ApplicationTitle(QApplication::applicationFilePath()));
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

    bool eventFilter(QObject *watched, QEvent *event) override
    {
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
