// Metafiles from outside: the header scan and the record player must never crash,
// overread or hang, whatever the bytes; a refusal is a MivoraError with a message.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdint>

#include "FuzzCheck.h"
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
void Put16(QByteArray &out, int v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

void Put32(QByteArray &out, qint64 v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

// The input as the records of a well-formed file, so that mutations reach the player
// rather than dying in the header checks.
QByteArray AsWmfRecords(const QByteArray &records)
{
    QByteArray out;
    Put32(out, 0x9AC6CDD7);
    for (int v : {0, 0, 0, 1000, 800, 1440})
        Put16(out, v);
    Put32(out, 0);
    Put16(out, 0);
    for (int v : {1, 9, 0x0300})
        Put16(out, v);
    Put32(out, (18 + records.size() + 6) / 2);
    Put16(out, 64);
    Put32(out, 1000);
    Put16(out, 0);
    out += records;
    if (out.size() % 2)
        out.append('\0');
    Put32(out, 3);
    Put16(out, 0);
    return out;
}

QByteArray AsEmfRecords(QByteArray records)
{
    while (records.size() % 4)
        records.append('\0');
    QByteArray out;
    Put32(out, 1);
    Put32(out, 88);
    for (qint64 v : {0, 0, 99, 79, 0, 0, 2540, 2032})
        Put32(out, v);
    Put32(out, 0x464D4520);
    Put32(out, 0x10000);
    Put32(out, 88 + records.size() + 20);
    Put32(out, 0);
    Put16(out, 64);
    Put16(out, 0);
    for (qint64 v : {0, 0, 0, 960, 960, 254, 254})
        Put32(out, v);
    out += records;
    for (qint64 v : {14, 20, 0, 16, 20})
        Put32(out, v);
    return out;
}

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
        Exercise((data[0] & 1) ? AsEmfRecords(bytes.mid(1)) : AsWmfRecords(bytes.mid(1)));
    return 0;
}
