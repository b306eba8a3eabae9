#include "faces.h"

#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QString>
#include <QStringList>

#include <utility>

QFont ClassicFont(const QString &family)
{
    // Each family is resolved once, to one installed family where there is one: Qt sorts every
    // installed face into a fallback list for a font that names more than one. Installed means
    // known to Qt's own matching, which does not follow fontconfig's aliases: a family with styles.
    static QHash<QString, QStringList> resolved;
    auto found = resolved.find(family);
    if (found == resolved.end()) {
        QStringList families{family};
        if (family == QLatin1String("MS Sans Serif"))
            families += {"Liberation Sans", "Arial", "Helvetica"};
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
    // The substitute faces run a little wider than the bitmap original, which keeps its width.
    if (font.families() != QStringList{classic})
        font.setStretch(92);
    return font;
}
