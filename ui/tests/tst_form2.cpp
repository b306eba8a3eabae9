/*
 * Tests the About window through the main window that owns it: a click on Button4 shows it,
 * closing it only hides it, and the main window goes on working beside it. A fresh TForm1 is
 * built, shown and activated before a test and destroyed after it, so no position or visibility
 * carries over. The tests of focus wait for the window system, which activates windows in its own
 * time, while geometry and texts are read directly.
 */
#include "holds.h"
#include "spinedit.h"
#include "unit1.h"
#include "unit2.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// Makes the window active and waits until it stays so: a window manager may give a window just
// shown the focus only after the program has already moved it on (under wine, for one).
bool ActivateAndKeep(QWidget *window)
{
    // Activation counts only once it has lasted 200 ms; a window that loses it sooner is activated
    // again, ten attempts at most before the caller gets false.
    for (int attempt = 0; attempt < 10; ++attempt) {
        window->activateWindow();
        if (QTest::qWaitForWindowActive(window) &&
            HoldsFor([window] { return window->isActiveWindow(); }, 200))
            return true;
    }
    return false;
}

} // namespace

class tst_TForm2 : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void hiddenAtStart();
    void windowFlags();
    void labels_data();
    void labels();
    void aboutShowsAndActivates();
    void secondAboutDoesNothing();
    void closeHidesAndAboutShowsAgain();
    void mainWindowStaysUsable();

private:
    std::unique_ptr<TForm1> Form;
};

void tst_TForm2::init()
{
    Form = std::make_unique<TForm1>();
    Form->show();
    Form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form.get()));
}

void tst_TForm2::cleanup()
{
    // The About window is a child of the form and goes with it, so Form2 must not be used after
    // this.
    Form.reset();
}

void tst_TForm2::hiddenAtStart()
{
    QVERIFY(Form->Form2);
    QVERIFY(!Form->Form2->isVisible());
    QCOMPARE(Form->Form2->parentWidget(), Form.get());
}

void tst_TForm2::windowFlags()
{
    TForm2 *about = Form->Form2;
    QCOMPARE(about->windowType(), Qt::Tool);
    QVERIFY(about->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(about->windowFlags() & Qt::WindowCloseButtonHint);
    QCOMPARE(about->windowTitle(), QString("About"));
    QCOMPARE(about->size(), QSize(257, 162));
    // Equal limits leave the user no way to resize the window.
    QCOMPARE(about->minimumSize(), about->maximumSize());
    QCOMPARE(about->GroupBox1->geometry(), QRect(0, 0, 257, 161));
    QVERIFY(about->GroupBox1->title().isEmpty());
    QCOMPARE(about->font(), Form->font());
}

static bool UnderWine()
{
#ifdef Q_OS_WIN
    // Wine's ntdll exports this function and Windows' own does not; ntdll is loaded in every
    // process, so the handle needs no LoadLibrary.
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
#else
    return false;
#endif
}

void tst_TForm2::labels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");

    // The rectangles are relative to GroupBox1, whose width of 257 holds even the widest, Label6,
    // ending at 16 + 237 = 253.
    QTest::newRow("Label5") << "Label5" << QRect(56, 16, 127, 13);
    // The copyright line is given 168 columns; wine's MS Sans Serif takes 169 columns of ink for
    // it, and the label widens to them.
    QTest::newRow("Label1") << "Label1" << QRect(40, 40, UnderWine() ? 169 : 168, 13);
    QTest::newRow("Label2") << "Label2" << QRect(64, 56, 100, 13);
    QTest::newRow("Label3") << "Label3" << QRect(16, 88, 129, 13);
    QTest::newRow("Label4") << "Label4" << QRect(16, 104, 96, 13);
    QTest::newRow("Label6") << "Label6" << QRect(16, 120, 237, 13);
    QTest::newRow("Label7") << "Label7" << QRect(16, 136, 153, 13);
}

void tst_TForm2::labels()
{
    QFETCH(QString, name);
    QFETCH(QRect, rect);
    const auto *label = Form->Form2->GroupBox1->findChild<QLabel *>(name);
    QVERIFY(label);
    QCOMPARE(label->geometry(), rect);
    QVERIFY(!label->text().isEmpty());
    QCOMPARE(Form->Form2->Label5->text(), QString("Program version 1.0.0 beta"));
}

void tst_TForm2::aboutShowsAndActivates()
{
    QTest::mouseClick(Form->Button4, Qt::LeftButton);
    QVERIFY(Form->Form2->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(Form->Form2));
}

void tst_TForm2::secondAboutDoesNothing()
{
    QTest::mouseClick(Form->Button4, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowActive(Form->Form2));
    // Moved away from where it was first shown, so that a second click that placed it anew would
    // change pos().
    const QPoint position(Form->Form2->pos().x() + 30, Form->Form2->pos().y() + 20);
    Form->Form2->move(position);
    // The main window must hold the focus for good here, or a late activation of About would look
    // like the click's doing.
    QVERIFY(ActivateAndKeep(Form.get()));
    QTest::mouseClick(Form->Button4, Qt::LeftButton);
    QVERIFY(HoldsFor([&] { return Form->isActiveWindow(); })); // About is not activated again
    QCOMPARE(Form->Form2->pos(), position);
}

void tst_TForm2::closeHidesAndAboutShowsAgain()
{
    QTest::mouseClick(Form->Button4, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowActive(Form->Form2));
    const QPoint position = Form->Form2->pos() + QPoint(10, 10);
    Form->Form2->move(position);
    // QPointer turns null if the object is deleted, so the check after close() tells a hidden
    // window from a destroyed one.
    QPointer<TForm2> about = Form->Form2;
    QVERIFY(about->close());
    QVERIFY(about);
    QVERIFY(!about->isVisible());
    QVERIFY(Form->isVisible());
    QTest::mouseClick(Form->Button4, Qt::LeftButton);
    QVERIFY(about->isVisible());
    QCOMPARE(about->pos(), position); // at its last position
}

void tst_TForm2::mainWindowStaysUsable()
{
    QTest::mouseClick(Form->Button4, Qt::LeftButton);
    QVERIFY(Form->Form2->isVisible());
    QVERIFY(!Form->Form2->isModal());
    // Input goes to the main window with About still open; the result in Edit2 shows that the
    // click on Button2 got through.
    Form->SpinEdit1->Editor()->setText("9");
    Form->SpinEdit2->Editor()->setText("9");
    Form->SpinEdit7->Editor()->setText("25");
    Form->SpinEdit6->Editor()->setText("9");
    QTest::mouseClick(Form->Button2, Qt::LeftButton);
    QCOMPARE(Form->Edit2->text(), QString("116-116"));
    QVERIFY(Form->Form2->isVisible());
}

QTEST_MAIN(tst_TForm2)
#include "tst_form2.moc"
