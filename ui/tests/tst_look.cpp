#include "iconsizes.h"
#include "unit1.h"
#include "unit2.h"
#include "windowlook.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QIcon>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QtTest>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <tuple>

#include <qpa/qwindowsysteminterface.h>

#ifdef Q_OS_WIN
#include <QtGui/private/qhighdpiscaling_p.h>

#include <windows.h>
#else
#include <qpa/qplatformnativeinterface.h>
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
    void textsAreWhole_data();
    void textsAreWhole();
#ifdef Q_OS_WIN
    void namesAreInOneFace_data();
    void namesAreInOneFace();
#endif
    void facesFollowTheScale_data();
    void facesFollowTheScale();
    void labelsFollowTheScale_data();
    void labelsFollowTheScale();
};

void tst_Look::initTestCase()
{
    // Run on the screens whose scales QUORVEL_SCREEN_SCALES names.
    QList<qreal> scales;
    for (const QScreen *screen : QGuiApplication::screens())
        scales += screen->devicePixelRatio();
    QList<qreal> expected;
    for (const QByteArray &scale : qgetenv("QUORVEL_SCREEN_SCALES").split(','))
        expected += scale.toDouble();
    std::sort(scales.begin(), scales.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(scales, expected);
    // A classic face, where QUORVEL_MS_SANS_SERIF names its file.
    const QString classic = qEnvironmentVariable("QUORVEL_MS_SANS_SERIF");
    if (!classic.isEmpty())
        QVERIFY(QFontDatabase::addApplicationFont(classic) >= 0);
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
    // At the size itself, whatever the scales of the test's screens.
    const QSize square(size, size);
    const QImage expected =
        svg.pixmap(square, 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage shown =
        ApplicationIcon().pixmap(square, 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!expected.isNull());
    QCOMPARE(shown.size(), QSize(size, size));
    // After a change of the SVG: cmake --build build --target render_icons
    QVERIFY(LikeTheSvg(shown, expected));
}

#endif

namespace {

// The faces a screen of one scale is to show.
struct TFaces {
    QString Sans;
    QString Serif;
    int Stretch;
    // Whether the pictures drawn here are those a player sees.
    bool AsShown = true;
};

} // namespace

// The TrueType faces, narrowed: wine has no "Microsoft Sans Serif", whose place takes the first
// substitute.
static TFaces TrueTypeFaces()
{
#ifdef Q_OS_WIN
    const QString sans = QFontDatabase::hasFamily("Microsoft Sans Serif") ? "Microsoft Sans Serif"
                                                                          : "Liberation Sans";
#else
    const QString sans = "Liberation Sans";
#endif
    return {sans, "Liberation Serif", 92};
}

// What each scale Windows offers is drawn in, by its percentage: the classic bitmap faces at 100 %,
// at their own width, and the TrueType faces at every other, narrowed to keep within the labels'
// widths. Linux has no classic faces of its own: it takes the TrueType faces at 100 % too, unless
// the test installs wine's MS Sans Serif.
static TFaces ExpectedFaces(qreal scale)
{
#ifdef Q_OS_WIN
    // Wine has no "MS Serif" either, whose place takes the first substitute.
    const QString bitmapSerif =
        QFontDatabase::hasFamily("MS Serif") ? "MS Serif" : "Liberation Serif";
    const TFaces classic = {"MS Sans Serif", bitmapSerif, QFont::Unstretched};
#else
    const TFaces classic =
        qEnvironmentVariableIsEmpty("QUORVEL_MS_SANS_SERIF")
            ? TrueTypeFaces()
            // Linux draws wine's bitmaps otherwise than Windows: their
            // widths are for the run under wine to check.
            : TFaces{"MS Sans Serif", "Liberation Serif", QFont::Unstretched, false};
#endif
    const TFaces trueType = TrueTypeFaces();
    const QMap<int, TFaces> faces = {
        {100, classic}, {125, trueType}, {150, trueType}, {175, trueType}, {200, trueType}};
    return faces.value(qRound(scale * 100), {"no face for this scale", {}, 0});
}

static QString Percent(const QScreen *screen)
{
    return QString("%1 %").arg(qRound(screen->devicePixelRatio() * 100));
}

// The window of that name: the main window, or the About window it holds.
static QWidget *Window(TForm1 &form, const QString &name)
{
    return name == QLatin1String("Form1") ? static_cast<QWidget *>(&form) : form.Form2;
}

// Shows the window in the middle of the screen. The main window is first shown there, as a window
// the system starts on a screen; the About window centres itself on the desktop when first shown,
// so it was shown once before.
static void ShowOn(QWidget *window, QScreen *screen)
{
    if (window->parentWidget()) {
        window->show();
        window->hide();
    }
    window->move(screen->geometry().center() - window->rect().center());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTRY_COMPARE(window->screen(), screen);
}

// The first of the test's screens at 100 %, or none.
static QScreen *UnscaledScreen()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    const auto unscaled = std::find_if(screens.begin(), screens.end(), [](QScreen *screen) {
        return screen->devicePixelRatio() == 1.0;
    });
    return unscaled == screens.end() ? nullptr : *unscaled;
}

void tst_Look::faces_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("widget");
    QTest::addColumn<int>("screen");
    QTest::addColumn<bool>("serif");
    QTest::addColumn<int>("pixels");

    // A raster face's size is its character height, as a vector face's is.
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (int i = 0; i < screens.size(); ++i) {
        const QString on = " on " + Percent(screens[i]);
        QTest::addRow("label%s", qPrintable(on)) << "Form1"
                                                 << "Label1" << i << false << 11;
        QTest::addRow("button%s", qPrintable(on)) << "Form1"
                                                  << "Button2" << i << false << 11;
        QTest::addRow("memo%s", qPrintable(on)) << "Form1"
                                                << "Memo1" << i << true << 9;
        QTest::addRow("About%s", qPrintable(on)) << "Form2"
                                                 << "Label5" << i << false << 11;
    }
}

