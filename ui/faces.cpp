#include "faces.h"

#include "scalechange.h"

#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QLineEdit>
#include <QRawFont>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// The classic faces are bitmaps, drawn whole only at the heights they come in: MS Sans Serif's
// characters are 11, 13, 16, 19, 24 or 32 pixels high, none of them 11 times the 1.25, 1.5, 1.75
// or 2 of Windows' other scales. The nearest runs wider than the scale (at 1.5, "Unit name" needs
// 88 pixels of the 72 its label is given) and the one below leaves the text a fifth smaller than
// the window around it, so a scaled screen gets the TrueType faces, drawn at the very height.
QFont ClassicFont(const QString &family, bool trueType)
{
    // Each family is resolved once for each kind of screen, to one installed family where there
    // is one: Qt sorts every installed face into a fallback list for a font that names more than
    // one. Installed means known to Qt's own matching, which does not follow fontconfig's
    // aliases: a family with styles.
    static QHash<std::pair<QString, bool>, QStringList> resolved;
    auto found = resolved.find({family, trueType});
    if (found == resolved.end()) {
        QStringList families;
        if (!trueType)
            families += family;
        if (family == QLatin1String("MS Sans Serif"))
            families += {"Microsoft Sans Serif", "Liberation Sans", "Arial", "Helvetica"};
        else if (family == QLatin1String("MS Serif"))
            families += {"Liberation Serif", "Times New Roman", "Times"};
        for (const QString &candidate : std::as_const(families)) {
            if (!QFontDatabase::styles(candidate).isEmpty()) {
                families = {candidate};
                break;
            }
        }
        found = resolved.insert({family, trueType}, families);
    }
    QFont font;
    font.setFamilies(*found);
    return font;
}

// Gives a widget its face again whenever its window's screen or that screen's scale changes.
class TFaceKeeper : public QObject {
public:
    TFaceKeeper(QWidget *widget, std::function<QFont(const QScreen *)> face)
        : QObject(widget), Widget(widget), Face(std::move(face))
    {
        FollowScale(widget, this, [this] { Apply(); });
        Apply();
    }

    void Apply() { Widget->setFont(Face(Widget->screen())); }

private:
    QWidget *Widget;
    std::function<QFont(const QScreen *)> Face;
};

} // namespace

static bool IsScaled(const QScreen *screen)
{
    return screen && screen->devicePixelRatio() != 1.0;
}

// The window face, "MS Sans Serif" or a TrueType face.
static QFont WindowFace(bool trueType)
{
    const QString classic = "MS Sans Serif";
    QFont font = ClassicFont(classic, trueType);
    font.setPixelSize(11);
    // The TrueType faces run a little wider than the bitmap original, which keeps its width, set
    // as well as the other: a window moved off a scaled screen would take the narrowing from the
    // application's font otherwise.
    font.setStretch(font.families() == QStringList{classic} ? QFont::Unstretched : 92);
    return font;
}

QFont WindowFont(const QScreen *screen)
{
    return WindowFace(IsScaled(screen));
}

QFont MemoFont(const QScreen *screen)
{
    // Narrowed, or not, with the window font it takes the rest from.
    QFont font = ClassicFont("MS Serif", IsScaled(screen));
    font.setPixelSize(9);
    return font;
}

// Qt's engine for a bitmap face maps only the characters from the face's first code to its last,
// U+0020 to U+00FF, though Windows has the face in the system's code page: any other character it
// draws in a fallback face of its own choosing, so the Cyrillic letters of a name in code page
// 1251 came out in another design than the Latin ones, and than the window's. Within that range
// it draws a character right only where the code page holds it at its code: all of ASCII, and
// Latin-1 in code page 1252, while in 1251 "Café" came out with a bar for its "é". The name goes
// whole into the TrueType face of the family then, the one a scaled screen takes.
static bool BitmapDraws(const QRawFont &face, uint character)
{
    if (!face.supportsCharacter(character))
        return false;
#ifdef Q_OS_WIN
    if (character >= 0x80) {
        // The C1 controls have no picture of their own, whatever byte holds them.
        if (character < 0xA0)
            return false;
        const char32_t code = character;
        const QByteArray bytes = QString::fromUcs4(&code, 1).toLocal8Bit();
        return bytes.size() == 1 && uchar(bytes[0]) == character;
    }
#endif
    return true;
}

static QFont NameFont(const QScreen *screen, const QString &name)
{
    const QFont font = WindowFont(screen);
    // The face itself, not the faces Qt would fall back on.
    const QRawFont face = QRawFont::fromFont(font);
    const QList<uint> characters = name.toUcs4();
    if (std::all_of(characters.begin(), characters.end(),
                    [&face](uint character) { return BitmapDraws(face, character); }))
        return font;
    return WindowFace(true);
}

void KeepFace(QWidget *widget, QFont (*face)(const QScreen *screen))
{
    new TFaceKeeper(widget, face);
}

void KeepNameFace(QLineEdit *edit)
{
    auto *keeper = new TFaceKeeper(
        edit, [edit](const QScreen *screen) { return NameFont(screen, edit->text()); });
    QObject::connect(edit, &QLineEdit::textChanged, keeper, &TFaceKeeper::Apply);
}
