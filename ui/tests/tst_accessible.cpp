/*
 * Drives the main form through Qt's accessibility interfaces and records the events it raises, so
 * that roles, names, values, text pieces and announcements are checked as a client would read
 * them. Before the first test, Tell becomes the update handler and the platform's accessibility is
 * switched on; from then on events are appended to the global list Told. For each run of a test,
 * init builds and shows a new form under a watchdog, and cleanup takes both down. Tests reach a
 * widget by its object name through Interface, and those that look at events clear Told just
 * before the step they examine, since nothing else empties it.
 */
#include "accessible.h"
#include "beep.h"
#include "calc.h"
#include "spinedit.h"
#include "textsegments.h"
#include "unit1.h"
#include "unit2.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// Ends the whole test program when one test function runs too long, so that a query that
// never returns fails the run instead of stalling it.
class TWatchdog {
public:
    // The thread sleeps on the condition variable with Done as the predicate, so a spurious
    // wake-up does not end the wait. wait_for gives false when the limit has passed and Done is
    // still false. With a limit of 60 seconds, a test that ends after 2 wakes the thread at once
    // and nothing is printed.
    explicit TWatchdog(std::chrono::seconds limit)
        : Thread([this, limit] {
              std::unique_lock lock(Mutex);
              if (!Stopped.wait_for(lock, limit, [this] { return Done; })) {
                  std::fprintf(stderr, "FAIL: %s did not return within %lld s\n",
                               QTest::currentTestFunction(), static_cast<long long>(limit.count()));
                  // _Exit runs no destructors and no exit handlers. The test's own thread may be
                  // stuck inside a query at this point, so the process has to end without its
                  // help; the code 1 marks the run as failed.
                  std::_Exit(1);
              }
          })
    {
    }
    ~TWatchdog()
    {
        {
            // Done is set under the mutex that the waiting thread holds while it checks it.
            // Otherwise the change could fall between that check and the sleep, the notification
            // would be lost, and join would wait for the whole limit.
            std::lock_guard lock(Mutex);
            Done = true;
        }
        Stopped.notify_one();
        // The thread uses the other members through this, so it must have ended before they are
        // destroyed.
        Thread.join();
    }

private:
    std::mutex Mutex;
    std::condition_variable Stopped;
    bool Done = false;
    // Declared last, because members are constructed in the order of declaration and the thread
    // uses Mutex, Stopped and Done as soon as it exists.
    std::thread Thread;
};

using TBoundary = QAccessible::TextBoundaryType;

// What the program tells assistive technologies, in order, as the platform's bridge (AT-SPI, UI
// Automation) would get it.
struct TToldEvent {
    QAccessible::Event Type;
    // Kept to compare addresses, not to be followed: the object may be gone by the time the list
    // is read.
    QObject *Object;
    QAccessible::Role Role;
    // Copied when the event arrives, as are the role and the value, since the widget may say
    // something else once the test looks.
    QString Name;
    QString Value;
};
// Shared by the tests and not emptied by init, so a test that reads it clears it first; otherwise
// it would also see the events of the form being shown and focused.
QList<TToldEvent> Told;

void Tell(QAccessibleEvent *event)
{
    // May be null for an object without an accessible interface; the event is then still recorded,
    // with NoRole and an empty name, so that the order of events stays complete.
    QAccessibleInterface *iface = event->accessibleInterface();
    // Only a value change carries a value, in a class of its own, so the type is checked before
    // the cast. Other events get an empty string.
    const QString value =
        event->type() == QAccessible::ValueChanged
            ? static_cast<QAccessibleValueChangeEvent *>(event)->value().toString()
            : QString();
    Told.append({event->type(), event->object(), iface ? iface->role() : QAccessible::NoRole,
                 iface ? iface->text(QAccessible::Name) : QString(), value});
}

} // namespace

