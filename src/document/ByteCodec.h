#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <bit>
#include <cstring>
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
        return at >= 0 && at < m_bytes.size() ? quint8(m_bytes.data()[at]) : 0;
    }
    quint32 u32(qsizetype offset) const
    {
        const qsizetype at = m_base + offset;
        if (at >= 0 && at <= m_bytes.size() - 4) { // the usual case: one check, not four
            const auto *p = reinterpret_cast<const uchar *>(m_bytes.data() + at);
            return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
        }
        return quint32(u8(offset)) | quint32(u8(offset + 1)) << 8 | quint32(u8(offset + 2)) << 16
               | quint32(u8(offset + 3)) << 24;
    }
    qint32 i32(qsizetype offset) const { return qint32(u32(offset)); }
    float f32(qsizetype offset) const { return std::bit_cast<float>(u32(offset)); }
    bool boolean(qsizetype offset) const { return u8(offset) != 0; }

    // A length byte above the capacity is cut to the capacity.
    QString shortString(qsizetype offset, int capacity) const
    {
        const qsizetype length = qMin(qsizetype(u8(offset)), qsizetype(capacity));
        const qsizetype start = m_base + offset + 1;
        const qsizetype present = start >= m_bytes.size() ? 0 : qMin(length, m_bytes.size() - start);
        if (length == 0)
            return QString();
        if (present == length)
            return FromWindows1252(m_bytes.sliced(start, length));
        QByteArray bytes(length, '\0'); // cut off by the end of the buffer
        if (present > 0)
            std::memcpy(bytes.data(), m_bytes.data() + start, size_t(present));
        return FromWindows1252(bytes);
    }

private:
    QByteArrayView m_bytes;
    qsizetype m_base;
};

// The same reads without checks, for a record known to lie wholly inside its buffer
// (the common case, and the one the codec spends its time in).
class SpanReader
{
public:
    explicit SpanReader(const char *record) : m_data(reinterpret_cast<const uchar *>(record)) {}

    quint8 u8(qsizetype offset) const { return m_data[offset]; }
    quint32 u32(qsizetype offset) const
    {
        const uchar *p = m_data + offset;
        return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
    }
    qint32 i32(qsizetype offset) const { return qint32(u32(offset)); }
    float f32(qsizetype offset) const { return std::bit_cast<float>(u32(offset)); }
    bool boolean(qsizetype offset) const { return u8(offset) != 0; }
    QString shortString(qsizetype offset, int capacity) const
    {
        const qsizetype length = qMin(qsizetype(u8(offset)), qsizetype(capacity));
        if (length == 0)
            return QString();
        return FromWindows1252(QByteArrayView(m_data + offset + 1, length));
    }

private:
    const uchar *m_data;
};

class ByteWriter
{
public:
    ByteWriter(QByteArray &bytes, qsizetype base) : m_data(bytes.data() + base) {}

    void u8(qsizetype offset, quint8 value) { m_data[offset] = char(value); }
    void zero(qsizetype offset, qsizetype count) { std::memset(m_data + offset, 0, size_t(count)); }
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
        const qsizetype length = ToWindows1252(text, m_data + offset + 1, capacity);
        u8(offset, quint8(length));
        zero(offset + 1 + length, capacity - length);
    }

private:
    char *m_data; // detached once, not on every byte
};
