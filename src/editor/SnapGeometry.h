#pragma once

#include <QRect>

#include <climits>
#include <vector>

#include "elements/HandleGeometry.h"

// Snapping of a rectangle dragged or sized with the mouse, in panel pixels: its moving
// edges (and for a move its centre) go to the nearest line within the threshold.
struct SnapLines
{
    std::vector<int> x; // vertical lines: cover edges, centre, spine lines, other elements
    std::vector<int> y;
};

struct SnapOutcome
{
    QRect rect;
    // The line snapped to on each axis, for the guide; NoGuide when none.
    static constexpr int NoGuide = INT_MIN;
    int guideX = NoGuide;
    int guideY = NoGuide;
};

// The lines of a panel of size panel: its edges and centre lines, plus extra vertical
// lines (the spine lines) and the edges and centres of other rectangles.
SnapLines CoverSnapLines(QSize panel, const std::vector<int> &extraX, const std::vector<QRect> &others);

// rect as the drag gives it (right and bottom edges exclusive: x + width). A move keeps
// the size and shifts by the nearest of left, centre and right; a resize moves only the
// edges its zone moves. A tie goes to the line listed first.
SnapOutcome SnapRect(const QRect &rect, THandleZone mode, const SnapLines &lines, int threshold);
