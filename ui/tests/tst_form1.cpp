/*
 * Works a live main window as a user would, with clicks, keys, input method commits, drops and
 * accessibility calls, then compares what the boxes show, what the list file holds and how often
 * the program beeped. Each test, and each row of its data, gets a new form in an empty temporary
 * folder that is also the working folder; init sets these up and cleanup takes them down. Beeps
 * reach a shared static counter through a hook. On Windows, TCatchDwm redirects the program's
 * imports of four window manager functions to catchers, which note the arguments in the global
 * DwmCalls and pass the calls on.
 */
#include "accessible.h"
#include "beep.h"
#include "calc.h"
#include "codepage.h"
#include "decimalseparator.h"
#include "errorbox.h"
#include "spinedit.h"
#include "taskbarentry.h"
#include "unit1.h"
#include "unit2.h"

#include <QAccessible>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <iterator>
#include <memory>

#ifdef Q_OS_WIN
#include <windows.h>

#include <dwmapi.h>

#include <cstring>

namespace {

// What the program asks of the desktop window manager about the taskbar's pictures, caught on
// its way there: Windows draws those pictures itself, where no test can look, and wine none.
struct TDwmCalls {
    // In the order of the calls. A call that sets an attribute to FALSE, or passes a value of
    // another size than a BOOL, leaves no entry.
    QList<QPair<HWND, DWORD>> AttributesSet; // to TRUE
    // The last picture handed over, as a copy of its pixels, so it stays valid after the program
    // deletes its bitmap.
    QImage Thumbnail;
    QImage Preview;
    // (-1, -1) when the program passed no offset at all.
    QPoint PreviewOffset;
    // Counts from the making of a TCatchDwm; a test compares it with an earlier reading, not with
    // a fixed number.
    int Invalidations = 0;
};
// Global because the catchers must have the exact signatures of the functions they stand in for,
// which leave no room for a pointer to a test.
TDwmCalls DwmCalls;

// The order is shared with Original and Catchers: entry i of each array belongs to the same
// function, and each catcher finds the function to pass on to by its fixed index. A change to one
// array must be made in all three, and in the indices.
const char *const CaughtFunctions[] = {"DwmSetWindowAttribute", "DwmSetIconicThumbnail",
                                       "DwmSetIconicLivePreviewBitmap",
                                       "DwmInvalidateIconicBitmaps"};
// Filled by TCatchDwm. An entry stays nullptr when the program does not import that function.
void *Original[std::size(CaughtFunctions)] = {};

// Like the other catchers, it casts the saved address to its own type, so the call is passed on
// with the same arguments and the result goes back to the program unchanged.
HRESULT WINAPI SetWindowAttribute(HWND window, DWORD attribute, LPCVOID value, DWORD size)
{
    // The size is compared first, so that the value is read as a BOOL only when the caller says it
    // is as large as one.
    if (size == sizeof(BOOL) && *static_cast<const BOOL *>(value))
        DwmCalls.AttributesSet.append({window, attribute});
    return reinterpret_cast<decltype(&SetWindowAttribute)>(Original[0])(window, attribute, value,
                                                                        size);
}

HRESULT WINAPI SetIconicThumbnail(HWND window, HBITMAP bitmap, DWORD flags)
{
    // Copied before the call is passed on, while the bitmap is certain to be the caller's still.
    DwmCalls.Thumbnail = QImage::fromHBITMAP(bitmap);
    return reinterpret_cast<decltype(&SetIconicThumbnail)>(Original[1])(window, bitmap, flags);
}

HRESULT WINAPI SetIconicLivePreviewBitmap(HWND window, HBITMAP bitmap, POINT *client, DWORD flags)
{
    DwmCalls.Preview = QImage::fromHBITMAP(bitmap);
    // The offset is optional, so a null pointer is turned into a value that no real offset of a
    // client area within its frame equals.
    DwmCalls.PreviewOffset = client ? QPoint(client->x, client->y) : QPoint(-1, -1);
    return reinterpret_cast<decltype(&SetIconicLivePreviewBitmap)>(Original[2])(window, bitmap,
                                                                                client, flags);
}

HRESULT WINAPI InvalidateIconicBitmaps(HWND window)
{
    ++DwmCalls.Invalidations;
    return reinterpret_cast<decltype(&InvalidateIconicBitmaps)>(Original[3])(window);
}

// In the order of CaughtFunctions.
void *const Catchers[] = {reinterpret_cast<void *>(SetWindowAttribute),
                          reinterpret_cast<void *>(SetIconicThumbnail),
                          reinterpret_cast<void *>(SetIconicLivePreviewBitmap),
                          reinterpret_cast<void *>(InvalidateIconicBitmaps)};

// Points this program's import of a dwmapi.dll function at another, and gives back the one it
// pointed at (nullptr when the program does not import it).
void *ReplaceImport(const char *function, void *replacement)
{
    // The handle of the running executable is the address it is loaded at, and the offsets in its
    // headers count from there. Only the executable's own import table is changed, so calls that
    // Qt's libraries make to dwmapi.dll are not caught.
    auto *base = reinterpret_cast<BYTE *>(GetModuleHandleW(nullptr));
    const auto *headers = reinterpret_cast<IMAGE_NT_HEADERS *>(
        base + reinterpret_cast<IMAGE_DOS_HEADER *>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY &imports =
        headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // One descriptor for each imported library; a descriptor with a zero Name ends the table.
    for (auto *dll = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR *>(base + imports.VirtualAddress);
         dll->Name; ++dll) {
        // The case of a library's name in the import table depends on how the program was linked,
        // so it is ignored.
        if (_stricmp(reinterpret_cast<const char *>(base + dll->Name), "dwmapi.dll") != 0)
            continue;
        // Two parallel arrays: the first keeps the names of the imported functions, the second
        // holds the addresses the loader put in for them. Both are stepped together, so the entry
        // whose name matches gives the address to change.
        auto *name = reinterpret_cast<IMAGE_THUNK_DATA *>(base + dll->OriginalFirstThunk);
        auto *address = reinterpret_cast<IMAGE_THUNK_DATA *>(base + dll->FirstThunk);
        for (; name->u1.AddressOfData; ++name, ++address) {
            // An import by ordinal has no name, and its value is no offset. It must be ruled out
            // before the string comparison, which would otherwise read from a meaningless address.
            if (IMAGE_SNAP_BY_ORDINAL(name->u1.Ordinal) ||
                std::strcmp(
                    reinterpret_cast<IMAGE_IMPORT_BY_NAME *>(base + name->u1.AddressOfData)->Name,
                    function) != 0)
                continue;
            DWORD protection = 0;
            // The loader may leave the address table read-only, so the one entry is made writable
            // for the exchange and then given its former protection.
            VirtualProtect(&address->u1.Function, sizeof address->u1.Function, PAGE_READWRITE,
                           &protection);
            void *const replaced = reinterpret_cast<void *>(address->u1.Function);
            address->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
            // The last argument only receives the protection just replaced, which is of no use
            // here, but the call fails without a place to put it.
            VirtualProtect(&address->u1.Function, sizeof address->u1.Function, protection,
                           &protection);
            return replaced;
        }
    }
    // Reached when the library or the function is not among the imports; nothing has been changed
    // then.
    return nullptr;
}

// Catches those calls for as long as it lives.
class TCatchDwm {
public:
    // Only one may live at a time. A second would find the catchers in the import table and save
    // them as the originals, and each catcher would then call itself without end.
    TCatchDwm()
    {
        // Emptied here and not in the destructor, so that a test starts without the records of the
        // one before.
        DwmCalls = {};
        for (size_t i = 0; i < std::size(CaughtFunctions); ++i)
            Original[i] = ReplaceImport(CaughtFunctions[i], Catchers[i]);
    }
    // Puts the saved addresses back. An entry that is nullptr was never replaced, and writing it
    // would be wrong, so it is passed over.
    ~TCatchDwm()
    {
        for (size_t i = 0; i < std::size(CaughtFunctions); ++i) {
            if (Original[i])
                ReplaceImport(CaughtFunctions[i], Original[i]);
        }
    }
    // True only when all four functions were found among the imports. A test asks this first,
    // since a function that is not caught would leave its records empty for no fault of the
    // program.
    bool Catches() const
    {
        return std::all_of(std::begin(Original), std::end(Original), [](void *f) { return f; });
    }
};

// Alike to the eye: the same picture when both are shrunk to a few pixels.
bool LooksAlike(const QImage &a, const QImage &b)
{
    // Smooth scaling averages the pixels under each of the 144 left, so differences in how two
    // pictures were scaled mostly vanish while the layout of light and dark remains. Ignoring the
    // aspect ratio gives both the same 12 by 12 size, so a 100 by 143 thumbnail can be held
    // against the 201 by 289 window.
    const QImage small = a.scaled(12, 12, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_RGB32);
    const QImage other = b.scaled(12, 12, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            // Each colour channel may differ by up to 24 of 255: 200 against 224 is alike, 200
            // against 225 is not. One pixel beyond that in one channel is enough to call the
            // pictures different.
            const QRgb p = small.pixel(x, y), q = other.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > 24 || std::abs(qGreen(p) - qGreen(q)) > 24 ||
                std::abs(qBlue(p) - qBlue(q)) > 24)
                return false;
        }
    }
    return true;
}

} // namespace
#endif

