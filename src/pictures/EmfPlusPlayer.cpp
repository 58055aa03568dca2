#include "pictures/EmfPlusPlayer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QLineF>
#include <QLinearGradient>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

#include "pictures/EmfPlayer.h"
#include "pictures/MetafileSymbolFonts.h"
#include "pictures/WmfPlayer.h"

namespace metafile {

namespace {
constexpr quint16 FlagS = 0x8000; // the brush is a colour
constexpr quint16 FlagC = 0x4000; // 16-bit integer coordinates
constexpr quint16 FlagP = 0x0800; // relative coordinates
constexpr qint64 MaxObjectBytes = 64 * 1024 * 1024;
constexpr int MaxRegionNodes = 256; // each combining node is a boolean operation on paths
constexpr int MaxRegionDepth = 64;

// Objects as stored; brushes and paths are in world units.
enum ObjectType { OtBrush = 1, OtPen, OtPath, OtRegion, OtImage, OtFont, OtStringFormat };

QColor Argb(quint32 v)
{
    return QColor(int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF), int(v >> 24));
}

QTransform Matrix(ByteSpan d, qsizetype at)
{
    return QTransform(d.f32(at), d.f32(at + 4), d.f32(at + 8), d.f32(at + 12), d.f32(at + 16),
                      d.f32(at + 20));
}

bool Finite(double v)
{
    return std::isfinite(v) && std::abs(v) < 1e9;
}

QRectF ReadRect(ByteSpan d, qsizetype at, bool compressed)
{
    if (compressed)
        return QRectF(d.i16(at), d.i16(at + 2), d.i16(at + 4), d.i16(at + 6));
    const QRectF r(d.f32(at), d.f32(at + 4), d.f32(at + 8), d.f32(at + 12));
    if (!Finite(r.x()) || !Finite(r.y()) || !Finite(r.width()) || !Finite(r.height()))
        return {};
    return r;
}

qsizetype RectSize(bool compressed)
{
    return compressed ? 8 : 16;
}

// One coordinate of a relative point: 7 bits signed in one byte, or 15 in two.
double RelativeValue(ByteSpan d, qsizetype &at)
{
    const quint8 first = d.u8(at);
    if (!(first & 0x80)) {
        ++at;
        return first & 0x40 ? int(first) - 0x80 : int(first);
    }
    const int value = ((first & 0x7F) << 8) | d.u8(at + 1);
    at += 2;
    return value & 0x4000 ? value - 0x8000 : value;
}

// count points at at, in the form the flags give; at moves past them.
QPolygonF ReadPoints(GdiPlayer &g, ByteSpan d, qsizetype &at, qint64 count, quint16 flags)
{
    if (count < 0)
        throw RecordOverrun{};
    g.countPoints(count);
    QPolygonF points;
    if (flags & FlagP) {
        // At least a byte per coordinate.
        d.need(at, count * 2);
        points.reserve(count);
        QPointF last;
        for (qint64 i = 0; i < count; ++i) {
            const double dx = RelativeValue(d, at);
            const double dy = RelativeValue(d, at);
            last += QPointF(dx, dy);
            points.append(last);
        }
        return points;
    }
    const bool compressed = flags & FlagC;
    const qsizetype step = compressed ? 4 : 8;
    d.need(at, count * step);
    points.reserve(count);
    for (qint64 i = 0; i < count; ++i, at += step) {
        if (compressed) {
            points.append(QPointF(d.i16(at), d.i16(at + 2)));
        } else {
            const double x = d.f32(at), y = d.f32(at + 4);
            points.append(Finite(x) && Finite(y) ? QPointF(x, y) : QPointF());
        }
    }
    return points;
}

// A cardinal spline through points as Bézier segments, GDI+'s curves.
QPainterPath Curve(const QPolygonF &p, double tension, bool closed, qsizetype first = 0,
                   qsizetype segments = -1)
{
    QPainterPath path;
    const qsizetype n = p.size();
    if (n < 2)
        return path;
    const double t = (Finite(tension) ? tension : 0.5) / 3;
    const auto at = [&](qsizetype i) {
        if (closed)
            return p[((i % n) + n) % n];
        return p[std::clamp<qsizetype>(i, 0, n - 1)];
    };
    const qsizetype total = closed ? n : n - 1;
    if (segments < 0)
        segments = total;
    first = std::clamp<qsizetype>(first, 0, total);
    const qsizetype last = std::min(total, first + segments);
    path.moveTo(at(first));
    for (qsizetype i = first; i < last; ++i) {
        const QPointF c1 = at(i) + t * (at(i + 1) - at(i - 1));
        const QPointF c2 = at(i + 1) - t * (at(i + 2) - at(i));
        path.cubicTo(c1, c2, at(i + 1));
    }
    if (closed)
        path.closeSubpath();
    return path;
}
} // namespace

struct EmfPlusPlayer::Object
{
    int type = 0;
    // brush
    QBrush brush;
    QColor back = Qt::transparent; // behind a hatch
    // pen
    double width = 1;
    int unit = 0;
    QPen pen;
    // path or region (world units)
    QPainterPath path;
    bool infinite = false;
    // image: a bitmap, or a whole WMF or EMF
    QImage image;
    QByteArray metafile;
    // font
    QString family;
    double emSize = 12;
    int style = 0;
    // string format
    int align = 0, lineAlign = 0;
    quint32 formatFlags = 0;
};

struct EmfPlusPlayer::State
{
    QTransform world;
    int pageUnit;
    double pageScale;
    bool hasClip;
    QPainterPath clip;
};

ByteSpan EmfPlusRecordsOf(ByteSpan comment)
{
    if (!comment.has(8, 8) || comment.u32(12) != EmfPlusSignature)
        return {};
    const qsizetype size = std::min<qsizetype>(comment.u32(8), comment.size() - 12);
    if (size < 4)
        return {};
    return comment.sub(16, size - 4);
}

bool EmfPlusFramingSound(ByteSpan records)
{
    qsizetype at = 0;
    while (records.size() - at >= 12) {
        const quint32 size = records.u32(at + 4);
        const quint32 dataSize = records.u32(at + 8);
        if (size < 12 || size > quint64(records.size() - at) || dataSize > size - 12)
            return false;
        at += qsizetype(size);
    }
    return true;
}

EmfPlusHeader ReadEmfPlusHeader(ByteSpan records)
{
    EmfPlusHeader h;
    if (!records.has(0, 28) || records.u16(0) != 0x4001)
        return h;
    h.present = true;
    h.dual = records.u16(2) & 1;
    const double x = records.u32(20), y = records.u32(24);
    if (x >= 1 && x <= 100000 && y >= 1 && y <= 100000) {
        h.dpiX = x;
        h.dpiY = y;
    }
    return h;
}