void tst_Look::faces()
{
    QFETCH(QString, window);
    QFETCH(QString, widget);
    QFETCH(int, screen);
    QFETCH(bool, serif);
    QFETCH(int, pixels);
    TForm1 form;
    QScreen *on = QGuiApplication::screens().at(screen);
    ShowOn(Window(form, window), on);
    if (QTest::currentTestFailed())
        return;
    const QWidget *shown = Window(form, window)->findChild<QWidget *>(widget);
    QVERIFY(shown);
    const TFaces expected = ExpectedFaces(on->devicePixelRatio());
    QCOMPARE(QFontInfo(shown->font()).family(), serif ? expected.Serif : expected.Sans);
    QCOMPARE(shown->font().stretch(), expected.Stretch);
    QCOMPARE(QFontInfo(shown->font()).pixelSize(), pixels);
}

// The part of a picture that holds ink: every pixel of another colour than its top-left one.
static QRect InkRect(const QImage &picture)
{
    const QRgb background = picture.pixel(0, 0);
    QRect ink;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != background)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// The columns of a picture that hold ink.
static int InkWidth(const QImage &picture)
{
    return InkRect(picture).width();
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

// Every label and button of the window in the faces of its screen's scale, every character inside
// its label, every button's text inside its button.
static void ShowsWhole(const QWidget *window)
{
    const TFaces expected = ExpectedFaces(window->screen()->devicePixelRatio());
    const QString at = " at " + Percent(window->screen());
    // The main window holds the About window: each window's own widgets.
    const auto own = [window](const QWidget *widget) { return widget->window() == window; };
    // A label shows as much ink as its text drawn unbounded, to the last column: a column cut
    // off the last character is a letter that reads as another.
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (!own(label))
            continue;
        QCOMPARE(QFontInfo(label->font()).family(), expected.Sans);
        if (!expected.AsShown)
            continue;
        // Clear of every box beside it and inside the window, however wide its face makes it.
        const QRect room = label->parentWidget()->rect();
        if (!room.contains(label->geometry()))
            QFAIL(qPrintable(QString("%1 \"%2\" runs out of its window, to column %3 of %4")
                                 .arg(label->objectName(), label->text())
                                 .arg(label->geometry().right() + 1)
                                 .arg(room.width()) +
                             at));
        for (const QWidget *box :
             label->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (!qobject_cast<const QLabel *>(box) && box->isVisible() &&
                box->geometry().intersects(label->geometry()))
                QFAIL(qPrintable(QString("%1 \"%2\" runs into %3")
                                     .arg(label->objectName(), label->text(), box->objectName()) +
                                 at));
        const int whole = InkWidth(Unclipped(label));
        const int shown = InkWidth(label->grab().toImage());
        if (shown != whole)
            QFAIL(qPrintable(QString("%1 \"%2\" shows %3 of its %4 columns of ink")
                                 .arg(label->objectName(), label->text())
                                 .arg(shown)
                                 .arg(whole) +
                             at));
    }
    for (const QPushButton *button : window->findChildren<QPushButton *>()) {
        QCOMPARE(QFontInfo(button->font()).family(), expected.Sans);
        if (!expected.AsShown)
            continue;
        const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        const int text = button->fontMetrics().boundingRect(button->text()).width();
        if (text > button->width() - margin)
            QFAIL(qPrintable(QString("%1 \"%2\" needs %3 pixels of %4")
                                 .arg(button->objectName(), button->text())
                                 .arg(text + margin)
                                 .arg(button->width()) +
                             at));
    }
    for (const QPlainTextEdit *memo : window->findChildren<QPlainTextEdit *>())
        if (own(memo))
            QCOMPARE(QFontInfo(memo->font()).family(), expected.Serif);
}

void tst_Look::textsAreWhole_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("shownOn");
    QTest::addColumn<int>("movedTo");

    // Shown on each screen, and moved from there to each other one.
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (const QString window : {"Form1", "Form2"}) {
        for (int from = 0; from < screens.size(); ++from) {
            const QString on = Percent(screens[from]);
            QTest::addRow("%s on %s", qPrintable(window), qPrintable(on)) << window << from << from;
            for (int to = 0; to < screens.size(); ++to)
                if (to != from)
                    QTest::addRow("%s from %s to %s", qPrintable(window), qPrintable(on),
                                  qPrintable(Percent(screens[to])))
                        << window << from << to;
        }
    }
}