// How Calculate is pressed while the focus is still in a box.
enum class Press { Mouse, KeepFocus };
// Lets the type stand in a column of test data, which keeps its values in a QVariant.
Q_DECLARE_METATYPE(Press)

// How a name comes into the name box: typed key by key, committed whole by an input method,
// pasted, dropped from another program, or written by an assistive technology as the box's value
// or over its text.
enum class Entry { Typed, Composed, Pasted, Dropped, SetAsValue, Replaced };
Q_DECLARE_METATYPE(Entry)

class tst_TForm1 : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds these slots by name and runs the tests in the order declared: initTestCase
    // once before all, init and cleanup around each test and each of its rows, and a slot ending
    // in _data ahead of the test it is named after, to fill its table.
    void initTestCase();
    void init();
    void cleanup();
    void startsWithTheInitialTexts();
    void geometry_data();
    void geometry();
    void tabOrder();
    void calculateBringsBoxesIntoRange_data();
    void calculateBringsBoxesIntoRange();
    void resultsShowTheirStart_data();
    void resultsShowTheirStart();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void decimalSeparatorFollowsTheSystem_data();
    void decimalSeparatorFollowsTheSystem();
    void saveWritesTheShownCoefficient();
    void saveWritesNamesInTheSystemCodePage();
    void nameBoxHoldsOnlyWhatSaveWrites_data();
    void nameBoxHoldsOnlyWhatSaveWrites();
    void nameCursorStaysInTextDuringComposition_data();
    void nameCursorStaysInTextDuringComposition();
    void saveWithoutAListShowsTheErrorBox();
    void quitClosesTheWindow();
    void oneTaskbarEntryBearsTheTitle();
#ifdef Q_OS_WIN
    void taskbarPicturesShowTheMainWindow_data();
    void taskbarPicturesShowTheMainWindow();
#endif
    void windowsStayAtTheirSize_data();
    void windowsStayAtTheirSize();
    void applicationTitle_data();
    void applicationTitle();
    void errorBoxText_data();
    void errorBoxText();
    void decimalSeparator_data();
    void decimalSeparator();

private:
    QByteArray ListBytes() const;
    void SetFigures(const QStringList &figures);

    // Static, as the hook is called without an object; the counter is therefore static too, and
    // shared by all tests.
    static void CountBeep()
    {
        ++Beeps;
    }
    // Set to zero by init before each row, so a test can compare it with an exact count.
    static inline int Beeps = 0;

    // Exists from init to cleanup. A test that needs a window not yet shown makes one of its own.
    std::unique_ptr<TForm1> Form;
    std::unique_ptr<QTemporaryDir> Folder;
    // The working folder to go back to, as the temporary one cannot stay current once it is
    // deleted.
    QString StartFolder;
};

// Once for the whole run, before the first form is made.
void tst_TForm1::initTestCase()
{
    WatchRegionalSettings();
    // The program's own, through which a client writes into the name box.
    InstallAccessibleInterfaces();
}

void tst_TForm1::init()
{
    // Keeps whatever reads Qt's default locale the same on each machine. The form's decimal
    // separator must not come from here: decimalSeparatorFollowsTheSystem expects a comma under
    // de_DE although this default is US English.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Beeps = 0;
    // Set before the form is made, so a beep while it is built would be counted as well.
    SetBeepHook(CountBeep);
    Folder = std::make_unique<QTemporaryDir>();
    StartFolder = QDir::currentPath();
    // The tests create and read the list in this folder but never tell the form of it; the working
    // folder is the only link between them, so it must be set before a test saves.
    QDir::setCurrent(Folder->path());
    Form = std::make_unique<TForm1>();
    Form->show();
    Form->activateWindow();
    // Without an active window no widget has the focus, and the focus and key tests would fail for
    // reasons of the desktop. When this check fails, Qt Test does not run the test itself.
    QVERIFY(QTest::qWaitForWindowActive(Form.get()));
}

// The order matters: the form goes while its folder still exists, and the working folder is left
// before it is deleted, since Windows does not delete a folder that is a process's current one.
void tst_TForm1::cleanup()
{
    Form.reset();
    QDir::setCurrent(StartFolder);
    Folder.reset();
    SetBeepHook(nullptr);
}

// Opened without text mode, so the line ends come back as the bytes written, \r\n included. A
// marker stands for a list that cannot be opened, which an empty result could not tell from an
// empty list.
QByteArray tst_TForm1::ListBytes() const
{
    QFile list(Folder->filePath(UnitListFileName));
    return list.open(QIODevice::ReadOnly) ? list.readAll() : QByteArray("<missing>");
}

void tst_TForm1::startsWithTheInitialTexts()
{
    QCOMPARE(Form->windowTitle(), QString("Quorvel info v1.0 beta"));
    QCOMPARE(Form->size(), QSize(201, 289));
    // Equal limits are what make the window's size fixed.
    QCOMPARE(Form->minimumSize(), Form->maximumSize());
    const Qt::WindowFlags flags = Form->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(Form->Edit1->text(), QString("Unit"));
    QCOMPARE(Form->Edit2->text(), QString("1-1"));
    QCOMPARE(Form->Edit3->text(), QString("1"));
    QVERIFY(Form->Edit2->isReadOnly() && Form->Edit3->isReadOnly() && Form->Memo1->isReadOnly());
    // The space before the line break belongs to the expected text.
    QCOMPARE(Form->Memo1->toPlainText(), QString("This coefficient shows the number of turns \n"
                                                 "needed to unit in order to kill the same unit"));
    // Focus arrives through events after the window is activated, so it is waited for and not read
    // once.
    QTRY_VERIFY(Form->Edit1->hasFocus());
    QCOMPARE(Form->Edit1->selectedText(), QString("Unit"));
    // These boxes are editors inside a TSpinEdit, so the text is read from the inner editor.
    for (TSpinEdit *spin : Form->findChildren<TSpinEdit *>())
        QCOMPARE(spin->Editor()->text(), QString("1"));
    QCOMPARE(Form->SpinEdit3->Editor()->accessibleName(), QString("Attack skill"));
    QCOMPARE(Form->SpinEdit7->Maximum(), 9999);
    QCOMPARE(Form->SpinEdit5->Maximum(), 500);
    // A QLineEdit takes 32767 characters unless told otherwise, so a larger limit shows that the
    // form raised it.
    QVERIFY(Form->Edit1->maxLength() > 32767);
}

