#include "elements/HandleGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace HandleGeometry {

namespace {
// For x 10 and width 100 this is 110, where QRect::right() would give 109.
int rightOf(const QRect &r) { return r.x() + r.width(); }
int bottomOf(const QRect &r) { return r.y() + r.height(); }
} // namespace

QRect HandleBoundsFor(const QRect &target)
{
    return QRect(target.x() - LeadMargin, target.y() - LeadMargin,
                 target.width() + LeadMargin + TrailMargin,
                 target.height() + LeadMargin + TrailMargin);
}

// The handle passed in must already surround a target, because its trailing margin is taken off
// before the comparison and put back once at the end; otherwise each union would add 3 more
// pixels. Handle (8, 18, 105, 55) with target (50, 60, 100, 20) gives right edge max(110, 150) and
// bottom edge max(70, 80), so the result is (8, 18, 145, 65).
QRect UnionHandleBounds(const QRect &handle, const QRect &target)
{
    const int left = std::min(handle.x(), target.x() - LeadMargin);
    const int top = std::min(handle.y(), target.y() - LeadMargin);
    const int right = std::max(rightOf(handle) - TrailMargin, rightOf(target));
    const int bottom = std::max(bottomOf(handle) - TrailMargin, bottomOf(target));
    return QRect(left, top, right - left + TrailMargin, bottom - top + TrailMargin);
}

bool PointOnTargets(const QPoint &p, const QList<QRect> &targets)
{
    // The grown box is half-open: a target at x 10 with width 20 accepts x from 8 to 31.
    return std::any_of(targets.begin(), targets.end(), [&p](const QRect &t) {
        return p.x() >= t.x() - 2 && p.x() < rightOf(t) + 2 && p.y() >= t.y() - 2
            && p.y() < bottomOf(t) + 2;
    });
}

THandleZone ZoneAt(int x, int y, int w, int h)
{
    const double halfW = w * 0.5;
    const double halfH = h * 0.5;
    // The tests overlap on a small handle, so their order decides. At 5 by 5 the point (2, 2)
    // meets all eight and ends as hzRight.
    THandleZone zone = hzMove;
    if (std::abs(x) < 5 && std::abs(y) < 5)
        zone = hzTopLeft;
    if (std::abs(x - w) < 5 && std::abs(y - h) < 5)
        zone = hzBottomRight;
    if (std::abs(x - w) < 5 && std::abs(y) < 5)
        zone = hzTopRight;
    if (std::abs(x) < 5 && std::abs(y - h) < 5)
        zone = hzBottomLeft;
    // The half size stays fractional so that the band is centred for odd sizes too: width 105
    // accepts x 50 to 55, width 104 accepts 50 to 54.
    if (std::fabs(x - halfW) < 3.0 && std::abs(y) < 5)
        zone = hzTop;
    if (std::fabs(x - halfW) < 3.0 && std::abs(y - h) < 5)
        zone = hzBottom;
    if (std::fabs(y - halfH) < 3.0 && std::abs(x) < 5)
        zone = hzLeft;
    if (std::fabs(y - halfH) < 3.0 && std::abs(x - w) < 5)
        zone = hzRight;
    return zone;
}

Qt::CursorShape ZoneCursor(THandleZone zone)
{
    switch (zone) {
    case hzTopLeft:
    case hzBottomRight:
        return Qt::SizeFDiagCursor;
    case hzTopRight:
    case hzBottomLeft:
        return Qt::SizeBDiagCursor;
    case hzTop:
    case hzBottom:
        return Qt::SizeVerCursor;
    case hzLeft:
    case hzRight:
        return Qt::SizeHorCursor;
    case hzMove:
        break;
    }
    return Qt::ArrowCursor;
}

int SnapToGrid(int value, int grid)
{
    // Also keeps a grid of 0 away from the division below.
    if (grid <= 1)
        return value;
    return (value / grid) * grid; // C++ division truncates toward zero
}

