#pragma once

#include <QRect>

#include "common/ScreenMetrics.h"
#include "common/Units.h"
#include "elements/PictureElement.h"

// Gives an element the true-size values whose pixels are these bounds (a picture its
// size too), as an edit would: an element places itself from its values only.
inline void PlaceAtPixels(CoverElement *e, const QRect &bounds)
{
    const int ppi = ScreenMetrics::pixelsPerInch();
    const float zoom = e->placementZoom();
    e->setXPosInches(ScreenPixelsToInches(bounds.x(), ppi, zoom));
    e->setYPosInches(ScreenPixelsToInches(bounds.y(), ppi, zoom));
    if (auto *picture = qobject_cast<PictureElement *>(e)) {
        picture->setWidthInches(ScreenPixelsToInches(bounds.width(), ppi, zoom));
        picture->setHeightInches(ScreenPixelsToInches(bounds.height(), ppi, zoom));
    }
}