void tst_TForm1::geometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");

    // Left, top, width and height within the form. The right-hand column ends at one edge: Edit1
    // at 64 + 129, SpinEdit2 at 136 + 57 and Button2 at 128 + 65 all reach 193, which leaves 8
    // pixels of the 201. A name is both the row's label and the object name looked up.
    const struct {
        const char *Name;
        QRect Rect;
    } controls[] = {
        {"Edit1", {64, 5, 129, 21}},      {"SpinEdit1", {72, 29, 57, 22}},
        {"SpinEdit2", {136, 29, 57, 22}}, {"SpinEdit3", {72, 53, 49, 22}},
        {"SpinEdit4", {72, 77, 49, 22}},  {"SpinEdit5", {72, 101, 49, 22}},
        {"SpinEdit7", {72, 128, 49, 22}}, {"SpinEdit6", {120, 152, 49, 22}},
        {"Button2", {128, 53, 65, 28}},   {"Button3", {128, 87, 65, 26}},
        {"Button1", {128, 119, 65, 26}},  {"Edit2", {88, 175, 105, 21}},
        {"Edit3", {104, 200, 89, 21}},    {"Memo1", {8, 224, 185, 33}},
        {"Button4", {8, 264, 41, 17}},    {"Label1", {8, 8, 48, 13}},
        {"Label2", {8, 32, 63, 13}},      {"Label3", {131, 32, 3, 13}},
        {"Label4", {8, 56, 51, 13}},      {"Label5", {8, 80, 60, 13}},
        {"Label7", {8, 104, 44, 13}},     {"Label9", {8, 130, 39, 13}},
        {"Label8", {16, 155, 93, 13}},    {"Label10", {8, 178, 65, 13}},
        {"Label11", {8, 203, 91, 13}},    {"Label6", {56, 265, 138, 13}},
    };
    for (const auto &control : controls)
        QTest::newRow(control.Name) << QString(control.Name) << control.Rect;
}

void tst_TForm1::geometry()
{
    QFETCH(QString, name);
    QFETCH(QRect, rect);
    const auto *widget = Form->findChild<QWidget *>(name);
    // Fails here for a control that is missing or has lost its object name, before the pointer is
    // used.
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), rect);
    // A label that took the focus would also become a stop in tabOrder.
    if (qobject_cast<const QLabel *>(widget))
        QCOMPARE(widget->focusPolicy(), Qt::NoFocus);
}

// Starts in Edit1 and presses Tab fifteen times, once for each name, so that the last press must
// come back to Edit1 and close the circle.
void tst_TForm1::tabOrder()
{
    const QStringList expected = {"SpinEdit1", "SpinEdit2", "SpinEdit3", "SpinEdit4", "SpinEdit5",
                                  "SpinEdit7", "SpinEdit6", "Button2",   "Button3",   "Button1",
                                  "Edit2",     "Edit3",     "Memo1",     "Button4",   "Edit1"};
    QTRY_VERIFY(Form->Edit1->hasFocus());
    QStringList visited;
    for (int i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *focus = QApplication::focusWidget();
        // The focus inside a spin box lies in its editor, so the box around it is reported. The
        // parent of an ordinary control is no TSpinEdit, and the control itself is kept.
        if (auto *spin = qobject_cast<TSpinEdit *>(focus->parentWidget()))
            focus = spin;
        visited << focus->objectName();
        // Asks for the focused widget again, because focus may by now be the spin box and not the
        // editor that holds the selection.
        if (auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
            QCOMPARE(edit->selectedText(), edit->text()); // entering selects the whole text
    }
    QCOMPARE(visited, expected);
}

// Fills the boxes from the first on, without calculating. A shorter list leaves the later boxes
// alone; one longer than seven would run past the array.
void tst_TForm1::SetFigures(const QStringList &figures)
{
    // The order down the window, not by number: the sixth figure is the quantity in SpinEdit7 and
    // the seventh goes to SpinEdit6.
    TSpinEdit *spins[] = {Form->SpinEdit1, Form->SpinEdit2, Form->SpinEdit3, Form->SpinEdit4,
                          Form->SpinEdit5, Form->SpinEdit7, Form->SpinEdit6};
    for (int i = 0; i < figures.size(); ++i)
        spins[i]->setText(figures[i]);
}

void tst_TForm1::resultsShowTheirStart_data()
{
    QTest::addColumn<QStringList>("figures");
    QTest::addColumn<QString>("coefficient");

    // The value is 1/700 = 0.00142857142857142857..., rounded to fifteen significant digits. The
    // zeros in front do not count among them, which makes this text longer than the next row's.
    QTest::newRow("smallest coefficient")
        << QStringList{"100", "100", "100", "1", "1", "1", "1"} << "0.00142857142857143";
    // 13/3, with one digit before the separator and fourteen after it.
    QTest::newRow("fifteen digits")
        << QStringList{"2", "3", "5", "5", "10", "20", "3"} << "4.33333333333333";
    // A whole result is shown with neither separator nor trailing zeros, while the damage in Edit2
    // is at its longest.
    QTest::newRow("largest stack damage")
        << QStringList{"100", "100", "100", "100", "500", "9999", "1"} << "5";
}

void tst_TForm1::resultsShowTheirStart()
{
    QFETCH(QStringList, figures);
    QFETCH(QString, coefficient);
    SetFigures(figures);
    QTest::mouseClick(Form->Button2, Qt::LeftButton);
    QCOMPARE(Form->Edit3->text(), coefficient);
    for (QLineEdit *box : {Form->Edit2, Form->Edit3}) {
        // Cursor at the start, so that a result too long for its box shows its first digits and
        // not its last.
        QCOMPARE(box->cursorPosition(), 0);
        // The box scrolls to its cursor when it paints; the first character's left edge must
        // then lie inside the box.
        box->grab();
        // Asks where the cursor is drawn, which tells how far the text has scrolled. Its centre
        // must lie in the first quarter of the box: for Edit3, 89 pixels wide, at 0 to 21.
        const QRect cursor = box->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        QVERIFY2(cursor.center().x() >= 0 && cursor.center().x() < box->width() / 4,
                 qPrintable(QString::number(cursor.center().x())));
    }
}

void tst_TForm1::calculateBringsBoxesIntoRange_data()
{
    QTest::addColumn<Press>("press");
    QTest::addColumn<QString>("attack");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("attackShown");
    QTest::addColumn<QString>("quantityShown");
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("coefficient");

    // Figures 2, 3, attack, 5, 10, quantity, 3: attack 100 makes the factor 6.82 and the hit
    // 17, attack 1 the factor 0.88 and the hit 2; the life is 13 either way. The attack box has
    // the focus: a mouse click takes it to the button first, click() (as a screen reader's
    // action) leaves it in the box.
    for (const auto &[press, how] :
         {std::pair{Press::Mouse, "mouse"}, {Press::KeepFocus, "click()"}}) {
        // Zero is raised to 1 and the sum uses that 1: 2 × 20 × 0.88 = 35.2 and 3 × 20 × 0.88 =
        // 52.8, both cut to whole numbers. The coefficient is the life over the hit, 13 / 2 = 6.5.
        QTest::addRow("%s: zero shows one", how) << press << "0"
                                                 << "20"
                                                 << "1"
                                                 << "20"
                                                 << "35-52"
                                                 << "6.5";
        // A text that cannot be read as a number is neither corrected nor cut; the sum takes 1 for
        // it, hence the same results as for zero.
        QTest::addRow("%s: too large for 32 bits keeps its text", how) << press << "99999999999"
                                                                       << "20"
                                                                       << "99999999999"
                                                                       << "20"
                                                                       << "35-52"
                                                                       << "6.5";
        QTest::addRow("%s: empty keeps its text", how) << press << ""
                                                       << "20"
                                                       << ""
                                                       << "20"
                                                       << "35-52"
                                                       << "6.5";
        // Both boxes come down to their maximum: 2 × 9999 × 6.82 = 136386.36 and 3 × 9999 × 6.82 =
        // 204579.54, cut to whole numbers, and 13 / 17 = 0.764705882352941.
        QTest::addRow("%s: above", how) << press << "1000"
                                        << "10000"
                                        << "100"
                                        << "9999"
                                        << "136386-204579"
                                        << "0.764705882352941";
        // Both come up to 1, and a stack of one gives 2 × 0.88 = 1.76 and 3 × 0.88 = 2.64, cut to
        // 1-2.
        QTest::addRow("%s: below", how) << press << "0"
                                        << "-3"
                                        << "1"
                                        << "1"
                                        << "1-2"
                                        << "6.5";
        // A dollar sign marks hexadecimal: $FF is 255, above the 100 allowed. $7FFFFFFF is
        // 2147483647, the largest signed 32-bit number, so it is still read as one and comes down
        // to 9999 where a larger one would keep its text.
        QTest::addRow("%s: hexadecimal above", how) << press << "$FF"
                                                    << "$7FFFFFFF"
                                                    << "100"
                                                    << "9999"
                                                    << "136386-204579"
                                                    << "0.764705882352941";
        // With both read as 1, the results are those of the row for figures below the range,
        // though here the boxes keep what was typed.
        QTest::addRow("%s: not numbers keep their text, and read as 1", how) << press << "1.5"
                                                                             << ""
                                                                             << "1.5"
                                                                             << ""
                                                                             << "1-2"
                                                                             << "6.5";
    }
}

void tst_TForm1::calculateBringsBoxesIntoRange()
{
    QFETCH(Press, press);
    QFETCH(QString, attack);
    QFETCH(QString, quantity);
    QFETCH(QString, attackShown);
    QFETCH(QString, quantityShown);
    QFETCH(QString, damage);
    QFETCH(QString, coefficient);
    SetFigures({"2", "3", attack, "5", "10", quantity, "3"});
    Form->SpinEdit3->setFocus();
    // The focus must be in the attack box before the press, or the two ways of pressing would not
    // differ.
    QTRY_VERIFY(Form->SpinEdit3->hasFocus());
    if (press == Press::Mouse)
        QTest::mouseClick(Form->Button2, Qt::LeftButton);
    else
        Form->Button2->click();
    // Confirms that the press was of the kind meant. After click() no spin box has lost the focus,
    // so the corrected figures checked next cannot come from a box being left.
    QCOMPARE(Form->SpinEdit3->hasFocus(), press == Press::KeepFocus);
    QCOMPARE(Form->SpinEdit3->text(), attackShown);
    QCOMPARE(Form->SpinEdit7->text(), quantityShown);
    QCOMPARE(Form->Edit2->text(), damage);
    QCOMPARE(Form->Edit3->text(), coefficient);
}

void tst_TForm1::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");

    // Four buttons with two keys each, eight rows.
    for (const char *button : {"Button2", "Button3", "Button1", "Button4"}) {
        QTest::addRow("%s Return", button) << button << int(Qt::Key_Return);
        QTest::addRow("%s Enter", button) << button << int(Qt::Key_Enter);
    }
}

