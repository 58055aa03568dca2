#include "elements/FontList.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QSet>
#include <algorithm>

// An option that is set can only reject, so a font must satisfy all of them together; with no
// options every font passes.
bool FontPassesFilter(const EnumeratedFont &font, TFontListOptions options)
{
    if (options.contains(foAnsiOnly) && font.charset != AnsiCharset)
        return false;
    if (options.contains(foTrueTypeOnly) && (font.fontType & TrueTypeFontType) == 0)
        return false;
    if (options.contains(foFixedPitchOnly) && (font.pitchAndFamily & FixedPitchBit) == 0)
        return false;
    if (options.contains(foOEMFontsOnly) && font.charset != OemCharset)
        return false;
    if (options.contains(foNoOEMFonts) && font.charset == OemCharset)
        return false;
    if (options.contains(foScalableOnly) && (font.fontType & RasterFontType) != 0)
        return false;
    return true;
}

QList<FontListItem> BuildFontList(const QList<EnumeratedFont> &offered, TFontListOptions options)
{
    QList<FontListItem> items;
    QSet<QString> seen;
    for (const EnumeratedFont &font : offered) {
        const QString key = font.faceName.toCaseFolded();
        // A face counts as seen only once it has passed. With foFixedPitchOnly, a rejected record
        // therefore does not block a later fixed-pitch one of the same name. Among those that
        // pass, the first gives the spelling and type.
        if (seen.contains(key) || !FontPassesFilter(font, options))
            continue;
        seen.insert(key);
        items.append({font.faceName, font.fontType});
    }
    // As a sorted list box orders: ignoring case, ties in a fixed order.
    std::stable_sort(items.begin(), items.end(), [](const FontListItem &a, const FontListItem &b) {
        const int c = a.faceName.compare(b.faceName, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.faceName < b.faceName;
    });
    return items;
}

namespace {
int CharsetOfWritingSystem(QFontDatabase::WritingSystem system)
{
    switch (system) {
    case QFontDatabase::Latin: return AnsiCharset;
    case QFontDatabase::Symbol: return SymbolCharset;
    case QFontDatabase::Greek: return 161;
    case QFontDatabase::Cyrillic: return 204;
    case QFontDatabase::Hebrew: return 177;
    case QFontDatabase::Arabic: return 178;
    case QFontDatabase::Thai: return 222;
    case QFontDatabase::Vietnamese: return 163;
    case QFontDatabase::Japanese: return 128;
    case QFontDatabase::Korean: return 129;
    case QFontDatabase::SimplifiedChinese: return 134;
    case QFontDatabase::TraditionalChinese: return 136;
    default: return DefaultCharset;
    }
}
} // namespace

QString PlainFamilyName(const QString &family)
{
    // Qt names a family that several foundries supply "Family [Foundry]".
    if (!family.endsWith(QLatin1Char(']')))
        return family;
    const qsizetype open = family.lastIndexOf(QLatin1String(" ["));
    return open > 0 ? family.left(open) : family;
}

QStringList InstalledFamilies()
{
    QStringList plain;
    QSet<QString> seen;
    for (const QString &family : QFontDatabase::families()) {
        if (QFontDatabase::isPrivateFamily(family))
            continue;
        const QString name = PlainFamilyName(family);
        if (!seen.contains(name)) {
            seen.insert(name);
            plain.append(name);
        }
    }
    return plain;
}

QString FaceDrawnFor(const QString &family)
{
    // What font matching picks for the name, on the screen and in the PDF alike.
    return PlainFamilyName(QFontInfo(QFont(family)).family());
}

QList<EnumeratedFont> EnumerateFontDatabase()
{
    QList<EnumeratedFont> fonts;
    const QStringList families = QFontDatabase::families();
    fonts.reserve(families.size());
    QSet<QString> seen;
    for (const QString &family : families) {
        if (QFontDatabase::isPrivateFamily(family))
            continue;
        // The copies that different foundries ship of one family (the URW fonts come as
        // Type 1 and as OpenType) are the same faces: the user picks the family, and
        // font matching takes the best copy for the screen and the printer alike.
        const QString plain = PlainFamilyName(family);
        if (seen.contains(plain.toCaseFolded()))
            continue;
        seen.insert(plain.toCaseFolded());
        EnumeratedFont font;
        font.faceName = plain;
        font.fontType = QFontDatabase::isSmoothlyScalable(family) ? TrueTypeFontType : RasterFontType;
        const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
        // Latin first: a face that covers it is the ANSI face a user looks for.
        if (systems.contains(QFontDatabase::Latin))
            font.charset = AnsiCharset;
        else if (!systems.isEmpty())
            font.charset = CharsetOfWritingSystem(systems.first());
        else
            font.charset = DefaultCharset;
        font.pitchAndFamily = QFontDatabase::isFixedPitch(family) ? FixedPitchBit : 0;
        fonts.append(font);
    }
    return fonts;
}
