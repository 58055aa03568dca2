#include "editor/SnapGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace {
struct Best
{
    int delta = 0;
    int line = SnapOutcome::NoGuide;
};

// The smallest move of one of the edges onto a line within threshold.
Best nearest(const std::vector<int> &edges, const std::vector<int> &lines, int threshold)
{
    Best best;
    int bestDistance = threshold + 1;
    for (int edge : edges) {
        for (int line : lines) {
            const int d = std::abs(line - edge);
            if (d < bestDistance) {
                bestDistance = d;
                best = {line - edge, line};
            }
        }
    }
    return best;
}

bool movesLeft(THandleZone m) { return m == hzLeft || m == hzTopLeft || m == hzBottomLeft; }
bool movesRight(THandleZone m) { return m == hzRight || m == hzTopRight || m == hzBottomRight; }
bool movesTop(THandleZone m) { return m == hzTop || m == hzTopLeft || m == hzTopRight; }
bool movesBottom(THandleZone m) { return m == hzBottom || m == hzBottomLeft || m == hzBottomRight; }
} // namespace

SnapLines CoverSnapLines(QSize panel, const std::vector<int> &extraX, const std::vector<QRect> &others)
{
    SnapLines lines;
    lines.x = {0, panel.width() / 2, panel.width()};
    lines.y = {0, panel.height() / 2, panel.height()};
    lines.x.insert(lines.x.end(), extraX.begin(), extraX.end());
    for (const QRect &r : others) {
        lines.x.insert(lines.x.end(), {r.x(), r.x() + r.width() / 2, r.x() + r.width()});
        lines.y.insert(lines.y.end(), {r.y(), r.y() + r.height() / 2, r.y() + r.height()});
    }
    return lines;
}

SnapOutcome SnapRect(const QRect &rect, THandleZone mode, const SnapLines &lines, int threshold)
{
    SnapOutcome out{rect};
    if (threshold < 0)
        return out;
    const int left = rect.x(), right = rect.x() + rect.width();
    const int top = rect.y(), bottom = rect.y() + rect.height();
    if (mode == hzMove) {
        const Best bx = nearest({left, left + rect.width() / 2, right}, lines.x, threshold);
        const Best by = nearest({top, top + rect.height() / 2, bottom}, lines.y, threshold);
        out.rect.translate(bx.delta, by.delta);
        out.guideX = bx.line;
        out.guideY = by.line;
        return out;
    }
    if (movesLeft(mode) || movesRight(mode)) {
        const bool l = movesLeft(mode);
        const Best bx = nearest({l ? left : right}, lines.x, threshold);
        if (bx.line != SnapOutcome::NoGuide) {
            if (l)
                out.rect.setLeft(left + bx.delta);
            else
                out.rect.setWidth(rect.width() + bx.delta);
            out.guideX = bx.line;
        }
    }
    if (movesTop(mode) || movesBottom(mode)) {
        const bool t = movesTop(mode);
        const Best by = nearest({t ? top : bottom}, lines.y, threshold);
        if (by.line != SnapOutcome::NoGuide) {
            if (t)
                out.rect.setTop(top + by.delta);
            else
                out.rect.setHeight(rect.height() + by.delta);
            out.guideY = by.line;
        }
    }
    return out;
}

int NearestGridLine(int pixel, double spacing)
{
    if (!(spacing >= 1.0))
        return pixel;
    return int(std::lround(std::round(pixel / spacing) * spacing));
}

std::vector<int> GridLines(int length, double spacing)
{
    std::vector<int> lines;
    if (!(spacing >= 1.0) || length < 0)
        return lines;
    for (long k = 0;; ++k) {
        const long line = std::lround(k * spacing);
        if (line > length)
            break;
        lines.push_back(int(line));
    }
    return lines;
}

QRect SnapRectToGrid(const QRect &rect, THandleZone mode, double spacing, bool onX, bool onY)
{
    if (!(spacing >= 1.0))
        return rect;
    QRect out = rect;
    if (mode == hzMove) {
        if (onX)
            out.moveLeft(NearestGridLine(rect.left(), spacing));
        if (onY)
            out.moveTop(NearestGridLine(rect.top(), spacing));
        return out;
    }
    const int right = rect.x() + rect.width(), bottom = rect.y() + rect.height();
    if (onX && movesLeft(mode))
        out.setLeft(std::min(NearestGridLine(rect.left(), spacing), right - 1));
    if (onX && movesRight(mode))
        out.setWidth(std::max(1, NearestGridLine(right, spacing) - out.x()));
    if (onY && movesTop(mode))
        out.setTop(std::min(NearestGridLine(rect.top(), spacing), bottom - 1));
    if (onY && movesBottom(mode))
        out.setHeight(std::max(1, NearestGridLine(bottom, spacing) - out.y()));
    return out;
}
