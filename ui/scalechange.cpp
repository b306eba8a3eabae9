#include "scalechange.h"

#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

// Qt 6.6 and later tell a window and its widgets by QEvent::DevicePixelRatioChange, a number no
// earlier Qt gives an event: a build against Qt 6.4 meets it when it runs with a later Qt, as
// Debian 12's package does on Debian 13.
bool IsScaleChange(const QEvent *event)
{
    constexpr auto DevicePixelRatioChange = QEvent::Type(222);
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    static_assert(DevicePixelRatioChange == QEvent::DevicePixelRatioChange);
#endif
    return event->type() == DevicePixelRatioChange;
}

// Hears, for one window, every way Qt tells of another screen or another scale, and tells its
// followers once for each change. Qt tells a window of another screen by its QWindow's
// screenChanged. A change of a screen's scale (Windows' display settings) Qt 6.4 tells by the
// screen's logicalDotsPerInchChanged alone, after the new scale is in place; from Qt 6.6 the
// window gets an event of its own, and the screen's logical dots per inch, which are its dots
// per inch divided by the scale, need not change. A scale step that keeps the face (200 % to
// 175 %) changes no font, so whatever is measured in device pixels hears of it here or not at all.
class TScaleNotice : public QObject {
    Q_OBJECT

public:
    explicit TScaleNotice(QWidget *window) : QObject(window) { window->installEventFilter(this); }

signals:
    void Changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A window has its QWindow once it is shown, and may be given a new one after it was
        // hidden; where it stands may have changed while it was hidden.
        if (event->type() == QEvent::Show) {
            Follow(static_cast<QWidget *>(watched)->windowHandle());
            Tell();
        } else if (IsScaleChange(event)) {
            TellIfChanged();
        }
        return false;
    }

private:
    void Follow(QWindow *window)
    {
        if (!window || window == Watched)
            return;
        Watched = window;
        connect(window, &QWindow::screenChanged, this, [this](QScreen *screen) {
            FollowScreen(screen);
            TellIfChanged();
        });
        FollowScreen(window->screen());
    }

    void FollowScreen(QScreen *screen)
    {
        disconnect(ScaleChange);
        if (screen)
            ScaleChange = connect(screen, &QScreen::logicalDotsPerInchChanged, this,
                                  [this] { TellIfChanged(); });
    }

    QScreen *CurrentScreen() const { return Watched ? Watched->screen() : nullptr; }
    qreal CurrentRatio() const { return Watched ? Watched->devicePixelRatio() : 0.0; }

    void Tell()
    {
        Screen = CurrentScreen();
        Ratio = CurrentRatio();
        emit Changed();
    }

    // Qt 6.6 and later tell a scale change twice, by the signal and by the event: the second
    // finds nothing new.
    void TellIfChanged()
    {
        if (CurrentScreen() != Screen || CurrentRatio() != Ratio)
            Tell();
    }

    QPointer<QWindow> Watched;
    QMetaObject::Connection ScaleChange;
    QPointer<QScreen> Screen;
    qreal Ratio = 0.0;
};

} // namespace

void FollowScale(QWidget *widget, QObject *follower, std::function<void()> changed)
{
    QWidget *window = widget->window();
    auto *notice = window->findChild<TScaleNotice *>(QString(), Qt::FindDirectChildrenOnly);
    if (!notice)
        notice = new TScaleNotice(window);
    QObject::connect(notice, &TScaleNotice::Changed, follower, std::move(changed));
}

#include "scalechange.moc"
