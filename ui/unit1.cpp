/*
 * Builds the main window in fixed pixel coordinates and turns its button clicks into actions.
 * Calculate gathers the spin boxes into one TUnitFigures, hands it to the calculation with the
 * current separator, then shows and announces the two texts; Save takes the name and the
 * coefficient from their boxes as they stand and appends a line to the unit list. The separator is
 * shared state: it is read once the spin boxes exist and again at each locale change, and serves
 * those boxes and the calculation alike.
 */
#include "unit1.h"

#include "beep.h"
#include "calc.h"
#include "codepage.h"
#include "decimalseparator.h"
#include "errorbox.h"
#include "faces.h"
#include "formrules.h"
#include "lineedit.h"
#include "notice.h"
#include "spinedit.h"
#include "taskbarentry.h"
#include "unit2.h"
#include "windowlook.h"
#include "windowtexts.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>

#include <limits>

namespace {

// Keeps the widget's own type, so a new widget can be named, placed and stored in its member in
// one expression. The geometry is in the parent's coordinates.
template <typename Widget> Widget *Placed(Widget *widget, const char *name, QRect geometry)
{
    widget->setObjectName(name);
    widget->setGeometry(geometry);
    return widget;
}

// An input with the label that introduces it; a screen reader says the label's words as the
// input's name.
template <typename Widget> Widget *Labelled(Widget *widget, QLabel *label)
{
    label->setBuddy(widget);
    // The name is copied once, so the label needs its final text by now. Trimming drops the spaces
    // that pad a label towards its box.
    widget->setAccessibleName(label->text().trimmed());
    return widget;
}

TSpinEdit *NewSpinEdit(const char *name, int maximum, QRect geometry, QWidget *parent)
{
    return Placed(new TSpinEdit(1, maximum, parent), name, geometry);
}

QPushButton *NewButton(const char *name, const QString &text, QRect geometry, QWidget *parent)
{
    return Placed(new QPushButton(text, parent), name, geometry);
}

// A result reads from its first character, however little of it fits the box.
void ShowResult(QLineEdit *box, const QString &text)
{
    box->setText(text);
    // setText leaves the cursor at the end, which would scroll a long text to its tail.
    box->setCursorPosition(0);
}

} // namespace

TForm1::TForm1(QWidget *parent)
    : QWidget(parent, MainWindowType() | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName("Form1");
    setWindowTitle(Form1Text::Caption);
    ApplyWindowLook(this, 201, 289);
    // Closing it ends the program, tool window or not (Qt clears this for one).
    setAttribute(Qt::WA_QuitOnClose);

    // Labels first: the spin boxes take their texts as accessible names.
    Label1 = NewLabel("Label1", Form1Text::Label1, {8, 8, 48, 13}, this);
    Label2 = NewLabel("Label2", Form1Text::Label2, {8, 32, 63, 13}, this);
    Label3 = NewLabel("Label3", Form1Text::Label3, {131, 32, 3, 13}, this);
    Label4 = NewLabel("Label4", Form1Text::Label4, {8, 56, 51, 13}, this);
    Label5 = NewLabel("Label5", Form1Text::Label5, {8, 80, 60, 13}, this);
    Label7 = NewLabel("Label7", Form1Text::Label7, {8, 104, 44, 13}, this);
    Label9 = NewLabel("Label9", Form1Text::Label9, {8, 130, 39, 13}, this);
    Label8 = NewLabel("Label8", Form1Text::Label8, {16, 155, 93, 13}, this);
    Label10 = NewLabel("Label10", Form1Text::Label10, {8, 178, 65, 13}, this);
    Label11 = NewLabel("Label11", Form1Text::Label11, {8, 203, 91, 13}, this);
    Label6 = NewLabel("Label6", Form1Text::Label6, {56, 265, 138, 13}, this);

    Edit1 = Placed(new TLineEdit(Form1Text::Edit1, this), "Edit1", {64, 5, 129, 21});
    // QLineEdit stops at 32767 characters unless told otherwise.
    Edit1->setMaxLength(std::numeric_limits<int>::max());
    // What the box shows is then what Save writes.
    KeepToSystemCodePage(Edit1);
    KeepNameFace(Edit1);
    Labelled(Edit1, Label1);
    // The two damage boxes share one label, and the dash between them introduces the second. A
    // screen reader says an input's label and then its name where the two differ, so these
    // boxes have names of their own and no label.
    SpinEdit1 = NewSpinEdit("SpinEdit1", MaxDamage, {72, 29, 57, 22}, this);
    SpinEdit1->setAccessibleName(Form1Text::SpinEdit1Name);
    SpinEdit2 = NewSpinEdit("SpinEdit2", MaxDamage, {136, 29, 57, 22}, this);
    SpinEdit2->setAccessibleName(Form1Text::SpinEdit2Name);
    SpinEdit3 = Labelled(NewSpinEdit("SpinEdit3", MaxSkill, {72, 53, 49, 22}, this), Label4);
    SpinEdit4 = Labelled(NewSpinEdit("SpinEdit4", MaxSkill, {72, 77, 49, 22}, this), Label5);
    SpinEdit5 = Labelled(NewSpinEdit("SpinEdit5", MaxHitPoints, {72, 101, 49, 22}, this), Label7);
    SpinEdit7 = Labelled(NewSpinEdit("SpinEdit7", MaxQuantity, {72, 128, 49, 22}, this), Label9);
    SpinEdit6 = Labelled(NewSpinEdit("SpinEdit6", MaxSkill, {120, 152, 49, 22}, this), Label8);
    Button2 = NewButton("Button2", Form1Text::Button2, {128, 53, 65, 28}, this);
    Button3 = NewButton("Button3", Form1Text::Button3, {128, 87, 65, 26}, this);
    Button1 = NewButton("Button1", Form1Text::Button1, {128, 119, 65, 26}, this);
    Edit2 = Placed(new QLineEdit(Form1Text::Edit2, this), "Edit2", {88, 175, 105, 21});
    Edit2->setReadOnly(true);
    Labelled(Edit2, Label10);
    Edit3 = Placed(new QLineEdit(Form1Text::Edit3, this), "Edit3", {104, 200, 89, 21});
    Edit3->setReadOnly(true);
    Labelled(Edit3, Label11);

    Memo1 = Placed(new QPlainTextEdit(this), "Memo1", {8, 224, 185, 33});
    Memo1->setAccessibleName(Form1Text::Memo1Name);
    Memo1->setPlainText(Form1Text::Memo1);
    KeepFace(Memo1, MemoFont);
    Memo1->setReadOnly(true);
    Memo1->document()->setDocumentMargin(1);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setTabChangesFocus(true);
    Memo1->setFocusPolicy(Qt::StrongFocus);

    Button4 = NewButton("Button4", Form1Text::Button4, {8, 264, 41, 17}, this);
    // Made once and kept hidden until asked for; being a child, it is deleted with this window.
    Form2 = new TForm2(this);
    ResultNotice = new TNotice(this);
    ResultNotice->setObjectName("ResultNotice");

    // Follows the rows rather than the names: SpinEdit7 lies at y 128, above SpinEdit6 at y 152.
    QWidget *order[] = {Edit1,     SpinEdit1, SpinEdit2, SpinEdit3, SpinEdit4,
                        SpinEdit5, SpinEdit7, SpinEdit6, Button2,   Button3,
                        Button1,   Edit2,     Edit3,     Memo1,     Button4};
    // Each call places the second widget right after the first, so the pairs are chained from the
    // front: 15 widgets make 14 calls.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    for (QPushButton *button : {Button1, Button2, Button3, Button4}) {
        button->setAutoDefault(false);
        button->installEventFilter(this);
    }

    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);

    // Has to follow the spin boxes' creation, as it looks them up among the children.
    ReadDecimalSeparator();
    Edit1->setFocus();
    // With the name selected, the first character typed replaces it.
    Edit1->selectAll();
}