void tst_TForm1::enterPressesTheFocusedButton()
{
    QFETCH(QString, button);
    QFETCH(int, key);
    // Creates an empty list, closed again at the end of the statement. Without one, Button3 would
    // open the error box, and this test would wait in it with nobody to close it.
    QFile(Folder->filePath(UnitListFileName)).open(QIODevice::WriteOnly);
    SetFigures({"2", "3", "5", "5", "10", "20", "3"});
    auto *pushButton = Form->findChild<QPushButton *>(button);
    pushButton->setFocus();
    QTRY_VERIFY(pushButton->hasFocus());
    QSignalSpy clicked(pushButton, &QPushButton::clicked);
    // Key_Enter is the key of the numeric keypad, which a real keyboard reports with this
    // modifier.
    const auto modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    QTest::keyClick(pushButton, Qt::Key(key), modifiers);
    // Exactly one: a key handled both by the button and by the form would press it twice.
    QCOMPARE(clicked.size(), 1);
    // Each button is known by its effect. Button3 saves the coefficient 1 although the figures
    // were just changed, since nothing has been calculated in this form.
    if (button == "Button2")
        QCOMPARE(Form->Edit2->text(), QString("44-67"));
    else if (button == "Button3")
        QCOMPARE(ListBytes(), QByteArray("Unit                 1\r\n"));
    else if (button == "Button1")
        QVERIFY(!Form->isVisible());
    else
        QTRY_VERIFY(Form->Form2->isVisible());
}

#ifdef Q_OS_WIN
// On Windows the setting can be changed while the test runs, so each symbol is a row here.
void tst_TForm1::decimalSeparatorFollowsTheSystem_data()
{
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<char>("separator");

    // The regional "Decimal symbol", changed while the program runs.
    QTest::newRow("comma") << "," << ',';
    QTest::newRow("period") << "." << '.';
    // The Arabic decimal separator has no place in a single byte, so the period is expected in its
    // stead.
    QTest::newRow("not one byte") << QString::fromUtf8("\u066B") << '.';
}

