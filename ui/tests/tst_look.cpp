#include "iconsizes.h"
#include "unit1.h"
#include "unit2.h"
#include "windowlook.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QtTest>

#include <algorithm>
#include <cstdlib>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

// What starting quickly must keep: the icon's pictures and the windows' faces.
class tst_Look : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
#ifdef Q_OS_WIN
    void programIconHasEverySize_data();
    void programIconHasEverySize();
#else
    void iconIsTheSvgAtEachSize_data();
    void iconIsTheSvgAtEachSize();
#endif
    void faces_data();
    void faces();
    void textsAreWhole();
};

void tst_Look::initTestCase()
{
    // Run on a scaled screen, at the scale that QUORVEL_SCREEN_SCALE names.
    const QByteArray scale = qgetenv("QUORVEL_SCREEN_SCALE");
    if (!scale.isEmpty())
        QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), scale.toDouble());
}

#ifdef Q_OS_WIN

// The pictures of an icon resource of a program, by their size, as Explorer reads them: an icon
// group (a header of three words, then 14 bytes for each picture) naming each picture's own
// resource, a PNG.
static QMap<int, QImage> ProgramIcons(const QString &program, const wchar_t *name)
{
    QMap<int, QImage> pictures;
    const HMODULE module =
        LoadLibraryExW(reinterpret_cast<const wchar_t *>(program.utf16()), nullptr,
                       LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module)
        return pictures;
    const auto resource = [module](const wchar_t *id, const wchar_t *type) {
        const HRSRC found = FindResourceW(module, id, type);
        const HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
        return loaded ? QByteArray(static_cast<const char *>(LockResource(loaded)),
                                   int(SizeofResource(module, found)))
                      : QByteArray();
    };
    const QByteArray group = resource(name, RT_GROUP_ICON);
    const auto byte = [&group](qsizetype at) {
        return at >= 0 && at < group.size() ? quint8(group[at]) : quint8(0);
    };
    const auto word = [&byte](qsizetype at) { return quint16(byte(at) | byte(at + 1) << 8); };
    for (int i = 0; i < word(4); ++i) {
        const qsizetype entry = 6 + 14 * i;
        const int size = byte(entry) == 0 ? 256 : byte(entry);
        const QByteArray png = resource(MAKEINTRESOURCEW(word(entry + 12)), RT_ICON);
        pictures.insert(size, QImage::fromData(png, "PNG"));
    }
    FreeLibrary(module);
    return pictures;
}

void tst_Look::programIconHasEverySize_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("asTheWindowIcon");

    // The sizes Explorer and the taskbar use; those the window icon has too are its pictures.
    for (const int size : {16, 24, 32, 48, 256})
        QTest::addRow("%d", size) << size << (size == 16 || size == 32);
}

void tst_Look::programIconHasEverySize()
{
    QFETCH(int, size);
    QFETCH(bool, asTheWindowIcon);
    // The program the test runs beside, else where the build left it.
    QString program = QCoreApplication::applicationDirPath() + "/quorvel.exe";
    if (!QFile::exists(program))
        program = "Z:" + qEnvironmentVariable("QUORVEL_WINE_COPY");
    const QMap<int, QImage> pictures = ProgramIcons(program, L"IDI_ICON1");
    QVERIFY2(!pictures.isEmpty(), qPrintable("no icon in " + program));
    QCOMPARE(pictures.keys(), QList<int>({16, 24, 32, 48, 256}));
    const QImage shown = pictures.value(size).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(shown.size(), QSize(size, size));
    QVERIFY(shown.pixelColor(size / 2, size / 2).alpha() > 0);
    if (asTheWindowIcon)
        QCOMPARE(shown,
                 ApplicationIcon().pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32));
}

#else

void tst_Look::iconIsTheSvgAtEachSize_data()
{
    QTest::addColumn<int>("size");
    for (const int size : IconSizes)
        QTest::addRow("%d", size) << size;
}

// The pictures in data/icons were rendered by Qt SVG 6.4.2: another version smooths the edges
// otherwise, each edge pixel a little, but never the picture.
static bool LikeTheSvg(const QImage &shown, const QImage &expected)
{
    if (qVersion() == QByteArray("6.4.2"))
        return shown == expected;
    // Premultiplied, so that a faint edge pixel counts for as little as it shows.
    const QImage one = shown.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage other = expected.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int differing = 0;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x) {
            const QRgb a = one.pixel(x, y), b = other.pixel(x, y);
            const int most =
                std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                          std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
            if (most > 48)
                return false;
            differing += most > 0;
        }
    return differing * 8 <= one.width() * one.height();
}