EmfPlusPlayer::EmfPlusPlayer(GdiPlayer &gdi, const EmfPlusHeader &header)
    : g(gdi), m_header(header)
{
    // EMF+ device pixels are the reference device's, as the plain records' are (a dual
    // file draws the same shapes at the same numbers in both); the header's resolution,
    // which can differ from the reference device's size in millimetres, only converts
    // the physical units.
    m_deviceToOutput = g.referenceToOutput();
}

EmfPlusPlayer::~EmfPlusPlayer() = default;

double EmfPlusPlayer::unitToDevicePixels(int unit, bool vertical) const
{
    const double dpi = vertical ? m_header.dpiY : m_header.dpiX;
    switch (unit) {
    case 3: return dpi / 72;   // point
    case 4: return dpi;        // inch
    case 5: return dpi / 300;  // document
    case 6: return dpi / 25.4; // millimetre
    default: return 1;         // world, display, pixel
    }
}

QTransform EmfPlusPlayer::worldToOutput() const
{
    const double sx = m_pageScale * unitToDevicePixels(m_pageUnit, false);
    const double sy = m_pageScale * unitToDevicePixels(m_pageUnit, true);
    return m_world * QTransform::fromScale(sx, sy) * m_deviceToOutput;
}

void EmfPlusPlayer::play(ByteSpan records)
{
    qsizetype at = 0;
    while (records.size() - at >= 12) {
        const quint16 type = records.u16(at);
        const quint16 flags = records.u16(at + 2);
        const quint32 size = records.u32(at + 4);
        const quint32 dataSize = records.u32(at + 8);
        if (size < 12 || size > quint64(records.size() - at) || dataSize > size - 12)
            return; // checked when the file was scanned
        g.tick();
        // Plain records are drawn from a GetDC up to the next EMF+ record.
        m_getDc = type == 0x4004;
        try {
            playRecord(type, flags, records.sub(at + 12, qsizetype(dataSize)));
        } catch (const RecordOverrun &) {
        }
        at += qsizetype(size);
    }
}

const EmfPlusPlayer::Object *EmfPlusPlayer::objectAt(quint32 id) const
{
    return id < m_objects.size() ? m_objects[id].get() : nullptr;
}

bool EmfPlusPlayer::brushFor(quint16 flags, quint32 id, QBrush &brush, QColor *back) const
{
    if (back)
        *back = Qt::transparent;
    if (flags & FlagS) {
        brush = QBrush(Argb(id));
        return true;
    }
    if (id >= m_objects.size() || !m_objects[id] || m_objects[id]->type != OtBrush)
        return false;
    brush = m_objects[id]->brush;
    if (back)
        *back = m_objects[id]->back;
    return true;
}

bool EmfPlusPlayer::penFor(quint32 id, QPen &pen, const QTransform &full) const
{
    if (id >= m_objects.size() || !m_objects[id] || m_objects[id]->type != OtPen)
        return false;
    const Object &o = *m_objects[id];
    pen = o.pen;
    double width;
    if (o.unit == 0 || o.unit == 1) // world units: scaled with the drawing
        width = o.width * std::sqrt(std::abs(full.determinant()));
    else
        width = o.width * unitToDevicePixels(o.unit)
            * std::sqrt(std::abs(m_deviceToOutput.determinant()));
    if (!std::isfinite(width))
        return false;
    pen.setWidthF(std::clamp(width, 1.0, 32767.0));
    QBrush b = pen.brush();
    if (b.style() != Qt::SolidPattern)
        b.setTransform(b.transform() * full);
    pen.setBrush(b);
    return true;
}

void EmfPlusPlayer::fill(const QPainterPath &world, const QBrush &worldBrush, const QColor &back)
{
    const QTransform full = worldToOutput();
    if (!g.usableTransform(full) || world.isEmpty())
        return;
    QPainterPath device = full.map(world);
    device.setFillRule(world.fillRule());
    QBrush brush = worldBrush;
    if (brush.style() != Qt::SolidPattern)
        brush.setTransform(brush.transform() * full);
    g.chargeFill(device);
    QPainter &p = g.painterForDrawing();
    p.save();
    if (back.alpha() > 0) // behind a hatch
        p.fillPath(device, back);
    p.fillPath(device, brush);
    p.restore();
}

void EmfPlusPlayer::stroke(const QPainterPath &world, quint32 penId)
{
    const QTransform full = worldToOutput();
    QPen pen;
    if (!g.usableTransform(full) || world.isEmpty() || !penFor(penId, pen, full))
        return;
    const QPainterPath device = full.map(world);
    g.chargeStroke(device, pen.widthF());
    QPainter &p = g.painterForDrawing();
    p.save();
    p.strokePath(device, pen);
    p.restore();
}

void EmfPlusPlayer::combineClip(const QPainterPath &world, int mode, bool infinite)
{
    const QTransform full = worldToOutput();
    if (!g.usableTransform(full))
        return;
    QPainterPath whole;
    whole.addRect(g.target());
    const QPainterPath device = infinite ? whole : full.map(world);
    const QPainterPath current = g.dc().hasClip ? g.dc().clip : whole;
    switch (mode) {
    case 0: g.setClip(infinite ? nullptr : &device); break;     // replace
    case 1: g.combineClip(&device, 1); break;                   // intersect
    case 2: g.combineClip(&device, 2); break;                   // union
    case 3: g.combineClip(&device, 3); break;                   // xor
    case 4: g.combineClip(&device, 4); break;                   // exclude
    case 5: {                                                   // complement
        const QPainterPath result = device.subtracted(current);
        g.setClip(&result);
        break;
    }
    default: break;
    }
}

void EmfPlusPlayer::save(quint32 index, const QTransform *container)
{
    if (m_saved.size() >= size_t(g.limits().maxSavedStates))
        throw Failure{Failure::CannotLoad,
                      QCoreApplication::translate("EmfPlusPlayer", "it nests more than %1 saved drawing states.")
                          .arg(g.limits().maxSavedStates)};
    auto state = std::make_unique<State>(
        State{m_world, m_pageUnit, m_pageScale, g.dc().hasClip, g.dc().clip});
    m_saved.emplace_back(index, std::move(state));
    if (container) {
        // A container starts with its own page (pixels) and maps its source onto its
        // destination.
        m_world = *container * m_world;
    }
}

