#include "windowlook.h"

#include "faces.h"
#include "iconsizes.h"

#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QRect>
#include <QResource>
#include <QWidget>

#include <bit>

namespace {

constexpr Qt::WindowStates Enlarged = Qt::WindowMaximized | Qt::WindowFullScreen;

// A window of fixed size is never maximised or full screen, but a Wayland compositor can make it
// so: Qt's own title bar there offers maximise whatever the window's flags say, and once Qt has
// acknowledged the compositor's maximised configure, its next frame at the fixed size is a
// protocol error that ends the program. Unmapping the window before that frame is always
// allowed; it comes back at once in its normal state, as a new surface.
class TNormalStateKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::WindowStateChange && (window->windowState() & Enlarged)) {
            window->setWindowState(window->windowState() & ~Enlarged);
            window->hide();
            window->show();
        }
        // An X window manager may enlarge it without saying so in its state (weston's does for a
        // double click on its caption): asked back to its size, it takes it.
        if (event->type() == QEvent::Resize && window->minimumSize() == window->maximumSize() &&
            window->size() != window->minimumSize() &&
            QGuiApplication::platformName() == QLatin1String("xcb"))
            QMetaObject::invokeMethod(
                window, [window] { window->resize(window->minimumSize()); }, Qt::QueuedConnection);
        return false;
    }
};

} // namespace

void ApplyWindowLook(QWidget *window, int width, int height)
{
    window->setFont(WindowFont());
    window->setFixedSize(width, height);
#ifdef Q_OS_WIN
    // A frame the user cannot drag, as the system draws it for a window of fixed size.
    window->setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
#endif
    window->setBackgroundRole(QPalette::Button);
    window->setAutoFillBackground(true);
    window->installEventFilter(new TNormalStateKeeper(window));
}

void CentreOn(QWidget *window, const QRect &area)
{
    if (!area.isEmpty())
        window->move(area.center() - window->rect().center());
}

QIcon ApplicationIcon()
{
    // The pictures hold Qt's own pixmap layout on little-endian machines, copied as they stand;
    // read byte by byte elsewhere, they have red and blue the other way round.
    constexpr bool littleEndian = std::endian::native == std::endian::little;
    QIcon icon;
    for (const int size : IconSizes) {
        const QResource pixels(QString(":/icons/%1.argb").arg(size));
        const QImage picture(pixels.data(), size, size,
                             littleEndian ? QImage::Format_ARGB32_Premultiplied
                                          : QImage::Format_RGBA8888_Premultiplied);
        icon.addPixmap(QPixmap::fromImage(littleEndian ? picture : picture.rgbSwapped()));
    }
    return icon;
}

QLabel *NewLabel(const char *name, const QString &text, const QRect &geometry, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    // A screen reader speaks the words, not the padding between a label and its box.
    if (text.trimmed() != text)
        label->setAccessibleName(text.trimmed());
    label->setGeometry(geometry);
    return label;
}