void tst_Look::textsAreWhole()
{
    QFETCH(QString, window);
    QFETCH(int, shownOn);
    QFETCH(int, movedTo);
    TForm1 form;
    QWidget *shown = Window(form, window);
    ShowOn(shown, QGuiApplication::screens().at(shownOn));
    if (QTest::currentTestFailed())
        return;
    ShowsWhole(shown);
    if (QTest::currentTestFailed() || movedTo == shownOn)
        return;
    // Moved, it keeps its size at the other scale.
    const QSize size = shown->size();
    QScreen *to = QGuiApplication::screens().at(movedTo);
    shown->move(to->geometry().center() - shown->rect().center());
    QTRY_COMPARE(shown->screen(), to);
    QTRY_COMPARE(shown->size(), size);
    ShowsWhole(shown);
}

#ifdef Q_OS_WIN

void tst_Look::namesAreInOneFace_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("windowFace");

    // Qt's engine for Windows' bitmap faces draws the characters up to U+00FF; a name with any
    // other is drawn whole in the TrueType face a scaled screen takes, never partly in a face Qt
    // falls back on.
    QTest::newRow("Latin") << "Unit" << true;
    QTest::newRow("Cyrillic") << QString::fromUtf8(
                                     "\u0410\u0440\u0431\u0430\u043B\u0435\u0442\u0447\u0438\u043A")
                              << false;
    QTest::newRow("Latin and Cyrillic") << QString::fromUtf8("Orc \u041E\u0440\u043A") << false;
    // Latin-1 letters are the bitmap face's own where the code page holds them at their codes.
    const QMap<UINT, bool> latin1InTheBitmapFace = {{1252, true}, {1250, true}, {1251, false}};
    if (latin1InTheBitmapFace.contains(GetACP()))
        QTest::addRow("Latin-1 in code page %u", GetACP())
            << QString::fromUtf8("Caf\u00E9 \u00FC") << latin1InTheBitmapFace.value(GetACP());
}

void tst_Look::namesAreInOneFace()
{
    QFETCH(QString, name);
    QFETCH(bool, windowFace);
    // On an unscaled screen, where the window face is the bitmap face where there is one.
    QScreen *unscaled = UnscaledScreen();
    QVERIFY(unscaled);
    TForm1 form;
    ShowOn(&form, unscaled);
    if (QTest::currentTestFailed())
        return;
    auto *edit = form.findChild<QLineEdit *>("Edit1");
    QVERIFY(edit);
    edit->setText(name);
    // The cursor is no part of the name's picture.
    form.findChild<QWidget *>("SpinEdit1")->setFocus();
    QTRY_VERIFY(!edit->hasFocus());
    const TFaces faces = windowFace ? ExpectedFaces(1.0) : TrueTypeFaces();
    QFont face;
    face.setFamilies({faces.Sans});
    face.setPixelSize(11);
    face.setStretch(faces.Stretch);
    // Inside the box's frame, every character of the name as the face draws it.
    const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit) + 1;
    const QImage box = edit->grab(edit->rect().adjusted(frame, frame, -frame, -frame)).toImage();
    const QFontMetrics metrics(face);
    const qreal ratio = edit->devicePixelRatioF();
    QImage drawn(
        QSize(metrics.horizontalAdvance(name) + 2 * metrics.height(), 3 * metrics.height()) * ratio,
        QImage::Format_ARGB32);
    drawn.setDevicePixelRatio(ratio);
    drawn.fill(edit->palette().color(QPalette::Base));
    {
        QPainter painter(&drawn);
        painter.setFont(face);
        painter.setPen(edit->palette().color(QPalette::Text));
        painter.drawText(QPoint(metrics.height(), metrics.height() + metrics.ascent()), name);
    }
    const QImage shown = box.copy(InkRect(box)).convertToFormat(QImage::Format_ARGB32);
    const QImage expected = drawn.copy(InkRect(drawn));
    if (shown != expected) {
        shown.save(QDir::temp().filePath("namesAreInOneFace-shown.png"));
        expected.save(QDir::temp().filePath("namesAreInOneFace-expected.png"));
        QFAIL(qPrintable(QString("\"%1\" is drawn otherwise than in %2 (%3 and %4 pixels of ink; "
                                 "both pictures in %5)")
                             .arg(name, face.families().constFirst())
                             .arg(QString("%1 x %2").arg(shown.width()).arg(shown.height()),
                                  QString("%1 x %2").arg(expected.width()).arg(expected.height()),
                                  QDir::tempPath())));
    }
    // In that face itself, not in one that draws the same.
    QCOMPARE(QFontInfo(edit->font()).family(), face.families().constFirst());
}

