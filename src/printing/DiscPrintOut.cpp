#include "printing/DiscPrintOut.h"

#include <QPainter>

#include <algorithm>

#include "common/Units.h"
#include "printing/Preflight.h"
#include "render/RingText.h"

QPainterPath DiscRingPath(QPointF centre, const DiscSize &size, int dpiX, int dpiY)
{
    QPainterPath ring;
    ring.setFillRule(Qt::OddEvenFill);
    ring.addEllipse(DiscSquare(centre, size.outerMm, dpiX, dpiY));
    ring.addEllipse(DiscSquare(centre, size.holeMm, dpiX, dpiY));
    return ring;
}

ImageSlotRecord DiscPictureAsPlaced(const DiscPicture &picture, const DiscSize &size, QSize pixels)
{
    ImageSlotRecord placed = picture.picture;
    placed.FitStyle = 0;
    if (picture.fitLabel) {
        const QRectF r = FillDiscSquare(QSizeF(pixels), size.outerMm / 25.4);
        placed.XPosInches = float(r.x());
        placed.YPosInches = float(r.y());
        placed.WidthInches = float(r.width());
        placed.HeightInches = float(r.height());
    }
    return placed;
}

QRect DiscStraightTextBox(const TextSlotRecord &text, QPointF centre, const DiscSize &size, int dpiX, int dpiY)
{
    const QRectF square = DiscSquare(centre, size.outerMm, dpiX, dpiY);
    const CoverTextLook look = CoverTextOfSlot(text);
    const QPoint origin(Round(square.left()) + InchesToPrinterPixelsX(dpiX, text.XPosInches),
                        Round(square.top()) + InchesToPrinterPixelsY(dpiY, text.YPosInches));
    return CoverTextBox(look, origin, TextScale::device(dpiX, dpiY));
}

void DrawDiscLabel(TPrintPage &page)
{
    PrintDevice &device = page.device;
    const DiscSize &size = page.options.disc;
    const int dpiX = device.dpiX(), dpiY = device.dpiY();
    const QRectF square = DiscSquare(page.discCentre, size.outerMm, dpiX, dpiY);
    QPainter &canvas = page.canvas;
    canvas.save();
    // Everything outside the outer circle and inside the hole is cut away.
    const QPainterPath ring = DiscRingPath(page.discCentre, size, dpiX, dpiY);
    canvas.setClipPath(ring, Qt::IntersectClip);
    device.beginClip(ring);
    const float x0 = float(square.left() / dpiX);
    const float y0 = float(square.top() / dpiY);
    const TEdges none{};
    for (const DiscPicture &picture : page.document.Disc.pictures) {
        // A fitted picture keeps its proportions: its header gives them.
        const QSize pixels = picture.fitLabel ? ReadPictureFacts(picture.picture).pixels : QSize();
        PrintPicture(page, DiscPictureAsPlaced(picture, size, pixels), x0, y0, none);
    }
    const TextScale scale = TextScale::device(dpiX, dpiY);
    for (const DiscText &t : page.document.Disc.texts) {
        const CoverTextLook look = CoverTextOfSlot(t.text);
        if (t.ring.side == RingSide::Straight)
            DrawCoverText(canvas, look, DiscStraightTextBox(t.text, page.discCentre, size, dpiX, dpiY), scale);
        else
            DrawRingText(canvas, look, t.ring, page.discCentre, scale);
    }
    device.endClip();
    canvas.restore();
}

void DrawDiscCutLines(TPrintPage &page)
{
    if (!page.options.outlines)
        return;
    PrintDevice &device = page.device;
    QPainter &canvas = page.canvas;
    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing, true);
    canvas.setBrush(Qt::NoBrush);
    QPen pen(Qt::black);
    // A thin line, as the covers' cut lines: 1/600 inch, at least one pixel.
    pen.setWidthF(std::max(1.0, device.dpiX() / 600.0));
    canvas.setPen(pen);
    const DiscSize &size = page.options.disc;
    canvas.drawEllipse(DiscSquare(page.discCentre, size.outerMm, device.dpiX(), device.dpiY()));
    canvas.drawEllipse(DiscSquare(page.discCentre, size.holeMm, device.dpiX(), device.dpiY()));
    canvas.restore();
}
