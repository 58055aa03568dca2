#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

// What the cover editor's selection, slot search and stacking compute, as plain
// arithmetic on numbers and flags, so that the widget code only feeds and applies it.

// The kinds of element a selection holds.
enum TSelectionKind : unsigned char {
    skTexts = 0,  // at least one text element, no picture
    skImages = 1, // at least one picture, no text element
    skMixed = 2,  // at least one of each
    skEmpty = 3,  // nothing selected
};
TSelectionKind SelectionKindOf(int textCount, int pictureCount);

// The first free slot of an element table, given which slots hold an element that
// must stay; -1 when every slot is taken. New elements fill the table from the start,
// so the entries a cover file may also use come after the first fifty.
int FirstFreeSlot(const QList<bool> &taken);

// Edges of a rectangle as the cover code compares them: right and bottom exclusive
// (left + width, top + height).
struct TEdges
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const TEdges &) const = default;
};
TEdges EdgesOf(const QRect &rect);

// The rubber band spanned by its press point and the last pointer position, with
// left <= right and top <= bottom whichever way it was dragged.
TEdges NormalizedBand(const QPoint &start, const QPoint &end);
// An element is taken only when it lies strictly inside the band: one touching or
// crossing an edge is not.
bool BandTakes(const TEdges &band, const QRect &element);

// How a picture's stacking number changes the numbers of the pictures on its cover.
enum TReorderMode : unsigned char {
    roToFront = 0, // bring to front
    roToBack = 1,  // send to back
    roRemoved = 2, // the picture is deleted
};
// orders holds the Order of every picture of one cover; moved is the position in it of
// the picture that is restacked. Free pictures count 1, 2, 3 ... towards the front;
// fitted ones (0 and below) are never renumbered by another's move.
void ReorderOrders(QList<int> &orders, int moved, TReorderMode mode);
