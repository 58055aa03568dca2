#pragma once

#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QStringList>
#include <QtGlobal>

#include "common/CoverGeometry.h"
#include "elements/ElementData.h"

// Where a picture goes and how large it becomes when it is fitted to a cover, on plain
// numbers: the screen's pixels per inch, the cover zoom and the cover dimensions.
//
// The front, inside and whole-back fits set the picture's pixel bounds to its panel's,
// and the picture then derives its true size from those pixels (so it equals the cover
// size up to one screen pixel of rounding); the back fit sets the inch values, from
// which the pixel bounds follow. The result holds both, as the picture will hold them.

struct TFitGeometry
{
    TFitStyle FitStyle = fsNone;
    quint8 Cover = 0;       // CoverKind of the panel the picture goes on
    QRect pixels;           // bounds in that panel
    bool setsPixels = true; // the fit writes pixels (else the inch values below)
    float XPosInches = 0, YPosInches = 0, WidthInches = 0, HeightInches = 0;
    float XPosCm = 0, YPosCm = 0, WidthCm = 0, HeightCm = 0;
};

// The fit box's item index 1 to 5 gives fsFront to fsAllBack; anything else fsNone.
TFitStyle PanelFitStyle(int itemIndex);

// The stacking number after a fit: the next free number for "none", -3 for "front &
// inside cover", 0 for a fit to one cover.
int FitOrder(TFitStyle style, int nextImgOrder);

// The geometry of fsFront, fsInside, fsBack and fsAllBack. fsFrontInside gives the side
// shown (1 the front half on the front panel, 2 the inside half on the inside panel);
// side is ignored otherwise. fsNone has no geometry of its own: see FitToNoneGeometry.
TFitGeometry FitGeometry(TFitStyle style, int pixelsPerInch, float zoom,
                         const TCoverDimensions &dims = CoverDimensions(), int side = 1);

// "none": the picture as it is (cover, pixel place and position values untouched) with
// its natural pixel size and the true size that follows from it.
TFitGeometry FitToNoneGeometry(const TFitGeometry &current, QSize naturalPixels,
                               int pixelsPerInch, float zoom);

// The fits that keep a picture's proportions, after the five stretching ones in the fit
// box: "fill" covers the whole area (its edges cut the picture), "inside" shows all of
// the picture within it; either way centred on the area. The area is the front, the
// inside, the back or the whole back with its spines (fsFront, fsInside, fsBack,
// fsAllBack). The picture is stored as a plain one (fsNone) at that place and size, so
// every reader of the cover prints the same. natural is the picture's size in any unit.
TFitGeometry ProportionalFitGeometry(TFitStyle area, bool fill, QSizeF natural, int pixelsPerInch, float zoom,
                                     const TCoverDimensions &dims = CoverDimensions());

// The fit box items of the proportional fits: the area and fill or inside of an item
// index, and whether the index is one of them (6 to 13).
struct TProportionalFitItem
{
    bool valid = false;
    TFitStyle area = fsNone;
    bool fill = false;
};
TProportionalFitItem ProportionalFitItem(int itemIndex);
// Their captions, in item order.
QStringList ProportionalFitCaptions();

// A new picture of size (inches) at place (inches) on a cover of coverSize (inches): a
// picture larger than the cover is scaled down with its proportions to fit inside it
// and moved so that it lies within it; a smaller one is kept as it is. Returns the
// rectangle in inches.
QRectF ShrinkIntoCover(QSizeF size, QPointF place, QSizeF coverSize);

// The size of a cover kind's panel in inches (the back with its spines).
QSizeF CoverSizeInches(int coverKind, const TCoverDimensions &dims = CoverDimensions());

// The picture spread over front and inside covers: drawn stretched onto a bitmap of
// spread pixels, of which one half is shown. half is the source rectangle of the side:
// side 1 (front) columns W div 2 to W, side 2 (inside) columns 0 to W div 2.
struct TFrontInsideSpread
{
    QSize spread;
    QRect half;
    float WidthInches = 0, HeightInches = 0; // true size of the whole spread
    float WidthCm = 0, HeightCm = 0;
};
TFrontInsideSpread FrontInsideSpread(int side, int pixelsPerInch, float zoom,
                                     const TCoverDimensions &dims = CoverDimensions());
