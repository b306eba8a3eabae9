// Renders the application icon from its SVG at each size that the windows ask for, into
// uncompressed PNG files: the program loads these, not the SVG, so that starting it loads no
// SVG renderer. Run it through the render_icons target after changing the SVG.
#include "iconsizes.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImageWriter>

#include <cstdio>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: render_icons SVG FOLDER\n");
        return 2;
    }
    const QIcon icon(QString::fromLocal8Bit(argv[1]));
    for (const int size : IconSizes) {
        QImageWriter writer(QString("%1/%2.png").arg(QString::fromLocal8Bit(argv[2])).arg(size));
        writer.setQuality(100); // no compression
        if (!writer.write(icon.pixmap(size).toImage())) {
            std::fprintf(stderr, "%s\n", qPrintable(writer.errorString()));
            return 1;
        }
    }
    return 0;
}