// The main window as an assistive technology sees it, through the same interfaces that the
// AT-SPI bridge reads.
class tst_Accessible : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // QtTest calls init and cleanup around every row of a test with data, not just around the
    // function, so each row starts with a new form and a new time limit. A slot whose name ends in
    // _data fills the rows for the test it is named after.
    void init();
    void cleanup();
    void windows();
    void tree_data();
    void tree();
    void spinValue_data();
    void spinValue();
    void spinTextIsLikeAPaste();
    void readOnlyBoxesRefuseWrites_data();
    void readOnlyBoxesRefuseWrites();
    void pressActionCalculatesInRange();
    void focusIsToldBeforeSelection_data();
    void focusIsToldBeforeSelection();
    void calculateIsAnnounced_data();
    void calculateIsAnnounced();
    void textQueries_data();
    void textQueries();
    void everyTextQueryAnswers_data();
    void everyTextQueryAnswers();

private:
    QAccessibleInterface *Interface(const QString &name) const;
    // Writes the figures into the spin boxes in the window's order, damage first.
    void SetFigures(const QStringList &figures);

    std::unique_ptr<TForm1> Form;
    std::unique_ptr<TWatchdog> Watchdog;
};

void tst_Accessible::initTestCase()
{
    // Before the program's own handler, which passes every event on to it.
    QAccessible::installUpdateHandler(Tell);
    InstallAccessibleInterfaces();
    // As a screen reader's arrival makes it: without that, no event is passed on at all.
    QPlatformAccessibility *platform =
        QGuiApplicationPrivate::platformIntegration()->accessibility();
    QVERIFY(platform);
    platform->setActive(true);
}

void tst_Accessible::init()
{
    // Set before the form is built, so that the form finds the same default locale on whatever
    // system the test runs.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    SetBeepHook([] {});
    // Started before the form is built, so that building it, showing it and waiting for its
    // activation count towards the 60 seconds too.
    Watchdog = std::make_unique<TWatchdog>(std::chrono::seconds(60));
    Form = std::make_unique<TForm1>();
    Form->show();
    // Only the active window's widgets take the focus, and a window system may leave a tool
    // window inactive when it shows.
    Form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form.get()));
}

void tst_Accessible::cleanup()
{
    // The form goes first, while the watchdog still runs, so a form that hangs on destruction also
    // ends the run. The beep hook is taken out when no form is left.
    Form.reset();
    Watchdog.reset();
    SetBeepHook(nullptr);
}

QAccessibleInterface *tst_Accessible::Interface(const QString &name) const
{
    // Looks the widget up below the form by its object name; a name that is not found gives a null
    // interface, which tree checks for. The interface belongs to Qt's cache, so callers must not
    // delete it, and it is of no use after cleanup.
    return QAccessible::queryAccessibleInterface(Form->findChild<QWidget *>(name));
}

void tst_Accessible::SetFigures(const QStringList &figures)
{
    // Quantity (SpinEdit7) comes before the enemy's defense skill (SpinEdit6), so the list does
    // not follow the numbers in the names. The loop runs over the seven boxes, and figures must
    // therefore hold at least seven texts.
    const QList<TSpinEdit *> spins = {Form->SpinEdit1, Form->SpinEdit2, Form->SpinEdit3,
                                      Form->SpinEdit4, Form->SpinEdit5, Form->SpinEdit7,
                                      Form->SpinEdit6};
    for (int i = 0; i < spins.size(); ++i)
        spins[i]->setText(figures[i]);
}

void tst_Accessible::windows()
{
    QAccessibleInterface *main = QAccessible::queryAccessibleInterface(Form.get());
    QCOMPARE(main->role(), QAccessible::Window);
    QCOMPARE(main->text(QAccessible::Name), QString("Quorvel info v1.0 beta"));
    // The handler is called directly, without a click. The About window is looked up after it,
    // when the handler has had its chance to set Form2 up.
    Form->Button4Click();
    QAccessibleInterface *about = QAccessible::queryAccessibleInterface(Form->Form2);
    QCOMPARE(about->role(), QAccessible::Window);
    QCOMPARE(about->text(QAccessible::Name), QString("About"));
}

