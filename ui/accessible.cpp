#include "accessible.h"

#include "beep.h"
#include "notice.h"
#include "spinedit.h"
#include "textsegments.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QValidator>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The text interface over the few operations in which a line edit and a multi-line box differ.
// Offsets are in UTF-16 units, as Qt counts them; rectangles and points are on the screen.
class TTextAccess : public QAccessibleTextInterface {
public:
    // At most one selection exists, at index 0. Another index, or a selection whose ends are
    // equal, answers 0 and 0.
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        const auto [start, end] = Selected();
        const bool exists = selectionIndex == 0 && start != end;
        *startOffset = exists ? start : 0;
        *endOffset = exists ? end : 0;
    }
    int selectionCount() const override
    {
        const auto [start, end] = Selected();
        return start != end ? 1 : 0;
    }
    void addSelection(int startOffset, int endOffset) override { Select(startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        // Equal ends collapse the selection onto the cursor; the text stays.
        if (selectionIndex == 0)
            Select(cursorPosition(), cursorPosition());
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0)
            Select(startOffset, endOffset);
    }
    int cursorPosition() const override { return Cursor(); }
    void setCursorPosition(int position) override { SetCursor(Clamped(position)); }
    QString text(int startOffset, int endOffset) const override
    {
        const int start = Clamped(startOffset);
        // Qt's mid reads a length of -1 as "to the end", so a reversed range must be cut to 0. In
        // a text of 5 units, 3 to 99 gives the last two, and 4 to 3 gives nothing.
        return Text().mid(start, std::max(0, Clamped(endOffset) - start));
    }
    int characterCount() const override { return static_cast<int>(Text().size()); }
    QRect characterRect(int offset) const override
    {
        // The end position is a valid place for the cursor but has no character, so it gets an
        // empty rectangle rather than being clamped.
        return offset >= 0 && offset < characterCount() ? CharacterRect(offset) : QRect();
    }
    int offsetAtPoint(const QPoint &point) const override { return OffsetAt(point); }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        // Moves the cursor itself, so a selection does not survive. The start goes last, which
        // leaves the cursor there.
        SetCursor(Clamped(endIndex));
        SetCursor(Clamped(startIndex));
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                         int *endOffset) const override
    {
        return Answer(TSegmentQuery::At, offset, boundaryType, startOffset, endOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int *startOffset, int *endOffset) const override
    {
        return Answer(TSegmentQuery::Before, offset, boundaryType, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int *startOffset, int *endOffset) const override
    {
        return Answer(TSegmentQuery::After, offset, boundaryType, startOffset, endOffset);
    }
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        // One run without attributes covers the whole text, so a client walking from run to run is
        // at the end after one step.
        Q_UNUSED(offset);
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

protected:
    // The upper limit is the count itself, not the last character: in a text of 5 units, 99
    // becomes 5, the place after the last one.
    int Clamped(int offset) const { return std::clamp(offset, 0, characterCount()); }

    virtual QString Text() const = 0;
    virtual int Cursor() const = 0;
    virtual void SetCursor(int position) = 0;
    // Equal ends mean that nothing is selected.
    virtual std::pair<int, int> Selected() const = 0;
    // Gets offsets straight from the client, in either order and of any size, so an implementation
    // has to clamp them itself.
    virtual void Select(int start, int end) = 0;
    // Called only with an offset that has a character, from 0 to one below the count.
    virtual QRect CharacterRect(int offset) const = 0;
    // Gives -1 for a point outside the widget's text area.
    virtual int OffsetAt(const QPoint &point) const = 0;
    // Where the lines after the first begin; a single line has none.
    virtual QList<int> LineStarts() const { return {}; }

private:
    // Qt's own answers to these loop for ever at the end of the text.
    QString Answer(TSegmentQuery query, int offset, QAccessible::TextBoundaryType boundaryType,
                   int *startOffset, int *endOffset) const
    {
        // The offset goes on as the client gave it, without Clamped.
        const TTextSegment segment = TextSegment(Text(), offset, boundaryType, query, LineStarts());
        *startOffset = segment.Start;
        *endOffset = segment.End;
        return segment.Text;
    }
};

// A line edit, its text readable by every client and writable only when the box is not read
// only.
class TAccessibleLineEdit : public QAccessibleWidget,
                            public TTextAccess,
                            public QAccessibleEditableTextInterface {
public:
    explicit TAccessibleLineEdit(QLineEdit *edit,
                                 QAccessible::Role role = QAccessible::EditableText)
        : QAccessibleWidget(edit, role)
    {
    }

    using TTextAccess::text;
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Value ? Edit()->text() : QAccessibleWidget::text(t);
    }
    void setText(QAccessible::Text t, const QString &text) override
    {
        if (t != QAccessible::Value)
            QAccessibleWidget::setText(t, text);
        else if (!Edit()->isReadOnly() && Takes(text))
            Edit()->setText(text);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = Edit()->isReadOnly();
        state.editable = !Edit()->isReadOnly();
        state.selectableText = true;
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (type == QAccessible::EditableTextInterface)
            return Edit()->isReadOnly() ? nullptr
                                        : static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    void deleteText(int startOffset, int endOffset) override
    {
        replaceText(startOffset, endOffset, {});
    }
    void insertText(int offset, const QString &text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        if (Edit()->isReadOnly())
            return;
        const int start = Clamped(startOffset);
        const int end = std::max(start, Clamped(endOffset));
        const QString replaced = Edit()->text().replace(start, end - start, text);
        if (!Takes(replaced))
            return;
        Edit()->setText(replaced);
        Edit()->setCursorPosition(start + static_cast<int>(text.size()));
    }

protected:
    QLineEdit *Edit() const { return static_cast<QLineEdit *>(widget()); }

    // A line edit's setText does not ask its validator, which decides what typing may bring in:
    // a client's text that the validator refuses is refused as a typed one is, with the beep.
    bool Takes(const QString &text) const
    {
        const QValidator *validator = Edit()->validator();
        QString checked = text;
        int position = static_cast<int>(checked.size());
        if (!validator || validator->validate(checked, position) != QValidator::Invalid)
            return true;
        Beep();
        return false;
    }

    QString Text() const override { return Edit()->text(); }
    int Cursor() const override { return Edit()->cursorPosition(); }
    void SetCursor(int position) override { Edit()->setCursorPosition(position); }
    std::pair<int, int> Selected() const override
    {
        // Without a selection Qt reports a start of -1, so the cursor stands in for both ends.
        if (!Edit()->hasSelectedText())
            return {Cursor(), Cursor()};
        const int start = Edit()->selectionStart();
        return {start, start + static_cast<int>(Edit()->selectedText().size())};
    }
    void Select(int start, int end) override
    {
        start = Clamped(start);
        end = Clamped(end);
        // A reversed range gives a negative length, which Qt selects leftwards: 5 to 2 selects the
        // same three units as 2 to 5, but with the cursor at 2.
        if (start == end)
            Edit()->setCursorPosition(start);
        else
            Edit()->setSelection(start, end - start);
    }
    QRect CharacterRect(int offset) const override
    {
        // The line edit tells where its cursor stands; the other positions follow from the
        // advances of the text before them.
        const QFontMetrics metrics = Edit()->fontMetrics();
        const QString text = Edit()->text();
        const QRect cursor = Edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int cursorX = cursor.center().x();
        // With the cursor at x 50 after text 24 wide, an offset whose preceding text is 8 wide
        // lies at 50 + 8 - 24 = 34. Horizontal scrolling needs no term of its own, as the cursor's
        // x already includes it.
        const int x = cursorX + metrics.horizontalAdvance(text.left(offset)) -
                      metrics.horizontalAdvance(text.left(Edit()->cursorPosition()));
        const QRect local(x, cursor.center().y() - metrics.height() / 2,
                          metrics.horizontalAdvance(text.mid(offset, 1)), metrics.height());
        return QRect(Edit()->mapToGlobal(local.topLeft()), local.size());
    }
    int OffsetAt(const QPoint &point) const override
    {
        const QPoint local = Edit()->mapFromGlobal(point);
        // cursorPositionAt finds the nearest position even for a point far away, hence the test of
        // the rectangle first.
        return Edit()->rect().contains(local) ? Edit()->cursorPositionAt(local) : -1;
    }
};

// An interface whose widget's inner parts (arrow buttons, viewport, scroll bars) are not
// objects of their own in the tree.
template <typename Base> class TWithoutParts : public Base {
public:
    using Base::Base;

    // The four answers have to agree: a part found by point but missing from the count would be an
    // object outside the tree.
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
};

// A spin button: its value and bounds for stepping, its text like any edit box. The arrow
// buttons are not objects of their own: a client steps through the value.
class TAccessibleSpinEdit : public TWithoutParts<TAccessibleLineEdit>,
                            public QAccessibleValueInterface {
public:
    explicit TAccessibleSpinEdit(TSpinEdit *spin)
        : TWithoutParts<TAccessibleLineEdit>(spin, QAccessible::SpinBox)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return TAccessibleLineEdit::interface_cast(type);
    }

    QVariant currentValue() const override { return Spin()->Value(); }
    void setCurrentValue(const QVariant &value) override
    {
        bool ok = false;
        const double wanted = value.toDouble(&ok);
        // NaN passes through clamp unchanged, and rounding it gives no defined number, so it is
        // refused beforehand. Infinities may go on, since clamp brings them to a bound.
        if (!ok || std::isnan(wanted))
            return;
        const double limited =
            std::clamp(wanted, double(Spin()->Minimum()), double(Spin()->Maximum()));
        // Limited before rounding, so a huge number cannot overflow the integer. With bounds 0 and
        // 100, 250.7 becomes 100 and 41.5 becomes 42.
        Spin()->SetValue(std::llround(limited));
    }
    QVariant maximumValue() const override { return Spin()->Maximum(); }
    QVariant minimumValue() const override { return Spin()->Minimum(); }
    QVariant minimumStepSize() const override { return 1; }

private:
    // The cast holds because the constructor accepts nothing but a TSpinEdit.
    TSpinEdit *Spin() const { return static_cast<TSpinEdit *>(widget()); }
};

