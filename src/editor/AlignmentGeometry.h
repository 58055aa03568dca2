#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>

// The arithmetic of lining elements up, on plain pixel numbers: an element's bounds
// inside its cover panel and the panel's size. Every halving is integer division that
// truncates toward zero, so an element larger than its panel is centred at a negative
// Left halved toward zero (10 or 11 pixels too wide both give -5).

// One selected element: its bounds in its panel's pixels and the size of that panel.
struct TAlignTarget
{
    QRect bounds;
    QSize panel;
};

// --- direct commands ---------------------------------------------------------------

// The six commands of the alignment toolbar and the "&Align" menu.
enum class TAlignCommand { acLeft, acCenter, acRight, acTop, acMiddle, acBottom };

// (panel - size) div 2, truncated toward zero.
int CentredOffset(int panelLength, int elementLength);

// The new top-left corner of one element after a direct command against its own panel;
// only the coordinate the command is about changes.
QPoint DirectAlignPosition(TAlignCommand command, const TAlignTarget &target);

// The same for every selected element, in selection order.
QList<QPoint> DirectAlignPositions(TAlignCommand command, const QList<TAlignTarget> &targets);

// --- the Alignment dialog ----------------------------------------------------------

// Single when fewer than two elements are selected at the dialog's activation.
enum class TAlignMode { amSingle, amSeveral };
TAlignMode AlignModeFor(int selectedCount);

// Item positions of the two radio groups. Positions 4 (and 5 vertically) exist only in
// the several mode.
enum THorizontalAlign { haNoChange = 0, haLeft = 1, haCenter = 2, haRight = 3, haCenterInCover = 4 };
enum TVerticalAlign {
    vaNoChange = 0, vaTop = 1, vaMiddle = 2, vaBottom = 3, vaCenterInCover = 4, vaSpaceEqually = 5
};

// The captions of the groups' items in a mode: four each for one element, five
// horizontal and six vertical for several.
QStringList HorizontalAlignItems(TAlignMode mode);
QStringList VerticalAlignItems(TAlignMode mode);

// The new top-left corners, in selection order, after OK with the given item positions.
// In the several mode the first target is the reference element, whose values are read
// once before anything moves; "Center in the cover" uses the reference element's panel.
// A position that the mode does not offer, or an empty selection, moves nothing.
QList<QPoint> AlignmentDialogPositions(TAlignMode mode, int horizontal, int vertical,
                                       const QList<TAlignTarget> &targets);

// Equal vertical spacing: the new Top of each element, in selection order. The elements
// are taken top to bottom (equal tops keep their selection order); the first keeps its
// place and every gap becomes (free space) div (n - 1), so the last rises by the
// remainder. With fewer than two elements, or when their heights do not fit between the
// first and the last top, every Top stays as it is.
QList<int> EqualSpacingTops(const QList<QRect> &bounds);