void tst_Accessible::tree_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("label");

    // An empty Label means that the widget must have no label relation at all. The three spin
    // boxes that stand for skills, for example, each name the label beside them, while the two
    // damage boxes share the text of Label2 and have none.
    const struct {
        const char *Widget;
        QAccessible::Role Role;
        const char *Name;
        const char *Label;
    } rows[] = {
        {"Edit1", QAccessible::EditableText, "Unit name", "Label1"},
        // A label would be said before a name that differs from it.
        {"SpinEdit1", QAccessible::SpinBox, "Unit damage, lowest", ""},
        {"SpinEdit2", QAccessible::SpinBox, "Unit damage, highest", ""},
        {"SpinEdit3", QAccessible::SpinBox, "Attack skill", "Label4"},
        {"SpinEdit4", QAccessible::SpinBox, "Defense skill", "Label5"},
        {"SpinEdit5", QAccessible::SpinBox, "Hit points", "Label7"},
        {"SpinEdit7", QAccessible::SpinBox, "Quantity", "Label9"},
        {"SpinEdit6", QAccessible::SpinBox, "Enemy defense skill", "Label8"},
        {"Button2", QAccessible::Button, "Calculate", ""},
        {"Button3", QAccessible::Button, "Save", ""},
        {"Button1", QAccessible::Button, "Quit", ""},
        {"Edit2", QAccessible::EditableText, "Total damage", "Label10"},
        {"Edit3", QAccessible::EditableText, "Program coefficient", "Label11"},
        {"Memo1", QAccessible::EditableText, "About the program coefficient", ""},
        {"Button4", QAccessible::Button, "About", ""},
        {"Label2", QAccessible::StaticText, "Unit damage", ""},
    };
    for (const auto &row : rows)
        QTest::newRow(row.Widget) << row.Widget << int(row.Role) << row.Name << row.Label;
}

void tst_Accessible::tree()
{
    QFETCH(QString, widget);
    QFETCH(int, role);
    QFETCH(QString, name);
    QFETCH(QString, label);
    QAccessibleInterface *iface = Interface(widget);
    QVERIFY(iface);
    QCOMPARE(int(iface->role()), role);
    QCOMPARE(iface->text(QAccessible::Name), name);
    // Comparing pointers is enough, since Qt keeps one interface for each object and gives out the
    // same one again. The widget must hang directly below the window, with no layer in between.
    QCOMPARE(iface->parent(), QAccessible::queryAccessibleInterface(Form.get()));
    const auto labels = iface->relations(QAccessible::Label);
    if (label.isEmpty()) {
        QVERIFY(labels.isEmpty());
    } else {
        QCOMPARE(labels.size(), 1);
        // Each relation is a pair of the related interface and the kind of relation; the label is
        // recognised by the object name of its widget.
        QCOMPARE(labels.front().first->object()->objectName(), label);
    }
    // Spin boxes and text boxes have no parts of their own in the tree: no arrow buttons, no
    // viewport, no scroll bars.
    if (role == QAccessible::SpinBox || role == QAccessible::EditableText)
        QCOMPARE(iface->childCount(), 0);
}

void tst_Accessible::spinValue_data()
{
    QTest::addColumn<QString>("spin");
    QTest::addColumn<double>("set");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maximum");

    // The set values are doubles, as a client may send them. 1000 is cut to the maximum 100 and -5
    // raised to 1; 7.6 becomes 8, so the value is rounded, not truncated. 1e12 does not fit in 32
    // bits and must still end at 9999, which rules out narrowing it to int before the range is
    // applied.
    QTest::newRow("inside") << "SpinEdit3" << 42.0 << "42" << 100;
    QTest::newRow("above the maximum") << "SpinEdit3" << 1000.0 << "100" << 100;
    QTest::newRow("below the minimum") << "SpinEdit7" << -5.0 << "1" << 9999;
    QTest::newRow("quantity maximum") << "SpinEdit7" << 1e12 << "9999" << 9999;
    QTest::newRow("fraction rounds") << "SpinEdit5" << 7.6 << "8" << 500;
}

