/*
 * Converts between single-byte Windows-1252 strings and Qt's UTF-16 strings. Decoding reads a
 * 256-entry table built at compile time, encoding goes through the switch in ByteOf, and the two
 * must stay exact inverses: a change to HighControls needs the same change there. IsWindows1252
 * asks ByteOf too, so its answer follows the encoder.
 */
#include "document/Windows1252.h"

#include <array>

namespace {
// 0x80..0x9F; the undefined bytes keep their own value.
constexpr char16_t HighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Every byte's character, so that decoding is one look-up per byte.
constexpr std::array<char16_t, 256> CharOfByte = [] {
    std::array<char16_t, 256> table{};
    // Outside 0x80..0x9F a byte equals its code point: 0xE9 stays U+00E9, while 0x80 takes
    // HighControls[0], U+20AC.
    for (int b = 0; b < 256; ++b)
        table[size_t(b)] = b >= 0x80 && b <= 0x9F ? HighControls[b - 0x80] : char16_t(b);
    return table;
}();

char ByteOf(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return char(cp);
    switch (cp) {
    // HighControls keeps these five as they are, so they must encode to themselves; in the default
    // branch they would turn into '?'.
    case 0x0081: case 0x008D: case 0x008F: case 0x0090: case 0x009D: return char(cp);
    case 0x20AC: return char(0x80);
    case 0x201A: return char(0x82);
    case 0x0192: return char(0x83);
    case 0x201E: return char(0x84);
    case 0x2026: return char(0x85);
    case 0x2020: return char(0x86);
    case 0x2021: return char(0x87);
    case 0x02C6: return char(0x88);
    case 0x2030: return char(0x89);
    case 0x0160: return char(0x8A);
    case 0x2039: return char(0x8B);
    case 0x0152: return char(0x8C);
    case 0x017D: return char(0x8E);
    case 0x2018: return char(0x91);
    case 0x2019: return char(0x92);
    case 0x201C: return char(0x93);
    case 0x201D: return char(0x94);
    case 0x2022: return char(0x95);
    case 0x2013: return char(0x96);
    case 0x2014: return char(0x97);
    case 0x02DC: return char(0x98);
    case 0x2122: return char(0x99);
    case 0x0161: return char(0x9A);
    case 0x203A: return char(0x9B);
    case 0x0153: return char(0x9C);
    case 0x017E: return char(0x9E);
    case 0x0178: return char(0x9F);
    default: return '?';
    }
}
} // namespace

QString FromWindows1252(QByteArrayView bytes)
{
    // The buffer may start uninitialized because the loop writes each of its characters, one per
    // byte.
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    const auto *in = reinterpret_cast<const uchar *>(bytes.data());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = CharOfByte[in[i]];
    return text;
}

qsizetype ToWindows1252(QStringView text, char *out, qsizetype capacity)
{
    qsizetype n = 0;
    // By code point, so a character outside the BMP gives one '?', not two (a lone
    // surrogate gives one too).
    const char16_t *in = text.utf16();
    for (qsizetype i = 0; i < text.size() && n < capacity; ++i) {
        const char16_t u = in[i];
        // The second half of a pair is skipped and the first alone goes to ByteOf, which has no
        // byte for a surrogate: "ab" plus one pair is four units and gives "ab?".
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && QChar::isLowSurrogate(in[i + 1]))
            ++i;
        out[n++] = ByteOf(u);
    }
    return n;
}

QByteArray ToWindows1252(const QString &text)
{
    // The count of UTF-16 units is the upper bound, as a pair shrinks to one byte; truncate then
    // cuts the unused tail.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    bytes.truncate(ToWindows1252(text, bytes.data(), bytes.size()));
    return bytes;
}

bool IsWindows1252(QStringView text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // From 0x80 to 0x9F only the five self-mapped controls pass; U+0085, for example, encodes
        // to '?'. Above 0xFF a '?' can only mean failure, since the real question mark is U+003F.
        if (u >= 0x80 && u < 0xA0 ? ByteOf(u) != char(u) : u > 0xFF && ByteOf(u) == '?')
            return false;
    }
    return true;
}