// The user's regional settings, where the Control Panel writes them.
static bool SetDecimalSymbol(const QString &symbol)
{
    // The size of a registry string counts bytes and includes the closing zero: for a comma, (1 +
    // 1) × 2 = 4.
    const std::wstring value = symbol.toStdWString();
    return RegSetKeyValueW(HKEY_CURRENT_USER, L"Control Panel\\International", L"sDecimal", REG_SZ,
                           value.c_str(),
                           DWORD((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}
#else
// The locale is that of the running process, so only the row that matches it is added; the others
// are covered by starting the program again under another LC_ALL.
void tst_TForm1::decimalSeparatorFollowsTheSystem_data()
{
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<char>("separator");

    // The locale the test was started in (ctest starts it in several).
    const struct {
        const char *Locale;
        char Separator;
    } locales[] = {
        {"C.UTF-8", '.'}, {"en_US.UTF-8", '.'}, {"de_DE.UTF-8", ','}, {"fr_FR.UTF-8", ','}};
    const QByteArray started = qgetenv("LC_ALL");
    for (const auto &locale : locales)
        if (started == locale.Locale)
            QTest::newRow(locale.Locale) << QString() << locale.Separator;
    // With LC_ALL unset or empty, the period of the plain C locale is expected.
    if (started.isEmpty())
        QTest::newRow("C.UTF-8, no LC_ALL") << QString() << '.';
}
#endif

void tst_TForm1::decimalSeparatorFollowsTheSystem()
{
    QFETCH(QString, symbol);
    QFETCH(char, separator);
    SetFigures({"2", "3", "5", "5", "10", "20", "3"});
#ifdef Q_OS_WIN
    const QString before = SystemDecimalPoint();
    // Runs on each way out, also when a failed check returns early, so that the user's own symbol
    // does not stay changed after the test.
    auto restore = qScopeGuard([&] { SetDecimalSymbol(before); });
    QVERIFY(SetDecimalSymbol(symbol));
    // As the Control Panel tells every window once it has changed the regional settings.
    DWORD_PTR result = 0;
    // Sent and not posted: the call returns once the windows have answered, so the form has dealt
    // with the change before the next check. A window that hangs is passed over, and none is
    // waited for longer than five seconds.
    QVERIFY(SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, LPARAM(L"intl"),
                                SMTO_ABORTIFHUNG, 5000, &result));
#else
    Q_UNUSED(symbol);
#endif
    QCOMPARE(Form->DecimalSeparator(), separator);
    QTest::mouseClick(Form->Button2, Qt::LeftButton);
    QCOMPARE(Form->Edit3->text(), QString("4") + QChar::fromLatin1(separator) + "33333333333333");

    // The separator is a key the boxes take, once.
    Form->SpinEdit4->Editor()->clear();
    // The last key is the separator of the other convention. The box refuses it with a beep, so
    // three keys leave two characters and one beep, and the calculation before has added none.
    QTest::keyClicks(Form->SpinEdit4->Editor(), separator == ',' ? "1,." : "1.,");
    QCOMPARE(Form->SpinEdit4->Editor()->text(), QString("1") + QChar::fromLatin1(separator));
    QCOMPARE(Beeps, 1);
}

void tst_TForm1::saveWritesTheShownCoefficient()
{
    QFile(Folder->filePath(UnitListFileName)).open(QIODevice::WriteOnly);
    QTest::mouseClick(Form->Button3, Qt::LeftButton); // before any calculation
    QCOMPARE(Beeps, 1);
    QCOMPARE(ListBytes(), QByteArray("Unit                 1\r\n"));

    // Only the first five figures are entered. SpinEdit7 and SpinEdit6 stay at 1, yet the
    // coefficient is the one resultsShowTheirStart gets with 20 and 3 in them.
    Form->Edit1->setText("Archer");
    Form->SpinEdit1->Editor()->setText("2");
    Form->SpinEdit2->Editor()->setText("3");
    Form->SpinEdit3->Editor()->setText("5");
    Form->SpinEdit4->Editor()->setText("5");
    Form->SpinEdit5->Editor()->setText("10");
    QTest::mouseClick(Form->Button2, Qt::LeftButton);
    QCOMPARE(Form->Edit3->text(), QString("4.33333333333333"));
    Form->SpinEdit5->Editor()->setText("500"); // changed, but not calculated again
    QTest::mouseClick(Form->Button3, Qt::LeftButton);
    QCOMPARE(Beeps, 2);
    // The second line follows the first and does not replace it. The coefficient begins in column
    // 22: six letters and fifteen spaces for Archer, four and seventeen for Unit.
    QCOMPARE(ListBytes(), QByteArray("Unit                 1\r\n"
                                     "Archer               4.33333333333333\r\n"));
    QCOMPARE(Form->Edit3->text(), QString("4.33333333333333"));
}

void tst_TForm1::saveWritesNamesInTheSystemCodePage()
{
    QFile(Folder->filePath(UnitListFileName)).open(QIODevice::WriteOnly);
    // Ten Cyrillic letters fill ten of the 21 columns, in one byte or two each.
    const QString cyrillic =
        QString::fromUtf8("\u0410\u0440\u0431\u0430\u043B\u0435\u0442\u0447\u0438\u043A");
    const QByteArray utf8 =
        "\xD0\x90\xD1\x80\xD0\xB1\xD0\xB0\xD0\xBB\xD0\xB5\xD1\x82\xD1\x87\xD0\xB8"
        "\xD0\xBA";
#ifdef Q_OS_WIN
    // Whatever the ANSI code page is, one byte a letter in it.
    const struct {
        UINT CodePage;
        QString Name;
        QByteArray Bytes;
    } codePages[] = {
        {1251, cyrillic, "\xC0\xF0\xE1\xE0\xEB\xE5\xF2\xF7\xE8\xEA"},
        {1252, QString::fromUtf8("Caf\u00E9"), "Caf\xE9"},
        {CP_UTF8, cyrillic, utf8},
    };
    const UINT codePage = GetACP();
    // The test cannot choose the code page, only look up the one the system runs with.
    const auto known = std::find_if(std::begin(codePages), std::end(codePages),
                                    [codePage](const auto &c) { return c.CodePage == codePage; });
    // Names the code page when the table has no entry for it, before the result of the search is
    // used.
    QVERIFY2(known != std::end(codePages), qPrintable(QString("code page %1").arg(codePage)));
    QCOMPARE(SystemCodePage(), codePage == CP_UTF8 ? TCodePage::Utf8 : TCodePage::SingleByte);
    const QString name = known->Name;
    const QByteArray bytes = known->Bytes;
#else
    const QString name = cyrillic;
    const QByteArray bytes = utf8;
#endif
    Form->Edit1->setText(name);
    QTest::mouseClick(Form->Button3, Qt::LeftButton);
    // The padding counts letters and not bytes: the ten Cyrillic letters get eleven spaces whether
    // they take ten bytes or, in UTF-8, twenty.
    QCOMPARE(ListBytes(), bytes + QByteArray(21 - name.size(), ' ') + "1\r\n");
}

void tst_TForm1::nameBoxHoldsOnlyWhatSaveWrites_data()
{
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<int>("refusals");

    // The number Windows gives UTF-8 as a code page, used elsewhere too so that one table serves
    // all systems.
    constexpr unsigned Utf8 = 65001;
#ifdef Q_OS_WIN
    const unsigned codePage = GetACP();
#else
    const unsigned codePage = Utf8;
#endif
    const char *const cafe = "Caf\u00E9";
    const char *const euro = "\u20ACuro";
    const char *const cyrillic = "\u0410\u0440\u0431\u0430\u043B\u0435\u0442\u0447\u0438\u043A";
    const char *const korean = "\uAD81\uC218";
    const char *const katakana = "\u30A2\u30FC\u30C1\u30E3\u30FC";
    const char *const extensionA = "\u3400\u5175";
    // Told apart from "" by being null: null means that the whole name is held, the empty text
    // that nothing of it is.
    const char *const whole = nullptr;
    // Each name with the characters of it that the code page holds, which typing it leaves in
    // the box (whole for all of them, "" for none), and their bytes there.
    const struct {
        unsigned CodePage;
        const char *Label;
        const char *Name;
        const char *Held;
        const char *Bytes;
    } names[] = {
        {1252, "Cafe", cafe, whole, "Caf\xE9"},
        {1252, "euro sign", euro, whole, "\x80uro"},
        {1252, "Cyrillic", cyrillic, "", ""},
        {1252, "Korean", korean, "", ""},
        {1252, "katakana", katakana, "", ""},
        {1251, "Cyrillic", cyrillic, whole, "\xC0\xF0\xE1\xE0\xEB\xE5\xF2\xF7\xE8\xEA"},
        {1251, "euro sign", euro, whole, "\x88uro"},
        {1251, "Cafe", cafe, "Caf", "Caf"},
        {1251, "Korean", korean, "", ""},
        {1251, "katakana", katakana, "", ""},
        {932, "katakana", katakana, whole, "\x83\x41\x81\x5B\x83\x60\x83\x83\x81\x5B"},
        {932, "trail byte 5C", "\u30BD\u30FC\u30C9", whole, "\x83\x5C\x81\x5B\x83\x68"},
        {932, "half-width katakana", "\uFF71\uFF70\uFF81\uFF6C\uFF70", whole,
         "\xB1\xB0\xC1\xAC\xB0"},
        {932, "Cyrillic", cyrillic, whole,
         "\x84\x40\x84\x82\x84\x71\x84\x70\x84\x7C\x84\x75\x84\x84\x84\x89\x84\x79\x84\x7B"},
        {932, "full-width tilde", "\uFF5E", whole, "\x81\x60"},
        {932, "Cafe", cafe, "Caf", "Caf"},
        {932, "euro sign", euro, "uro", "uro"},
        {932, "Korean", korean, "", ""},
        // Code page 932 lacks it: whatever it is written as (the full-width tilde's bytes, or
        // "?"), it reads back as another character.
        {932, "wave dash", "\u301C", "", ""},
        {932, "CJK extension A", extensionA, "\u5175", "\x95\xBA"},
        {936, "CJK extension A", extensionA, "\u5175", "\xB1\xF8"},
        {936, "Cafe", cafe, whole, "Caf\xA8\xA6"},
        {936, "euro sign", euro, whole, "\x80uro"},
        {936, "Cyrillic", cyrillic, whole,
         "\xA7\xA1\xA7\xE2\xA7\xD2\xA7\xD1\xA7\xDD\xA7\xD6\xA7\xE4\xA7\xE9\xA7\xDA\xA7\xDC"},
        {936, "Korean", korean, "", ""},
        {949, "Korean", korean, whole, "\xB1\xC3\xBC\xF6"},
        {949, "katakana", katakana, "\u30A2\u30C1\u30E3", "\xAB\xA2\xAB\xC1\xAB\xE3"},
        {949, "Cafe", cafe, "Caf", "Caf"},
        {949, "CJK extension A", extensionA, "\u5175", "\xDC\xB2"},
        {Utf8, "Cafe", cafe, whole, "Caf\xC3\xA9"},
        {Utf8, "Korean", korean, whole, "\xEA\xB6\x81\xEC\x88\x98"},
        {Utf8, "wave dash", "\u301C", whole, "\xE3\x80\x9C"},
        {Utf8, "CJK extension A", extensionA, whole, "\xE3\x90\x80\xE5\x85\xB5"},
    };
    const struct {
        Entry How;
        const char *Label;
    } entries[] = {{Entry::Typed, "typed"},
                   {Entry::Composed, "composed"},
                   {Entry::Pasted, "pasted"},
                   {Entry::Dropped, "dropped"},
                   {Entry::SetAsValue, "set as value"},
                   {Entry::Replaced, "replaced"}};
    bool known = false;
    for (const auto &n : names) {
        // Rows of other code pages are left out, as the system's cannot be changed from here.
        if (n.CodePage != codePage)
            continue;
        known = true;
        const QString name = QString::fromUtf8(n.Name);
        const QString held = n.Held ? QString::fromUtf8(n.Held) : name;
        const bool holdsAll = held == name;
        for (const auto &e : entries) {
            // Typed, each refused key is refused alone; otherwise the whole text is.
            const bool typed = e.How == Entry::Typed;
            // Refused as a whole, a name leaves nothing behind, and the box keeps its Unit. Cafe
            // under 1251 shows the difference: typed, its first three letters stay; pasted, none
            // do.
            const QString kept = typed || holdsAll ? held : QString();
            // A drop lands where it is let go, here after the box's text, which stays.
            const QByteArray before = e.How == Entry::Dropped ? "Unit" : "";
            // The last column counts beeps: one for each refused key when typed, otherwise one for
            // the refused text as a whole. The five katakana under 949 keep three, so typing them
            // gives 5 - 3 = 2 beeps and pasting them one. When every key is refused, the selected
            // Unit is never replaced.
            QTest::addRow("%u %s %s", codePage, n.Label, e.Label)
                << e.How << name << (kept.isEmpty() ? QString("Unit") : before + kept)
                << (kept.isEmpty() ? QByteArray("Unit") : before + QByteArray(n.Bytes))
                << int(typed ? name.size() - held.size() : !holdsAll);
        }
    }
    // A lone surrogate is no character of any code page, UTF-8 among them; keys and the clipboard
    // do not carry one, an input method or a client may.
    const QString lone = QString("Kn") + QChar(0xD800);
    for (const auto &e : entries) {
        if (e.How != Entry::Typed && e.How != Entry::Pasted)
            QTest::addRow("%u lone surrogate %s", codePage, e.Label)
                << e.How << lone << QString("Unit") << QByteArray("Unit") << 1;
    }
    // Whatever the code page, Save writes these otherwise than the box shows them: a tab (a gap),
    // another control character (nothing, or a stray glyph: code page 1252 holds U+0081 as the
    // byte 81) and a line or paragraph separator (a space). A key's control character edits or
    // moves, as Backspace's does, and types none; a separator is typed, and refused alone.
    const struct {
        const char *Label;
        // The break falls before "ight" because i is no hexadecimal digit and so ends an escape
        // such as \x1A; a letter from a to f there would be read as part of it.
        const char16_t *Name;
        bool Typed;
    } unwritten[] = {
        {"tab", u"Kn\tight", false},
        {"line feed", u"Kn\night", false},
        {"carriage return", u"Kn\r\night", false},
        {"end-of-file mark", u"Kn\x1Aight", false},
        {"delete", u"Kn\x7Fight", false},
        {"C1 control 0081", u"Kn\u0081ight", false},
        {"next line", u"Kn\u0085ight", false},
        {"C1 control 009F", u"Kn\u009Fight", false},
        {"line separator", u"Kn\u2028ight", true},
        {"paragraph separator", u"Kn\u2029ight", true},
    };
    for (const auto &u : unwritten) {
        const QString name = QString::fromUtf16(u.Name);
        for (const auto &e : entries) {
            if (e.How == Entry::Typed && !u.Typed)
                continue;
            // Typed, the name loses only the separator and becomes Knight. In the other ways the
            // whole text is refused with a single beep, even the one with two control characters,
            // carriage return and line feed.
            const bool typed = e.How == Entry::Typed;
            QTest::addRow("%u %s %s", codePage, u.Label, e.Label)
                << e.How << name << QString(typed ? "Knight" : "Unit")
                << QByteArray(typed ? "Knight" : "Unit") << 1;
        }
    }
    // On a code page without names in the table, the test would otherwise pass with the most
    // important rows silently absent.
    QVERIFY2(known, qPrintable(QString("code page %1").arg(codePage)));
}

// Whatever way a name comes in, the box holds only characters that the system's code page
// holds, and Save writes the bytes of exactly what the box shows.
void tst_TForm1::nameBoxHoldsOnlyWhatSaveWrites()
{
    QFETCH(Entry, entry);
    QFETCH(QString, name);
    QFETCH(QString, shown);
    QFETCH(QByteArray, saved);
    QFETCH(int, refusals);
    QFile(Folder->filePath(UnitListFileName)).open(QIODevice::WriteOnly);
    QLineEdit *box = Form->Edit1;
    QTRY_VERIFY(box->hasFocus());
    // What comes in replaces the selected Unit, except for the drop, which goes where it is let
    // go.
    box->selectAll();
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(box);
    switch (entry) {
    case Entry::Typed:
        // Each key carries its character as text with no particular key code, so letters that no
        // keyboard at hand has can be typed.
        for (const QChar c : name)
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
        break;
    case Entry::Composed: {
        QInputMethodEvent commit;
        commit.setCommitString(name);
        QApplication::sendEvent(box, &commit);
        break;
    }
    case Entry::Pasted:
        QGuiApplication::clipboard()->setText(name);
        // The clipboard belongs to the whole desktop and may take a moment to give the new text
        // back; pasting sooner could bring in an older one.
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), name);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        break;
    case Entry::Dropped: {
        QMimeData data;
        data.setText(name);
        // Two pixels from the right edge, at 127 in a box 129 wide, which is beyond the end of
        // Unit, so the drop lands after it.
        const QPoint at(box->width() - 2, box->height() / 2);
        // As from a real drag, the drop follows its entry, without which the box takes none.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &drop);
        break;
    }
    case Entry::SetAsValue:
        iface->setText(QAccessible::Value, name);
        break;
    case Entry::Replaced:
        QVERIFY(iface->editableTextInterface());
        // The range 0 to 4 is the whole of Unit.
        iface->editableTextInterface()->replaceText(0, 4, name);
        break;
    }
    QCOMPARE(box->text(), shown);
    // Compared before the button is pressed, since a save beeps as well.
    QCOMPARE(Beeps, refusals);
    QTest::mouseClick(Form->Button3, Qt::LeftButton);
    // A column is a byte in a code page such as 932, a character in UTF-8.
    const qsizetype columns =
        SystemCodePage() == TCodePage::Utf8 ? shown.toUcs4().size() : saved.size();
    // The padding never falls below zero. Under 932, Cyrillic dropped after Unit takes 4 + 20 = 24
    // columns, more than the 21, so the coefficient follows the name directly; katakana dropped
    // there take 4 + 10 = 14 and get seven spaces.
    QCOMPARE(ListBytes(), saved + QByteArray(std::max<qsizetype>(0, 21 - columns), ' ') + "1\r\n");
}