void tst_Accessible::spinValue()
{
    QFETCH(QString, spin);
    QFETCH(double, set);
    QFETCH(QString, text);
    QFETCH(int, maximum);
    auto *box = Form->findChild<TSpinEdit *>(spin);
    QAccessibleValueInterface *value = Interface(spin)->valueInterface();
    QVERIFY(value);
    // The lower bound and the step are 1 in every row; the upper bound differs from box to box, so
    // the row gives it.
    QCOMPARE(value->minimumValue().toInt(), 1);
    QCOMPARE(value->maximumValue().toInt(), maximum);
    QCOMPARE(value->minimumStepSize().toInt(), 1);
    value->setCurrentValue(set);
    // The new value is read back in three ways: from the widget, from the value interface and from
    // the text interface, which must agree.
    QCOMPARE(box->text(), text);
    QCOMPARE(value->currentValue().toInt(), text.toInt());
    QCOMPARE(Interface(spin)->textInterface()->text(0, int(text.size())), text);
}

void tst_Accessible::spinTextIsLikeAPaste()
{
    QAccessibleEditableTextInterface *editable = Interface("SpinEdit3")->editableTextInterface();
    QVERIFY(editable);
    // A new form's spin box holds the single character 1, so the range from 0 to 1 is its whole
    // text. Unlike setCurrentValue, which applies the range at once, writing text leaves 1000 in a
    // box whose maximum is 100, until Calculate brings it down.
    editable->replaceText(0, 1, "1000");
    QCOMPARE(Form->SpinEdit3->text(), QString("1000")); // kept until the box is left or used
    QCOMPARE(Interface("SpinEdit3")->valueInterface()->currentValue().toInt(), 1000);
    Form->Button2->click();
    QCOMPARE(Form->SpinEdit3->text(), QString("100"));
}

void tst_Accessible::readOnlyBoxesRefuseWrites_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");

    // These are the texts of a new form on which nothing has been calculated yet, so they show
    // that the attempted write of 999 changed nothing.
    QTest::newRow("total damage") << "Edit2"
                                  << "1-1";
    QTest::newRow("coefficient") << "Edit3"
                                 << "1";
    QTest::newRow("explanation") << "Memo1"
                                 << "This coefficient shows the number of turns \n"
                                    "needed to unit in order to kill the same unit";
}

void tst_Accessible::readOnlyBoxesRefuseWrites()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QAccessibleInterface *iface = Interface(box);
    QVERIFY(iface->state().readOnly);
    QVERIFY(!iface->state().editable);
    // A client that finds no editable text interface cannot offer to edit the box. setText on the
    // interface is a second way in, and it is tried separately below.
    QVERIFY(!iface->editableTextInterface());
    iface->setText(QAccessible::Value, "999");
    QCOMPARE(iface->text(QAccessible::Value), text);
    QAccessibleTextInterface *reading = iface->textInterface();
    QVERIFY(reading);
    QCOMPARE(reading->text(0, reading->characterCount()), text);
    QVERIFY(!reading->characterRect(0).isEmpty());
}

void tst_Accessible::pressActionCalculatesInRange()
{
    // The third figure, the attack skill, is left empty here because the test types it into the
    // focused box further down.
    SetFigures({"2", "3", "", "5", "10", "20", "3"});
    // The press action does not move the focus out of the box being typed in.
    Form->SpinEdit3->setFocus();
    QTRY_VERIFY(Form->SpinEdit3->hasFocus());
    Form->SpinEdit3->setText("1000");
    QAccessibleActionInterface *action = Interface("Button2")->actionInterface();
    QVERIFY(action);
    // The click comes later, from the event loop, so the next line waits for its effect. The
    // results are then compared without waiting, which relies on one click both correcting the box
    // and writing the results.
    action->doAction(QAccessibleActionInterface::pressAction()); // clicks once it has animated
    QTRY_COMPARE(Form->SpinEdit3->text(), QString("100"));
    QVERIFY(Form->SpinEdit3->hasFocus());
    // Figures 2, 3, 100, 5, 10, 20, 3.
    QCOMPARE(Form->Edit2->text(), QString("272-409"));
    // The damage is 2 * 20 * 6.82 = 272.8 and 3 * 20 * 6.82 = 409.2, both cut to whole numbers.
    // The coefficient is the life 13 divided by the hit 17, shown to fifteen digits.
    QCOMPARE(Form->Edit3->text(), QString("0.764705882352941"));
}