void EmfPlusPlayer::restore(quint32 index)
{
    for (size_t i = m_saved.size(); i-- > 0;) {
        if (m_saved[i].first != index)
            continue;
        const State &s = *m_saved[i].second;
        m_world = s.world;
        m_pageUnit = s.pageUnit;
        m_pageScale = s.pageScale;
        g.setClip(s.hasClip ? &s.clip : nullptr);
        m_saved.resize(i);
        return;
    }
}

void EmfPlusPlayer::playRecord(quint16 type, quint16 flags, ByteSpan d)
{
    const quint32 low = flags & 0xFF;
    const bool compressed = flags & FlagC;
    QBrush brush;
    QColor back;
    switch (type) {
    case 0x4008: object(flags, d); break;
    case 0x4009: { // CLEAR
        QPainterPath whole;
        whole.addRect(g.target());
        g.chargeFill(whole);
        QPainter &p = g.painterForDrawing();
        p.save();
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillPath(whole, Argb(d.u32(0)));
        p.restore();
        break;
    }
    case 0x400A: { // FILLRECTS
        if (!brushFor(flags, d.u32(0), brush, &back))
            break;
        const qint64 count = d.u32(4);
        g.countPoints(count * 4);
        d.need(8, count * RectSize(compressed));
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        for (qint64 i = 0; i < count; ++i)
            path.addRect(ReadRect(d, 8 + i * RectSize(compressed), compressed));
        fill(path, brush, back);
        break;
    }
    case 0x400B: { // DRAWRECTS
        const qint64 count = d.u32(0);
        g.countPoints(count * 4);
        d.need(4, count * RectSize(compressed));
        QPainterPath path;
        for (qint64 i = 0; i < count; ++i)
            path.addRect(ReadRect(d, 4 + i * RectSize(compressed), compressed));
        stroke(path, low);
        break;
    }
    case 0x400C: { // FILLPOLYGON
        if (!brushFor(flags, d.u32(0), brush, &back))
            break;
        qsizetype at = 8;
        const QPolygonF points = ReadPoints(g, d, at, d.u32(4), flags);
        QPainterPath path;
        path.addPolygon(points);
        path.closeSubpath();
        fill(path, brush, back);
        break;
    }
    case 0x400D: { // DRAWLINES
        qsizetype at = 4;
        const QPolygonF points = ReadPoints(g, d, at, d.u32(0), flags);
        QPainterPath path;
        path.addPolygon(points);
        if (flags & 0x2000)
            path.closeSubpath();
        stroke(path, low);
        break;
    }
    case 0x400E: case 0x400F: { // FILLELLIPSE, DRAWELLIPSE
        const bool filled = type == 0x400E;
        if (filled && !brushFor(flags, d.u32(0), brush, &back))
            break;
        QPainterPath path;
        path.addEllipse(ReadRect(d, filled ? 4 : 0, compressed));
        if (filled)
            fill(path, brush, back);
        else
            stroke(path, low);
        break;
    }
    case 0x4010: case 0x4011: case 0x4012: { // FILLPIE, DRAWPIE, DRAWARC
        const bool filled = type == 0x4010;
        if (filled && !brushFor(flags, d.u32(0), brush, &back))
            break;
        const qsizetype at = filled ? 4 : 0;
        const double start = d.f32(at), sweep = d.f32(at + 4);
        const QRectF box = ReadRect(d, at + 8, compressed);
        if (!Finite(start) || !Finite(sweep))
            break;
        // GDI+ angles run clockwise on the page, Qt's counter-clockwise.
        QPainterPath path;
        if (type == 0x4012) {
            path.arcMoveTo(box, -start);
            path.arcTo(box, -start, -std::clamp(sweep, -360.0, 360.0));
        } else {
            path.moveTo(box.center());
            path.arcTo(box, -start, -std::clamp(sweep, -360.0, 360.0));
            path.closeSubpath();
        }
        if (filled)
            fill(path, brush, back);
        else
            stroke(path, low);
        break;
    }
    case 0x4013: case 0x4014: { // FILLREGION, FILLPATH
        const Object *shape = objectAt(low);
        if (!brushFor(flags, d.u32(0), brush, &back) || !shape)
            break;
        const Object &o = *shape;
        if (type == 0x4014 && o.type == OtPath) {
            fill(o.path, brush, back);
        } else if (type == 0x4013 && o.type == OtRegion) {
            if (o.infinite) {
                QPainterPath whole;
                whole.addRect(worldToOutput().inverted().mapRect(g.target()));
                fill(whole, brush, back);
            } else {
                fill(o.path, brush, back);
            }
        }
        break;
    }
    case 0x4015: // DRAWPATH
        if (const Object *o = objectAt(low); o && o->type == OtPath)
            stroke(o->path, d.u32(0));
        break;
    case 0x4016: { // FILLCLOSEDCURVE
        if (!brushFor(flags, d.u32(0), brush, &back))
            break;
        qsizetype at = 12;
        QPainterPath path = Curve(ReadPoints(g, d, at, d.u32(8), flags), d.f32(4), true);
        path.setFillRule(flags & 0x2000 ? Qt::WindingFill : Qt::OddEvenFill);
        fill(path, brush, back);
        break;
    }
    case 0x4017: { // DRAWCLOSEDCURVE
        qsizetype at = 8;
        stroke(Curve(ReadPoints(g, d, at, d.u32(4), flags), d.f32(0), true), low);
        break;
    }
    case 0x4018: { // DRAWCURVE
        qsizetype at = 16;
        const QPolygonF points = ReadPoints(g, d, at, d.u32(12), flags);
        stroke(Curve(points, d.f32(0), false, d.u32(4), d.u32(8)), low);
        break;
    }
    case 0x4019: { // DRAWBEZIERS
        qsizetype at = 4;
        const QPolygonF p = ReadPoints(g, d, at, d.u32(0), flags);
        if (p.isEmpty())
            break;
        QPainterPath path;
        path.moveTo(p[0]);
        for (qsizetype i = 1; i + 2 < p.size(); i += 3)
            path.cubicTo(p[i], p[i + 1], p[i + 2]);
        stroke(path, low);
        break;
    }
    case 0x401A: { // DRAWIMAGE
        const QRectF source = ReadRect(d, 8, false);
        const QRectF dest = ReadRect(d, 24, compressed);
        const QPointF points[3] = {dest.topLeft(), dest.topRight(), dest.bottomLeft()};
        drawImage(int(low), source, int(d.i32(4)), points);
        break;
    }
    case 0x401B: { // DRAWIMAGEPOINTS
        const QRectF source = ReadRect(d, 8, false);
        if (d.u32(24) != 3)
            break;
        qsizetype at = 28;
        const QPolygonF p = ReadPoints(g, d, at, 3, flags);
        const QPointF points[3] = {p[0], p[1], p[2]};
        drawImage(int(low), source, int(d.i32(4)), points);
        break;
    }
    case 0x401C: drawString(flags, d); break;
    case 0x4021: m_smooth = low != 5; break; // SETINTERPOLATIONMODE: 5 is nearest neighbour
    case 0x4036: drawDriverString(flags, d); break;
    case 0x4025: save(d.u32(0), nullptr); break;
    case 0x4026: case 0x4029: restore(d.u32(0)); break;
    case 0x4027: { // BEGINCONTAINER
        const QRectF dest = ReadRect(d, 0, false), source = ReadRect(d, 16, false);
        QTransform map;
        if (source.width() != 0 && source.height() != 0) {
            const double unit = unitToDevicePixels(int(low));
            const double sx = dest.width() / (source.width() * unit);
            const double sy = dest.height() / (source.height() * unit);
            map = QTransform(sx * unit, 0, 0, sy * unit, dest.x() - source.x() * sx * unit,
                             dest.y() - source.y() * sy * unit);
        }
        save(d.u32(32), g.usableTransform(map) ? &map : nullptr);
        break;
    }
    case 0x4028: save(d.u32(0), nullptr); break;
    case 0x402A: { // SETWORLDTRANSFORM
        const QTransform m = Matrix(d, 0);
        if (g.usableTransform(m))
            m_world = m;
        break;
    }
    case 0x402B: m_world = QTransform(); break;
    case 0x402C: case 0x402D: case 0x402E: case 0x402F: { // MULTIPLY, TRANSLATE, SCALE, ROTATE
        QTransform m;
        if (type == 0x402C) {
            m = Matrix(d, 0);
        } else if (type == 0x402D) {
            m = QTransform::fromTranslate(d.f32(0), d.f32(4));
        } else if (type == 0x402E) {
            m = QTransform::fromScale(d.f32(0), d.f32(4));
        } else {
            const double angle = d.f32(0);
            if (!Finite(angle))
                break;
            m.rotate(angle);
        }
        const QTransform result = (flags & 0x2000) ? m_world * m : m * m_world;
        if (g.usableTransform(result))
            m_world = result;
        break;
    }
    case 0x4030: { // SETPAGETRANSFORM
        const double scale = d.f32(0);
        if (Finite(scale) && scale > 0 && low <= 6) {
            m_pageUnit = int(low);
            m_pageScale = scale;
        }
        break;
    }
    case 0x4031: g.setClip(nullptr); break;
    case 0x4032: { // SETCLIPRECT
        QPainterPath path;
        path.addRect(ReadRect(d, 0, false));
        combineClip(path, (flags >> 8) & 0xF);
        break;
    }
    case 0x4033: case 0x4034: { // SETCLIPPATH, SETCLIPREGION
        const Object *o = objectAt(low);
        if (o && (o->type == OtPath || o->type == OtRegion))
            combineClip(o->path, (flags >> 8) & 0xF, o->infinite);
        break;
    }
    case 0x4035: { // OFFSETCLIP
        if (!g.dc().hasClip)
            break;
        const QTransform full = worldToOutput();
        const QPointF shift = full.map(QPointF(d.f32(0), d.f32(4))) - full.map(QPointF(0, 0));
        if (!Finite(shift.x()) || !Finite(shift.y()))
            break;
        const QPainterPath moved = g.dc().clip.translated(shift);
        g.setClip(&moved);
        break;
    }
    default:
        // Header, end, comments, rendering hints, multi-format sections: nothing to draw.
        break;
    }
}