// The two ways a composition can go on: an ordinary key while it is still shown, or a commit by
// the input method.
void tst_TForm1::nameCursorStaysInTextDuringComposition_data()
{
    QTest::addColumn<bool>("committed");
    QTest::addColumn<QString>("expected");

    QTest::newRow("typed") << false << "Knightx";
    QTest::newRow("committed") << true << "KnightZ";
}

// Right moves the cursor into a composition still shown; what comes next goes after the name,
// not after spaces that would be saved with it.
void tst_TForm1::nameCursorStaysInTextDuringComposition()
{
    QFETCH(bool, committed);
    QFETCH(QString, expected);
    Form->Edit1->setText("Knight");
    // A composition of two characters, shown at the cursor but not yet part of the box's text.
    QInputMethodEvent composing("ab", {});
    QApplication::sendEvent(Form->Edit1, &composing);
    // Pressed as often as the composition has characters, which is how far the cursor could stray
    // past the end of the name.
    QTest::keyClick(Form->Edit1, Qt::Key_Right);
    QTest::keyClick(Form->Edit1, Qt::Key_Right);
    if (committed) {
        QInputMethodEvent commit;
        commit.setCommitString("Z");
        QApplication::sendEvent(Form->Edit1, &commit);
    } else {
        QTest::keyClick(Form->Edit1, Qt::Key_X);
    }
    QCOMPARE(Form->Edit1->text(), expected);
}

