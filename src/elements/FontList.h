#pragma once

#include <QList>
#include <initializer_list>
#include <QString>
#include <QStringList>

// Which device's fonts the font picker lists.
enum TFontDevice : unsigned char { fdScreen = 0, fdPrinter = 1, fdBoth = 2 };

// Filters applied while the list is filled; the bit numbers are those of the stored set.
enum TFontListOption : unsigned char {
    foAnsiOnly = 0,
    foTrueTypeOnly = 1,
    foFixedPitchOnly = 2,
    foNoOEMFonts = 3,
    foOEMFontsOnly = 4,
    foScalableOnly = 5,
};

// A set of TFontListOption in one byte.
class TFontListOptions
{
public:
    constexpr TFontListOptions() = default;
    constexpr TFontListOptions(std::initializer_list<TFontListOption> options)
    {
        for (TFontListOption o : options)
            m_bits |= (1u << o);
    }
    static constexpr TFontListOptions fromByte(unsigned char bits)
    {
        TFontListOptions o;
        o.m_bits = bits & 0x3F;
        return o;
    }
    constexpr unsigned char toByte() const { return m_bits; }
    constexpr bool contains(TFontListOption o) const { return (m_bits & (1u << o)) != 0; }
    constexpr TFontListOptions with(TFontListOption o) const { return fromByte(m_bits | (1u << o)); }
    constexpr TFontListOptions without(TFontListOption o) const { return fromByte(m_bits & ~(1u << o)); }
    constexpr bool operator==(const TFontListOptions &other) const = default;

private:
    unsigned char m_bits = 0;
};

// Font-type bits of an enumerated face, as the list items keep them.
constexpr int RasterFontType = 1;
constexpr int DeviceFontType = 2;
constexpr int TrueTypeFontType = 4;

// Character sets the filters and the enumeration speak of.
constexpr int AnsiCharset = 0;
constexpr int DefaultCharset = 1;
constexpr int SymbolCharset = 2;
constexpr int OemCharset = 255;

// Pitch-and-family bit of a fixed-pitch face.
constexpr int FixedPitchBit = 1;

// One face as a device reports it.
struct EnumeratedFont
{
    QString faceName;
    int fontType = 0;
    int charset = AnsiCharset;
    int pitchAndFamily = 0;
};

// One list item: a face name and the font-type bits of its first report.
struct FontListItem
{
    QString faceName;
    int fontType = 0;
    bool operator==(const FontListItem &) const = default;
};

bool FontPassesFilter(const EnumeratedFont &font, TFontListOptions options);

// The sorted item list made from the faces each device reported, offered screen first.
// A face already listed (case-insensitive) keeps its first report; faces that fail the
// filter are left out.
QList<FontListItem> BuildFontList(const QList<EnumeratedFont> &offered, TFontListOptions options);

// The faces of Qt's font database. Scalable outline fonts (TrueType, OpenType, Type 1)
// report the TrueType bit, bitmap-only fonts the raster bit; the character set is the
// one of the face's first writing system (ANSI for Latin faces). Print and PDF output
// use the same database, so this is what both the screen and the printer report.
QList<EnumeratedFont> EnumerateFontDatabase();

// A family name without the " [Foundry]" that Qt adds where several foundries ship it.
QString PlainFamilyName(const QString &family);

// The installed public families under their plain names, each once.
QStringList InstalledFamilies();

// The installed face that font matching draws and prints for a family name.
QString FaceDrawnFor(const QString &family);
