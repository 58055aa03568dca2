#pragma once

// Hand-built buffers and sample covers shared by the document tests. The byte helpers
// write at literal offsets so that tests pin the layout independently of the codec.

#include <QByteArray>
#include <QString>

#include <bit>
#include <cstring>
#include <string>

#include <zlib.h>

#include "document/CoverDocument.h"

namespace TestData {

inline void putU8(QByteArray &b, int at, quint8 v) { b[at] = char(v); }
inline void putU32(QByteArray &b, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char(v >> (8 * i));
}
inline void putI32(QByteArray &b, int at, qint32 v) { putU32(b, at, quint32(v)); }
inline void putF32(QByteArray &b, int at, float v) { putU32(b, at, std::bit_cast<quint32>(v)); }
// Length byte, then the Latin-1 bytes of text.
inline void putStr(QByteArray &b, int at, const char *text, int length = -1)
{
    const int n = int(std::strlen(text));
    b[at] = char(length < 0 ? n : length);
    for (int i = 0; i < n; ++i)
        b[at + 1 + i] = text[i];
}
inline quint32 getU32(const QByteArray &b, int at)
{
    quint32 v = 0;
    for (int i = 0; i < 4; ++i)
        v |= quint32(quint8(b[at + i])) << (8 * i);
    return v;
}

inline TextSlotRecord sampleText(int index)
{
    TextSlotRecord t;
    t.Text = QStringLiteral("Summer \u20ac tracks");
    t.XPosCm = 1.5f;
    t.YPosCm = 2.0f;
    t.XPosInches = 0.5905512f;
    t.YPosInches = 0.7874016f;
    t.RealFontSize = 12;
    t.FontName = QStringLiteral("Arial");
    t.FontSize = 9;
    t.FontStyle = 1;
    t.FontColor = 0;
    t.Angle = 360;
    t.Transparent = true;
    t.BackColor = 16777215;
    t.Cover = CoverKind::Front;
    t.ArrayIndex = index;
    t.zoom = 0.75f;
    return t;
}

inline ImageSlotRecord sampleImage(int index)
{
    ImageSlotRecord m;
    m.ImageFileName = QStringLiteral("/home/a/b.jpg");
    m.ImageType = 4;
    m.WidthCm = 12.2f;
    m.HeightCm = 12.1f;
    m.WidthInches = 4.8031497f;
    m.HeightInches = 4.7637796f;
    m.FitStyle = 1;
    m.Cover = CoverKind::Front;
    m.ArrayIndex = index;
    m.zoom = 0.75f;
    return m;
}

// Texts in slots 7 and 100 (the last one, on the back), images in slots 0 and 50.
inline CoverDocument sampleDocument()
{
    CoverDocument d;
    d.TextSlots[7] = sampleText(7);
    d.TextSlots[100] = sampleText(100);
    d.TextSlots[100].Cover = CoverKind::Back;
    d.TextSlots[100].Angle = 90;
    d.ImageSlots[0] = sampleImage(0);
    d.ImageSlots[50] = sampleImage(50);
    d.ImageSlots[50].ImageFileName = QStringLiteral("back.bmp");
    d.ImageSlots[50].Cover = CoverKind::Back;
    d.ImageSlots[50].Order = 2;
    return d;
}

inline QByteArray zlibCompress(const QByteArray &data, int level = 1)
{
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), '\0');
    compress2(reinterpret_cast<Bytef *>(out.data()), &size,
              reinterpret_cast<const Bytef *>(data.constData()), uLong(data.size()), level);
    out.truncate(qsizetype(size));
    return out;
}

// A valid zlib stream of `mebibytes` MiB of zeros, about 1 KB per MiB, built in
// milliseconds: every full-flushed 1 MiB chunk of zeros compresses to the same bytes.
inline QByteArray zeroBomb(int mebibytes)
{
    z_stream zs{};
    deflateInit(&zs, 9);
    std::string zeros(1 << 20, '\0');
    std::string chunk[2];
    std::string out(1 << 20, '\0');
    for (std::string &c : chunk) {
        zs.next_in = reinterpret_cast<Bytef *>(zeros.data());
        zs.avail_in = uInt(zeros.size());
        zs.next_out = reinterpret_cast<Bytef *>(out.data());
        zs.avail_out = uInt(out.size());
        deflate(&zs, Z_FULL_FLUSH);
        c.assign(out.data(), out.size() - zs.avail_out);
    }
    deflateEnd(&zs);
    QByteArray stream(chunk[0].data(), 2); // the zlib header
    for (int i = 0; i < mebibytes; ++i)
        stream.append(chunk[1].data(), qsizetype(chunk[1].size()));
    stream.append("\x03\x00", 2); // an empty final block
    // Adler-32 of n zeros: a = 1, b = n mod 65521, stored big-endian.
    const quint32 adler = quint32((quint64(mebibytes) << 20) % 65521) << 16 | 1;
    for (int i = 3; i >= 0; --i)
        stream.append(char(adler >> (8 * i)));
    return stream;
}

} // namespace TestData
