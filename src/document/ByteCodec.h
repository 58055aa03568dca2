#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <bit>
#include <cstdint>

#include "document/Windows1252.h"

// Little-endian fields at fixed offsets of a byte buffer. The reader treats bytes past
// the end of its buffer as zero, so decoding a short or hostile buffer never reads
// outside it; the writer expects a buffer already sized (and zeroed) for the record.
class ByteReader
{
public:
    ByteReader(QByteArrayView bytes, qsizetype base) : m_bytes(bytes), m_base(base) {}

    quint8 u8(qsizetype offset) const
    {
        const qsizetype at = m_base + offset;
        return at >= 0 && at < m_bytes.size() ? quint8(m_bytes[at]) : 0;
    }
    quint32 u32(qsizetype offset) const
    {
        return quint32(u8(offset)) | quint32(u8(offset + 1)) << 8 | quint32(u8(offset + 2)) << 16
               | quint32(u8(offset + 3)) << 24;
    }
    qint32 i32(qsizetype offset) const { return qint32(u32(offset)); }
    float f32(qsizetype offset) const { return std::bit_cast<float>(u32(offset)); }
    bool boolean(qsizetype offset) const { return u8(offset) != 0; }

    // A length byte above the capacity is cut to the capacity.
    QString shortString(qsizetype offset, int capacity) const
    {
        const int length = qMin(int(u8(offset)), capacity);
        QByteArray bytes(length, Qt::Uninitialized);
        for (int i = 0; i < length; ++i)
            bytes[i] = char(u8(offset + 1 + i));
        return FromWindows1252(bytes);
    }

private:
    QByteArrayView m_bytes;
    qsizetype m_base;
};

class ByteWriter
{
public:
    ByteWriter(QByteArray &bytes, qsizetype base) : m_bytes(bytes), m_base(base) {}

    void u8(qsizetype offset, quint8 value) { m_bytes[m_base + offset] = char(value); }
    void u32(qsizetype offset, quint32 value)
    {
        for (int i = 0; i < 4; ++i)
            u8(offset + i, quint8(value >> (8 * i)));
    }
    void i32(qsizetype offset, qint32 value) { u32(offset, quint32(value)); }
    void f32(qsizetype offset, float value) { u32(offset, std::bit_cast<quint32>(value)); }
    void boolean(qsizetype offset, bool value) { u8(offset, value ? 1 : 0); }

    // Cut to the capacity; the tail after the text is zeroed so that equal records
    // always give equal bytes.
    void shortString(qsizetype offset, int capacity, const QString &text)
    {
        const QByteArray bytes = ToWindows1252(text).left(capacity);
        u8(offset, quint8(bytes.size()));
        for (int i = 0; i < capacity; ++i)
            u8(offset + 1 + i, i < bytes.size() ? quint8(bytes[i]) : 0);
    }

private:
    QByteArray &m_bytes;
    qsizetype m_base;
};