// --- objects -----------------------------------------------------------------------

void EmfPlusPlayer::object(quint16 flags, ByteSpan d)
{
    const int id = flags & 0xFF;
    const int type = (flags >> 8) & 0x7F;
    if (id >= int(m_objects.size()))
        return;
    if (flags & 0x8000) {
        // Continued: each part starts with the size of the whole.
        const qint64 total = d.u32(0);
        if (total > MaxObjectBytes) {
            m_continuedId = -1;
            return;
        }
        if (m_continuedId != id || m_continuedType != type || m_continuedTotal != total) {
            m_continuedId = id;
            m_continuedType = type;
            m_continuedTotal = total;
            m_continued.clear();
        }
        m_continued.append(reinterpret_cast<const char *>(d.data()) + 4, d.size() - 4);
        if (m_continued.size() < total)
            return;
    } else if (m_continuedId == id && m_continuedType == type) {
        m_continued.append(reinterpret_cast<const char *>(d.data()), d.size());
    } else {
        m_continuedId = -1;
        m_continued.clear();
        parseObject(id, type, d);
        return;
    }
    const QByteArray whole = std::exchange(m_continued, QByteArray());
    m_continuedId = -1;
    parseObject(id, type,
                ByteSpan(reinterpret_cast<const uchar *>(whole.constData()), whole.size()));
}

