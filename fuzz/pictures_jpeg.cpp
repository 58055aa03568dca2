// JPEG files from outside, read from memory: any bytes must give a picture of the size
// the header promised (turned upright by its EXIF orientation) or a MivoraError with a
// message, never a crash, an overread or an
// unbounded allocation. Every input decodes at 1/8 scale (the screen's usual path); small
// pictures decode at full size too.
#include <QGuiApplication>

#include <cstdint>

#include "FuzzCheck.h"
#include "common/MivoraError.h"
#include "pictures/JpegDecoder.h"
#include "pictures/PictureFile.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString name = QStringLiteral("fuzz.jpg");
    JpegInfo info;
    try {
        info = ReadJpegInfo(input, name);
    } catch (const MivoraError &e) {
        Check(!e.message().isEmpty());
        return 0;
    }
    Check(info.width > 0 && info.height > 0);
    for (const int d : {8, 1}) {
        if (d == 1 && qint64(info.width) * info.height > 256 * 256)
            break;
        try {
            const QImage image = DecodeJpeg(input, name, d);
            Check(image.size() == JpegScaledSize(info.width, info.height, d));
            Check(image.format() == QImage::Format_RGB32);
            // A picture drawn in spite of damage says so, naming the file.
            Check(PictureDamage(image).isEmpty() || PictureDamage(image).contains(name));
        } catch (const MivoraError &e) {
            Check(e.message().contains(name));
        }
    }
    return 0;
}
