// Pictures are outside input: any bytes, read as a JPEG (from memory and through the
// picture object's streamed file path) and as a BMP, must give a picture or a
// MivoraError, never a crash, an overread or an unbounded allocation.
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "FuzzCheck.h"
#include "common/MivoraError.h"
#include "pictures/JpegChildDecoder.h"
#include "pictures/JpegDecoder.h"
#include "pictures/Picture.h"
#include "pictures/PictureFile.h"

namespace {
QTemporaryDir *g_dir = nullptr;

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    Check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    Check(file.write(bytes) == bytes.size());
}

void throughPicture(const QString &path)
{
    TPicture picture(96);
    try {
        picture.LoadFromFile(path);
    } catch (const MivoraError &) {
        Check(picture.isEmpty());
        return;
    }
    const QSize natural = picture.naturalSize();
    Check(natural.width() > 0 && natural.height() > 0);
    Check(qint64(natural.width()) * natural.height() <= kMaxPicturePixels);
    try {
        picture.prepare(QSize(37, 23));
        Check(picture.pixmapSize() == QSize(37, 23));
    } catch (const MivoraError &) {
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    SetJpegChildDecodingEnabled(false); // libFuzzer's main runs no child modes
    g_dir = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString name = QStringLiteral("fuzz.jpg");
    try {
        const JpegInfo info = ReadJpegInfo(input, name);
        // Full size only where it stays quick; the scaled path for everything else.
        const int d = qint64(info.width) * info.height <= 4 * 1024 * 1024 ? 1 : 8;
        const QImage image = DecodeJpeg(input, name, d);
        Check(image.size() == JpegScaledSize(info.width, info.height, d));
        Check(image.format() == QImage::Format_RGB32);
    } catch (const MivoraError &) {
    }
    const QString jpeg = g_dir->filePath(QStringLiteral("input.jpg"));
    const QString bmp = g_dir->filePath(QStringLiteral("input.bmp"));
    writeFile(jpeg, input);
    writeFile(bmp, input);
    throughPicture(jpeg);
    throughPicture(bmp);
    return 0;
}
