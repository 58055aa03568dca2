#pragma once

// Wrappers that make fuzz input the records of a well-formed WMF or EMF file, so that
// mutations reach the record player rather than dying in the header checks.

#include <QByteArray>

#include <initializer_list>

namespace MetafileRecords {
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

inline QByteArray AsWmfRecords(const QByteArray &records)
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

inline QByteArray AsEmfRecords(QByteArray records)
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

// EMF+ records after an EMF+ header (dual or not), in one comment record of an EMF.
inline QByteArray AsEmfPlusRecords(QByteArray records, bool dual)
{
    while (records.size() % 4)
        records.append('\0');
    QByteArray header;
    for (int v : {0x4001, dual ? 1 : 0})
        Put16(header, v);
    for (qint64 v : std::initializer_list<qint64>{28, 16, 0xDBC01002, 1, 96, 96})
        Put32(header, v);
    QByteArray out;
    for (const QByteArray &plus : {header, records}) {
        Put32(out, 70);
        Put32(out, 16 + plus.size());
        Put32(out, 4 + plus.size());
        out += "EMF+";
        out += plus;
    }
    return AsEmfRecords(out);
}

} // namespace MetafileRecords
