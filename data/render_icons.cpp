// Renders the application icon from its SVG at each size that the windows ask for, into files of
// raw premultiplied RGBA bytes, row after row: the program shows these as they stand, so that
// starting it runs neither an SVG renderer nor an image decoder. Run it through the render_icons
// target after changing the SVG.
#include "iconsizes.h"

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>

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
        const QImage image =
            icon.pixmap(size).toImage().convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        QFile file(QString("%1/%2.rgba").arg(QString::fromLocal8Bit(argv[2])).arg(size));
        const auto bytes = reinterpret_cast<const char *>(image.constBits());
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(bytes, image.sizeInBytes()) != image.sizeInBytes() || !file.flush()) {
            std::fprintf(stderr, "%s\n", qPrintable(file.errorString()));
            return 1;
        }
    }
    return 0;
}
