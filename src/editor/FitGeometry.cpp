#include "editor/FitGeometry.h"

#include <algorithm>

#include "common/Units.h"
#include "document/CoverDocument.h"

namespace {
// True-size values derived from pixel bounds (a fit to a panel's whole pixels), each once.
void DeriveFromPixels(TFitGeometry &g, int ppi, float zoom)
{
    // Inches come from the pixels and centimetres from those inches, so both units describe the
    // same rounded bounds.
    g.XPosInches = ScreenPixelsToInches(g.pixels.x(), ppi, zoom);
    g.YPosInches = ScreenPixelsToInches(g.pixels.y(), ppi, zoom);
    g.WidthInches = ScreenPixelsToInches(g.pixels.width(), ppi, zoom);
    g.HeightInches = ScreenPixelsToInches(g.pixels.height(), ppi, zoom);
    g.XPosCm = InchesToCm(g.XPosInches);
    g.YPosCm = InchesToCm(g.YPosInches);
    g.WidthCm = InchesToCm(g.WidthInches);
    g.HeightCm = InchesToCm(g.HeightInches);
}

QSize PanelPixels(float widthInches, float heightInches, int ppi, float zoom)
{
    return {InchesToScreenPixels(widthInches, ppi, zoom), InchesToScreenPixels(heightInches, ppi, zoom)};
}
} // namespace

TFitStyle PanelFitStyle(int itemIndex)
{
    // The cast relies on the enumerators for items 1 to 5 having these same values. Index -1,
    // which a combo box reports when nothing is chosen, gives fsNone.
    return itemIndex >= 1 && itemIndex <= 5 ? TFitStyle(itemIndex) : fsNone;
}

int FitOrder(TFitStyle style, int nextImgOrder)
{
    switch (style) {
    case fsNone: return nextImgOrder;
    case fsFrontInside: return -3;
    default: return 0;
    }
}

TFitGeometry FitGeometry(TFitStyle style, int ppi, float zoom, const TCoverDimensions &dims, int side)
{
    TFitGeometry g;
    g.FitStyle = style;
    switch (style) {
    // Leaves before DeriveFromPixels with an empty rectangle and zero sizes, so the result is not
    // meant to be applied to a picture.
    case fsNone: return g;
    case fsFront:
        g.Cover = CoverKind::Front;
        g.pixels = QRect(QPoint(0, 0), PanelPixels(dims.FrontCoverWidth, dims.FrontCoverHeight, ppi, zoom));
        break;
    case fsInside:
        g.Cover = CoverKind::Inside;
        g.pixels = QRect(QPoint(0, 0), PanelPixels(dims.InsideCoverWidth, dims.InsideCoverHeight, ppi, zoom));
        break;
    case fsFrontInside:
        // The element is as large as the panel of the side it shows.
        if (side == 2) {
            g.Cover = CoverKind::Inside;
            g.pixels = QRect(QPoint(0, 0), PanelPixels(dims.InsideCoverWidth, dims.InsideCoverHeight, ppi, zoom));
        } else {
            g.Cover = CoverKind::Front;
            g.pixels = QRect(QPoint(0, 0), PanelPixels(dims.FrontCoverWidth, dims.FrontCoverHeight, ppi, zoom));
        }
        break;
    case fsAllBack:
        g.Cover = CoverKind::Back;
        g.pixels = QRect(QPoint(0, 0), PanelPixels(dims.BackCoverWidth, dims.BackCoverHeight, ppi, zoom));
        break;
    case fsBack: {
        g.Cover = CoverKind::Back;
        // Tells the caller not to write the pixel bounds, which are only a rounded copy of the
        // inch values here.
        g.setsPixels = false;
        g.XPosInches = dims.LeftSpineWidth;
        g.YPosInches = 0;
        // With a back of 10.75 inches and spines of 0.5 each, the picture starts at 0.5 and is
        // 9.75 wide.
        g.WidthInches = float(static_cast<long double>(dims.BackCoverWidth) - dims.LeftSpineWidth
                              - dims.RightSpineWidth);
        g.HeightInches = dims.BackCoverHeight;
        g.XPosCm = InchesToCm(g.XPosInches);
        g.YPosCm = InchesToCm(g.YPosInches);
        g.WidthCm = InchesToCm(g.WidthInches);
        g.HeightCm = InchesToCm(g.HeightInches);
        g.pixels = QRect(InchesToScreenPixels(g.XPosInches, ppi, zoom), 0,
                         InchesToScreenPixels(g.WidthInches, ppi, zoom),
                         InchesToScreenPixels(g.HeightInches, ppi, zoom));
        // Returning here skips DeriveFromPixels, which would replace the exact inches with rounded
        // ones.
        return g;
    }
    }
    DeriveFromPixels(g, ppi, zoom);
    return g;
}

TFitGeometry FitToNoneGeometry(const TFitGeometry &current, QSize naturalPixels, int ppi, float zoom)
{
    TFitGeometry g = current;
    g.FitStyle = fsNone;
    g.setsPixels = true;
    // setSize keeps the top left corner, so the picture grows or shrinks to the right and
    // downwards.
    g.pixels.setSize(naturalPixels);
    g.WidthInches = ScreenPixelsToInches(naturalPixels.width(), ppi, zoom);
    g.HeightInches = ScreenPixelsToInches(naturalPixels.height(), ppi, zoom);
    g.WidthCm = InchesToCm(g.WidthInches);
    g.HeightCm = InchesToCm(g.HeightInches);
    return g;
}

