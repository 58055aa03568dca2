#include "pictures/BmpDecoder.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <array>
#include <bit>

#include "common/MivoraError.h"
#include "pictures/PictureFile.h"

namespace {

quint32 U32(const QByteArray &b, qint64 at)
{
    const auto u = [&](int i) { return quint32(quint8(b[qsizetype(at + i)])); };
    return u(0) | u(1) << 8 | u(2) << 16 | u(3) << 24;
}

quint16 U16(const QByteArray &b, qint64 at)
{
    return quint16(quint8(b[qsizetype(at)]) | quint8(b[qsizetype(at + 1)]) << 8);
}

// Where the colour masks of a bit-field bitmap lie, and how many there are (3 or 4), or
// 0 when the file has none.
int MaskCount(const BmpHeader &h)
{
    if (h.os2 || (h.compression != 3 && h.compression != 6))
        return 0;
    if (h.infoSize == 40)
        return h.compression == 6 ? 4 : 3;
    return h.infoSize >= 56 ? 4 : 3;
}
constexpr qint64 kMaskOffset = 14 + 40;

// The start of the colour table: after the header, and after masks that follow a
// 40-byte header.
qint64 PaletteStart(const BmpHeader &h)
{
    return 14 + qint64(h.infoSize) + (h.infoSize == 40 ? 4 * MaskCount(h) : 0);
}

// One mask's channel brought to 8 bits.
struct Channel
{
    quint32 mask = 0;
    int shift = 0;
    quint64 max = 0;

    explicit Channel(quint32 m = 0)
        : mask(m)
        , shift(m ? std::countr_zero(m) : 0)
        , max(m ? quint64(m) >> shift : 0)
    {
    }
    int operator()(quint32 v) const
    {
        if (!max)
            return 0;
        return int(((quint64(v & mask) >> shift) * 255 + max / 2) / max);
    }
};

QString ProblemText(const QStringList &problems)
{
    return problems.join(QStringLiteral("; "));
}

} // namespace

