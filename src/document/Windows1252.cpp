#include "document/Windows1252.h"

#include <QList>
#include <QStringView>

namespace {
// 0x80..0x9F; the undefined bytes keep their own value.
constexpr char16_t HighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char ByteOf(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return char(cp);
    for (int i = 0; i < 32; ++i) {
        if (HighControls[i] == cp)
            return char(0x80 + i);
    }
    return '?';
}
} // namespace

QString FromWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = uchar(bytes[i]);
        out[i] = b >= 0x80 && b <= 0x9F ? QChar(HighControls[b - 0x80]) : QChar(b);
    }
    return text;
}

QByteArray ToWindows1252(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    // Iterating by code point, so a character outside the BMP gives one '?', not two.
    for (char32_t cp : QStringView(text).toUcs4())
        bytes.append(ByteOf(cp));
    return bytes;
}
