/*
 * Draws the toolbar glyphs with QPainter and renders the window icon and product picture from SVG
 * resources. The glyph code works on a square of 16 by 16 units: ToolbarGlyph scales the painter
 * to each pixel size and paintGlyph picks the drawing by the button's object name, so the shapes
 * are written down once. The SVG pictures go through renderSvg, which fills whatever size its
 * caller asks for, so keeping the proportions is the caller's job.
 */
#include "app/Artwork.h"

#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

namespace {
const QColor Ink(40, 52, 66);
const QColor Blue(47, 111, 176);
const QColor Paper(255, 255, 255);

// Draws a sheet whose top right corner is cut off by 3 units. The outline takes the caller's pen,
// and the brush is left set to Paper afterwards.
void page(QPainter &p, QRectF r)
{
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - 3, r.top());
    path.lineTo(r.right(), r.top() + 3);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setBrush(Paper);
    p.drawPath(path);
}

// Draws two bars of different length against a guide line. The axes swap with the flag: horizontal
// gives lying bars and an upright guide, otherwise upright bars and a lying guide.
void alignBars(QPainter &p, bool horizontal, int where)
{
    // where: 0 start, 1 middle, 2 end; the guide line shows the edge aligned to.
    p.setPen(QPen(Ink, 1));
    const qreal guide = where == 0 ? 2.5 : where == 1 ? 8 : 13.5;
    const qreal lengths[] = {10, 6};
    for (int i = 0; i < 2; ++i) {
        const qreal len = lengths[i];
        // The start is worked back from the length so that the chosen edges meet the guide. For
        // where 2 the bars start at 3.5 and 7.5 and both end at 13.5; for where 1 they start at 3
        // and 5 and are both centred on 8.
        const qreal start = where == 0 ? 2.5 : where == 1 ? 8 - len / 2 : 13.5 - len;
        const qreal across = 4 + i * 5;
        const QRectF bar = horizontal ? QRectF(start, across, len, 3) : QRectF(across, start, 3, len);
        p.fillRect(bar, Blue);
    }
    if (horizontal)
        p.drawLine(QPointF(guide, 1), QPointF(guide, 15));
    else
        p.drawLine(QPointF(1, guide), QPointF(15, guide));
}

