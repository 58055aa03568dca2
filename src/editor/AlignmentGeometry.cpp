#include "editor/AlignmentGeometry.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <algorithm>
#include <climits>
#include <numeric>
#include <vector>

namespace {
// Sums are formed in 64 bits and limited here, so extreme coordinates stop at the int range
// instead of overflowing.
int ClampToInt(qint64 value)
{
    return int(std::clamp<qint64>(value, INT_MIN, INT_MAX));
}
} // namespace

int CentredOffset(int panelLength, int elementLength)
{
    // C++ division truncates toward zero, which is what the halving needs.
    return ClampToInt((qint64(panelLength) - elementLength) / 2);
}

QPoint DirectAlignPosition(TAlignCommand command, const TAlignTarget &target)
{
    const QRect &b = target.bounds;
    const QSize &p = target.panel;
    switch (command) {
    case TAlignCommand::acLeft: return {0, b.top()};
    case TAlignCommand::acCenter: return {CentredOffset(p.width(), b.width()), b.top()};
    // A panel 200 wide and an element 50 wide give 150; an element 250 wide gives -50, so its
    // right edge still meets the panel's.
    case TAlignCommand::acRight: return {ClampToInt(qint64(p.width()) - b.width()), b.top()};
    case TAlignCommand::acTop: return {b.left(), 0};
    case TAlignCommand::acMiddle: return {b.left(), CentredOffset(p.height(), b.height())};
    case TAlignCommand::acBottom: return {b.left(), ClampToInt(qint64(p.height()) - b.height())};
    }
    // Reached only by a value outside the enum; the element then keeps its place.
    return b.topLeft();
}

QList<QPoint> DirectAlignPositions(TAlignCommand command, const QList<TAlignTarget> &targets)
{
    QList<QPoint> result;
    result.reserve(targets.size());
    for (const TAlignTarget &t : targets)
        result.append(DirectAlignPosition(command, t));
    return result;
}

TAlignMode AlignModeFor(int selectedCount)
{
    return selectedCount < 2 ? TAlignMode::amSingle : TAlignMode::amSeveral;
}

QStringList HorizontalAlignItems(TAlignMode mode)
{
    if (mode == TAlignMode::amSingle)
        return {QCoreApplication::translate("AlignmentGeometry", "&No change"), QCoreApplication::translate("AlignmentGeometry", "&Left"), QCoreApplication::translate("AlignmentGeometry", "&Center"),
                QCoreApplication::translate("AlignmentGeometry", "&Right")};
    return {QCoreApplication::translate("AlignmentGeometry", "&No change"), QCoreApplication::translate("AlignmentGeometry", "&Left sides"), QCoreApplication::translate("AlignmentGeometry", "&Centers"),
            QCoreApplication::translate("AlignmentGeometry", "&Right sides"), QCoreApplication::translate("AlignmentGeometry", "Center in the c&over")};
}

QStringList VerticalAlignItems(TAlignMode mode)
{
    if (mode == TAlignMode::amSingle)
        return {QCoreApplication::translate("AlignmentGeometry", "&No change"), QCoreApplication::translate("AlignmentGeometry", "&Top"), QCoreApplication::translate("AlignmentGeometry", "&Middle"),
                QCoreApplication::translate("AlignmentGeometry", "&Bottom")};
    return {QCoreApplication::translate("AlignmentGeometry", "&No change"), QCoreApplication::translate("AlignmentGeometry", "&Tops"), QCoreApplication::translate("AlignmentGeometry", "C&enters"),
            QCoreApplication::translate("AlignmentGeometry", "&Bottoms"), QCoreApplication::translate("AlignmentGeometry", "Center &in the cover"),
            QCoreApplication::translate("AlignmentGeometry", "&Space equally")};
}