TFrontInsideSpread FrontInsideSpread(int side, int ppi, float zoom, const TCoverDimensions &dims)
{
    TFrontInsideSpread s;
    s.WidthInches = dims.FrontCoverWidth + dims.InsideCoverWidth;
    s.HeightInches = dims.FrontCoverHeight;
    s.WidthCm = InchesToCm(s.WidthInches);
    s.HeightCm = InchesToCm(s.HeightInches);
    s.spread = PanelPixels(s.WidthInches, s.HeightInches, ppi, zoom);
    const int w = s.spread.width();
    const int h = s.spread.height();
    // The right half takes the odd column: a spread 1001 pixels wide gives 500 columns to side 2
    // and 501 to side 1, with none lost or shared.
    s.half = side == 2 ? QRect(0, 0, w / 2, h) : QRect(w / 2, 0, w - w / 2, h);
    return s;
}

TFitGeometry ProportionalFitGeometry(TFitStyle area, bool fill, QSizeF natural, int ppi, float zoom,
                                     const TCoverDimensions &dims)
{
    TFitGeometry g;
    g.FitStyle = fsNone;
    g.setsPixels = false;
    // The area in inches from the cover's own dimensions, not from rounded pixels.
    QRectF a;
    switch (area) {
    case fsFront: g.Cover = CoverKind::Front; a = QRectF(0, 0, dims.FrontCoverWidth, dims.FrontCoverHeight); break;
    case fsInside: g.Cover = CoverKind::Inside; a = QRectF(0, 0, dims.InsideCoverWidth, dims.InsideCoverHeight); break;
    case fsBack:
        g.Cover = CoverKind::Back;
        a = QRectF(dims.LeftSpineWidth, 0,
                   double(dims.BackCoverWidth) - dims.LeftSpineWidth - dims.RightSpineWidth, dims.BackCoverHeight);
        break;
    case fsAllBack: g.Cover = CoverKind::Back; a = QRectF(0, 0, dims.BackCoverWidth, dims.BackCoverHeight); break;
    default: return g;
    }
    if (natural.width() <= 0 || natural.height() <= 0)
        return g;
    const double sx = a.width() / natural.width();
    const double sy = a.height() / natural.height();
    const double scale = fill ? std::max(sx, sy) : std::min(sx, sy);
    const double w = natural.width() * scale;
    const double h = natural.height() * scale;
    g.WidthInches = float(w);
    g.HeightInches = float(h);
    g.XPosInches = float(a.x() + (a.width() - w) / 2);
    g.YPosInches = float(a.y() + (a.height() - h) / 2);
    g.XPosCm = InchesToCm(g.XPosInches);
    g.YPosCm = InchesToCm(g.YPosInches);
    g.WidthCm = InchesToCm(g.WidthInches);
    g.HeightCm = InchesToCm(g.HeightInches);
    g.pixels = QRect(InchesToScreenPixels(g.XPosInches, ppi, zoom), InchesToScreenPixels(g.YPosInches, ppi, zoom),
                     InchesToScreenPixels(g.WidthInches, ppi, zoom), InchesToScreenPixels(g.HeightInches, ppi, zoom));
    return g;
}

namespace {
constexpr int FirstProportionalItem = 6;
constexpr TFitStyle ProportionalAreas[] = {fsFront, fsInside, fsBack, fsAllBack};
} // namespace

TProportionalFitItem ProportionalFitItem(int itemIndex)
{
    const int i = itemIndex - FirstProportionalItem;
    if (i < 0 || i >= 8)
        return {};
    return {true, ProportionalAreas[i % 4], i < 4};
}

QStringList ProportionalFitCaptions()
{
    QStringList captions;
    for (const char *how : {"Fill the %1, keep proportions", "Inside the %1, keep proportions"})
        for (const char *area : {"front cover", "inside cover", "back cover", "back cover with spines"})
            captions << QString::fromLatin1(how).arg(QLatin1String(area));
    return captions;
}

QRectF ShrinkIntoCover(QSizeF size, QPointF place, QSizeF coverSize)
{
    if (size.width() <= coverSize.width() && size.height() <= coverSize.height())
        return QRectF(place, size);
    const double scale = std::min(coverSize.width() / size.width(), coverSize.height() / size.height());
    const QSizeF shrunk = size * scale;
    const double x = std::clamp(place.x(), 0.0, std::max(0.0, coverSize.width() - shrunk.width()));
    const double y = std::clamp(place.y(), 0.0, std::max(0.0, coverSize.height() - shrunk.height()));
    return QRectF(QPointF(x, y), shrunk);
}

QSizeF CoverSizeInches(int coverKind, const TCoverDimensions &dims)
{
    switch (coverKind) {
    case CoverKind::Front: return QSizeF(dims.FrontCoverWidth, dims.FrontCoverHeight);
    case CoverKind::Inside: return QSizeF(dims.InsideCoverWidth, dims.InsideCoverHeight);
    case CoverKind::Back: return QSizeF(dims.BackCoverWidth, dims.BackCoverHeight);
    default: return QSizeF();
    }
}