void tst_Look::iconIsTheSvgAtEachSize()
{
    QFETCH(int, size);
    const QIcon svg(QUORVEL_ICON_SVG);
    const QImage expected = svg.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage shown =
        ApplicationIcon().pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!expected.isNull());
    QCOMPARE(shown.size(), QSize(size, size));
    // After a change of the SVG: cmake --build build --target render_icons
    QVERIFY(LikeTheSvg(shown, expected));
}

#endif

void tst_Look::faces_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("stretch");
    QTest::addColumn<int>("pixels");

    // Windows has the classic faces, at their own width; elsewhere the substitutes, which run
    // wider, are narrowed to keep within the labels' widths.
#ifdef Q_OS_WIN
    // On a screen that Windows' display settings scale, the TrueType faces, narrowed; wine has no
    // "Microsoft Sans Serif", and no "MS Serif" either, whose place takes the first substitute.
    const bool scaled = QGuiApplication::primaryScreen()->devicePixelRatio() != 1.0;
    const QString sans = !scaled                                            ? "MS Sans Serif"
                         : QFontDatabase::hasFamily("Microsoft Sans Serif") ? "Microsoft Sans Serif"
                                                                            : "Liberation Sans";
    const bool bitmapSerif = !scaled && QFontDatabase::hasFamily("MS Serif");
    const QString serif = bitmapSerif ? "MS Serif" : "Liberation Serif";
    const int narrowed = scaled ? 92 : QFont::AnyStretch;
#else
    const QString sans = "Liberation Sans", serif = "Liberation Serif";
    const int narrowed = 92;
#endif
    // A raster face's size is its character height, as a vector face's is.
    QTest::newRow("label") << "Label1" << sans << narrowed << 11;
    QTest::newRow("button") << "Button2" << sans << narrowed << 11;
    QTest::newRow("memo") << "Memo1" << serif << narrowed << 9;
    QTest::newRow("About") << "Label5" << sans << narrowed << 11;
}

void tst_Look::faces()
{
    QFETCH(QString, widget);
    QFETCH(QString, family);
    QFETCH(int, stretch);
    QFETCH(int, pixels);
    TForm1 form;
    QWidget *shown = form.findChild<QWidget *>(widget);
    QVERIFY(shown);
    QCOMPARE(QFontInfo(shown->font()).family(), family);
    QCOMPARE(shown->font().stretch(), stretch);
    QCOMPARE(QFontInfo(shown->font()).pixelSize(), pixels);
}

// The columns of a picture that hold ink: any pixel of another colour than its top-left one.
static int InkWidth(const QImage &picture)
{
    const QRgb background = picture.pixel(0, 0);
    int first = picture.width(), last = -1;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) != background) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return last < first ? 0 : last - first + 1;
}

// The label's text as it would be drawn with room to spare, at the screen's scale.
static QImage Unclipped(const QLabel *label)
{
    const QFontMetrics metrics(label->font());
    const int margin = metrics.height();
    const qreal ratio = label->devicePixelRatioF();
    QImage picture(QSize(metrics.horizontalAdvance(label->text()) + 2 * margin, 3 * margin) * ratio,
                   QImage::Format_ARGB32);
    picture.setDevicePixelRatio(ratio);
    picture.fill(label->palette().color(QPalette::Button));
    QPainter painter(&picture);
    painter.setFont(label->font());
    painter.setPen(label->palette().color(QPalette::WindowText));
    painter.drawText(QPoint(margin, margin + metrics.ascent()), label->text());
    return picture;
}

void tst_Look::textsAreWhole()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Every character inside its label: the label shows as much ink as the text drawn unbounded.
    for (QLabel *label : form.findChildren<QLabel *>()) {
        const int whole = InkWidth(Unclipped(label));
        const int shown = InkWidth(label->grab().toImage());
        if (std::abs(shown - whole) > 1)
            QFAIL(qPrintable(QString("%1 \"%2\" shows %3 of its %4 columns of ink")
                                 .arg(label->objectName(), label->text())
                                 .arg(shown)
                                 .arg(whole)));
    }
    for (const QPushButton *button : form.findChildren<QPushButton *>()) {
        const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        const int text = button->fontMetrics().boundingRect(button->text()).width();
        if (text > button->width() - margin)
            QFAIL(qPrintable(QString("%1 \"%2\" needs %3 pixels of %4")
                                 .arg(button->objectName(), button->text())
                                 .arg(text + margin)
                                 .arg(button->width())));
    }
}

QTEST_MAIN(tst_Look)
#include "tst_look.moc"
