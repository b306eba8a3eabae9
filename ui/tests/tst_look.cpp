#include "iconsizes.h"
#include "unit1.h"
#include "unit2.h"
#include "windowlook.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QtTest>

// What starting quickly must keep: the icon's pictures and the windows' faces.
class tst_Look : public QObject {
    Q_OBJECT

private slots:
    void iconIsTheSvgAtEachSize_data();
    void iconIsTheSvgAtEachSize();
    void faces_data();
    void faces();
};

void tst_Look::iconIsTheSvgAtEachSize_data()
{
    QTest::addColumn<int>("size");
    for (const int size : IconSizes)
        QTest::addRow("%d", size) << size;
}

void tst_Look::iconIsTheSvgAtEachSize()
{
    QFETCH(int, size);
    const QIcon svg(QUORVEL_ICON_SVG);
    const QImage expected = svg.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
#ifdef Q_OS_WIN
    // Debian's Qt SVG source cannot be had for the Windows build; the pictures are the same files
    // the Linux build checks against the SVG.
    if (expected.isNull())
        QSKIP("no SVG renderer in this Qt for Windows");
#endif
    const QImage shown =
        ApplicationIcon().pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!expected.isNull());
    QCOMPARE(shown.size(), QSize(size, size));
    // After a change of the SVG: cmake --build build --target render_icons
    QCOMPARE(shown, expected);
}

void tst_Look::faces_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("stretch");
    QTest::addColumn<int>("pixels");

    // Windows has the classic faces, at their own width; elsewhere the substitutes, which run
    // wider, are narrowed to keep within the labels' widths.
#ifdef Q_OS_WIN
    const QString sans = "MS Sans Serif";
    // Wine has no "MS Serif": the memo takes its first substitute there.
    const QString serif = QFontDatabase::hasFamily("MS Serif") ? "MS Serif" : "Liberation Serif";
    const int narrowed = QFont::AnyStretch;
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

QTEST_MAIN(tst_Look)
#include "tst_look.moc"
