// PNGs and BMPs of a palette from outside, read row by row and scaled as the rows come
// (what the decoding child does with pictures over the editor's memory budget): any bytes
// give a picture of exactly the size asked for (or of the part asked for), or a
// MivoraError naming the file; a BMP that is not of a palette is left to the caller.
#include <QBuffer>
#include <QGuiApplication>

#include <cstdint>

#include "FuzzCheck.h"
#include "common/MivoraError.h"
#include "pictures/RowScaling.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    // Qt's warnings about seeks past the end of damaged files would be much of the time.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return 0;
}

namespace {
quint32 be32(const QByteArray &b, int at)
{
    return quint32(quint8(b[at])) << 24 | quint32(quint8(b[at + 1])) << 16 | quint32(quint8(b[at + 2])) << 8
           | quint32(quint8(b[at + 3]));
}
quint32 le32(const QByteArray &b, int at)
{
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16
           | quint32(quint8(b[at + 3])) << 24;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const bool png = PngRowsAreInOrder(input);
    if (!png && !BmpIsReadByRows(input))
        return 0;
    // Every pixel is visited, twice, through loops that the coverage instrumentation makes
    // several times slower: declared sizes stay small enough to keep each input well under
    // a millisecond. Every shape and every border case of the cells is still reached (a
    // row of 4096 pixels, a column of 4096 rows); only more of the same pixels is not.
    const qint64 width = png ? be32(input, 16) : qint32(le32(input, 18));
    const qint64 height = png ? be32(input, 20) : std::abs(qint64(qint32(le32(input, 22))));
    if (width <= 0 || height <= 0 || width * height > 64 * 64)
        return 0;
    // Whole, smaller than the picture; then a part of an enlargement.
    const QSize targets[] = {QSize(37, 23), QSize(int(width) * 2 + 1, int(height) + 3)};
    for (const QSize &target : targets) {
        const QRect clip = target.width() > 40 ? QRect(3, 1, target.width() / 2, target.height() / 2) : QRect();
        QBuffer buffer(&input);
        buffer.open(QIODevice::ReadOnly);
        try {
            const QImage image = png ? DecodePngByRows(buffer, QStringLiteral("fuzz.pic"), target, clip)
                                     : DecodePaletteBmpByRows(buffer, QStringLiteral("fuzz.pic"), target, clip);
            Check(image.size() == (clip.isValid() ? clip.size() : target));
        } catch (const MivoraError &e) {
            Check(e.message().contains(QStringLiteral("fuzz.pic")));
        }
    }
    return 0;
}
