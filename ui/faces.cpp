#include "faces.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QScreen>
#include <QString>
#include <QStringList>

#include <utility>

namespace {

// The classic faces are bitmaps, drawn whole only at the heights they come in: MS Sans Serif's
// characters are 11, 13, 16, 19, 24 or 32 pixels high, none of them 11 times the 1.25, 1.5, 1.75
// or 2 of Windows' other scales. The nearest runs wider than the scale (at 1.5, "Unit name" needs
// 88 pixels of the 72 its label is given) and the one below leaves the text a fifth smaller than
// the window around it, so a scaled screen gets the TrueType faces, drawn at the very height.
bool ScreenIsScaled()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen && screen->devicePixelRatio() != 1.0;
}

} // namespace

QFont ClassicFont(const QString &family)
{
    // Each family is resolved once, to one installed family where there is one: Qt sorts every
    // installed face into a fallback list for a font that names more than one. Installed means
    // known to Qt's own matching, which does not follow fontconfig's aliases: a family with styles.
    static QHash<QString, QStringList> resolved;
    auto found = resolved.find(family);
    if (found == resolved.end()) {
        QStringList families;
        if (!ScreenIsScaled())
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
        found = resolved.insert(family, families);
    }
    QFont font;
    font.setFamilies(*found);
    return font;
}

QFont WindowFont()
{
    const QString classic = "MS Sans Serif";
    QFont font = ClassicFont(classic);
    font.setPixelSize(11);
    // The TrueType faces run a little wider than the bitmap original, which keeps its width.
    if (font.families() != QStringList{classic})
        font.setStretch(92);
    return font;
}