namespace {
void SetWrap(QGradient &gradient, qint32 wrap)
{
    gradient.setSpread(wrap == 0 ? QGradient::RepeatSpread
                       : wrap >= 4 ? QGradient::PadSpread
                                   : QGradient::ReflectSpread);
}

// The path object at d; at moves past it.
QPainterPath ReadPath(GdiPlayer &g, ByteSpan d, qsizetype at)
{
    const qint64 count = d.u32(at + 4);
    const quint32 pathFlags = d.u32(at + 8);
    qsizetype p = at + 12;
    const quint16 pointFlags = quint16((pathFlags & 0x4000 ? FlagC : 0) | (pathFlags & 0x0800 ? FlagP : 0));
    const QPolygonF points = ReadPoints(g, d, p, count, pointFlags);
    std::vector<quint8> types;
    types.reserve(size_t(count));
    if (pathFlags & 0x1000) { // run-length types
        while (qint64(types.size()) < count) {
            const quint8 run = d.u8(p) & 0x3F;
            const quint8 kind = d.u8(p + 1);
            for (int k = 0; k < run && qint64(types.size()) < count; ++k)
                types.push_back(kind);
            p += 2;
            if (run == 0)
                break;
        }
        if (qint64(types.size()) < count)
            throw RecordOverrun{};
    } else {
        d.need(p, count);
        for (qint64 i = 0; i < count; ++i)
            types.push_back(d.u8(p + i));
    }
    QPainterPath path;
    for (qint64 i = 0; i < count; ++i) {
        const quint8 t = types[size_t(i)];
        switch (t & 0x07) {
        case 0: path.moveTo(points[i]); break;
        case 3:
            if (i + 2 < count) {
                path.cubicTo(points[i], points[i + 1], points[i + 2]);
                i += 2;
            }
            break;
        default: path.lineTo(points[i]); break;
        }
        if (types[size_t(i)] & 0x80)
            path.closeSubpath();
    }
    return path;
}

struct RegionNode
{
    QPainterPath path;
    bool infinite = false;
};

QPainterPath Infinite()
{
    QPainterPath p;
    p.addRect(-4e6, -4e6, 8e6, 8e6);
    return p;
}

RegionNode ReadRegionNode(GdiPlayer &g, ByteSpan d, qsizetype &at, int depth, int &nodes)
{
    if (depth > MaxRegionDepth || ++nodes > MaxRegionNodes)
        throw RecordOverrun{};
    const quint32 type = d.u32(at);
    at += 4;
    RegionNode node;
    switch (type) {
    case 0x10000000: { // rectangle
        node.path.addRect(ReadRect(d, at, false));
        at += 16;
        return node;
    }
    case 0x10000001: { // path
        const qint64 size = d.i32(at);
        d.need(at + 4, size);
        node.path = ReadPath(g, d.sub(at + 4, qsizetype(size)), 0);
        at += 4 + qsizetype(size);
        return node;
    }
    case 0x10000002: return node; // empty
    case 0x10000003: node.infinite = true; return node;
    case 1: case 2: case 3: case 4: case 5: {
        const RegionNode a = ReadRegionNode(g, d, at, depth + 1, nodes);
        const RegionNode b = ReadRegionNode(g, d, at, depth + 1, nodes);
        if (a.path.elementCount() + b.path.elementCount() > 4096)
            throw RecordOverrun{};
        const QPainterPath pa = a.infinite ? Infinite() : a.path;
        const QPainterPath pb = b.infinite ? Infinite() : b.path;
        switch (type) {
        case 1:
            node.infinite = a.infinite && b.infinite;
            node.path = a.infinite ? b.path : b.infinite ? a.path : pa.intersected(pb);
            break;
        case 2:
            node.infinite = a.infinite || b.infinite;
            node.path = pa.united(pb);
            break;
        case 3: node.path = pa.united(pb).subtracted(pa.intersected(pb)); break;
        case 4: node.path = pa.subtracted(pb); break;
        default: node.path = pb.subtracted(pa); break;
        }
        return node;
    }
    default: throw RecordOverrun{};
    }
}

QImage ReadBitmap(GdiPlayer &g, ByteSpan d)
{
    const qint64 width = d.i32(8), height = d.i32(12), stride = d.i32(16);
    const quint32 format = d.u32(20);
    const quint32 kind = d.u32(24);
    const ByteSpan data = d.sub(28, d.size() - 28);
    const qint64 limit = g.limits().maxBitmapPixels;
    if (kind == 1) { // a file of another format; only the common ones are read
        QByteArray bytes(reinterpret_cast<const char *>(data.data()), data.size());
        const char *format = bytes.startsWith("\x89PNG")     ? "png"
            : bytes.startsWith("\xFF\xD8")                  ? "jpeg"
            : bytes.startsWith("GIF8")                      ? "gif"
            : bytes.startsWith("BM")                        ? "bmp"
                                                            : nullptr;
        if (!format)
            return {};
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, format);
        reader.setDecideFormatFromContent(false);
        const QSize size = reader.size();
        if (!size.isValid() || qint64(size.width()) * size.height() > limit)
            return {};
        reader.setAllocationLimit(int(std::min<qint64>(limit * 4 / (1024 * 1024) + 1, 4096)));
        QImage image = reader.read();
        if (!image.isNull())
            g.countBitmapPixels(qint64(image.width()) * image.height());
        return image;
    }
    if (width <= 0 || height <= 0 || width * height > limit)
        return {};
    int bits = int((format >> 8) & 0xFF);
    const bool indexed = format & 0x00010000;
    std::vector<QRgb> palette;
    qsizetype at = 0;
    if (indexed) {
        const qint64 count = data.u32(4);
        if (count > 256)
            return {};
        data.need(8, count * 4);
        for (qint64 i = 0; i < count; ++i)
            palette.push_back(data.u32(8 + 4 * i));
        at = 8 + count * 4;
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return {};
    const qint64 minStride = (width * bits + 7) / 8;
    const qint64 rowBytes = std::abs(stride) >= minStride ? std::abs(stride) : (minStride + 3) / 4 * 4;
    data.need(at, rowBytes * height);
    g.countBitmapPixels(width * height);
    QImage image(int(width), int(height), QImage::Format_ARGB32);
    if (image.isNull())
        return {};
    const bool alpha = format == 0x0026200A || format == 0x000E200B || format == 0x0034400D;
    const bool premultiplied = format == 0x000E200B;
    for (qint64 y = 0; y < height; ++y) {
        const uchar *row = data.data() + at + y * rowBytes;
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(int(y)));
        for (qint64 x = 0; x < width; ++x) {
            QRgb c = 0xFF000000;
            switch (bits) {
            case 1: case 4: case 8: {
                const qint64 bit = x * bits;
                const int shift = 8 - bits - int(bit % 8);
                const quint32 index = (row[bit / 8] >> shift) & ((1u << bits) - 1);
                c = index < palette.size() ? palette[index] : 0xFF000000;
                break;
            }
            case 16: {
                const quint16 v = quint16(row[2 * x] | row[2 * x + 1] << 8);
                if ((format & 0xFF) == 6) // 565
                    c = qRgb((v >> 11) * 255 / 31, ((v >> 5) & 0x3F) * 255 / 63, (v & 0x1F) * 255 / 31);
                else
                    c = qRgb(((v >> 10) & 0x1F) * 255 / 31, ((v >> 5) & 0x1F) * 255 / 31, (v & 0x1F) * 255 / 31);
                break;
            }
            case 24: c = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]); break;
            case 32: {
                const uchar *px = row + 4 * x;
                int a = alpha ? px[3] : 255;
                int r = px[2], gg = px[1], b = px[0];
                if (premultiplied && a > 0 && a < 255) {
                    r = std::min(255, r * 255 / a);
                    gg = std::min(255, gg * 255 / a);
                    b = std::min(255, b * 255 / a);
                }
                c = qRgba(r, gg, b, a);
                break;
            }
            default: break;
            }
            out[x] = c;
        }
    }
    return image;
}

QImage ReadImage(GdiPlayer &g, ByteSpan d)
{
    if (d.u32(4) != 1) // a metafile inside: not drawn
        return {};
    return ReadBitmap(g, d);
}

