// Renders the application icon from its SVG at each size that the windows ask for, into files of
// raw premultiplied pixels, row after row, each a little-endian 32-bit 0xAARRGGBB: the layout Qt
// keeps pixmaps in on little-endian machines. The program shows these as they stand, so that
// starting it runs neither an SVG renderer nor an image decoder, nor converts a pixel. Run it
// through the render_icons target after changing the SVG.
// With --ico, writes the Windows icon resource instead: one file holding the sizes Explorer and
// the taskbar use, each a PNG, as Windows Vista and later read them.
// With --png, writes the browser edition's icons instead: icon-SIZE.png at the sizes its
// manifest names, for a home screen or an installed app's window.
#include "iconsizes.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QtEndian>

#include <cstdio>

namespace {

constexpr int WindowsIconSizes[] = {16, 24, 32, 48, 256};
constexpr int WebIconSizes[] = {192, 512};

bool WriteFile(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush())
        return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(file.errorString()));
    return false;
}

int WritePixels(const QIcon &icon, const QString &folder)
{
    for (const int size : IconSizes) {
        QImage image =
            icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        auto *pixels = reinterpret_cast<quint32 *>(image.bits());
        qToLittleEndian<quint32>(pixels, image.width() * image.height(), pixels);
        const auto bytes = reinterpret_cast<const char *>(image.constBits());
        if (!WriteFile(QString("%1/%2.argb").arg(folder).arg(size),
                       QByteArray(bytes, image.sizeInBytes())))
            return 1;
    }
    return 0;
}

template <typename Number> void Append(QByteArray &bytes, Number value)
{
    const auto little = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char *>(&little), sizeof little);
}

QByteArray Png(const QIcon &icon, int size)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG");
    return png;
}

int WriteIco(const QIcon &icon, const QString &name)
{
    constexpr auto count = quint16(std::size(WindowsIconSizes));
    QByteArray header, images;
    Append<quint16>(header, 0);
    Append<quint16>(header, 1); // an icon, not a cursor
    Append<quint16>(header, count);
    for (const int size : WindowsIconSizes) {
        const QByteArray png = Png(icon, size);
        // Width and height are one byte each: 0 stands for 256.
        header.append(char(size & 0xFF)).append(char(size & 0xFF)).append(2, '\0');
        Append<quint16>(header, 1);  // colour planes
        Append<quint16>(header, 32); // bits per pixel
        Append<quint32>(header, quint32(png.size()));
        Append<quint32>(header, quint32(6 + 16 * count + images.size()));
        images += png;
    }
    return WriteFile(name, header + images) ? 0 : 1;
}

int WritePngs(const QIcon &icon, const QString &folder)
{
    for (const int size : WebIconSizes)
        if (!WriteFile(QString("%1/icon-%2.png").arg(folder).arg(size), Png(icon, size)))
            return 1;
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QByteArray mode = argc == 4 ? QByteArray(argv[1]) : QByteArray();
    if (argc != 3 && mode != "--ico" && mode != "--png") {
        std::fprintf(stderr, "usage: render_icons SVG FOLDER | render_icons --ico SVG FILE | "
                             "render_icons --png SVG FOLDER\n");
        return 2;
    }
    const QIcon icon(QString::fromLocal8Bit(argv[argc - 2]));
    const QString target = QString::fromLocal8Bit(argv[argc - 1]);
    if (mode == "--ico")
        return WriteIco(icon, target);
    return mode == "--png" ? WritePngs(icon, target) : WritePixels(icon, target);
}
