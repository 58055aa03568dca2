/*
 * Turns a fit style, the screen resolution, the zoom and the cover dimensions into the place and
 * size of a picture. FitGeometry picks the panel and works in one of two directions: the back fit
 * starts from inches and derives pixels, while the other panel fits start from pixels and let
 * DeriveFromPixels fill in inches and centimetres. FitToNoneGeometry changes only style and size
 * of an existing result, and FrontInsideSpread splits one wide bitmap into the halves for two
 * panels. Nothing here touches a widget or keeps state.
 */
#include "editor/FitGeometry.h"

#include "common/Units.h"
#include "document/CoverDocument.h"

namespace {
// True-size values derived from pixel bounds, as the picture does at its next paint.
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