// A brush object; its gradient or texture in world units.
bool ReadBrush(GdiPlayer &g, ByteSpan d, QBrush &brush, QColor &back)
{
    const quint32 type = d.u32(4);
    back = Qt::transparent;
    switch (type) {
    case 0: brush = QBrush(Argb(d.u32(8))); return true;
    case 1: { // hatch
        static const Qt::BrushStyle styles[] = {Qt::HorPattern,   Qt::VerPattern,
                                                Qt::FDiagPattern, Qt::BDiagPattern,
                                                Qt::CrossPattern, Qt::DiagCrossPattern};
        const quint32 hatch = d.u32(8);
        // The percentage and other hatches: a dot pattern of about their density.
        const Qt::BrushStyle style = hatch < 6 ? styles[hatch] : Qt::Dense5Pattern;
        brush = QBrush(Argb(d.u32(12)), style);
        back = Argb(d.u32(16));
        return true;
    }
    case 2: { // texture
        const quint32 flags = d.u32(8);
        qsizetype at = 16;
        QTransform t;
        if (flags & 0x02) {
            t = Matrix(d, at);
            at += 24;
        }
        const QImage image = ReadImage(g, d.sub(at, d.size() - at));
        if (image.isNull())
            return false;
        brush = QBrush(image);
        if (g.usableTransform(t))
            brush.setTransform(t);
        return true;
    }
    case 3: { // path gradient: from the centre colour to the first surrounding one
        const quint32 flags = d.u32(8);
        const QColor centre = Argb(d.u32(16));
        const QPointF c(d.f32(20), d.f32(24));
        const qint64 surrounding = d.u32(28);
        d.need(32, surrounding * 4);
        const QColor edge = surrounding > 0 ? Argb(d.u32(32)) : centre;
        qsizetype at = 32 + surrounding * 4;
        QRectF bounds;
        if (flags & 0x01) {
            const qint64 size = d.i32(at);
            d.need(at + 4, size);
            bounds = ReadPath(g, d.sub(at + 4, qsizetype(size)), 0).boundingRect();
            at += 4 + qsizetype(size);
        } else {
            const qint64 count = d.i32(at);
            at += 4;
            bounds = ReadPoints(g, d, at, count, 0).boundingRect();
        }
        QTransform t;
        if ((flags & 0x02) && d.has(at, 24))
            t = Matrix(d, at);
        if (!Finite(c.x()) || !Finite(c.y()))
            return false;
        const double rx = std::max({c.x() - bounds.left(), bounds.right() - c.x(), 1e-3});
        const double ry = std::max({c.y() - bounds.top(), bounds.bottom() - c.y(), 1e-3});
        QRadialGradient gradient(QPointF(0, 0), 1);
        gradient.setColorAt(0, centre);
        gradient.setColorAt(1, edge);
        brush = QBrush(gradient);
        const QTransform place = QTransform(rx, 0, 0, ry, c.x(), c.y()) * t;
        if (!g.usableTransform(place))
            return false;
        brush.setTransform(place);
        return true;
    }
    case 4: { // linear gradient across its rectangle, turned by its transform
        const quint32 flags = d.u32(8);
        const QRectF r = ReadRect(d, 16, false);
        const QColor start = Argb(d.u32(32)), end = Argb(d.u32(36));
        qsizetype at = 48;
        QTransform t;
        if (flags & 0x02) {
            t = Matrix(d, at);
            at += 24;
        }
        QLinearGradient gradient(r.topLeft(), r.topRight());
        SetWrap(gradient, d.i32(12));
        gradient.setColorAt(0, start);
        gradient.setColorAt(1, end);
        if (flags & 0x04) { // preset colours
            const qint64 n = d.u32(at);
            d.need(at + 4, n * 8);
            QGradientStops stops;
            for (qint64 i = 0; i < n && i < 256; ++i) {
                const double pos = d.f32(at + 4 + 4 * i);
                if (Finite(pos))
                    stops.append({std::clamp(pos, 0.0, 1.0), Argb(d.u32(at + 4 + 4 * n + 4 * i))});
            }
            if (!stops.isEmpty())
                gradient.setStops(stops);
        } else if (flags & 0x08) { // blend factors along the gradient
            const qint64 n = d.u32(at);
            d.need(at + 4, n * 8);
            QGradientStops stops;
            for (qint64 i = 0; i < n && i < 256; ++i) {
                const double pos = d.f32(at + 4 + 4 * i), f = d.f32(at + 4 + 4 * n + 4 * i);
                if (!Finite(pos) || !Finite(f))
                    continue;
                const double k = std::clamp(f, 0.0, 1.0);
                const auto mix = [k](int a, int b) { return int(std::lround(a + (b - a) * k)); };
                stops.append({std::clamp(pos, 0.0, 1.0),
                              QColor(mix(start.red(), end.red()), mix(start.green(), end.green()),
                                     mix(start.blue(), end.blue()), mix(start.alpha(), end.alpha()))});
            }
            if (!stops.isEmpty())
                gradient.setStops(stops);
        }
        brush = QBrush(gradient);
        if (g.usableTransform(t))
            brush.setTransform(t);
        return r.width() != 0;
    }
    default: return false;
    }
}
} // namespace

