// Renders the application icon from its SVG at each size that the windows ask for, into files of
// raw premultiplied pixels, row after row, each a little-endian 32-bit 0xAARRGGBB: the layout Qt
// keeps pixmaps in on little-endian machines. The program shows these as they stand, so that
// starting it runs neither an SVG renderer nor an image decoder, nor converts a pixel. Run it
// through the render_icons target after changing the SVG.
#include "iconsizes.h"

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QtEndian>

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
        QImage image =
            icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        auto *pixels = reinterpret_cast<quint32 *>(image.bits());
        qToLittleEndian<quint32>(pixels, image.width() * image.height(), pixels);
        QFile file(QString("%1/%2.argb").arg(QString::fromLocal8Bit(argv[2])).arg(size));
        const auto bytes = reinterpret_cast<const char *>(image.constBits());
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(bytes, image.sizeInBytes()) != image.sizeInBytes() || !file.flush()) {
            std::fprintf(stderr, "%s\n", qPrintable(file.errorString()));
            return 1;
        }
    }
    return 0;
}