void TForm1::Button2Click()
{
    RunAction([this] {
        // Not every way of pressing the button moves the focus out of a spin box first.
        for (TSpinEdit *spin : findChildren<TSpinEdit *>())
            spin->BringIntoRange();
        // Read only after the loop above, as the calculation promises nothing for a figure outside
        // its box's range.
        TUnitFigures figures;
        figures.DamageMin = SpinEdit1->Value();
        figures.DamageMax = SpinEdit2->Value();
        figures.AttackSkill = SpinEdit3->Value();
        figures.DefenseSkill = SpinEdit4->Value();
        figures.HitPoints = SpinEdit5->Value();
        figures.Quantity = SpinEdit7->Value();
        figures.EnemyDefenseSkill = SpinEdit6->Value();
        const TCalcResult result = Calculate(figures, Separator);
        ShowResult(Edit2, FromSystemBytes(result.TotalDamageText));
        ShowResult(Edit3, FromSystemBytes(result.CoefficientText));
        // Built from the boxes, so what is spoken is what is shown.
        ResultNotice->Announce(QString::fromStdU16String(
            ResultsAnnouncement(Edit2->text().toStdU16String(), Edit3->text().toStdU16String())));
    });
}

void TForm1::Button3Click()
{
    Beep();
    RunAction([this] {
        // The coefficient is the text on show, not a new calculation. The code page goes along
        // because it decides how many columns a character fills.
        const std::string line = FormatUnitLine(ToSystemBytes(Edit1->text()),
                                                ToSystemBytes(Edit3->text()), SystemCodePage());
        AppendUnitLine(UnitListFileName, line);
    });
}

void TForm1::Button1Click()
{
    // The About window does not hold the program open: Qt clears WA_QuitOnClose for a Qt::Tool
    // window.
    close();
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    // Enter presses the focused button, as Space does.
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        auto *button = qobject_cast<QPushButton *>(watched);
        // The keypad's Enter carries KeypadModifier, which is masked out; with Ctrl, Shift or Alt
        // held the key goes on to the button as usual.
        if (button && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & ~Qt::KeypadModifier)) {
            button->click();
            // Consumed here, so the button does not handle the same key again.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::changeEvent(QEvent *event)
{
    // Texts already in the result boxes keep the old separator until the next Calculate.
    if (event->type() == QEvent::LocaleChange)
        ReadDecimalSeparator();
    QWidget::changeEvent(event);
}

void TForm1::showEvent(QShowEvent *event)
{
    // Later shows keep the place the user gave the window. On a 1920 by 1040 area at the origin
    // the centre is (959, 519) and the window's own is (100, 144), so it moves to (859, 375);
    // without a screen the empty rectangle leaves it where it is.
    if (!Centred) {
        Centred = true;
        CentreOn(this, screen() ? screen()->availableGeometry() : QRect());
    }
    QWidget::showEvent(event);
}

void TForm1::ReadDecimalSeparator()
{
    // The :: reaches the free function; inside the class the plain name finds the member, which
    // takes no arguments.
    Separator = ::DecimalSeparator(SystemDecimalPoint());
    for (TSpinEdit *spin : findChildren<TSpinEdit *>())
        spin->SetDecimalSeparator(QChar::fromLatin1(Separator));
}

void TForm1::Button4Click()
{
    // Already open: left where it is, neither activated nor raised.
    if (Form2->isVisible())
        return;
    Form2->show();
    Form2->activateWindow();
}
