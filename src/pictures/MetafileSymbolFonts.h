#pragma once

// Text in the symbol fonts of Windows (Symbol, Wingdings 1 to 3), whose code points are
// pictures rather than letters: mapped to the Unicode symbols that show the same, and
// drawn in fonts that have them.

#include <QString>
#include <QStringList>

#include <vector>

namespace metafile {

enum class SymbolFont { None, Symbol, Wingdings, Wingdings2, Wingdings3 };

// The symbol font a face name names, or None (ignoring case and surrounding spaces).
SymbolFont SymbolFontOf(const QString &face);

// The text of a symbol font in Unicode. Each code is a byte (0x20 to 0xFF) or the same in
// the private area Windows gives symbol fonts (U+F020 to U+F0FF); a code without a symbol
// becomes a space, never the letter it would be in a text font. unitsOf, when given, gets
// for each character of text the number of UTF-16 units it became (1 or 2).
QString MapSymbolText(SymbolFont font, const QString &text, std::vector<int> *unitsOf = nullptr);

// The families to draw mapped symbols with, best first.
QStringList SymbolFamilies();

} // namespace metafile
