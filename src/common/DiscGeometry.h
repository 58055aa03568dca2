#pragma once

#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

// The CD label: a ring between an outer circle and the hole, both in millimetres. All
// of it is plain arithmetic; the drawing and the check before printing call these.

struct DiscSize
{
    double outerMm = 117.0; // the common label stock
    double holeMm = 41.0;
    bool operator==(const DiscSize &) const = default;
};

// A usable size: finite, the hole smaller than the outer circle, both within
// 10..200 mm (hole at least 1 mm).
bool IsValidDiscSize(const DiscSize &size);

struct DiscPreset
{
    QString name;
    DiscSize size;
};
// The label stocks offered by the preferences, the standard label first.
const std::vector<DiscPreset> &DiscPresets();

// The label's diameters as the preferences hold them ("Preferences/DiscOuterMm",
// "Preferences/DiscHoleMm"); the standard label when absent or not usable.
DiscSize ReadDiscSize();
void WriteDiscSize(const DiscSize &size);

// A text that follows the ring: its baseline is a circle of radiusMm around the centre.
// Angles are degrees clockwise from the top (12 o'clock). Along the top the text runs
// clockwise, its glyphs standing outwards; along the bottom it runs counter-clockwise
// with the glyphs hanging inwards, so both read from left to right.
enum class RingSide : unsigned char { Straight = 0, Top = 1, Bottom = 2 };

struct RingPath
{
    RingSide side = RingSide::Straight;
    float radiusMm = 45.0f;
    bool centred = true;      // the text's middle at the top (0) or the bottom (180)
    float startAngle = 0.0f;  // where the first glyph starts, when not centred

    bool operator==(const RingPath &) const = default;
};

// Stored values made usable: radius within 0..100 mm, a finite start angle folded into
// -360..360, an unknown side straight.
RingPath SanitizedRing(RingPath ring);

// One glyph's place: the angle of its middle and its turn (degrees clockwise, the
// painter's sense on a page whose y axis points down).
struct RingGlyphPlace
{
    double angle = 0;    // of the glyph's middle, clockwise from the top
    double rotation = 0; // how far the upright glyph is turned
};

// Where each glyph of the given advances (the same length unit as radius) lies. A
// radius of zero or less places nothing.
std::vector<RingGlyphPlace> PlaceGlyphsOnRing(const std::vector<double> &advances, double radius,
                                              const RingPath &ring);

// Where a picture of the given pixels goes when fitted to the whole label: it covers the
// square of side `side` around the label, its proportions kept and its middle at the
// square's middle (what overhangs is cut away with the rest outside the ring); a
// picture without a size fills the square. In the square's units, from its corner.
QRectF FillDiscSquare(QSizeF pixels, double side);

// A point at an angle (clockwise from the top) and a distance from the centre, y down.
QPointF PointOnRing(QPointF centre, double radius, double angleDegrees);

// How a shape lies against the ring: beyond the outer circle, into the hole.
struct RingCrossing
{
    bool outer = false;
    bool hole = false;
};
// For a closed polygon (a text's outline) against circles of the given radii around
// centre.
RingCrossing CrossesRing(const QPolygonF &shape, QPointF centre, double outerRadius, double holeRadius);