void tst_TForm1::saveWithoutAListShowsTheErrorBox()
{
    QString text, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    Qt::WindowModality modality = Qt::NonModal;
    int beepsBeforeBox = -1;
    // Set up before the click, because the click does not return while the box is open: its own
    // event loop runs this function. What it reads is copied out, as the box is gone by the time
    // of the comparisons.
    QTimer::singleShot(0, this, [&] {
        QMessageBox *box = nullptr;
        // Waits for the box to appear and keeps the pointer to it, all in one condition.
        QTRY_VERIFY(box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()));
        text = box->text();
        title = box->windowTitle();
        icon = box->icon();
        buttons = box->standardButtons();
        modality = box->windowModality();
        // Taken while the box is still open; read after the click, the count could not tell a beep
        // before the box from one at its closing.
        beepsBeforeBox = Beeps;
        // Closes the box, which lets the click return.
        QTest::keyClick(box, Qt::Key_Return);
    });
    Form->Edit1->setText("Lost");
    QTest::mouseClick(Form->Button3, Qt::LeftButton);
    QCOMPARE(text, QString("File not found."));
    // The title comes from the name of the running program, here the test's own.
    QCOMPARE(title, QString("tst_form1"));
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(modality, Qt::ApplicationModal);
    QCOMPARE(beepsBeforeBox, 1); // the beep sounds first
    // A failed save must not create the list, and the checks after it show that the form stays
    // open with its texts as they were.
    QVERIFY(!QFile::exists(Folder->filePath(UnitListFileName)));
    QCOMPARE(Form->Edit1->text(), QString("Lost"));
    QCOMPARE(Form->Edit2->text(), QString("1-1"));
    QCOMPARE(Form->Edit3->text(), QString("1"));
    QVERIFY(Form->isVisible());
}

void tst_TForm1::quitClosesTheWindow()
{
    // Closing the main window is what ends the program's event loop.
    QVERIFY(Form->testAttribute(Qt::WA_QuitOnClose));
    QTest::mouseClick(Form->Button1, Qt::LeftButton);
    QVERIFY(!Form->isVisible());
}