void tst_Accessible::focusIsToldBeforeSelection_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("to");

    QTest::newRow("Tab into a spin box") << "Edit1" << int(Qt::NoModifier) << "SpinEdit1";
    QTest::newRow("Tab into a result") << "Button1" << int(Qt::NoModifier) << "Edit2";
    QTest::newRow("Shift+Tab into the name") << "SpinEdit1" << int(Qt::ShiftModifier) << "Edit1";
}

// A box reached by Tab selects its text; a screen reader hears of the focus first, so that it
// does not speak the selected text as a stray word before the box.
void tst_Accessible::focusIsToldBeforeSelection()
{
    QFETCH(QString, from);
    QFETCH(int, modifiers);
    QFETCH(QString, to);
    auto *start = Form->findChild<QWidget *>(from);
    auto *target = Form->findChild<QLineEdit *>(to);
    start->setFocus();
    QTRY_VERIFY(start->hasFocus());
    // Cleared once the start widget has the focus, so that its own focus and selection events are
    // not counted.
    Told.clear();
    QTest::keyClick(start, Qt::Key_Tab, Qt::KeyboardModifiers(modifiers));
    QVERIFY(target->hasFocus());
    QVERIFY(target->hasSelectedText());
    QList<QAccessible::Event> news;
    // Other events, and those of other widgets, are left out. Since the whole list is compared,
    // the test also fails if the focus or the selection is told twice.
    for (const TToldEvent &event : Told)
        if (event.Object == target &&
            (event.Type == QAccessible::Focus || event.Type == QAccessible::TextSelectionChanged))
            news.append(event.Type);
    const QList<QAccessible::Event> expected = {QAccessible::Focus,
                                                QAccessible::TextSelectionChanged};
    QCOMPARE(news, expected);
}

void tst_Accessible::calculateIsAnnounced_data()
{
    QTest::addColumn<QString>("press");
    QTest::addColumn<QString>("focus");

    // The first three rows start with the focus on the button itself, so that pressing it gives no
    // reason for a focus event; the last starts in a box that must keep the focus.
    QTest::newRow("click") << "click"
                           << "Button2";
    QTest::newRow("Space on the button") << "Space"
                                         << "Button2";
    QTest::newRow("Enter on the button") << "Enter"
                                         << "Button2";
    QTest::newRow("press action while typing") << "action"
                                               << "SpinEdit6";
}

// Whichever way Calculate is pressed, a screen reader is told both results once, with their
// labels, as a notification, and the focus stays where the press left it. On Windows the
// notification is a change of the notice's value to that text, which Qt's UI Automation bridge
// raises as a UI Automation notification; elsewhere the notice appears, named so.
void tst_Accessible::calculateIsAnnounced()
{
    QFETCH(QString, press);
    QFETCH(QString, focus);
    SetFigures({"2", "3", "5", "5", "10", "20", "3"});
    auto *focused = Form->findChild<QWidget *>(focus);
    focused->setFocus();
    QTRY_VERIFY(focused->hasFocus());
    Told.clear();
    if (press == "click") {
        QTest::mouseClick(Form->Button2, Qt::LeftButton);
    } else if (press == "Space") {
        QTest::keyClick(Form->Button2, Qt::Key_Space);
    } else if (press == "Enter") {
        QTest::keyClick(Form->Button2, Qt::Key_Return);
    } else {
        Interface("Button2")->actionInterface()->doAction(
            QAccessibleActionInterface::pressAction());
    }
    // The press action takes effect later, from the event loop; with the other three the first
    // look already succeeds. The coefficient is 13 / 3 to fifteen digits.
    QTRY_COMPARE(Form->Edit3->text(), QString("4.33333333333333"));
    QCOMPARE(QApplication::focusWidget(), focused);
    QStringList announced;
    for (const TToldEvent &event : Told) {
#ifdef Q_OS_WIN
        if (event.Type == QAccessible::ValueChanged && event.Role == QAccessible::Notification)
            announced.append(event.Value);
#else
        if (event.Type == QAccessible::ObjectShow && event.Role == QAccessible::Notification)
            announced.append(event.Name);
#endif
        QVERIFY(event.Type != QAccessible::Focus);
    }
    // Comparing with a list of one text fails both when nothing was announced and when the same
    // result was announced twice.
    QCOMPARE(announced, QStringList{"Total damage 44-67, Program coefficient 4.33333333333333"});
}