QRect CalcDragBounds(THandleZone mode, const QRect &handle, int dx, int dy, int gridX,
                     int gridY)
{
    const int L = handle.x();
    const int T = handle.y();
    const int W = handle.width();
    const int H = handle.height();
    const int snappedLeft = SnapToGrid(L + dx, gridX) - LeadMargin;
    const int snappedTop = SnapToGrid(T + dy, gridY) - LeadMargin;
    const int snappedWidth = SnapToGrid(W + dx, gridX) - TrailMargin;
    const int snappedHeight = SnapToGrid(H + dy, gridY) - TrailMargin;

    int left = L, top = T, width = W, height = H;
    switch (mode) {
    case hzMove:
        left = snappedLeft;
        top = snappedTop;
        break;
    case hzTopLeft:
        left = snappedLeft;
        top = snappedTop;
        width = W + L - left;
        height = H + T - top;
        break;
    case hzTopRight:
        top = snappedTop;
        width = snappedWidth;
        height = H + T - top;
        break;
    case hzBottomLeft:
        left = snappedLeft;
        width = W + L - left;
        height = snappedHeight;
        break;
    case hzBottomRight:
        width = snappedWidth;
        height = snappedHeight;
        break;
    case hzTop:
        top = snappedTop;
        height = H + T - top;
        break;
    case hzLeft:
        left = snappedLeft;
        width = W + L - left;
        break;
    case hzBottom:
        height = snappedHeight;
        break;
    case hzRight:
        width = snappedWidth;
        break;
    }
    return QRect(left, top, std::max(width, MinimumHandleSize), std::max(height, MinimumHandleSize));
}

QPoint ClampToParent(const QPoint &client, const QPoint &handleTopLeft,
                     const QSize &parentSize)
{
    // Client plus handle position is the parent point, which is held to 0 through the parent's
    // size, both ends included. With the handle at 8 in a parent 200 wide, client x runs from -8
    // to 192. The parent size must not be negative, since std::clamp needs its low bound at or
    // below its high one.
    return QPoint(std::clamp(client.x(), -handleTopLeft.x(),
                             parentSize.width() - handleTopLeft.x()),
                  std::clamp(client.y(), -handleTopLeft.y(),
                             parentSize.height() - handleTopLeft.y()));
}

QRect DragFrameRect(const QRect &b)
{
    // Exact inverse of HandleBoundsFor: (8, 18, 105, 55) gives (10, 20, 100, 50).
    return QRect(b.x() + LeadMargin, b.y() + LeadMargin,
                 b.width() - LeadMargin - TrailMargin, b.height() - LeadMargin - TrailMargin);
}

QList<QRect> HandleSquares(const QRect &handle, const QList<QRect> &targets)
{
    const int s = SquareSize;
    QList<QRect> squares;
    for (const QRect &t : targets) {
        // Subtracting the handle's position turns parent coordinates into client ones. Target x 10
        // and width 100 under a handle at 8 give aLeft 0 and aRight 104, so the right squares
        // start at 99.
        const int aLeft = t.x() - handle.x() - 2;
        const int aTop = t.y() - handle.y() - 2;
        const int aRight = t.x() - handle.x() + t.width() + 2;
        const int aBottom = t.y() - handle.y() + t.height() + 2;
        squares << QRect(aLeft, aTop, s, s) << QRect(aRight - s, aTop, s, s)
                << QRect(aRight - s, aBottom - s, s, s) << QRect(aLeft, aBottom - s, s, s);
        if (targets.size() == 1) {
            // Half of 104 is 52, and 2 less centres the 5-pixel square on it, over 50 to 54.
            const int mx = int((aRight - aLeft) * 0.5);
            const int my = int((aBottom - aTop) * 0.5);
            squares << QRect(aLeft + mx - 2, aTop, s, s)
                    << QRect(aLeft + mx - 2, aBottom - s, s, s)
                    << QRect(aLeft, aTop + my - 2, s, s)
                    << QRect(aRight - s, aTop + my - 2, s, s);
        }
    }
    return squares;
}

int FindInnerControl(const QPoint &p, const QRect &a, const QList<QRect> &candidates)
{
    // List order decides between overlapping candidates, so the caller's order sets the priority.
    for (int i = 0; i < candidates.size(); ++i) {
        const QRect &c = candidates.at(i);
        const bool pointInside = c.x() < p.x() && p.x() < rightOf(c) && c.y() < p.y()
            && p.y() < bottomOf(c);
        const bool controlInside = a.x() < c.x() && rightOf(c) < rightOf(a)
            && a.y() < c.y() && bottomOf(c) < bottomOf(a);
        if (pointInside && controlInside)
            return i;
    }
    return -1;
}

} // namespace HandleGeometry