#endif

#ifdef Q_OS_WIN

// Gives the screen the scale of that percentage, as Windows' display settings do. Wine keeps the
// dots per inch it started with for the whole run, whatever the registry says later: the screen
// takes the scale in Qt's own terms, and Qt hears of its new dots per inch as the Windows
// platform tells of a change in the display settings.
static void SetScale(QScreen *screen, int percent)
{
    QHighDpiScaling::setScreenFactor(screen, percent / 100.0);
    const qreal dpi = 96 * percent / 100.0;
    QWindowSystemInterface::handleScreenLogicalDotsPerInchChange(screen, dpi, dpi);
    QWindowSystemInterface::flushWindowSystemEvents();
}

#else

// Gives the screen the scale of that percentage by its logical dots per inch, as Windows' display
// settings change a screen's scale: Qt's offscreen platform takes a new configuration.
static void SetScale(QScreen *screen, int percent)
{
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    using Read = QJsonObject (*)(QPlatformNativeInterface *);
    using Write = void (*)(const QJsonObject &, QPlatformNativeInterface *);
    const auto read = reinterpret_cast<Read>(native->nativeResourceForIntegration("configuration"));
    const auto write =
        reinterpret_cast<Write>(native->nativeResourceForIntegration("setConfiguration"));
    QVERIFY2(read && write, "not Qt's offscreen platform");
    QJsonObject configuration = read(native);
    QJsonArray screens = configuration["screens"].toArray();
    for (QJsonValueRef entry : screens) {
        QJsonObject each = entry.toObject();
        if (each["name"].toString() == screen->name())
            each["logicalDpi"] = 96 * percent / 100;
        entry = each;
    }
    configuration["screens"] = screens;
    write(configuration, native);
    // The screen answers with its new scale at once; its windows hear of it with the platform's
    // event, delivered here as the system's message would be.
    QWindowSystemInterface::flushWindowSystemEvents();
}

#endif

// Shows the window on the test's first unscaled screen, gives that screen each scale of the
// list in turn, by its percentage, and checks the window at each; the screen is set back to
// 100 % afterwards.
static void StepScale(QWidget *window, const QList<int> &percents,
                      const std::function<void(int percent)> &check)
{
    QScreen *screen = UnscaledScreen();
    QVERIFY(screen);
    ShowOn(window, screen);
    if (QTest::currentTestFailed())
        return;
    const auto unscaled = qScopeGuard([screen] { SetScale(screen, 100); });
    for (const int percent : percents) {
        SetScale(screen, percent);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(screen->devicePixelRatio(), percent / 100.0);
        check(percent);
        if (QTest::currentTestFailed())
            return;
    }
}

void tst_Look::facesFollowTheScale_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("dpi");

    for (const QString window : {"Form1", "Form2"})
        for (const int dpi : {120, 144, 192})
            QTest::addRow("%s, 96 to %d dpi", qPrintable(window), dpi) << window << dpi;
}

void tst_Look::facesFollowTheScale()
{
    QFETCH(QString, window);
    QFETCH(int, dpi);
    TForm1 form;
    QWidget *shown = Window(form, window);
    StepScale(shown, {dpi * 100 / 96, 100}, [shown](int) { ShowsWhole(shown); });
}

