#include "accessible.h"
#include "application.h"
#include "calc.h"
#include "spinedit.h"
#include "unit1.h"
#include "unit2.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

// The main window as an assistive technology sees it, through the same interfaces that the
// AT-SPI bridge reads.
class tst_Accessible : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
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

private:
    QAccessibleInterface *Interface(const QString &name) const;

    std::unique_ptr<TForm1> Form;
};

void tst_Accessible::initTestCase()
{
    InstallAccessibleInterfaces();
    QAccessible::setActive(true);
}

void tst_Accessible::init()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    SetBeepHook([] {});
    Form = std::make_unique<TForm1>();
    Form->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
}

void tst_Accessible::cleanup()
{
    Form.reset();
    SetBeepHook(nullptr);
}

QAccessibleInterface *tst_Accessible::Interface(const QString &name) const
{
    return QAccessible::queryAccessibleInterface(Form->findChild<QWidget *>(name));
}

void tst_Accessible::windows()
{
    QAccessibleInterface *main = QAccessible::queryAccessibleInterface(Form.get());
    QCOMPARE(main->role(), QAccessible::Window);
    QCOMPARE(main->text(QAccessible::Name), QString("Quorvel info v1.0 beta"));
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

    const struct {
        const char *Widget;
        QAccessible::Role Role;
        const char *Name;
        const char *Label;
    } rows[] = {
        {"Edit1", QAccessible::EditableText, "Unit name", "Label1"},
        {"SpinEdit1", QAccessible::SpinBox, "Unit damage, lowest", "Label2"},
        {"SpinEdit2", QAccessible::SpinBox, "Unit damage, highest", "Label3"},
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
    QCOMPARE(iface->parent(), QAccessible::queryAccessibleInterface(Form.get()));
    const auto labels = iface->relations(QAccessible::Label);
    if (label.isEmpty()) {
        QVERIFY(labels.isEmpty());
    } else {
        QCOMPARE(labels.size(), 1);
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

    QTest::newRow("inside") << "SpinEdit3" << 42.0 << "42";
    QTest::newRow("above the maximum") << "SpinEdit3" << 1000.0 << "100";
    QTest::newRow("below the minimum") << "SpinEdit7" << -5.0 << "1";
    QTest::newRow("quantity maximum") << "SpinEdit7" << 1e12 << "9999";
    QTest::newRow("fraction rounds") << "SpinEdit5" << 7.6 << "8";
}

void tst_Accessible::spinValue()
{
    QFETCH(QString, spin);
    QFETCH(double, set);
    QFETCH(QString, text);
    auto *box = Form->findChild<TSpinEdit *>(spin);
    QAccessibleValueInterface *value = Interface(spin)->valueInterface();
    QVERIFY(value);
    QCOMPARE(value->minimumValue().toInt(), 1);
    QCOMPARE(value->maximumValue().toInt(), box->Maximum());
    QCOMPARE(value->minimumStepSize().toInt(), 1);
    value->setCurrentValue(set);
    QCOMPARE(box->text(), text);
    QCOMPARE(value->currentValue().toInt(), text.toInt());
    QCOMPARE(Interface(spin)->textInterface()->text(0, int(text.size())), text);
}

void tst_Accessible::spinTextIsLikeAPaste()
{
    QAccessibleEditableTextInterface *editable = Interface("SpinEdit3")->editableTextInterface();
    QVERIFY(editable);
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
    const QStringList figures = {"2", "3", "", "5", "10", "20", "3"};
    const QList<TSpinEdit *> spins = {Form->SpinEdit1, Form->SpinEdit2, Form->SpinEdit3,
                                      Form->SpinEdit4, Form->SpinEdit5, Form->SpinEdit7,
                                      Form->SpinEdit6};
    for (int i = 0; i < spins.size(); ++i)
        spins[i]->setText(figures[i]);
    // The press action does not move the focus out of the box being typed in.
    Form->SpinEdit3->setFocus();
    QTRY_VERIFY(Form->SpinEdit3->hasFocus());
    Form->SpinEdit3->setText("1000");
    QAccessibleActionInterface *action = Interface("Button2")->actionInterface();
    QVERIFY(action);
    action->doAction(QAccessibleActionInterface::pressAction()); // clicks once it has animated
    QTRY_COMPARE(Form->SpinEdit3->text(), QString("100"));
    QVERIFY(Form->SpinEdit3->hasFocus());
    const TCalcResult expected = Calculate({2, 3, 100, 5, 10, 20, 3}, '.');
    QCOMPARE(Form->Edit2->text(), QString::fromStdString(expected.TotalDamageText));
    QCOMPARE(Form->Edit3->text(), QString::fromStdString(expected.CoefficientText));
}

QTEST_MAIN(tst_Accessible)
#include "tst_accessible.moc"