QString ParseBmpHeader(const QByteArray &head, qint64 fileSize, BmpHeader *out)
{
    BmpHeader h;
    if (head.size() < 2 || head[0] != 'B' || head[1] != 'M')
        return QCoreApplication::translate("BmpDecoder", "it does not start with the bitmap mark \"BM\"");
    if (head.size() < 14 + 12)
        return QCoreApplication::translate("BmpDecoder", "it is only %1 bytes long, shorter than a bitmap header").arg(head.size());
    h.offset = U32(head, 10);
    h.infoSize = U32(head, 14);
    static const quint32 known[] = {12, 16, 40, 52, 56, 64, 108, 124};
    if (std::find(std::begin(known), std::end(known), h.infoSize) == std::end(known))
        return QCoreApplication::translate("BmpDecoder", "its header has an unknown size of %1 bytes").arg(h.infoSize);
    if (head.size() < qsizetype(14 + h.infoSize))
        return QCoreApplication::translate("BmpDecoder", "its header is cut short");
    h.os2 = h.infoSize == 12 || h.infoSize == 16 || h.infoSize == 64;
    if (h.infoSize == 12) {
        h.width = U16(head, 18);
        h.height = qint16(U16(head, 20));
        h.planes = U16(head, 22);
        h.bits = U16(head, 24);
    } else {
        h.width = qint32(U32(head, 18));
        h.height = qint32(U32(head, 22));
        h.planes = U16(head, 26);
        h.bits = U16(head, 28);
        if (h.infoSize >= 20)
            h.compression = U32(head, 30);
        if (h.infoSize >= 36)
            h.colorsUsed = U32(head, 46);
    }
    const qint64 rows = h.height < 0 ? -h.height : h.height;
    if (h.width <= 0 || rows == 0)
        return QCoreApplication::translate("BmpDecoder", "it claims a size of %1 x %2 pixels").arg(h.width).arg(h.height);
    if (h.planes != 1)
        return QCoreApplication::translate("BmpDecoder", "it claims %1 colour planes instead of 1").arg(h.planes);
    // The compression first: a JPEG or PNG inside has no bits per pixel of its own.
    switch (h.compression) {
    case 0: // uncompressed
    case 1: // RLE8
    case 2: // RLE4
        break;
    case 3:
        if (h.os2)
            return QCoreApplication::translate("BmpDecoder", "it is compressed with OS/2's Huffman 1D coding, which cannot be read");
        break; // bit fields
    case 4:
        if (h.os2)
            return QCoreApplication::translate("BmpDecoder", "it is compressed with OS/2's 24-bit run-length coding (RLE24), which "
                                  "cannot be read");
        return QCoreApplication::translate("BmpDecoder", "it holds a JPEG inside, which only printers read");
    case 5:
        if (!h.os2)
            return QCoreApplication::translate("BmpDecoder", "it holds a PNG inside, which only printers read");
        return QCoreApplication::translate("BmpDecoder", "its compression method (%1) is unknown").arg(h.compression);
    case 6: // bit fields with alpha
        if (!h.os2)
            break;
        return QCoreApplication::translate("BmpDecoder", "its compression method (%1) is unknown").arg(h.compression);
    default:
        return QCoreApplication::translate("BmpDecoder", "its compression method (%1) is unknown").arg(h.compression);
    }
    if (h.bits != 1 && h.bits != 4 && h.bits != 8 && h.bits != 16 && h.bits != 24 && h.bits != 32)
        return QCoreApplication::translate("BmpDecoder", "it claims %1 bits per pixel, which no bitmap uses").arg(h.bits);
    if (h.compression == 1 || h.compression == 2) {
        if (h.bits != (h.compression == 1 ? 8 : 4))
            return QCoreApplication::translate("BmpDecoder", "it is run-length compressed for %1 bits per pixel but has %2")
                .arg(h.compression == 1 ? 8 : 4)
                .arg(h.bits);
        if (h.height < 0)
            return QCoreApplication::translate("BmpDecoder", "it is run-length compressed but stored top-down");
    }
    if ((h.compression == 3 || h.compression == 6) && h.bits != 16 && h.bits != 32)
        return QCoreApplication::translate("BmpDecoder", "it has colour masks for %1 bits per pixel, where only 16 or 32 can have them")
            .arg(h.bits);
    const int masks = MaskCount(h);
    if (masks) {
        if (head.size() < kMaskOffset + 4 * masks)
            return QCoreApplication::translate("BmpDecoder", "its colour masks are cut short");
        for (int i = 0; i < masks; ++i)
            h.masks[i] = U32(head, kMaskOffset + 4 * i);
        h.alphaMask = masks == 4 && h.masks[3] != 0;
    }
    if (!h.masks[0] && !h.masks[1] && !h.masks[2]) {
        // Without masks (or with none set): 5-5-5 and 8-8-8, as Windows draws them.
        if (h.bits == 16) {
            h.masks[0] = 0x7C00, h.masks[1] = 0x03E0, h.masks[2] = 0x001F;
        } else {
            h.masks[0] = 0xFF0000, h.masks[1] = 0xFF00, h.masks[2] = 0xFF;
        }
    }
    if (h.offset < PaletteStart(h) || h.offset >= fileSize)
        return QCoreApplication::translate("BmpDecoder", "its pixels would start at byte %1, outside the file of %2 bytes")
            .arg(h.offset)
            .arg(fileSize);
    if (out)
        *out = h;
    // Past the pixel cap the caller's message says more than any other.
    if (h.width * rows > kMaxPicturePixels)
        return {};
    if (h.compression == 0 || h.compression == 3 || h.compression == 6) {
        const qint64 rowBytes = ((h.width * h.bits + 31) / 32) * 4;
        // A file that ends within its rows is drawn as far as it goes; one without a
        // single whole row has nothing to draw.
        if (fileSize - h.offset < rowBytes)
            return QCoreApplication::translate("BmpDecoder", "it is cut short: its pixels need %1 bytes, the file holds %2")
                .arg(rowBytes * rows)
                .arg(fileSize - h.offset);
    }
    return {};
}