void EmfPlusPlayer::parseObject(int id, int type, ByteSpan d)
{
    auto o = std::make_unique<Object>();
    o->type = type;
    switch (type) {
    case OtBrush:
        if (!ReadBrush(g, d, o->brush, o->back))
            o->brush = QBrush(Qt::black);
        break;
    case OtPen: {
        const quint32 flags = d.u32(8);
        o->unit = int(d.u32(12));
        o->width = d.f32(16);
        if (!Finite(o->width) || o->width < 0)
            o->width = 0;
        qsizetype at = 20;
        Qt::PenCapStyle cap = Qt::FlatCap;
        Qt::PenJoinStyle join = Qt::MiterJoin;
        double miter = 10;
        int lineStyle = 0;
        QList<qreal> dashes;
        const auto cap4 = [](qint32 v) {
            switch (v & 0x0F) {
            case 1: return Qt::SquareCap;
            case 2: return Qt::RoundCap;
            default: return Qt::FlatCap;
            }
        };
        if (flags & 0x01) at += 24; // transform
        if (flags & 0x02) { cap = cap4(d.i32(at)); at += 4; }
        if (flags & 0x04) at += 4; // end cap: Qt has one cap for both ends
        if (flags & 0x08) {
            const quint32 j = d.u32(at);
            join = j == 1 ? Qt::BevelJoin : j == 2 ? Qt::RoundJoin : Qt::MiterJoin;
            at += 4;
        }
        if (flags & 0x10) { miter = d.f32(at); at += 4; }
        if (flags & 0x20) { lineStyle = d.i32(at); at += 4; }
        if (flags & 0x40) at += 4; // dash cap
        if (flags & 0x80) at += 4; // dash offset
        if (flags & 0x100) {
            const qint64 n = d.u32(at);
            d.need(at + 4, n * 4);
            for (qint64 i = 0; i < n && i < 32; ++i) {
                const double v = d.f32(at + 4 + 4 * i);
                dashes.append(Finite(v) ? std::clamp(v, 0.1, 1e4) : 1.0);
            }
            at += 4 + n * 4;
        }
        if (flags & 0x200) at += 4; // alignment
        if (flags & 0x400) at += 4 + qsizetype(d.u32(at)) * 4;
        if (flags & 0x800) at += 4 + qsizetype(d.u32(at));
        if (flags & 0x1000) at += 4 + qsizetype(d.u32(at));
        QBrush brush(Qt::black);
        QColor back;
        if (at >= 0 && at < d.size() && !ReadBrush(g, d.sub(at, d.size() - at), brush, back))
            brush = QBrush(Qt::black);
        o->pen = QPen(brush, 1, Qt::SolidLine, cap, join);
        o->pen.setMiterLimit(Finite(miter) ? std::clamp(miter, 1.0, 100.0) : 10);
        switch (lineStyle) {
        case 1: o->pen.setDashPattern({3, 1}); break;
        case 2: o->pen.setDashPattern({1, 1}); break;
        case 3: o->pen.setDashPattern({3, 1, 1, 1}); break;
        case 4: o->pen.setDashPattern({3, 1, 1, 1, 1, 1}); break;
        case 5:
            if (dashes.size() % 2)
                dashes.append(dashes.last());
            if (!dashes.isEmpty())
                o->pen.setDashPattern(dashes);
            break;
        default: break;
        }
        break;
    }
    case OtPath: o->path = ReadPath(g, d, 0); break;
    case OtRegion: {
        qsizetype at = 8;
        int nodes = 0;
        RegionNode node = ReadRegionNode(g, d, at, 0, nodes);
        o->path = node.path;
        o->infinite = node.infinite;
        break;
    }
    case OtImage:
        if (d.u32(4) == 2) { // a metafile: its type, its size, its bytes
            // All the bytes of the object: the size GDI+ writes for a placeable WMF leaves
            // out the placeable header.
            d.need(16, d.u32(12));
            const ByteSpan bytes = d.sub(16, d.size() - 16);
            o->metafile = QByteArray(reinterpret_cast<const char *>(bytes.data()), bytes.size());
        } else {
            o->image = ReadImage(g, d);
        }
        break;
    case OtFont: {
        o->emSize = d.f32(4);
        o->unit = int(d.u32(8));
        o->style = d.i32(12);
        const qint64 length = std::min<quint32>(d.u32(20), 256);
        d.need(24, length * 2);
        for (qint64 i = 0; i < length && d.u16(24 + 2 * i); ++i)
            o->family.append(QChar(d.u16(24 + 2 * i)));
        if (!Finite(o->emSize) || o->emSize <= 0)
            o->emSize = 12;
        break;
    }
    case OtStringFormat:
        o->formatFlags = d.u32(4);
        o->align = int(d.u32(12));
        o->lineAlign = int(d.u32(16));
        break;
    default: break; // image attributes, line caps: not used
    }
    m_objects[size_t(id)] = std::move(o);
}

// --- images and text -------------------------------------------------------------------

void EmfPlusPlayer::drawImage(int id, const QRectF &source, int sourceUnit, const QPointF p[3])
{
    const Object *o = objectAt(quint32(id));
    if (!o || o->type != OtImage || (o->image.isNull() && o->metafile.isEmpty()))
        return;
    QRectF src = source;
    if (sourceUnit != 2 && sourceUnit != 0) { // in another unit than the image's pixels
        const double k = 1 / unitToDevicePixels(sourceUnit);
        src = QRectF(src.x() / k, src.y() / k, src.width() / k, src.height() / k);
    }
    if (src.width() == 0 || src.height() == 0)
        return;
    const QPointF ux = (p[1] - p[0]) / src.width(), uy = (p[2] - p[0]) / src.height();
    const QTransform place(ux.x(), ux.y(), uy.x(), uy.y(),
                           p[0].x() - src.x() * ux.x() - src.y() * uy.x(),
                           p[0].y() - src.x() * ux.y() - src.y() * uy.y());
    const QTransform whole = place * worldToOutput();
    if (!g.usableTransform(whole))
        return;
    g.chargeArea(whole.mapRect(src), 4);
    if (!o->metafile.isEmpty()) {
        drawMetafile(o->metafile, src, whole);
        return;
    }
    QPainter &painter = g.painterForDrawing();
    painter.save();
    painter.setWorldTransform(whole, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, m_smooth);
    painter.drawImage(src, o->image, src);
    painter.restore();
}

namespace {
// Metafiles drawn inside metafiles, on this thread; deeper ones are left out.
thread_local int t_nesting = 0;
constexpr int MaxNesting = 2;

struct Nested
{
    Nested() { ++t_nesting; }
    ~Nested() { --t_nesting; }
    Nested(const Nested &) = delete;
    Nested &operator=(const Nested &) = delete;
};
} // namespace

void EmfPlusPlayer::drawMetafile(const QByteArray &bytes, const QRectF &frame,
                                 const QTransform &frameToOutput)
{
    if (t_nesting >= MaxNesting)
        return;
    const ByteSpan data(reinterpret_cast<const uchar *>(bytes.constData()), bytes.size());
    // Within what is left of this picture's time; the other limits hold for it anew.
    Limits limits = g.limits();
    limits.maxMilliseconds = int(std::max<qint64>(1, limits.maxMilliseconds - g.elapsedMilliseconds()));
    QPainter &painter = g.painterForDrawing();
    painter.save();
    painter.setWorldTransform(frameToOutput, true);
    const Nested nested;
    try {
        if (LooksLikeEmf(data))
            PlayEmf(data, ScanEmf(data), painter, frame, limits);
        else if (LooksLikeWmf(data))
            PlayWmf(data, ScanWmf(data), painter, frame, limits);
    } catch (const Failure &) {
        // A damaged or too costly picture inside is not drawn; the rest of this one is.
    } catch (const RecordOverrun &) {
    }
    painter.restore();
}

