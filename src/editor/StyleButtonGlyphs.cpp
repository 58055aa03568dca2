/*
 * Paints one serif letter with QPainter on a 16 by 16 pixmap, so the icon needs no image file.
 */
#include "editor/StyleButtonGlyphs.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

QIcon StyleButtonGlyph(StyleButton which)
{
    QPixmap pixmap(16, 16);
    // A new QPixmap has undefined content, so it is cleared before the painter starts.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont f(QStringLiteral("Times New Roman"));
    // Set in pixels, so the letter fits the pixmap whatever the screen's resolution.
    f.setPixelSize(14);
    QChar letter;
    switch (which) {
    case StyleButton::Bold:
        letter = QLatin1Char('B');
        f.setWeight(QFont::Bold);
        break;
    case StyleButton::Italic:
        letter = QLatin1Char('I');
        f.setItalic(true);
        break;
    case StyleButton::Underline:
        letter = QLatin1Char('U');
        f.setUnderline(true);
        break;
    case StyleButton::Strikeout:
        letter = QLatin1Char('S');
        f.setStrikeOut(true);
        break;
    }
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(pixmap.rect(), Qt::AlignCenter, QString(letter));
    return QIcon(pixmap);
}
