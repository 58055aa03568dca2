#include "render/RingText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTransform>

#include "common/Units.h"

namespace {

struct RingLayout
{
    QFont font;
    double inchesPerPixel = 0; // of the layout font
    double ascent = 0, descent = 0;
    std::vector<QString> glyphs;
    std::vector<RingGlyphPlace> places; // one per glyph
};

RingLayout LayOut(const CoverTextLook &look, const RingPath &ring)
{
    RingLayout out;
    out.font = CoverTextLayoutFont(look);
    out.inchesPerPixel = CoverTextInchesPerLayoutPixel(look, out.font);
    const QFontMetricsF metrics(out.font);
    out.ascent = metrics.ascent();
    out.descent = metrics.descent();
    QString text = look.caption;
    for (QChar &c : text) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    }
    std::vector<double> advances;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype from = 0;
    for (qsizetype to = finder.toNextBoundary(); to > 0; to = finder.toNextBoundary()) {
        const QString g = text.mid(from, to - from);
        out.glyphs.push_back(g);
        advances.push_back(metrics.horizontalAdvance(g));
        from = to;
    }
    const double radius = double(ring.radiusMm) / 25.4 / out.inchesPerPixel;
    out.places = PlaceGlyphsOnRing(advances, radius, ring);
    if (out.places.size() != out.glyphs.size())
        out.glyphs.clear();
    return out;
}

// Layout pixels around the centre to device pixels.
QTransform ToDevice(const RingLayout &l, QPointF centre, const TextScale &scale)
{
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.scale(scale.x * l.inchesPerPixel, scale.y * l.inchesPerPixel);
    return t;
}

QTransform GlyphTransform(const RingLayout &l, const RingPath &ring, size_t n)
{
    const double radius = double(ring.radiusMm) / 25.4 / l.inchesPerPixel;
    const RingGlyphPlace &p = l.places[n];
    const QPointF at = PointOnRing(QPointF(0, 0), radius, p.angle);
    QTransform t;
    t.translate(at.x(), at.y());
    t.rotate(p.rotation);
    return t;
}

} // namespace

void DrawRingText(QPainter &painter, const CoverTextLook &look, const RingPath &ring, QPointF centre,
                  const TextScale &scale)
{
    const RingLayout l = LayOut(look, ring);
    if (l.glyphs.empty())
        return;
    const QFontMetricsF metrics(l.font);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setFont(l.font);
    // On top of what the painter already does (a printer's calibration).
    const QTransform device = ToDevice(l, centre, scale) * painter.transform();
    for (size_t n = 0; n < l.glyphs.size(); ++n) {
        painter.setTransform(GlyphTransform(l, ring, n) * device);
        const double advance = metrics.horizontalAdvance(l.glyphs[n]);
        if (!look.transparent)
            painter.fillRect(QRectF(-advance / 2, -l.ascent, advance, l.ascent + l.descent), look.background);
        painter.setPen(look.color);
        painter.drawText(QPointF(-advance / 2, 0), l.glyphs[n]);
    }
    painter.restore();
}

std::vector<QPolygonF> RingTextOutline(const CoverTextLook &look, const RingPath &ring, QPointF centre,
                                       const TextScale &scale)
{
    const RingLayout l = LayOut(look, ring);
    std::vector<QPolygonF> cells;
    const QFontMetricsF metrics(l.font);
    const QTransform device = ToDevice(l, centre, scale);
    for (size_t n = 0; n < l.glyphs.size(); ++n) {
        const double advance = metrics.horizontalAdvance(l.glyphs[n]);
        const QRectF cell(-advance / 2, -l.ascent, advance, l.ascent + l.descent);
        cells.push_back((GlyphTransform(l, ring, n) * device).map(QPolygonF(cell)));
    }
    return cells;
}