QImage DecodeBmp(const QByteArray &file, const QString &name)
{
    BmpHeader h;
    const QString problem = ParseBmpHeader(file.left(14 + 124), file.size(), &h);
    if (!problem.isEmpty())
        throw MivoraError(QCoreApplication::translate("BmpDecoder", "The picture file %1 cannot be read as a BMP picture: %2.").arg(name, problem));
    const int width = int(h.width);
    const int rows = int(h.height < 0 ? -h.height : h.height);
    CheckPicturePixels(name, width, rows);
    const bool rle = h.compression == 1 || h.compression == 2;
    // Opaque unless an alpha mask says otherwise: a picture with alpha costs twice its
    // pixels again when Qt scales it.
    QImage image(width, rows, h.alphaMask ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        throw MivoraError(QCoreApplication::translate("BmpDecoder", "There is not enough memory to load the picture %1 (%2 x %3 pixels).")
                              .arg(name)
                              .arg(width)
                              .arg(rows));
    QStringList problems;

    // The colour table; the colours past its end are black.
    std::array<QRgb, 256> palette;
    palette.fill(qRgb(0, 0, 0));
    int paletteSize = 0;
    if (h.bits <= 8) {
        const int entry = h.infoSize == 12 ? 3 : 4;
        const qint64 start = PaletteStart(h);
        const qint64 room = (qint64(h.offset) - start) / entry;
        const qint64 named = h.colorsUsed ? qint64(h.colorsUsed) : qint64(1) << h.bits;
        paletteSize = int(std::clamp<qint64>(std::min(named, room), 0, qint64(1) << h.bits));
        for (int i = 0; i < paletteSize; ++i) {
            const qint64 at = start + qint64(i) * entry;
            palette[size_t(i)] = qRgb(quint8(file[qsizetype(at + 2)]), quint8(file[qsizetype(at + 1)]),
                                      quint8(file[qsizetype(at)]));
        }
    }
    bool pastTable = false;
    const auto colour = [&](int index) {
        if (index >= paletteSize)
            pastTable = true;
        return palette[size_t(index)];
    };

    const uchar *data = reinterpret_cast<const uchar *>(file.constData());
    const qint64 size = file.size();
    if (!rle) {
        const qint64 stride = ((qint64(width) * h.bits + 31) / 32) * 4;
        const qint64 present = std::min<qint64>(rows, (size - h.offset) / stride);
        if (present < rows)
            problems << QCoreApplication::translate("BmpDecoder", "it is cut short, %1 of its %2 rows are missing (drawn grey)")
                            .arg(rows - present)
                            .arg(rows);
        const Channel red(h.masks[0]), green(h.masks[1]), blue(h.masks[2]), alpha(h.alphaMask ? h.masks[3] : 0);
        const bool plain32 = h.bits == 32 && h.masks[0] == 0xFF0000 && h.masks[1] == 0xFF00 && h.masks[2] == 0xFF
                             && !h.alphaMask;
        for (int r = 0; r < rows; ++r) {
            const int y = h.height < 0 ? r : rows - 1 - r;
            QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            if (r >= present) {
                std::fill_n(line, width, qRgb(128, 128, 128));
                continue;
            }
            const uchar *p = data + h.offset + qint64(r) * stride;
            switch (h.bits) {
            case 1:
                for (int x = 0; x < width; ++x)
                    line[x] = colour((p[x >> 3] >> (7 - (x & 7))) & 1);
                break;
            case 4:
                for (int x = 0; x < width; ++x)
                    line[x] = colour((p[x >> 1] >> (x & 1 ? 0 : 4)) & 0xF);
                break;
            case 8:
                for (int x = 0; x < width; ++x)
                    line[x] = colour(p[x]);
                break;
            case 24:
                for (int x = 0; x < width; ++x, p += 3)
                    line[x] = qRgb(p[2], p[1], p[0]);
                break;
            case 16:
                for (int x = 0; x < width; ++x, p += 2) {
                    const quint32 v = quint32(p[0] | p[1] << 8);
                    line[x] = qRgba(red(v), green(v), blue(v), alpha.max ? alpha(v) : 255);
                }
                break;
            case 32:
                if (plain32) {
                    for (int x = 0; x < width; ++x, p += 4)
                        line[x] = qRgb(p[2], p[1], p[0]);
                    break;
                }
                for (int x = 0; x < width; ++x, p += 4) {
                    const quint32 v = quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
                    line[x] = qRgba(red(v), green(v), blue(v), alpha.max ? alpha(v) : 255);
                }
                break;
            }
        }
        if (h.alphaMask) {
            // A writer that gave the alpha mask but left every value zero meant an opaque
            // picture, not an invisible one.
            bool anyAlpha = false;
            for (int y = 0; y < present && !anyAlpha; ++y) {
                const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(h.height < 0 ? y : rows - 1 - y));
                anyAlpha = std::any_of(line, line + width, [](QRgb c) { return qAlpha(c) != 0; });
            }
            if (!anyAlpha)
                for (int r = 0; r < present; ++r) {
                    QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(h.height < 0 ? r : rows - 1 - r));
                    for (int x = 0; x < width; ++x)
                        line[x] |= 0xFF000000;
                }
        }
    } else {
        // Run-length data: the pixels it skips (moving on with a delta or an end of line)
        // take the first colour of the table, as Qt and most viewers draw them.
        image.fill(palette[0]);
        const bool four = h.compression == 2;
        uchar *const bits = image.bits();
        const qsizetype bytesPerLine = image.bytesPerLine();
        qint64 pos = h.offset;
        int x = 0, y = 0; // y counts rows from the bottom
        bool ended = false, pastEdge = false;
        const auto lineOf = [&](int fromBottom) {
            return reinterpret_cast<QRgb *>(bits + qsizetype(rows - 1 - fromBottom) * bytesPerLine);
        };
        // count pixels of the colours a and b in turn.
        const auto run = [&](int count, QRgb a, QRgb b) {
            if (y >= rows) {
                pastEdge = true;
                return;
            }
            const int room = width - x;
            if (count > room) {
                pastEdge = true;
                count = std::max(room, 0);
            }
            QRgb *line = lineOf(y) + x;
            if (a == b)
                std::fill_n(line, count, a);
            else
                for (int i = 0; i < count; ++i)
                    line[i] = i & 1 ? b : a;
            x += count;
        };
        while (!ended && pos + 2 <= size) {
            const int count = data[pos], value = data[pos + 1];
            pos += 2;
            if (count > 0) {
                if (four)
                    run(count, colour(value >> 4), colour(value & 0xF));
                else
                    run(count, colour(value), colour(value));
                continue;
            }
            if (value == 0) { // end of line
                x = 0;
                ++y;
            } else if (value == 1) { // end of picture
                ended = true;
            } else if (value == 2) { // move right and up
                if (pos + 2 > size)
                    break;
                x += data[pos];
                y += data[pos + 1];
                pos += 2;
                if (x > width || y > rows)
                    pastEdge = true;
            } else { // literal pixels, padded to an even number of bytes
                const qint64 bytes = four ? (value + 1) / 2 : value;
                const int given = int(std::min<qint64>(value, four ? 2 * (size - pos) : size - pos));
                for (int i = 0; i < given; ++i) {
                    const int index = four ? (i & 1 ? data[pos + i / 2] & 0xF : data[pos + i / 2] >> 4) : data[pos + i];
                    const QRgb c = colour(index);
                    run(1, c, c);
                }
                pos += bytes + (bytes & 1);
            }
            if (y >= rows && !ended) {
                // Nothing more can be drawn; only an end mark may follow.
                if (pos + 2 <= size && !(data[pos] == 0 && data[pos + 1] == 1))
                    pastEdge = true;
                ended = true;
            }
        }
        if (pastEdge)
            problems << QCoreApplication::translate("BmpDecoder", "some of its run-length data runs past the picture's edge (left out)");
        if (!ended)
            problems << QCoreApplication::translate("BmpDecoder", "its run-length data ends before the picture's end mark (the rest "
                                       "is drawn in its first colour)");
    }
    if (pastTable)
        problems << QCoreApplication::translate("BmpDecoder", "some of its pixels name colours past its colour table of %1 (drawn black)")
                        .arg(paletteSize);
    if (!problems.isEmpty())
        SetPictureDamage(image, QCoreApplication::translate("BmpDecoder", "The picture file %1 is damaged: %2.").arg(name, ProblemText(problems)));
    return image;
}
