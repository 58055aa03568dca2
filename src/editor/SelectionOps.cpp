/*
 * Holds the arithmetic behind selecting, slot search and stacking: pure functions over numbers and
 * rectangles, of which ReorderOrders alone changes its argument.
 */
#include "editor/SelectionOps.h"

#include <algorithm>

TSelectionKind SelectionKindOf(int textCount, int pictureCount)
{
    if (textCount <= 0 && pictureCount <= 0)
        return skEmpty;
    if (textCount > 0 && pictureCount > 0)
        return skMixed;
    return pictureCount > 0 ? skImages : skTexts;
}

int FirstFreeSlot(const QList<bool> &taken)
{
    for (int i = 0; i < taken.size(); ++i) {
        if (!taken[i])
            return i;
    }
    return -1;
}

TEdges EdgesOf(const QRect &rect)
{
    // QRect::right() and bottom() are one less than these sums, so the width and height are added
    // by hand.
    return {rect.x(), rect.y(), rect.x() + rect.width(), rect.y() + rect.height()};
}

TEdges NormalizedBand(const QPoint &start, const QPoint &end)
{
    return {std::min(start.x(), end.x()), std::min(start.y(), end.y()),
            std::max(start.x(), end.x()), std::max(start.y(), end.y())};
}

bool BandTakes(const TEdges &band, const QRect &element)
{
    const TEdges e = EdgesOf(element);
    return e.left > band.left && e.top > band.top && e.right < band.right
           && e.bottom < band.bottom;
}

void ReorderOrders(QList<int> &orders, int moved, TReorderMode mode)
{
    if (moved < 0 || moved >= orders.size())
        return;
    const int b = orders[moved];
    switch (mode) {
    case roToFront: {
        // Counts the fitted pictures too: only the order of the numbers matters.
        const int n = int(orders.size());
        for (int i = 0; i < orders.size(); ++i) {
            // The test for above 0 leaves fitted pictures alone: {0, 1, 2, 3} with moved 1 becomes
            // {0, 4, 1, 2}.
            if (i != moved && orders[i] > b && orders[i] > 0)
                --orders[i];
        }
        orders[moved] = n;
        break;
    }
    case roToBack:
        for (int i = 0; i < orders.size(); ++i) {
            // Those in front keep their numbers and those behind step up to free 1: {1, 2, 3} with
            // moved 1 becomes {2, 1, 3}.
            if (i != moved && orders[i] > 0 && orders[i] < b)
                ++orders[i];
        }
        orders[moved] = 1;
        break;
    case roRemoved:
        for (int i = 0; i < orders.size(); ++i) {
            if (i != moved && orders[i] > b && orders[i] > 0)
                --orders[i];
        }
        break;
    }
}