// The widths of the labels whose ink needs another width than their design's in some face or at
// some scale, as the window shows them when first shown at that percentage: Form1's Label3 is the
// dash between the damage boxes, Label9 "Quantity", Form2's Label1 the author's line.
static std::optional<QMap<QString, int>> LabelWidths(const QString &window, const QString &face,
                                                     int percent)
{
    using Shown = std::tuple<QString, QString, int>;
    const QMap<Shown, QMap<QString, int>> widths = {
#ifdef Q_OS_WIN
        // Wine's MS Sans Serif at 100 %, and Liberation Sans in place of Microsoft Sans Serif.
        {{"Form1", "MS Sans Serif", 100}, {{"Label3", 3}, {"Label9", 39}}},
        {{"Form1", "Liberation Sans", 125}, {{"Label3", 4}, {"Label9", 39}}},
        {{"Form1", "Liberation Sans", 150}, {{"Label3", 4}, {"Label9", 39}}},
        {{"Form1", "Liberation Sans", 175}, {{"Label3", 4}, {"Label9", 39}}},
        {{"Form1", "Liberation Sans", 200}, {{"Label3", 4}, {"Label9", 39}}},
        {{"Form2", "MS Sans Serif", 100}, {{"Label1", 169}}},
        {{"Form2", "Liberation Sans", 125}, {{"Label1", 168}}},
        {{"Form2", "Liberation Sans", 150}, {{"Label1", 168}}},
        {{"Form2", "Liberation Sans", 175}, {{"Label1", 168}}},
        {{"Form2", "Liberation Sans", 200}, {{"Label1", 168}}},
#else
        {{"Form1", "Liberation Sans", 100}, {{"Label3", 3}, {"Label9", 39}}},
        {{"Form1", "Liberation Sans", 125}, {{"Label3", 4}, {"Label9", 40}}},
        {{"Form1", "Liberation Sans", 150}, {{"Label3", 4}, {"Label9", 40}}},
        {{"Form1", "Liberation Sans", 175}, {{"Label3", 4}, {"Label9", 40}}},
        {{"Form1", "Liberation Sans", 200}, {{"Label3", 4}, {"Label9", 39}}},
        {{"Form2", "Liberation Sans", 100}, {{"Label1", 168}}},
        {{"Form2", "Liberation Sans", 125}, {{"Label1", 168}}},
        {{"Form2", "Liberation Sans", 150}, {{"Label1", 168}}},
        {{"Form2", "Liberation Sans", 175}, {{"Label1", 168}}},
        {{"Form2", "Liberation Sans", 200}, {{"Label1", 168}}},
#endif
    };
    const auto found = widths.find({window, face, percent});
    if (found == widths.end())
        return std::nullopt;
    return *found;
}

void tst_Look::labelsFollowTheScale_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");

    // Every step between two of Windows' scales on the screen a window stays on: a step between
    // two scaled screens keeps the TrueType face, and so changes no font.
    const int percents[] = {100, 125, 150, 175, 200};
    for (const QString window : {"Form1", "Form2"})
        for (const int from : percents)
            for (const int to : percents)
                if (to != from)
                    QTest::addRow("%s, %d to %d %%", qPrintable(window), from, to)
                        << window << from << to;
}

void tst_Look::labelsFollowTheScale()
{
    QFETCH(QString, window);
    QFETCH(int, from);
    QFETCH(int, to);
    TForm1 form;
    QWidget *shown = Window(form, window);
    StepScale(shown, {from, to}, [shown, &window](int percent) {
        ShowsWhole(shown);
        const TFaces faces = ExpectedFaces(percent / 100.0);
        if (QTest::currentTestFailed() || !faces.AsShown)
            return;
        const std::optional<QMap<QString, int>> widths = LabelWidths(window, faces.Sans, percent);
        if (!widths)
            QFAIL(qPrintable(
                QString("no widths of %1 in %2 at %3 %").arg(window, faces.Sans).arg(percent)));
        for (auto label = widths->begin(); label != widths->end(); ++label) {
            // The main window holds the About window, whose labels have the same names.
            const QList<QLabel *> named = shown->findChildren<QLabel *>(label.key());
            const auto own = std::find_if(named.begin(), named.end(), [shown](QLabel *each) {
                return each->window() == shown;
            });
            QVERIFY(own != named.end());
            if ((*own)->width() != label.value())
                QFAIL(
                    qPrintable(QString("%1 is %2 pixels wide at %3 %, where shown afresh it is %4")
                                   .arg(label.key())
                                   .arg((*own)->width())
                                   .arg(percent)
                                   .arg(label.value())));
        }
    });
}

QTEST_MAIN(tst_Look)
#include "tst_look.moc"
