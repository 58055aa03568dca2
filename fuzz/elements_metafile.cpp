// Metafiles from outside: the header scan and the record player must never crash,
// overread or hang, whatever the bytes; a refusal is a MivoraError with a message.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "common/MivoraError.h"
#include "elements/EmfPlayer.h"
#include "elements/Metafile.h"
#include "elements/WmfPlayer.h"

namespace {
#define Check(condition)                                                                   \
    do {                                                                                   \
        if (!(condition)) {                                                                \
            std::fprintf(stderr, "check failed at line %d: %s\n", __LINE__, #condition);  \
            std::abort();                                                                  \
        }                                                                                  \
    } while (false)

// Tighter than the program's, so that each input stays fast.
metafile::Limits FuzzLimits()
{
    metafile::Limits limits;
    limits.maxRecords = 200'000;
    limits.maxPointsPerCall = 100'000;
    limits.maxTotalPoints = 1'000'000;
    limits.maxBitmapPixels = 4'000'000;
    limits.maxTotalBitmapPixels = 16'000'000;
    limits.maxMilliseconds = 3000;
    return limits;
}
} // namespace

// Fontconfig keeps its configuration for the life of the process.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QSize natural;
    try {
        natural = MetafileNaturalSizeOfBytes(bytes, QStringLiteral("fuzz.wmf"));
        Check(natural.width() >= 1 && natural.height() >= 1);
    } catch (const MivoraError &e) {
        Check(!e.message().isEmpty());
        return 0;
    }

    // The scan accepted it: play it at a small size with the tight limits, both as a
    // raster and through a transformed painter.
    const metafile::ByteSpan span(data, qsizetype(size));
    QImage image(48, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    try {
        QPainter painter(&image);
        painter.translate(3, 2);
        if (metafile::LooksLikeEmf(span))
            metafile::PlayEmf(span, metafile::ScanEmf(span), painter, QRectF(0, 0, 40, 32),
                              FuzzLimits());
        else
            metafile::PlayWmf(span, metafile::ScanWmf(span), painter, QRectF(0, 0, 40, 32),
                              FuzzLimits());
        Check(painter.worldTransform() == QTransform::fromTranslate(3, 2));
    } catch (const metafile::Failure &failure) {
        Check(!failure.reason.isEmpty());
    }
    return 0;
}