void tst_Accessible::textQueries_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("boundary");
    QTest::addColumn<int>("query");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("piece");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");

    constexpr auto at = int(TSegmentQuery::At);
    constexpr auto before = int(TSegmentQuery::Before);
    constexpr auto after = int(TSegmentQuery::After);
    // Offset -1 stands for the end of the text, and an answer of "", -1, -1 for no such piece. At
    // the end, a query for the current piece gives the one that ends there: in "Unit", offset 4
    // gives the word from 0 to 4. Characters are the exception, since none stands at the end.
    // Spaces are pieces of their own: "Knight rider" is split at 6 and 7. In the memo the line
    // break belongs to the first paragraph, which makes it 44 characters long, and the second runs
    // from 44 to 89.
    const struct {
        const char *Name;
        const char *Box;
        const char *Text; // nullptr: the text the box has after the calculation
        TBoundary Boundary;
        int Query;
        int Offset;
        const char *Piece;
        int Start;
        int End;
    } rows[] = {
        // Where a screen reader stands after typing a name: the caret at the end.
        {"name, word at the end", "Edit1", "Unit", QAccessible::WordBoundary, at, 4, "Unit", 0, 4},
        {"name, word at -1", "Edit1", "Unit", QAccessible::WordBoundary, at, -1, "Unit", 0, 4},
        {"name, sentence at the end", "Edit1", "Unit", QAccessible::SentenceBoundary, at, 4, "Unit",
         0, 4},
        {"name, word at the start", "Edit1", "Knight rider", QAccessible::WordBoundary, at, 0,
         "Knight", 0, 6},
        {"name, word in the middle", "Edit1", "Knight rider", QAccessible::WordBoundary, at, 9,
         "rider", 7, 12},
        {"name, the space is a piece", "Edit1", "Knight rider", QAccessible::WordBoundary, at, 6,
         " ", 6, 7},
        {"name, word before the end", "Edit1", "Knight rider", QAccessible::WordBoundary, before,
         -1, " ", 6, 7},
        {"name, word after the start", "Edit1", "Knight rider", QAccessible::WordBoundary, after, 0,
         " ", 6, 7},
        {"name, no word after the last", "Edit1", "Knight rider", QAccessible::WordBoundary, after,
         9, "", -1, -1},
        {"name, character at the end", "Edit1", "Unit", QAccessible::CharBoundary, at, 4, "", -1,
         -1},
        {"name, character before the end", "Edit1", "Unit", QAccessible::CharBoundary, before, -1,
         "t", 3, 4},
        {"name, character after the start", "Edit1", "Unit", QAccessible::CharBoundary, after, 0,
         "n", 1, 2},
        {"name, nothing before the start", "Edit1", "Unit", QAccessible::CharBoundary, before, 0,
         "", -1, -1},
        {"name, second sentence", "Edit1", "Pike. Man", QAccessible::SentenceBoundary, at, -1,
         "Man", 6, 9},
        {"name, sentence before", "Edit1", "Pike. Man", QAccessible::SentenceBoundary, before, 7,
         "Pike. ", 0, 6},
        {"name, one line", "Edit1", "Pike. Man", QAccessible::LineBoundary, at, 9, "Pike. Man", 0,
         9},
        {"name, no line after", "Edit1", "Pike. Man", QAccessible::LineBoundary, after, 0, "", -1,
         -1},
        {"name, one paragraph", "Edit1", "Pike. Man", QAccessible::ParagraphBoundary, at, 3,
         "Pike. Man", 0, 9},
        {"name, no boundary", "Edit1", "Pike. Man", QAccessible::NoBoundary, at, 5, "Pike. Man", 0,
         9},
        {"name, past the end", "Edit1", "Unit", QAccessible::WordBoundary, at, 5, "", -1, -1},
        {"name, empty", "Edit1", "", QAccessible::WordBoundary, at, -1, "", -1, -1},
        {"spin box, word at the end", "SpinEdit3", "42", QAccessible::WordBoundary, at, 2, "42", 0,
         2},
        {"spin box, character before", "SpinEdit3", "42", QAccessible::CharBoundary, before, -1,
         "2", 1, 2},
        {"spin box, sentence", "SpinEdit7", "9999", QAccessible::SentenceBoundary, at, -1, "9999",
         0, 4},
        {"total damage, the dash", "Edit2", nullptr, QAccessible::WordBoundary, at, 2, "-", 2, 3},
        {"total damage, word at the end", "Edit2", nullptr, QAccessible::WordBoundary, at, -1, "67",
         3, 5},
        {"coefficient, one number", "Edit3", nullptr, QAccessible::WordBoundary, at, -1,
         "4.33333333333333", 0, 16},
        {"coefficient, line at the end", "Edit3", nullptr, QAccessible::LineBoundary, at, 16,
         "4.33333333333333", 0, 16},
        {"memo, first paragraph", "Memo1", nullptr, QAccessible::ParagraphBoundary, at, 0,
         "This coefficient shows the number of turns \n", 0, 44},
        {"memo, paragraph at the end", "Memo1", nullptr, QAccessible::ParagraphBoundary, at, -1,
         "needed to unit in order to kill the same unit", 44, 89},
        {"memo, paragraph before the end", "Memo1", nullptr, QAccessible::ParagraphBoundary, before,
         89, "This coefficient shows the number of turns \n", 0, 44},
        {"memo, last word", "Memo1", nullptr, QAccessible::WordBoundary, at, 89, "unit", 85, 89},
        {"memo, sentence at the end", "Memo1", nullptr, QAccessible::SentenceBoundary, at, -1,
         "needed to unit in order to kill the same unit", 44, 89},
    };
    // A missing text becomes a null QString, while "" becomes an empty one that is not null. The
    // test body needs the difference: null leaves the box as the calculation left it, and empty
    // clears it.
    for (const auto &row : rows)
        QTest::newRow(row.Name) << row.Box << (row.Text ? QString(row.Text) : QString())
                                << int(row.Boundary) << row.Query << row.Offset << row.Piece
                                << row.Start << row.End;
}

