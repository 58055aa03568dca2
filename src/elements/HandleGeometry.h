#pragma once

// The arithmetic of the stretch handle, over plain rectangles: QRect is used only as
// (left, top, width, height); right and bottom edges are always left + width and
// top + height, exclusive, never QRect::right()/bottom().

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <Qt>

// Which part of the handle the mouse is over, and so what a drag does.
enum THandleZone : unsigned char {
    hzMove = 0,
    hzTopLeft,
    hzTopRight,
    hzBottomLeft,
    hzBottomRight,
    hzTop,
    hzLeft,
    hzBottom,
    hzRight,
};

namespace HandleGeometry {

// The handle reaches 2 pixels beyond a target's left and top edges and 3 beyond its
// right and bottom edges.
constexpr int LeadMargin = 2;
constexpr int TrailMargin = 3;
constexpr int MinimumSize = 5;
// A picture sized by the handle stays at least this many pixels each way, so that it is
// still seen and can be grabbed again; its handle is then the margins larger.
constexpr int MinimumTargetSize = MinimumSize;
constexpr int MinimumHandleSize = MinimumTargetSize + LeadMargin + TrailMargin;
constexpr int SquareSize = 5;

// Handle bounds for a single target.
QRect HandleBoundsFor(const QRect &target);

// Handle bounds grown to take one more target as well.
QRect UnionHandleBounds(const QRect &handle, const QRect &target);

// Whether a parent point lies on some target grown by 2 pixels on every side.
bool PointOnTargets(const QPoint &parentPoint, const QList<QRect> &targets);

// The zone under a client point of a handle of the given size (one target only; with
// several targets the caller uses hzMove). Later tests win over earlier ones.
THandleZone ZoneAt(int x, int y, int width, int height);

// The cursor shown while hovering over a zone.
Qt::CursorShape ZoneCursor(THandleZone zone);

// (v div grid) * grid, truncating toward zero.
int SnapToGrid(int value, int grid);

// New handle bounds for a drag of the given kind by (dx, dy) from the bounds before it.
QRect CalcDragBounds(THandleZone mode, const QRect &handle, int dx, int dy, int gridX,
                     int gridY);

// A client point limited so that the parent point stays inside the parent.
QPoint ClampToParent(const QPoint &clientPoint, const QPoint &handleTopLeft,
                     const QSize &parentSize);

// Where the targets will be for handle bounds: the rectangle the drag frame outlines,
// in the parent's coordinates.
QRect DragFrameRect(const QRect &handleBounds);

// The squares the handle paints, in client coordinates: four corner squares per
// target, plus four edge squares when there is exactly one target.
QList<QRect> HandleSquares(const QRect &handle, const QList<QRect> &targets);

// Index of the first candidate that contains the point strictly and lies strictly
// inside outer; -1 when there is none.
int FindInnerControl(const QPoint &parentPoint, const QRect &outer,
                     const QList<QRect> &candidates);

} // namespace HandleGeometry
