#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// The program's pictures: the toolbar glyphs (painted, so they stay crisp at any
// scale), the window icon and the product picture (drawn from our SVG resources).
QIcon ToolbarGlyph(const QString &buttonName);
QIcon ApplicationIcon();
QPixmap ProductPicture(int width);
