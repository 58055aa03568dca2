// Metafiles from outside: the header scan and the record player must never crash,
// overread or hang, whatever the bytes; a refusal is a MivoraError with a message.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdint>

#include "FuzzCheck.h"
#include "MetafileRecords.h"
#include "common/MivoraError.h"
#include "pictures/EmfPlayer.h"
#include "pictures/Metafile.h"
#include "pictures/WmfPlayer.h"

namespace {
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
    limits.minPaintCost = 5'000'000;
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

namespace {
void Exercise(const QByteArray &bytes)
{
    QSize natural;
    try {
        natural = MetafileNaturalSizeOfBytes(bytes, QStringLiteral("fuzz.wmf"), 96);
        Check(natural.width() >= 1 && natural.height() >= 1);
    } catch (const MivoraError &e) {
        Check(!e.message().isEmpty());
        return;
    }

    // The scan accepted it: play it at a small size with the tight limits, through a
    // transformed painter that must come back unchanged.
    const metafile::ByteSpan span(reinterpret_cast<const uchar *>(bytes.constData()),
                                  bytes.size());
    QImage image(48, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(3, 2);
    try {
        if (metafile::LooksLikeEmf(span))
            metafile::PlayEmf(span, metafile::ScanEmf(span), painter, QRectF(0, 0, 40, 32),
                              FuzzLimits());
        else
            metafile::PlayWmf(span, metafile::ScanWmf(span), painter, QRectF(0, 0, 40, 32),
                              FuzzLimits());
    } catch (const metafile::Failure &failure) {
        Check(!failure.reason.isEmpty());
    }
    Check(painter.worldTransform() == QTransform::fromTranslate(3, 2));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    Exercise(bytes);
    if (size > 0 && data[0] < 0x80) // leave whole files to the first pass
        Exercise((data[0] & 0x40) ? MetafileRecords::AsEmfPlusRecords(bytes.mid(1), data[0] & 2)
                 : (data[0] & 1)  ? MetafileRecords::AsEmfRecords(bytes.mid(1))
                                  : MetafileRecords::AsWmfRecords(bytes.mid(1)));
    return 0;
}
