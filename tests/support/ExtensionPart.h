#pragma once

#include <QByteArray>
#include <QList>

#include <zlib.h>

// The part after a cover file's stream that keeps strings whole, framed by hand from its
// documented layout (document/CoverExtension.h), so that tests can build what our own
// writer never would: strings over their bounds, damaged frames.
namespace ExtensionPart {

inline void putLE(QByteArray &out, quint64 v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += char(v >> (8 * i));
}

// A part around `payload`, framed by hand from the documented layout.
inline QByteArray framePart(const QByteArray &payload, int version = 1, int lengthDelta = 0)
{
    QByteArray part("MivoraXS");
    putLE(part, quint64(version), 2);
    putLE(part, quint64(payload.size() + lengthDelta), 4);
    putLE(part, crc32(0, reinterpret_cast<const Bytef *>(payload.constData()), uInt(payload.size())), 4);
    return part + payload;
}

inline QByteArray entry(quint32 offset, const QByteArray &stored, const QByteArray &utf8)
{
    QByteArray e;
    putLE(e, offset, 4);
    e += char(stored.size());
    e += stored;
    putLE(e, quint64(utf8.size()), 4);
    return e + utf8;
}

inline QByteArray payloadOf(const QList<QByteArray> &entries, qint64 count = -1)
{
    QByteArray p;
    putLE(p, quint64(count < 0 ? entries.size() : count), 4);
    for (const QByteArray &e : entries)
        p += e;
    return p;
}

// The entry that gives the string field at `offset` of `record` the whole form `utf8`.
inline QByteArray wholeStringOf(const QByteArray &record, quint32 offset, const QByteArray &utf8)
{
    return entry(offset, record.mid(qsizetype(offset) + 1, quint8(record[qsizetype(offset)])), utf8);
}

} // namespace ExtensionPart