void tst_Accessible::textQueries()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(int, boundary);
    QFETCH(int, query);
    QFETCH(int, offset);
    QFETCH(QString, piece);
    QFETCH(int, start);
    QFETCH(int, end);
    // These figures give the damage 44-67 and the coefficient 4.33333333333333, which the rows
    // without a text of their own expect.
    Form->SpinEdit1->setText("2");
    Form->SpinEdit2->setText("3");
    Form->SpinEdit3->setText("5");
    Form->SpinEdit4->setText("5");
    Form->SpinEdit5->setText("10");
    Form->SpinEdit7->setText("20");
    Form->SpinEdit6->setText("3");
    Form->Button2Click();
    // The text is set after the calculation, just before the query. The memo is no line edit, so
    // edit is null for it and it keeps its text.
    if (auto *edit = Form->findChild<QLineEdit *>(box); edit && !text.isNull())
        edit->setText(text);

    QAccessibleTextInterface *reading = Interface(box)->textInterface();
    QVERIFY(reading);
    // -2 is no possible answer, so a query that leaves the offsets untouched is told apart from
    // one that reports -1.
    int gotStart = -2;
    int gotEnd = -2;
    QString got;
    const auto type = TBoundary(boundary);
    switch (TSegmentQuery(query)) {
    case TSegmentQuery::At:
        got = reading->textAtOffset(offset, type, &gotStart, &gotEnd);
        break;
    case TSegmentQuery::Before:
        got = reading->textBeforeOffset(offset, type, &gotStart, &gotEnd);
        break;
    case TSegmentQuery::After:
        got = reading->textAfterOffset(offset, type, &gotStart, &gotEnd);
        break;
    }
    QCOMPARE(got, piece);
    QCOMPARE(gotStart, start);
    QCOMPARE(gotEnd, end);
}

