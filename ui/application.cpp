#include "application.h"

#include "iconsizes.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPixmap>
#include <QRect>
#include <QResource>
#include <QStringEncoder>
#include <QWindow>

#include <bit>
#include <utility>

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
        return false;
    }
};

void SystemBeep()
{
    QApplication::beep();
}

TBeepHook BeepHook = SystemBeep;

} // namespace

void Beep()
{
    BeepHook();
}

void SetBeepHook(TBeepHook hook)
{
    BeepHook = hook ? hook : SystemBeep;
}

char DecimalSeparator(const QLocale &locale)
{
    const QString point = locale.decimalPoint();
    if (point.size() != 1)
        return '.';
    QStringEncoder encoder(QStringConverter::System);
    const QByteArray bytes = encoder.encode(point);
    return bytes.size() == 1 ? bytes.front() : '.';
}

TCodePage SystemCodePage()
{
    QStringEncoder encoder(QStringConverter::System);
    return encoder.encode(QStringView(u"\u0410")) == QByteArray("\xD0\x90") ? TCodePage::Utf8
                                                                            : TCodePage::SingleByte;
}

QString ApplicationTitle(const QString &executablePath)
{
    QString name = QFileInfo(executablePath).fileName();
    name.truncate(name.indexOf(u'.') < 0 ? name.size() : name.indexOf(u'.'));
    return name.left(1) + name.mid(1).toLower();
}

QString ErrorBoxText(const QString &message)
{
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

void ShowError(const std::exception &error)
{
    QMessageBox box(QMessageBox::Critical, ApplicationTitle(QApplication::applicationFilePath()),
                    ErrorBoxText(QString::fromLocal8Bit(error.what())), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setObjectName("ErrorBox");
    // The system's own box, in the system's face rather than the program's.
    box.setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

QFont ClassicFont(const QString &family)
{
    // Each family is resolved once, to one installed family where there is one: Qt sorts every
    // installed face into a fallback list for a font that names more than one. Installed means
    // known to Qt's own matching, which does not follow fontconfig's aliases: a family with styles.
    static QHash<QString, QStringList> resolved;
    auto found = resolved.find(family);
    if (found == resolved.end()) {
        QStringList families{family};
        if (family == QLatin1String("MS Sans Serif"))
            families += {"Liberation Sans", "Arial", "Helvetica"};
        else if (family == QLatin1String("MS Serif"))
            families += {"Liberation Serif", "Times New Roman", "Times"};
        for (const QString &candidate : std::as_const(families)) {
            if (!QFontDatabase::styles(candidate).isEmpty()) {
                families = {candidate};
                break;
            }
        }
        found = resolved.insert(family, families);
    }
    QFont font;
    font.setFamilies(*found);
    return font;
}

QFont WindowFont()
{
    QFont font = ClassicFont("MS Sans Serif");
    font.setPixelSize(11);
    // The substitute faces run a little wider than the bitmap original.
    font.setStretch(92);
    return font;
}

void ApplyWindowLook(QWidget *window, int width, int height)
{
    window->setFont(WindowFont());
    window->setFixedSize(width, height);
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
