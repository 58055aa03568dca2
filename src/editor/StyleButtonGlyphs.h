#pragma once

#include <QIcon>

// The pictures of the bold, italic, underline and strikeout buttons, one look for every
// panel and dialog that has them: the letter drawn in the style it stands for.
enum class StyleButton { Bold, Italic, Underline, Strikeout };

QIcon StyleButtonGlyph(StyleButton which);