void tst_TForm1::oneTaskbarEntryBearsTheTitle()
{
    // A form of its own, because the entry has to be attached before the window is first shown and
    // init has already shown the other one.
    TForm1 form;
    AttachTaskbarEntry(&form);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
#ifdef Q_OS_WIN
    // Windows lists a visible window that no other owns and that is no tool window; the main
    // window is a tool window, owned by the entry.
    const auto main = HWND(form.winId());
    QVERIFY(GetWindowLongPtrW(main, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    const HWND entry = GetWindow(main, GW_OWNER);
    QVERIFY(entry);
    QVERIFY(IsWindowVisible(entry));
    QVERIFY(!GetWindow(entry, GW_OWNER));
    QVERIFY(!(GetWindowLongPtrW(entry, GWL_EXSTYLE) & WS_EX_TOOLWINDOW));
    wchar_t title[64] = {};
    GetWindowTextW(entry, title, 64);
    QCOMPARE(QString::fromWCharArray(title), QString("tst_form1"));
    // Closing the entry, as its taskbar menu does, closes the main window.
    SendMessageW(entry, WM_CLOSE, 0, 0);
    QTRY_VERIFY(!form.isVisible());
    // Hiding is not enough: the entry's window must be destroyed, or a dead button would stay on
    // the taskbar.
    QTRY_VERIFY(!IsWindow(entry));
#else
    // The desktop lists ordinary windows: the main window is one, its own entry.
    QCOMPARE(form.windowType(), Qt::Window);
    QVERIFY(!form.windowHandle()->transientParent());
#endif
}

#ifdef Q_OS_WIN
void tst_TForm1::taskbarPicturesShowTheMainWindow_data()
{
    QTest::addColumn<QSize>("largest");
    QTest::addColumn<QSize>("shown");

    // The main window is 201 by 289 pixels at 100 %.
    QTest::newRow("room for more") << QSize(400, 400) << QSize(201, 289);
    QTest::newRow("room for it exactly") << QSize(201, 289) << QSize(201, 289);
    // The width is the tighter limit: 289 × 100 / 201 = 143.8, cut to 143.
    QTest::newRow("narrower") << QSize(100, 400) << QSize(100, 143);
    // Here the height is: 201 × 120 / 289 = 83.5, cut to 83.
    QTest::newRow("lower") << QSize(400, 120) << QSize(83, 120);
    // The smaller of the two scales wins: 150 / 289 against 150 / 201 gives a width of 201 × 150 /
    // 289 = 104.3, cut to 104.
    QTest::newRow("both smaller") << QSize(150, 150) << QSize(104, 150);
}

// Hovering over the taskbar entry, Windows asks the entry for its thumbnail, no larger than it
// says; Peek shows, in place of the program's windows, the entry's live preview. Both are the
// main window as it is (the preview where it is), not the blank pixel that owns the entry, once
// the entry has told Windows that it stands for another window.
void tst_TForm1::taskbarPicturesShowTheMainWindow()
{
    QFETCH(QSize, largest);
    QFETCH(QSize, shown);
    // Made before the form, so that it sees the attributes set while the entry is made, and
    // destroyed after it, so that the form's last calls still find the catchers.
    TCatchDwm dwm;
    QVERIFY(dwm.Catches());
    TForm1 form;
    AttachTaskbarEntry(&form);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const auto main = HWND(form.winId());
    const HWND entry = GetWindow(main, GW_OWNER);
    QVERIFY(DwmCalls.AttributesSet.contains(
        qMakePair(entry, DWORD(DWMWA_FORCE_ICONIC_REPRESENTATION))));
    QVERIFY(DwmCalls.AttributesSet.contains(qMakePair(entry, DWORD(DWMWA_HAS_ICONIC_BITMAP))));
    // Windows keeps the pictures it was given until told they changed.
    const int invalidations = DwmCalls.Invalidations;
    // A change to what the window shows must make the program call for new pictures, or the
    // taskbar would go on showing the old name.
    form.Edit1->setText("Knight");
    QTRY_VERIFY(DwmCalls.Invalidations > invalidations);

    // The message carries the largest width in the high word and the largest height in the low
    // one, and MAKELPARAM takes the low word first, hence height before width.
    SendMessageW(entry, WM_DWMSENDICONICTHUMBNAIL, 0,
                 MAKELPARAM(largest.height(), largest.width()));
    QCOMPARE(DwmCalls.Thumbnail.size(), shown);
    const QImage window = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // At full size nothing is scaled, so the pixels must be equal; a reduced picture depends on
    // the way of scaling and is only compared by eye, as it were.
    if (shown == window.size())
        QCOMPARE(DwmCalls.Thumbnail.convertToFormat(QImage::Format_RGB32), window);
    else
        QVERIFY(LooksAlike(DwmCalls.Thumbnail, window));

    form.move(form.pos() + QPoint(40, 30));
    RECT frame = {}, entryFrame = {};
    // The entry's window has to follow the main window, because the preview is placed from the
    // entry's corner.
    QTRY_VERIFY(GetWindowRect(main, &frame) && GetWindowRect(entry, &entryFrame) &&
                entryFrame.left == frame.left && entryFrame.top == frame.top);
    SendMessageW(entry, WM_DWMSENDICONICLIVEPREVIEWBITMAP, 0, 0);
    // The preview is at full size whatever the thumbnail's limits were.
    QCOMPARE(DwmCalls.Preview.convertToFormat(QImage::Format_RGB32), window);
    // Drawn from the entry's corner, the client area as far into it as into the main window's
    // frame.
    POINT client = {0, 0};
    ClientToScreen(main, &client);
    QCOMPARE(DwmCalls.PreviewOffset, QPoint(client.x - frame.left, client.y - frame.top));
}
#endif

void tst_TForm1::windowsStayAtTheirSize_data()
{
    QTest::addColumn<bool>("about");
    QTest::addColumn<int>("state");

    QTest::newRow("main window maximised") << false << int(Qt::WindowMaximized);
    QTest::newRow("main window full screen") << false << int(Qt::WindowFullScreen);
    QTest::newRow("About maximised") << true << int(Qt::WindowMaximized);
    QTest::newRow("About full screen") << true << int(Qt::WindowFullScreen);
}

// What a compositor's title bar or key can ask of a fixed window: it comes back in its normal
// state at its size, shown, with what was typed.
void tst_TForm1::windowsStayAtTheirSize()
{
    QFETCH(bool, about);
    QFETCH(int, state);
    // The cast gives both branches one type, as the two windows are of different classes.
    QWidget *window = about ? static_cast<QWidget *>(Form->Form2) : Form.get();
    if (about)
        Form->Button4Click();
    // The size is noted and the name entered before the state changes, so that a window made anew
    // or resized on the way back would show.
    const QSize size = window->size();
    Form->Edit1->setText("Knight");
    window->setWindowState(Qt::WindowStates(state));
    // The request is undone through later events, so the normal state is waited for before the
    // size is compared.
    QTRY_COMPARE(window->windowState(), Qt::WindowNoState);
    QTRY_VERIFY(window->isVisible());
    QCOMPARE(window->size(), size);
    QCOMPARE(Form->Edit1->text(), QString("Knight"));
}

void tst_TForm1::applicationTitle_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");

    // The rows give the rule step by step: what follows the last slash, up to its first dot, with
    // the first letter as it is and the others in lower case.
    QTest::newRow("plain") << "/usr/bin/quorvel"
                           << "quorvel";
    QTest::newRow("first keeps its case") << "/opt/Quorvel"
                                          << "Quorvel";
    QTest::newRow("others lowered") << "/x/QUORVEL"
                                    << "Quorvel";
    // Everything from the first dot goes, so both .exe and .bak are dropped.
    QTest::newRow("cut at the first dot") << "C/Project1.exe.bak"
                                          << "Project1";
    QTest::newRow("dots in the folder") << "/a.b/c.d/Unit"
                                        << "Unit";
    // The first dot is the first character here, so nothing is left and the title is empty.
    QTest::newRow("leading dot") << "/x/.hidden"
                                 << "";
}

void tst_TForm1::applicationTitle()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(ApplicationTitle(path), title);
}

void tst_TForm1::errorBoxText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");

    // A period is added when the last character sorts after it, as letters and digits do: 2 is
    // 0x32 against 0x2E for the period.
    QTest::newRow("letter") << "File not found"
                            << "File not found.";
    QTest::newRow("digit") << "I/O error 32"
                           << "I/O error 32.";
    QTest::newRow("period") << "Done."
                            << "Done.";
    // The exclamation mark is 0x21, below 0x2E, so the message stays as it is.
    QTest::newRow("bang sorts before the period") << "Stop!"
                                                  << "Stop!";
    // With no last character to look at, nothing is added.
    QTest::newRow("empty") << ""
                           << "";
}

void tst_TForm1::errorBoxText()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(ErrorBoxText(message), shown);
}

void tst_TForm1::decimalSeparator_data()
{
    QTest::addColumn<QString>("point");
    QTest::addColumn<char>("separator");

    // A point that is exactly one character and fits one byte is taken as it is; the rows after
    // German show the period standing in for the rest.
    QTest::newRow("English") << "." << '.';
    QTest::newRow("German") << "," << ',';
    QTest::newRow("Arabic, not one byte") << QString::fromUtf8("\u066B") << '.';
    QTest::newRow("two characters") << ".." << '.';
    QTest::newRow("none") << "" << '.';
}

void tst_TForm1::decimalSeparator()
{
    QFETCH(QString, point);
    QFETCH(char, separator);
    QCOMPARE(DecimalSeparator(point), separator);
}

// Makes the main function with a QApplication, which the widgets need. The moc file is included
// after it because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(tst_TForm1)
#include "tst_form1.moc"
