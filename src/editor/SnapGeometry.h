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

// The pixel of the grid line nearest to pixel, for lines every spacing pixels from 0
// (the spacing need not be whole: lines are rounded one by one, never summed).
int NearestGridLine(int pixel, double spacing);
// The pixels of the grid lines across a panel length, 0 first.
std::vector<int> GridLines(int length, double spacing);
// Puts a dragged rectangle on the grid on the axes asked: a move by its left (top) edge
// keeping its size, a resize by the edges its zone moves (never below 1 pixel). A
// spacing below 1 pixel leaves it as it is.
QRect SnapRectToGrid(const QRect &rect, THandleZone mode, double spacing, bool onX, bool onY);
