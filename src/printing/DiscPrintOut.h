#pragma once

#include <QPainterPath>
#include <QPointF>

#include "common/DiscGeometry.h"
#include "document/CoverDocument.h"
#include "printing/CoverPrintOut.h"
#include "render/CoverText.h"

// The CD label on paper: one label per page at true size around page.discCentre, its
// pictures, then its texts, all cut to the ring; then the two cut circles.

// The ring between the outer circle and the hole, in device pixels.
QPainterPath DiscRingPath(QPointF centre, const DiscSize &size, int dpiX, int dpiY);

// A label picture as the covers' picture record places it: fitted to the whole label
// (covering its square, proportions kept, for a picture of `pixels`), or at its own
// place and size from the square's corner (always unfitted).
ImageSlotRecord DiscPictureAsPlaced(const DiscPicture &picture, const DiscSize &size, QSize pixels);

// The box of a straight label text, in device pixels (its look and origin from the
// square's corner), as the print-out draws it.
QRect DiscStraightTextBox(const TextSlotRecord &text, QPointF centre, const DiscSize &size, int dpiX, int dpiY);

void DrawDiscLabel(TPrintPage &page);
void DrawDiscCutLines(TPrintPage &page);