void tst_Accessible::everyTextQueryAnswers_data()
{
    QTest::addColumn<QString>("box");
    for (const char *box : {"Edit1", "SpinEdit5", "Edit2", "Edit3", "Memo1"})
        QTest::newRow(box) << box;
}

// Every boundary at every offset: each answer is a piece of the text at its place, the pieces
// before and after the current one stand on either side of it, and the lines of the memo are
// the lines it shows.
void tst_Accessible::everyTextQueryAnswers()
{
    QFETCH(QString, box);
    // Two spaces in a row, two sentences and a final punctuation mark give the boundaries
    // something to disagree about. The read-only boxes keep the text they start with.
    if (auto *edit = Form->findChild<QLineEdit *>(box); edit && !edit->isReadOnly())
        edit->setText("Knight  rider. Two!");
    QAccessibleTextInterface *reading = Interface(box)->textInterface();
    const QString text = reading->text(0, reading->characterCount());
    const int length = int(text.size());
    for (const TBoundary type :
         {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
          QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary}) {
        int lines = 0;
        for (int offset = -1; offset <= length; ++offset) {
            // Names the boundary type and the offset in the message of a failed check, since one
            // row runs through all of them.
            const QByteArray where =
                QByteArray::number(int(type)) + " at " + QByteArray::number(offset);
            int start = -2, end = -2, beforeStart = -2, beforeEnd = -2, afterStart = -2,
                afterEnd = -2;
            const QString piece = reading->textAtOffset(offset, type, &start, &end);
            const QString previous =
                reading->textBeforeOffset(offset, type, &beforeStart, &beforeEnd);
            const QString next = reading->textAfterOffset(offset, type, &afterStart, &afterEnd);
            // The offset as a position in the text: -1 means its end, so for "1-1" both -1 and 3
            // give place 3.
            const int place = offset < 0 ? length : offset;
            if (start >= 0) {
                // The end counts as inside (place <= end), because at the end of the text the
                // answer is the last piece, which ends there.
                QVERIFY2(start <= place && place <= end && start < end, where);
                QCOMPARE(piece, text.mid(start, end - start));
            } else {
                // The one query for a current piece that may find nothing is for the character at
                // the end of the text.
                QVERIFY2(type == QAccessible::CharBoundary && place == length, where);
            }
            if (beforeStart >= 0) {
                QCOMPARE(previous, text.mid(beforeStart, beforeEnd - beforeStart));
                // The previous piece must end where the current one starts, leaving no gap. With
                // no current piece, that is for the character at the end, it must reach up to the
                // end of the text.
                QVERIFY2(beforeEnd == (start >= 0 ? start : length), where);
            }
            if (afterStart >= 0) {
                QCOMPARE(next, text.mid(afterStart, afterEnd - afterStart));
                QVERIFY2(afterStart == end, where);
            }
            // A line is counted at the offset where it starts, so once each however many offsets
            // it covers. Offset -1 adds nothing, since its place is the end and no piece starts
            // there.
            if (type == QAccessible::LineBoundary && start == place)
                ++lines;
        }
        if (type == QAccessible::LineBoundary && box == "Memo1") {
            int shown = 0;
            // The layout knows how the memo's text is wrapped: each paragraph is a block with one
            // or more lines as shown. With two paragraphs there must be at least 2, so a memo that
            // was not laid out cannot pass with 0.
            for (QTextBlock block = Form->Memo1->document()->begin(); block.isValid();
                 block = block.next())
                shown += block.layout()->lineCount();
            QCOMPARE(lines, shown);
            QVERIFY(shown >= 2);
        }
    }
}

// Supplies main and with it the QApplication that widgets need. The moc output has to be included
// below because the class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(tst_Accessible)
#include "tst_accessible.moc"
