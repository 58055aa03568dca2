#include "common/DiscGeometry.h"

#include <QCoreApplication>

#include <QtMath>

#include <algorithm>
#include <cmath>

#include "common/PreferenceStore.h"

namespace {
const QString OuterKey = QStringLiteral("Preferences/DiscOuterMm");
const QString HoleKey = QStringLiteral("Preferences/DiscHoleMm");

double StoredMm(const QString &key, bool &ok)
{
    const std::optional<QString> text = PreferenceStore::value(key);
    if (!text) {
        ok = false;
        return 0;
    }
    bool number = false;
    const double v = text->trimmed().toDouble(&number);
    ok = ok && number;
    return v;
}

double DistanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    double t = len2 > 0 ? QPointF::dotProduct(p - a, ab) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF d = p - (a + t * ab);
    return std::hypot(d.x(), d.y());
}
} // namespace

bool IsValidDiscSize(const DiscSize &size)
{
    return std::isfinite(size.outerMm) && std::isfinite(size.holeMm) && size.outerMm >= 10
           && size.outerMm <= 200 && size.holeMm >= 1 && size.holeMm < size.outerMm;
}

const std::vector<DiscPreset> &DiscPresets()
{
    // Standard labels leave the disc's clear hub free; full-face labels reach the
    // stacking ring; printable discs take ink from about 116 mm down to 20 mm.
    static const std::vector<DiscPreset> presets{
        {QStringLiteral(QT_TRANSLATE_NOOP("DiscGeometry", "Standard label (117 / 41 mm)")), {117.0, 41.0}},
        {QStringLiteral(QT_TRANSLATE_NOOP("DiscGeometry", "Full-face label (117 / 18 mm)")), {117.0, 18.0}},
        {QStringLiteral(QT_TRANSLATE_NOOP("DiscGeometry", "Printable disc (116 / 20 mm)")), {116.0, 20.0}},
        {QStringLiteral(QT_TRANSLATE_NOOP("DiscGeometry", "Printable disc, clear hub (116 / 38 mm)")), {116.0, 38.0}},
    };
    return presets;
}

DiscSize ReadDiscSize()
{
    bool ok = true;
    const DiscSize stored{StoredMm(OuterKey, ok), StoredMm(HoleKey, ok)};
    return ok && IsValidDiscSize(stored) ? stored : DiscSize();
}

void WriteDiscSize(const DiscSize &size)
{
    PreferenceStore::setValue(OuterKey, QString::number(size.outerMm, 'g', 10));
    PreferenceStore::setValue(HoleKey, QString::number(size.holeMm, 'g', 10));
}

RingPath SanitizedRing(RingPath ring)
{
    if (ring.side != RingSide::Top && ring.side != RingSide::Bottom)
        ring.side = RingSide::Straight;
    if (!std::isfinite(ring.radiusMm))
        ring.radiusMm = 0;
    ring.radiusMm = std::clamp(ring.radiusMm, 0.0f, 100.0f);
    if (!std::isfinite(ring.startAngle))
        ring.startAngle = 0;
    ring.startAngle = std::fmod(ring.startAngle, 360.0f);
    return ring;
}

std::vector<RingGlyphPlace> PlaceGlyphsOnRing(const std::vector<double> &advances, double radius,
                                              const RingPath &ring)
{
    std::vector<RingGlyphPlace> places;
    if (!(radius > 0) || ring.side == RingSide::Straight)
        return places;
    double total = 0;
    for (double a : advances)
        total += a;
    const double degPerUnit = 180.0 / (M_PI * radius);
    const bool top = ring.side == RingSide::Top;
    // Along the top the angle grows left to right; along the bottom it falls.
    const double direction = top ? 1.0 : -1.0;
    const double middle = top ? 0.0 : 180.0;
    double start = ring.centred ? middle - direction * total * degPerUnit / 2 : ring.startAngle;
    places.reserve(advances.size());
    double run = 0;
    for (double a : advances) {
        RingGlyphPlace p;
        p.angle = start + direction * (run + a / 2) * degPerUnit;
        p.rotation = top ? p.angle : p.angle - 180.0;
        places.push_back(p);
        run += a;
    }
    return places;
}

QRectF FillDiscSquare(QSizeF pixels, double side)
{
    if (!(pixels.width() > 0) || !(pixels.height() > 0))
        return QRectF(0, 0, side, side);
    const double scale = std::max(side / pixels.width(), side / pixels.height());
    const double w = pixels.width() * scale, h = pixels.height() * scale;
    return QRectF((side - w) / 2, (side - h) / 2, w, h);
}

QPointF PointOnRing(QPointF centre, double radius, double angleDegrees)
{
    const double r = qDegreesToRadians(angleDegrees);
    return centre + QPointF(radius * std::sin(r), -radius * std::cos(r));
}

RingCrossing CrossesRing(const QPolygonF &shape, QPointF centre, double outerRadius, double holeRadius)
{
    RingCrossing crossing;
    if (shape.isEmpty())
        return crossing;
    double farthest = 0;
    double nearest = std::numeric_limits<double>::infinity();
    for (qsizetype i = 0; i < shape.size(); ++i) {
        const QPointF a = shape[i];
        const QPointF b = shape[(i + 1) % shape.size()];
        farthest = std::max(farthest, std::hypot(a.x() - centre.x(), a.y() - centre.y()));
        nearest = std::min(nearest, DistanceToSegment(centre, a, b));
    }
    if (shape.containsPoint(centre, Qt::OddEvenFill))
        nearest = 0;
    crossing.outer = farthest > outerRadius;
    crossing.hole = nearest < holeRadius;
    return crossing;
}
