#pragma once

// Small files that cost far more to draw or decode than their size suggests, written by
// the tests (and the picture benchmark) themselves.

#include <QByteArray>
#include <QtGlobal>

#include <vector>
#include <zlib.h>

namespace HostilePictures {

inline void Put16(QByteArray &out, int v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

inline void Put32(QByteArray &out, qint64 v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

// An EMF of a 10 x 10 cm frame recorded at 96 dpi (logical units are 378 x 378 pixels).
inline QByteArray EmfOf(const QByteArray &records, int recordCount)
{
    QByteArray body = records;
    for (qint64 v : {14, 20, 0, 16, 20}) // EMR_EOF
        Put32(body, v);
    QByteArray out;
    Put32(out, 1);
    Put32(out, 88);
    for (qint64 v : {0, 0, 377, 377, 0, 0, 10000, 10000})
        Put32(out, v);
    Put32(out, 0x464D4520);
    Put32(out, 0x10000);
    Put32(out, 88 + body.size());
    Put32(out, recordCount + 2);
    Put16(out, 16);
    Put16(out, 0);
    for (qint64 v : {0, 0, 0, 960, 960, 254, 254})
        Put32(out, v);
    return out + body;
}

inline QByteArray EmfPen(int width)
{
    QByteArray r;
    for (qint64 v : {38, 28, 1, 0, width, 0, 0x000000FF}) // EMR_CREATEPEN, solid, red
        Put32(r, v);
    for (qint64 v : {37, 12, 1}) // EMR_SELECTOBJECT
        Put32(r, v);
    return r;
}

// A point of a zigzag that crosses the whole frame at every step.
inline int ZigX(int i) { return int(qint64(i) * 7919 % 378); }
inline int ZigY(int i) { return (i % 2) ? 377 : 0; }

// One polygon (type 3) or polyline (type 4) of count points drawn with a pen width wide.
inline QByteArray EmfWidePen(int type, int count, int width)
{
    QByteArray shape;
    shape.reserve(28 + 8 * qsizetype(count));
    Put32(shape, type);
    Put32(shape, 28 + 8 * qint64(count));
    for (qint64 v : {0, 0, 377, 377, count})
        Put32(shape, v);
    for (int i = 0; i < count; ++i) {
        Put32(shape, ZigX(i));
        Put32(shape, ZigY(i));
    }
    return EmfOf(EmfPen(width) + shape, 3);
}

// lines polylines (EMR_POLYLINE16) of count points each, with a thin pen.
inline QByteArray EmfManyPoints(int lines, int count)
{
    QByteArray records;
    records.reserve(lines * (28 + 4 * qsizetype(count)));
    for (int l = 0; l < lines; ++l) {
        Put32(records, 87);
        Put32(records, 28 + 4 * qint64(count));
        for (qint64 v : {0, 0, 377, 377, count})
            Put32(records, v);
        for (int i = 0; i < count; ++i) {
            Put16(records, ZigX(i + l));
            Put16(records, ZigY(i));
        }
    }
    return EmfOf(records, lines);
}

// A placeable WMF, 2 x 2 inches at 1440 units per inch, with one polyline of count points
// and a pen width wide.
inline QByteArray WmfWidePolyline(int count, int width)
{
    QByteArray body;
    const auto record = [&](int function, const QByteArray &params) {
        Put32(body, 3 + params.size() / 2);
        Put16(body, function);
        body += params;
    };
    QByteArray pen;
    for (int v : {0, width, 0, 0xFF, 0}) // style, width x, y, colour
        Put16(pen, v);
    record(0x02FA, pen); // META_CREATEPENINDIRECT
    QByteArray select;
    Put16(select, 0);
    record(0x012D, select); // META_SELECTOBJECT
    QByteArray line;
    line.reserve(2 + 4 * qsizetype(count));
    Put16(line, count);
    for (int i = 0; i < count; ++i) {
        Put16(line, int(qint64(i) * 7919 % 2880));
        Put16(line, (i % 2) ? 2879 : 0);
    }
    record(0x0325, line); // META_POLYLINE
    record(0, {});
    QByteArray out;
    Put32(out, 0x9AC6CDD7);
    for (int v : {0, 0, 0, 2880, 2880, 1440})
        Put16(out, v);
    Put32(out, 0);
    Put16(out, 0);
    for (int v : {1, 9, 0x0300})
        Put16(out, v);
    Put32(out, (18 + body.size()) / 2);
    Put16(out, 1);
    Put32(out, 3 + qint64(count) * 2 + 1);
    Put16(out, 0);
    return out + body;
}

// An RLE8 bitmap declaring width x height pixels in a few dozen bytes: a palette of one
// colour and an end-of-bitmap mark.
inline QByteArray RleBomb(int width, int height)
{
    QByteArray pixels;
    pixels.append(char(0)).append(char(1)); // end of bitmap
    QByteArray out("BM");
    Put32(out, 14 + 40 + 4 + pixels.size());
    Put32(out, 0);
    Put32(out, 14 + 40 + 4);
    for (qint64 v : {qint64(40), qint64(width), qint64(height)})
        Put32(out, v);
    Put16(out, 1);
    Put16(out, 8);
    for (qint64 v : {qint64(1), qint64(pixels.size()), qint64(2835), qint64(2835), qint64(1), qint64(0)})
        Put32(out, v);
    Put32(out, 0x00336699);
    return out + pixels;
}

// An SVG of 100 x 100 with a square inside depth nested groups.
inline QByteArray SvgDeepNesting(int depth)
{
    QByteArray svg("<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>");
    svg.reserve(svg.size() + 7 * qsizetype(depth) + 64);
    for (int i = 0; i < depth; ++i)
        svg += "<g>";
    svg += "<rect width='50' height='50'/>";
    for (int i = 0; i < depth; ++i)
        svg += "</g>";
    return svg + "</svg>";
}

// An SVG of 100 x 100 (or side x side, its user units still 100 across) with one
// polyline of count points zigzagging across it and a pen width wide (20000 points at 40
// take Qt's rasteriser over a minute).
inline QByteArray SvgWidePolyline(int count, int width, int side = 100)
{
    QByteArray svg("<svg xmlns='http://www.w3.org/2000/svg' width='" + QByteArray::number(side) + "' height='"
                   + QByteArray::number(side)
                   + "' viewBox='0 0 100 100'><polyline fill='none' stroke='black' stroke-width='");
    svg += QByteArray::number(width) + "' points='";
    for (int i = 0; i < count; ++i)
        svg += QByteArray::number(qint64(i) * 7919 % 100) + ',' + QByteArray::number((i % 2) * 100) + ' ';
    return svg + "'/></svg>";
}

// A PNG of width x height pixels of one grey (8-bit grey) or one colour (16-bit RGB),
// every row filtered the same, so that it compresses about a thousand to one: 14000 x
// 14000 grey pixels take about 190 KB. Written a row at a time, never held whole.
inline QByteArray PngBomb(int width, int height, bool sixteenBitRgb = false)
{
    const auto put32be = [](QByteArray &out, quint32 v) {
        for (int i = 3; i >= 0; --i)
            out.append(char((v >> (8 * i)) & 0xFF));
    };
    const auto chunk = [&](QByteArray &out, const char *type, const QByteArray &data) {
        put32be(out, quint32(data.size()));
        const QByteArray typed = QByteArray(type, 4) + data;
        out += typed;
        put32be(out, quint32(crc32(0, reinterpret_cast<const Bytef *>(typed.constData()), uInt(typed.size()))));
    };
    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    put32be(header, quint32(width));
    put32be(header, quint32(height));
    header.append(char(sixteenBitRgb ? 16 : 8)).append(char(sixteenBitRgb ? 2 : 0));
    header.append(char(0)).append(char(0)).append(char(0));
    chunk(out, "IHDR", header);
    const qint64 rowBytes = 1 + qint64(width) * (sixteenBitRgb ? 6 : 1);
    std::vector<unsigned char> row(std::size_t(rowBytes), 0);
    // The first row carries the colour, the others repeat it ("up" filter of zeros).
    std::vector<unsigned char> first(std::size_t(rowBytes), 0x80);
    first[0] = 0;
    row[0] = 2;
    z_stream z{};
    deflateInit(&z, 9);
    QByteArray compressed;
    std::vector<unsigned char> buffer(1 << 16);
    for (int y = 0; y < height; ++y) {
        std::vector<unsigned char> &line = y == 0 ? first : row;
        z.next_in = line.data();
        z.avail_in = uInt(line.size());
        const int flush = y + 1 == height ? Z_FINISH : Z_NO_FLUSH;
        do {
            z.next_out = buffer.data();
            z.avail_out = uInt(buffer.size());
            deflate(&z, flush);
            compressed.append(reinterpret_cast<const char *>(buffer.data()), qsizetype(buffer.size() - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    chunk(out, "IDAT", compressed);
    chunk(out, "IEND", QByteArray());
    return out;
}

} // namespace HostilePictures
