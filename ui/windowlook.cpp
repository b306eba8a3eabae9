#include "windowlook.h"

#include "faces.h"
#include "iconsizes.h"
#include "scalechange.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QRect>
#include <QResource>
#include <QWidget>

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

constexpr Qt::WindowStates Enlarged = Qt::WindowMaximized | Qt::WindowFullScreen;

// A window of fixed size is never maximised or full screen, but a Wayland compositor can make it
// so: Qt's own title bar there offers maximise whatever the window's flags say, and once Qt has
// acknowledged the compositor's maximised configure, its next frame at the fixed size is a
// protocol error that ends the program. Unmapping the window before that frame is always
// allowed; it comes back at once in its normal state, as a new surface. Under X the request
// alone gives the state back, and the window stays mapped: Qt maps a window again with whatever
// states its window manager last wrote, so one unmapped before the manager has read the request
// comes back maximised.
class TNormalStateKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::WindowStateChange && (window->windowState() & Enlarged)) {
            window->setWindowState(window->windowState() & ~Enlarged);
            if (!X11) {
                window->hide();
                window->show();
            }
        }
        // An X window manager may enlarge it without saying so in its state (weston's does for a
        // double click on its caption): asked back to its size, it takes it.
        if (event->type() == QEvent::Resize && window->minimumSize() == window->maximumSize() &&
            window->size() != window->minimumSize() && X11)
            QMetaObject::invokeMethod(
                window, [window] { window->resize(window->minimumSize()); }, Qt::QueuedConnection);
        return false;
    }

private:
    const bool X11 = QGuiApplication::platformName() == QLatin1String("xcb");
};

// A label at least as wide as the layout gives it, and wider where its text needs more in the
// face it is drawn in (wine's MS Sans Serif runs one column past the About window's 168 pixels
// for the author's line): the text grows to the right, as a self-sizing Windows label's does.
class TLabelWidthKeeper : public QObject {
public:
    TLabelWidthKeeper(QLabel *label, int width) : QObject(label), Width(width)
    {
        label->installEventFilter(this);
        // The ink is measured in device pixels: a screen of another scale may need another
        // width in the same face.
        FollowScale(label, this, [this, label] { Fit(label); });
        Fit(label);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FontChange)
            Fit(static_cast<QLabel *>(watched));
        return false;
    }

private:
    void Fit(QLabel *label) const
    {
        // Trailing spaces take no ink: "Unit damage " ends one pixel before its spin box.
        QString text = label->text();
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        const QFontMetrics metrics(label->font());
        int needed =
            std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).right() + 1);
        // On a scaled screen a label of the design's width covers a fraction of a device pixel
        // less than its ink may need: the ink is measured in device pixels, and the label is
        // given the whole logical pixels that cover them.
        const qreal scale = label->devicePixelRatioF();
        if (scale != 1.0) {
            const QFontMetricsF exact(label->font());
            const qreal ink =
                std::max(exact.horizontalAdvance(text), exact.boundingRect(text).right());
            needed = std::max(needed, int(std::ceil(std::ceil(ink * scale) / scale)));
        }
        label->resize(std::max(Width, needed), label->height());
    }

    int Width;
};

} // namespace

void ApplyWindowLook(QWidget *window, int width, int height)
{
    KeepFace(window, WindowFont);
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
    new TLabelWidthKeeper(label, geometry.width());
    return label;
}
