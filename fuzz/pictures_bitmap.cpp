// Bitmaps from outside (BMP by our own decoder, and PNG, GIF or WebP by their signature
// through Qt's reader), read from memory after our header checks: any bytes must give a
// picture of the requested size or a MivoraError that says what is wrong, never Qt's
// bare "Unknown error". SVG (plain or compressed, by a leading "<" or the gzip mark) and
// MNG (by its signature) go through our own size reader only: the editor draws them only
// in its decoding child.
#include <QBuffer>
#include <QGuiApplication>

#include <cstdint>

#include "FuzzCheck.h"
#include "common/MivoraError.h"
#include "pictures/BitmapReader.h"
#include "pictures/PictureFile.h"
#include "pictures/ReaderHeaders.h"

// ASan keeps the call stack of every allocation in a store that never shrinks, and the
// PNG reader's error path gives new ones all the time: the run's memory grew without end.
// Allocation stacks four calls deep and a smaller quarantine keep it flat; errors still
// show their whole stack.
extern "C" const char *__asan_default_options()
{
    return "quarantine_size_mb=32:malloc_context_size=4";
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    // The readers' warnings about damaged data would be most of the run's time.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    // A frame larger than its header said stays quick to refuse.
    SetBitmapAllocationLimit(1024 * 1024);
    return 0;
}

namespace {
void CheckMessage(const MivoraError &e)
{
    Check(e.message().contains(QStringLiteral("fuzz.pic")));
    Check(!e.message().contains(QStringLiteral("Unknown error")));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QByteArray format = input.startsWith("\x89PNG")   ? QByteArrayLiteral("png")
                              : input.startsWith("GIF8")    ? QByteArrayLiteral("gif")
                              : input.startsWith("RIFF")    ? QByteArrayLiteral("webp")
                              : input.startsWith("\x8aMNG") ? QByteArrayLiteral("mng")
                              : input.startsWith("<") || input.startsWith("\x1f\x8b") ? QByteArrayLiteral("svg")
                                                                                     : QByteArrayLiteral("bmp");
    const QString name = QStringLiteral("fuzz.pic");
    QBuffer buffer(&input);
    buffer.open(QIODevice::ReadOnly);
    QSize natural;
    try {
        natural = ReadBitmapSize(buffer, format, name);
    } catch (const MivoraError &e) {
        CheckMessage(e);
        return 0;
    }
    Check(natural.width() > 0 && natural.height() > 0);
    Check(qint64(natural.width()) * natural.height() <= kMaxPicturePixels);
    if (DecodedOnlyInChild(format))
        return 0;
    // Qt decodes these formats whole: only pictures that stay quick are decoded.
    if (qint64(natural.width()) * natural.height() > 256 * 256)
        return 0;
    QBuffer again(&input);
    again.open(QIODevice::ReadOnly);
    try {
        const QImage image = DecodeBitmap(again, format, name, natural, QSize(37, 23));
        Check(image.size() == QSize(37, 23));
        // A picture drawn in spite of damage says so, naming the file.
        Check(PictureDamage(image).isEmpty() || PictureDamage(image).contains(name));
    } catch (const MivoraError &e) {
        CheckMessage(e);
    }
    return 0;
}
