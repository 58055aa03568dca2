#include "elements/ResourceBitmap.h"

#include <QCoreApplication>
#include <QImageReader>

#include "common/MivoraError.h"

namespace {
struct NamedBitmap
{
    const char *name;
    const char *path;
};
// The one map from resource names to the files compiled in from resources/elements/.
constexpr NamedBitmap NamedBitmaps[] = {
    {"TRUETYPE_FNT", ":/glyphs/TRUETYPE_FNT.bmp"},
    {"DEVICE_FNT", ":/glyphs/DEVICE_FNT.bmp"},
};
} // namespace

QImage LoadResourceBitmap(const QString &name)
{
    for (const NamedBitmap &entry : NamedBitmaps) {
        if (name == QLatin1String(entry.name)) {
            // Qt's own BMP reader, named: a reader left to find the format asks every
            // image format plugin first, which would map them all for two glyphs.
            QImageReader reader(QString::fromLatin1(entry.path), "bmp");
            reader.setAutoDetectImageFormat(false);
            const QImage image = reader.read();
            if (image.isNull())
                break;
            return image;
        }
    }
    throw MivoraError(QCoreApplication::translate("ResourceBitmap", "Resource %1 not found").arg(name));
}

QImage WithTransparentColor(const QImage &image, QColor key)
{
    // Gives one 32-bit value per pixel to compare, and leaves the caller's image unchanged.
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    // Alpha is forced to opaque here and in the comparison, so only the colour decides.
    const QRgb keyRgb = key.rgb() | 0xFF000000u;
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            if ((line[x] | 0xFF000000u) == keyRgb)
                line[x] = 0;
        }
    }
    return out;
}