namespace {
// Whether glyphs can be drawn through t (world units scaled by 1/scale to output
// pixels) without Qt rasterising absurd glyph images: a transform that stretches one way
// far more than the other, or a font larger than the picture, is not drawn (the size is
// capped as in the plain records).
bool GlyphsDrawable(const QTransform &t, double scale, double &pixels, const QRectF &target)
{
    const double a = t.m11() / scale, b = t.m12() / scale, c = t.m21() / scale, d = t.m22() / scale;
    const double sum = a * a + b * b + c * c + d * d, det = a * d - b * c;
    const double largest = std::sqrt((sum + std::sqrt(std::max(0.0, sum * sum - 4 * det * det))) / 2);
    if (!std::isfinite(largest) || largest > 32)
        return false;
    pixels = std::min(pixels, 4 * std::max(target.width(), target.height()) + 16);
    // Qt's cache of transformed glyph images fails on small fonts stretched one way;
    // such text is too small to read anyway.
    if (largest > 1.01 && pixels / largest < 4)
        return false;
    return pixels >= 0.5;
}

QFont FontOf(const EmfPlusPlayer::Object &o, double pixelSize)
{
    QFont font(o.family.isEmpty() ? QStringLiteral("Arial") : o.family);
    if (SymbolFontOf(o.family) != SymbolFont::None)
        font.setFamilies(SymbolFamilies());
    font.setPixelSize(int(std::clamp(std::round(pixelSize), 1.0, 100000.0)));
    font.setBold(o.style & 1);
    font.setItalic(o.style & 2);
    font.setUnderline(o.style & 4);
    font.setStrikeOut(o.style & 8);
    font.setKerning(false);
    return font;
}
} // namespace

void EmfPlusPlayer::drawString(quint16 flags, ByteSpan d)
{
    const Object *font = objectAt(flags & 0xFF);
    QBrush brush;
    if (!font || font->type != OtFont || !brushFor(flags, d.u32(0), brush))
        return;
    const quint32 formatId = d.u32(4);
    const qint64 length = std::min<quint32>(d.u32(8), 32768);
    QRectF layout = ReadRect(d, 12, false);
    d.need(28, length * 2);
    QString text;
    text.reserve(length);
    for (qint64 i = 0; i < length; ++i)
        text.append(QChar(d.u16(28 + 2 * i)));
    text = MapSymbolText(SymbolFontOf(font->family), text);
    const Object *format = objectAt(formatId);
    if (format && format->type != OtStringFormat)
        format = nullptr;

    const QTransform full = worldToOutput();
    // The em in world units, then the whole drawn at output pixels so that the font's
    // pixel size is not rounded in world units.
    const double scale = std::sqrt(std::abs(full.determinant()));
    if (!g.usableTransform(full) || !(scale > 0))
        return;
    const double em = font->unit == 0 ? font->emSize
                                      : font->emSize * unitToDevicePixels(font->unit)
            * std::sqrt(std::abs(m_deviceToOutput.determinant())) / scale;
    double pixels = em * scale;
    if (!std::isfinite(pixels) || !GlyphsDrawable(full, scale, pixels, g.target()))
        return;
    g.chargeGlyphs(text.size(), pixels);
    const int align = format ? format->align : 0, lineAlign = format ? format->lineAlign : 0;
    int qtFlags = (align == 1 ? Qt::AlignHCenter : align == 2 ? Qt::AlignRight : Qt::AlignLeft)
        | (lineAlign == 1 ? Qt::AlignVCenter : lineAlign == 2 ? Qt::AlignBottom : Qt::AlignTop);
    // An empty layout rectangle is a point: the text is not wrapped.
    constexpr double Far = 1e6;
    if (layout.width() <= 0) {
        layout.setLeft(layout.left() - (align == 1 ? Far / 2 : align == 2 ? Far : 0));
        layout.setWidth(Far);
    } else if (!(format && (format->formatFlags & 0x1000))) {
        qtFlags |= Qt::TextWordWrap;
    }
    if (layout.height() <= 0) {
        layout.setTop(layout.top() - (lineAlign == 1 ? Far / 2 : lineAlign == 2 ? Far : 0));
        layout.setHeight(Far);
    }
    const QRectF scaled(layout.x() * scale, layout.y() * scale, layout.width() * scale,
                        layout.height() * scale);
    QPainter &p = g.painterForDrawing();
    p.save();
    p.setWorldTransform(QTransform::fromScale(1 / scale, 1 / scale) * full, true);
    p.setFont(FontOf(*font, pixels));
    p.setPen(QPen(brush.style() == Qt::SolidPattern ? brush.color() : QColor(Qt::black)));
    p.drawText(scaled, qtFlags, text);
    p.restore();
}

void EmfPlusPlayer::drawDriverString(quint16 flags, ByteSpan d)
{
    const Object *font = objectAt(flags & 0xFF);
    QBrush brush;
    if (!font || font->type != OtFont || !brushFor(flags, d.u32(0), brush))
        return;
    const quint32 options = d.u32(4);
    const qint64 count = d.u32(12);
    if (!(options & 1)) // glyph numbers of the recording font, not characters
        return;
    d.need(16, count * 2);
    QString text;
    for (qint64 i = 0; i < count && i < 8192; ++i)
        text.append(QChar(d.u16(16 + 2 * i)));
    qsizetype at = 16 + count * 2;
    const bool realized = options & 4; // only the first position, the rest advance
    const QPolygonF positions = ReadPoints(g, d, at, realized ? 1 : count, 0);
    QTransform glyphMatrix;
    if (d.u32(8) && d.has(at, 24))
        glyphMatrix = Matrix(d, at);
    const QTransform full = (g.usableTransform(glyphMatrix) ? glyphMatrix : QTransform()) * worldToOutput();
    const double scale = std::sqrt(std::abs(full.determinant()));
    if (!g.usableTransform(full) || !(scale > 0) || positions.isEmpty())
        return;
    const double em = font->unit == 0 ? font->emSize
                                      : font->emSize * unitToDevicePixels(font->unit)
            * std::sqrt(std::abs(m_deviceToOutput.determinant())) / scale;
    double pixels = em * scale;
    if (!std::isfinite(pixels) || !GlyphsDrawable(full, scale, pixels, g.target()))
        return;
    g.chargeGlyphs(text.size(), pixels);
    QPainter &p = g.painterForDrawing();
    p.save();
    p.setWorldTransform(QTransform::fromScale(1 / scale, 1 / scale) * full, true);
    p.setFont(FontOf(*font, pixels));
    p.setPen(QPen(brush.style() == Qt::SolidPattern ? brush.color() : QColor(Qt::black)));
    if (realized) {
        p.drawText(positions[0] * scale, MapSymbolText(SymbolFontOf(font->family), text));
    } else {
        const SymbolFont symbols = SymbolFontOf(font->family);
        for (qsizetype i = 0; i < text.size() && i < positions.size(); ++i)
            p.drawText(positions[i] * scale, MapSymbolText(symbols, QString(text[i])));
    }
    p.restore();
}

} // namespace metafile