QList<QPoint> AlignmentDialogPositions(TAlignMode mode, int horizontal, int vertical,
                                       const QList<TAlignTarget> &targets)
{
    QList<QPoint> result;
    result.reserve(targets.size());
    // Each result starts as the element's present corner, so a choice that matches no case below
    // changes nothing.
    for (const TAlignTarget &t : targets)
        result.append(t.bounds.topLeft());
    if (targets.isEmpty())
        return result;

    const bool single = mode == TAlignMode::amSingle;
    // The reference comes from the input, not from result, so moving the first element cannot
    // shift the line the others are aligned to.
    const QRect ref = targets.first().bounds;
    const QSize refPanel = targets.first().panel;

    for (int i = 0; i < targets.size(); ++i) {
        const QRect &b = targets[i].bounds;
        const QSize &panel = targets[i].panel;
        int &left = result[i].rx();
        switch (horizontal) {
        case haLeft: left = single ? 0 : ref.left(); break;
        // For several, a reference at left 10 with width 5 and an element 8 wide give 2 + 10 - 4 =
        // 8; halving the difference in one go would give 10 - 1 = 9.
        case haCenter:
            // The two halves are truncated separately.
            left = single ? CentredOffset(panel.width(), b.width())
                          : ClampToInt(qint64(ref.width() / 2) + ref.left() - b.width() / 2);
            break;
        // Left plus width is used because QRect::right() lies one pixel further in. A reference at
        // 10, 50 wide, puts an element 20 wide at 40, so both end at 60.
        case haRight:
            left = single ? ClampToInt(qint64(panel.width()) - b.width())
                          : ClampToInt(qint64(ref.left()) + ref.width() - b.width());
            break;
        // Only the several mode offers this position; in the single mode the element stays where
        // it is.
        case haCenterInCover:
            if (!single)
                left = CentredOffset(refPanel.width(), b.width());
            break;
        default: break;
        }

        int &top = result[i].ry();
        switch (vertical) {
        case vaTop: top = single ? 0 : ref.top(); break;
        case vaMiddle:
            top = single ? CentredOffset(panel.height(), b.height())
                         : ClampToInt(qint64(ref.height() / 2) + ref.top() - b.height() / 2);
            break;
        case vaBottom:
            top = single ? ClampToInt(qint64(panel.height()) - b.height())
                         : ClampToInt(qint64(ref.top()) + ref.height() - b.height());
            break;
        // Measured against the reference's panel even if this element sits in another one.
        case vaCenterInCover:
            if (!single)
                top = CentredOffset(refPanel.height(), b.height());
            break;
        default: break;
        }
    }

    // The switch above leaves the tops alone for this choice. Spacing needs all elements at once,
    // so it runs after the loop, from the original bounds, and leaves the horizontal result as it
    // is.
    if (vertical == vaSpaceEqually && !single) {
        QList<QRect> bounds;
        bounds.reserve(targets.size());
        for (const TAlignTarget &t : targets)
            bounds.append(t.bounds);
        const QList<int> tops = EqualSpacingTops(bounds);
        for (int i = 0; i < targets.size(); ++i)
            result[i].setY(tops[i]);
    }
    return result;
}

// Tops 0, 30 and 101 with heights of 20 leave 101 - 0 - 20 - 20 = 61 free pixels, so the step is
// 30 and the new tops are 0, 50 and 100; the odd pixel is taken off the last one.
QList<int> EqualSpacingTops(const QList<QRect> &bounds)
{
    const int n = int(bounds.size());
    QList<int> tops;
    tops.reserve(n);
    for (const QRect &b : bounds)
        tops.append(b.top());
    if (n < 2)
        return tops;

    // A stable sort by Top gives the same order as a bubble sort that swaps only
    // strictly greater neighbours: equal tops keep their selection order.
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return bounds[a].top() < bounds[b].top(); });

    const QRect &first = bounds[order.front()];
    const QRect &last = bounds[order.back()];
    qint64 between = 0;
    // Only the inner elements count here: the first one's height is subtracted separately, and the
    // last one's lies below the span being shared out.
    for (int k = 1; k < n - 1; ++k)
        between += bounds[order[size_t(k)]].height();
    const qint64 space = qint64(last.top()) - first.top() - first.height() - between;
    // Zero still goes on and stacks the elements edge to edge; only a real shortage leaves them
    // all in place.
    if (space < 0)
        return tops;

    // n is at least 2 here, so the divisor is never zero.
    const qint64 step = space / (n - 1);
    qint64 above = 0; // heights of the elements already placed
    for (int k = 0; k < n; ++k) {
        const int index = order[size_t(k)];
        // k runs from top to bottom while index is the place in the selection, so the result is
        // back in the caller's order.
        tops[index] = ClampToInt(first.top() + k * step + above);
        above += bounds[index].height();
    }
    return tops;
}