// The name must match one of the branches exactly, including the spelling bntSelectNone. Any other
// name draws nothing, which leaves the caller's pixmap transparent.
void paintGlyph(QPainter &p, const QString &name)
{
    p.setRenderHint(QPainter::Antialiasing);
    // This pen is 1 unit wide and centred on the path, so most outlines lie on half units: at 16
    // pixels an edge at 1.5 fills the pixel from 1 to 2 instead of blurring over two.
    p.setPen(QPen(Ink, 1));
    if (name == QLatin1String("btnNew")) {
        page(p, QRectF(3.5, 1.5, 9, 13));
    } else if (name == QLatin1String("btnOpen")) {
        p.setBrush(QColor(240, 200, 90));
        p.drawRect(QRectF(1.5, 4.5, 13, 9));
        p.drawRect(QRectF(1.5, 3, 5, 1.5));
    } else if (name == QLatin1String("btnSave")) {
        p.setBrush(Blue);
        p.drawRect(QRectF(2.5, 2.5, 11, 11));
        p.fillRect(QRectF(5, 3, 6, 4), Paper);
        p.fillRect(QRectF(5, 9.5, 6, 4), QColor(220, 220, 220));
    } else if (name == QLatin1String("btnPrint")) {
        p.setBrush(Paper);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(160, 168, 176));
        p.drawRect(QRectF(1.5, 6.5, 13, 5));
        p.setBrush(Paper);
        p.drawRect(QRectF(4.5, 9.5, 7, 5));
    } else if (name == QLatin1String("btnInsertText")) {
        QFont f(QStringLiteral("Times New Roman"));
        f.setPixelSize(15);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Blue);
        p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("A"));
    } else if (name == QLatin1String("btnImage")) {
        p.setBrush(QColor(150, 195, 235));
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        p.setBrush(QColor(40, 110, 60));
        p.drawPolygon(QPolygonF({QPointF(2, 13), QPointF(6, 7), QPointF(9, 11), QPointF(11, 9), QPointF(14, 13)}));
        p.setBrush(QColor(255, 210, 90));
        p.drawEllipse(QPointF(11, 5.5), 1.5, 1.5);
    } else if (name == QLatin1String("btnCut")) {
        p.drawLine(QPointF(4, 1), QPointF(10, 11));
        p.drawLine(QPointF(12, 1), QPointF(6, 11));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(5, 12.5), 2.2, 2.2);
        p.drawEllipse(QPointF(11, 12.5), 2.2, 2.2);
    } else if (name == QLatin1String("btnCopy")) {
        page(p, QRectF(1.5, 1.5, 8, 10));
        page(p, QRectF(6.5, 4.5, 8, 10));
    } else if (name == QLatin1String("btnPaste")) {
        p.setBrush(QColor(190, 140, 80));
        p.drawRect(QRectF(2.5, 2.5, 10, 12));
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(5.5, 1.5, 4, 2));
        page(p, QRectF(7.5, 6.5, 7, 8));
    } else if (name == QLatin1String("bntSelectNone")) {
        p.setPen(QPen(Ink, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setPen(QPen(QColor(190, 40, 40), 1.5));
        p.drawLine(QPointF(5, 5), QPointF(11, 11));
        p.drawLine(QPointF(11, 5), QPointF(5, 11));
    } else if (name == QLatin1String("btnLeft") || name == QLatin1String("btnCenter")
               || name == QLatin1String("btnRight")) {
        alignBars(p, true, name == QLatin1String("btnLeft") ? 0 : name == QLatin1String("btnCenter") ? 1 : 2);
    } else if (name == QLatin1String("btnTop") || name == QLatin1String("btnMiddle")
               || name == QLatin1String("btnBottom")) {
        alignBars(p, false, name == QLatin1String("btnTop") ? 0 : name == QLatin1String("btnMiddle") ? 1 : 2);
    } else if (name == QLatin1String("btnWizard")) {
        p.setPen(QPen(Ink, 2));
        p.drawLine(QPointF(2, 14), QPointF(10, 6));
        p.setPen(QPen(QColor(230, 170, 20), 1.2));
        // Four short rays run from the centre at (11.5, 4.5), just off the upper end of the stick,
        // to points 3.5 units above, right, below and left of it.
        for (const auto &d : {QPointF(0, -3.5), QPointF(3.5, 0), QPointF(0, 3.5), QPointF(-3.5, 0)})
            p.drawLine(QPointF(11.5, 4.5), QPointF(11.5, 4.5) + d);
    } else if (name == QLatin1String("btnHelp")) {
        p.setBrush(Blue);
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(11);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Paper);
        p.drawText(QRectF(1.5, 1.5, 13, 13), Qt::AlignCenter, QStringLiteral("?"));
    } else if (name == QLatin1String("btnUndo") || name == QLatin1String("btnRedo")) {
        // A curved arrow turning back (undo) or forward (redo).
        const bool back = name == QLatin1String("btnUndo");
        // The mirroring below changes the painter's transform, so it is saved here and restored
        // after the arrow is drawn.
        p.save();
        // Only the undo arrow is drawn; redo is its mirror image. The scale applies first and the
        // shift after it, so x becomes 16 - x and the arrow's tip moves from 1 to 15.
        if (!back) {
            p.translate(16, 0);
            p.scale(-1, 1);
        }
        p.setPen(QPen(Blue, 2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        QPainterPath arc;
        arc.moveTo(4, 7);
        arc.cubicTo(QPointF(8, 3), QPointF(14, 5), QPointF(12.5, 11));
        arc.cubicTo(QPointF(12, 13), QPointF(10, 14), QPointF(8, 14));
        p.drawPath(arc);
        p.setPen(Qt::NoPen);
        p.setBrush(Blue);
        p.drawPolygon(QPolygonF({QPointF(1, 8.5), QPointF(6.5, 2.5), QPointF(7.5, 10)}));
        p.restore();
    } else if (name == QLatin1String("btnShadow")) {
        // The grey square goes first, so that the white one covers its upper left part and only a
        // strip at the right and bottom shows.
        p.fillRect(QRectF(5, 5, 9, 9), QColor(128, 128, 128));
        p.setBrush(Paper);
        p.drawRect(QRectF(2.5, 2.5, 9, 9));
    }
}

// Stretches the drawing over the whole pixmap without regard to its own proportions. A resource
// that cannot be loaded leaves the pixmap transparent.
QPixmap renderSvg(const QString &resource, QSize size)
{
    QPixmap pixmap(size);
    // A new pixmap has undefined content, so it must be cleared before the drawing is laid over
    // it.
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(resource);
    QPainter p(&pixmap);
    renderer.render(&p);
    return pixmap;
}
} // namespace

QIcon ToolbarGlyph(const QString &buttonName)
{
    QIcon icon;
    for (const int size : {16, 24, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        // Maps the 16 units onto the pixmap; at 24 pixels the factor is 1.5, so a 1 unit pen
        // becomes 1.5 pixels wide.
        p.scale(size / 16.0, size / 16.0);
        paintGlyph(p, buttonName);
        // The painter must let go of the pixmap before the icon takes its copy.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon ApplicationIcon()
{
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128})
        icon.addPixmap(renderSvg(QStringLiteral(":/icons/mivora.svg"), QSize(size, size)));
    return icon;
}

QPixmap ProductPicture(int width)
{
    QSvgRenderer renderer(QStringLiteral(":/product.svg"));
    const QSize natural = renderer.defaultSize();
    // Multiplying before dividing keeps the integer result close: width 300 with a natural size of
    // 200 x 100 gives 150. Without a usable natural width, as when the resource does not load, the
    // picture is square and the division by zero is avoided.
    const int height = natural.width() > 0 ? width * natural.height() / natural.width() : width;
    return renderSvg(QStringLiteral(":/product.svg"), QSize(width, height));
}