// A multi-line box: its text, without its viewport and scroll bars as children. The program's
// only one is read-only, so no client gets to edit it.
class TAccessibleMemo : public TWithoutParts<QAccessibleWidget>, public TTextAccess {
public:
    explicit TAccessibleMemo(QPlainTextEdit *memo)
        : TWithoutParts<QAccessibleWidget>(memo, QAccessible::EditableText)
    {
    }

    using TTextAccess::text;
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Value ? Memo()->toPlainText() : QAccessibleWidget::text(t);
    }
    void setText(QAccessible::Text t, const QString &text) override
    {
        if (t != QAccessible::Value)
            QAccessibleWidget::setText(t, text);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = Memo()->isReadOnly();
        state.multiLine = true;
        state.selectableText = true;
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

protected:
    QPlainTextEdit *Memo() const { return static_cast<QPlainTextEdit *>(widget()); }

    // Blocks are joined by one newline each, and a block boundary also takes one position in the
    // document, so offsets in this string serve as cursor positions.
    QString Text() const override { return Memo()->toPlainText(); }
    int Cursor() const override { return Memo()->textCursor().position(); }
    void SetCursor(int position) override { Select(position, position); }
    std::pair<int, int> Selected() const override
    {
        // Start is the smaller end whichever way the selection was made; without one, both are the
        // cursor's position.
        const QTextCursor cursor = Memo()->textCursor();
        return {cursor.selectionStart(), cursor.selectionEnd()};
    }
    void Select(int start, int end) override
    {
        // textCursor returns a copy, so nothing shows until it is set back. The first move places
        // the anchor, the second the cursor, which therefore ends at end even in a reversed range.
        QTextCursor cursor = Memo()->textCursor();
        cursor.setPosition(Clamped(start));
        cursor.setPosition(Clamped(end), QTextCursor::KeepAnchor);
        Memo()->setTextCursor(cursor);
    }
    QRect CharacterRect(int offset) const override
    {
        // A separate cursor on the document, so that measuring leaves the user's cursor and
        // selection alone.
        QTextCursor cursor(Memo()->document());
        cursor.setPosition(offset);
        const QRect at = Memo()->cursorRect(cursor);
        const QString character = Text().mid(offset, 1);
        const QRect local(at.left(), at.top(), Memo()->fontMetrics().horizontalAdvance(character),
                          at.height());
        // cursorRect answers in the viewport's coordinates, so the viewport does the mapping, not
        // the box around it.
        return QRect(Memo()->viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    int OffsetAt(const QPoint &point) const override
    {
        const QPoint local = Memo()->viewport()->mapFromGlobal(point);
        if (!Memo()->viewport()->rect().contains(local))
            return -1;
        return Memo()->cursorForPosition(local).position();
    }
    QList<int> LineStarts() const override
    {
        QList<int> starts;
        for (QTextBlock block = Memo()->document()->begin(); block.isValid();
             block = block.next()) {
            starts.append(block.position());
            const QTextLayout *layout = block.layout();
            for (int i = 1; layout && i < layout->lineCount(); ++i)
                starts.append(block.position() + layout->lineAt(i).textStart());
        }
        return starts;
    }
};

// Qt tells assistive technologies of a new focus only after the widget has taken it, and a line
// edit reached by Tab selects its text as it takes it. A screen reader then hears of a selection
// in a box it does not know yet, and speaks the text as a stray word before the box. So news of
// the focused widget's selection waits for the news of its focus.
class TFocusBeforeSelection {
public:
    // Must run only once: a second call would store Update as its own successor, and Forward would
    // then call it without end.
    static void Install() { Next = QAccessible::installUpdateHandler(&Update); }

private:
    static void Update(QAccessibleEvent *event)
    {
        QObject *object = event->object();
        // Once a box is announced, its later selection changes pass straight through. After focus
        // news of another box it counts as unannounced again.
        if (event->type() == QAccessible::TextSelectionChanged && object && object != Announced &&
            object == QApplication::focusWidget()) {
            // Only the object is kept, since the event belongs to the caller. Several changes
            // before the focus news thus become one.
            Held = object;
            return;
        }
        Forward(event);
        if (event->type() != QAccessible::Focus)
            return;
        Announced = object;
        if (Held && Held == object) {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
            int start = 0;
            int end = 0;
            // Read now rather than when held, so the client hears the selection as it stands after
            // the focus change.
            if (iface && iface->textInterface())
                iface->textInterface()->selection(0, &start, &end);
            QAccessibleTextSelectionEvent selection(object, start, end);
            Forward(&selection);
        }
        // Focus news for a different widget also drops what was held, as that selection is no
        // longer in the focused box.
        Held = nullptr;
    }

    // Passes the event on to whatever would have had it without this handler.
    static void Forward(QAccessibleEvent *event)
    {
        // updateAccessibility calls the installed handler, so leaving Update in place would
        // recurse. With a null Next, Qt delivers the event to the platform itself.
        const QAccessible::UpdateHandler self = QAccessible::installUpdateHandler(Next);
        QAccessible::updateAccessibility(event);
        QAccessible::installUpdateHandler(self);
    }

    static inline QAccessible::UpdateHandler Next = nullptr;
    static inline QPointer<QObject> Announced;
    // Guarded pointers turn null when the widget is destroyed, so a new object at the same address
    // is not mistaken for the old one.
    static inline QPointer<QObject> Held;
};

} // namespace

// Qt asks with the object's own class name first and then with those of its base classes, so a
// subclass without an entry gets its base's wrapper. Qt takes ownership of the returned interface.
QAccessibleInterface *ProgramAccessibleInterface(const QString &className, QObject *object)
{
    // A widget being destroyed reports a base class name, so it never gets one of these.
    if (className == QLatin1String("TSpinEdit"))
        return new TAccessibleSpinEdit(static_cast<TSpinEdit *>(object));
    if (className == QLatin1String("QLineEdit"))
        return new TAccessibleLineEdit(static_cast<QLineEdit *>(object));
    if (className == QLatin1String("QPlainTextEdit"))
        return new TAccessibleMemo(static_cast<QPlainTextEdit *>(object));
    if (className == QLatin1String("TNotice"))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Notification);
    if (className == QLatin1String("TForm1") || className == QLatin1String("TForm2"))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    // Null lets Qt go on to its other factories and base classes.
    return nullptr;
}

void InstallAccessibleInterfaces()
{
    // A static local is initialised once, so further calls install nothing again.
    static const bool installed = [] {
        QAccessible::installFactory(ProgramAccessibleInterface);
        TFocusBeforeSelection::Install();
        return true;
    }();
    Q_UNUSED(installed);
}
