// Writes the application icon, as the program paints it, for installation:
//   make_icons <folder>
// <folder>/hicolor/<n>x<n>/apps/org.rowswap.rowswap.png for the standard hicolor sizes, and
// <folder>/rowswap.ico with the 16, 24, 32 and 48 pixel images for the Windows resources.
#include "pictures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QtEndian>
#include <cstdio>

namespace {

QByteArray Png(int size) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    pictures::ApplicationIconPixmap(size)
        .toImage()
        .convertToFormat(QImage::Format_ARGB32)
        .save(&buffer, "PNG");
    return bytes;
}

template <typename T> void Put(QByteArray& out, T value) {
    const T le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&le), sizeof le);
}

// An icon file whose images are stored as PNG, 32 bits per pixel.
QByteArray Ico(const QList<int>& sizes) {
    QList<QByteArray> images;
    for (int s : sizes) {
        images << Png(s);
    }
    QByteArray out;
    Put<quint16>(out, 0);
    Put<quint16>(out, 1); // icon
    Put<quint16>(out, static_cast<quint16>(sizes.size()));
    quint32 offset = 6 + 16 * static_cast<quint32>(sizes.size());
    for (int k = 0; k < sizes.size(); ++k) {
        out.append(static_cast<char>(sizes[k] % 256)); // width (0 means 256)
        out.append(static_cast<char>(sizes[k] % 256)); // height
        out.append('\0');                              // no palette
        out.append('\0');
        Put<quint16>(out, 1);  // planes
        Put<quint16>(out, 32); // bits per pixel
        Put<quint32>(out, static_cast<quint32>(images[k].size()));
        Put<quint32>(out, offset);
        offset += static_cast<quint32>(images[k].size());
    }
    for (const QByteArray& image : images) {
        out.append(image);
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_icons <folder>\n");
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    for (int s : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString dir = QStringLiteral("hicolor/%1x%1/apps").arg(s);
        root.mkpath(dir);
        QFile f(root.filePath(dir + QStringLiteral("/org.rowswap.rowswap.png")));
        if (!f.open(QIODevice::WriteOnly) || f.write(Png(s)) < 0) {
            return 1;
        }
    }
    QFile ico(root.filePath(QStringLiteral("rowswap.ico")));
    if (!ico.open(QIODevice::WriteOnly) || ico.write(Ico({16, 24, 32, 48})) < 0) {
        return 1;
    }
    return 0;
}
