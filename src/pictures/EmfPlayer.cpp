#include "pictures/EmfPlayer.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <memory>

namespace metafile {

namespace {
constexpr quint32 Signature = 0x464D4520; // " EMF"
// The fixed header fields read below without a further length test end at byte 88: the last is the
// device height in millimetres, four bytes at 84.
constexpr qsizetype MinHeader = 88;

// Hands the records to play in file order, the header included as the first one and the end record
// (type 14) left out. Framing errors throw when they are reached, so records before the bad one
// have already been played.
template <typename Play>
void WalkRecords(ByteSpan data, const EmfInfo &info, Play &&play)
{
    qsizetype at = 0;
    bool ended = false;
    // A record needs 8 bytes for its type and size; a shorter tail ends the loop without an error
    // of its own.
    while (data.size() - at >= 8) {
        const quint32 type = data.u32(at);
        const quint32 size = data.u32(at + 4);
        // The size covers the 8 bytes of type and size too. This test also guarantees progress: a
        // size of 0 would leave at where it is and loop forever.
        if (size < 8)
            throw ImpossibleRecordSize(at);
        // Compared unsigned in 64 bits before any cast, so a huge size such as 0xFFFFFFFF cannot
        // turn negative and slip through.
        if (size > quint64(data.size() - at))
            throw RecordPastEnd(at);
        if (type == 14) {
            ended = true;
            break;
        }
        play(type, data.sub(at, qsizetype(size)));
        at += qsizetype(size);
    }
    // A missing end record alone is tolerated. It is an error when the header also announced more
    // bytes than there are, which means the file was cut short.
    if (!ended && info.declaredBytes > data.size())
        throw ShorterThanAnnounced(info.declaredBytes, data.size());
}

// Left, top, right and bottom as 32-bit integers. The corners are kept as stored, so a reversed
// pair gives a negative width or height; callers that need a positive size normalize it or test
// for it.
QRectF Rect(ByteSpan r, qsizetype at)
{
    return QRectF(QPointF(r.i32(at), r.i32(at + 4)), QPointF(r.i32(at + 8), r.i32(at + 12)));
}

QPointF Point(ByteSpan r, qsizetype at)
{
    return QPointF(r.i32(at), r.i32(at + 4));
}

// The six floats are stored in the order m11, m12, m21, m22, dx, dy, which is the argument order
// of this QTransform constructor.
QTransform Xform(ByteSpan r, qsizetype at)
{
    return QTransform(r.f32(at), r.f32(at + 4), r.f32(at + 8), r.f32(at + 12), r.f32(at + 16),
                      r.f32(at + 20));
}

// Reads count points at offset at, as 16-bit pairs when small is set and as 32-bit pairs
// otherwise. Three small points take 12 bytes, three large ones 24.
QPolygonF Points(GdiPlayer &g, ByteSpan r, qsizetype at, qsizetype count, bool small)
{
    // The count comes from the file, so it goes to the player's counter and is checked against the
    // record's length before reserve allocates memory for it.
    g.countPoints(count);
    const qsizetype step = small ? 4 : 8;
    r.need(at, count * step);
    QPolygonF points;
    points.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype p = at + i * step;
        points.append(small ? QPointF(r.i16(p), r.i16(p + 2)) : QPointF(r.i32(p), r.i32(p + 4)));
    }
    return points;
}

// Region data: a 32-byte header, then rectangles.
QPainterPath Region(GdiPlayer &g, ByteSpan r, qsizetype at, qsizetype bytes)
{
    ByteSpan data = r.sub(at, bytes);
    // The number of rectangles, taken from inside the region header. At 16 bytes a rectangle, a
    // count of 2 needs bytes 32 to 63 of the region data.
    const qsizetype count = data.u32(8);
    g.countPoints(count * 4);
    data.need(32, count * 16);
    QPainterPath path;
    // With the winding rule overlapping rectangles merge; odd-even filling would punch a hole
    // where two of them overlap.
    path.setFillRule(Qt::WindingFill);
    for (qsizetype i = 0; i < count; ++i)
        path.addRect(Rect(data, 32 + 16 * i).normalized());
    return path;
}

// Cuts out a block that a record points to by offset and length, such as a bitmap's header or its
// pixels. The offset counts from the record's first byte, so r must be the whole record.
ByteSpan Part(ByteSpan r, quint32 offset, quint32 bytes)
{
    return r.sub(qsizetype(offset), qsizetype(bytes));
}

class EmfRecords
{
public:
    explicit EmfRecords(GdiPlayer &g) : g(g) {}
    void play(quint32 type, ByteSpan r);

private:
    void poly(quint32 type, ByteSpan r, bool small);
    void polyPoly(quint32 type, ByteSpan r, bool small);
    void text(ByteSpan r, bool wide);
    void bitmap(quint32 type, ByteSpan r);
    void gradientFill(ByteSpan r);
    GdiPlayer &g;
};

// Handles the records with a single list of points: the count is at 24 and the points start at 28.
// The 16-bit variants arrive with their type already reduced to 2 to 6, so one switch serves both
// widths.
void EmfRecords::poly(quint32 type, ByteSpan r, bool small)
{
    const QPolygonF points = Points(g, r, 28, r.u32(24), small);
    switch (type) {
    case 2: g.polyBezier(points, false); break;
    case 3: g.polygon(points); break;
    case 4: g.polyline(points); break;
    case 5: g.polyBezier(points, true); break;
    case 6: g.polylineTo(points); break;
    default: break;
    }
}

// Layout: the number of polygons at 24, their point counts from 32, then the points of all
// polygons back to back.
void EmfRecords::polyPoly(quint32 type, ByteSpan r, bool small)
{
    const qsizetype polygons = r.u32(24);
    g.countPoints(polygons);
    r.need(32, polygons * 4);
    // For two polygons the counts sit at 32 and 36 and the points start at 40. If the first has
    // three small points, the second starts at 40 + 12 = 52.
    qsizetype at = 32 + polygons * 4;
    std::vector<QPolygonF> all;
    all.reserve(size_t(polygons));
    for (qsizetype i = 0; i < polygons; ++i) {
        const qsizetype n = r.u32(32 + 4 * i);
        all.push_back(Points(g, r, at, n, small));
        at += n * (small ? 4 : 8);
    }
    if (type == 7)
        g.polyPolyline(all);
    else
        g.polyPolygon(all);
}

// Both offsets in the record (string and advances) count from the record's start. wide selects
// UTF-16 text; otherwise the bytes are decoded with the charset of the currently selected font, so
// the font must have been selected by an earlier record.
void EmfRecords::text(ByteSpan r, bool wide)
{
    const QPointF reference = Point(r, 36);
    const qsizetype count = r.u32(44);
    const quint32 offString = r.u32(48);
    const quint32 options = r.u32(52);
    const QRectF rect = Rect(r, 56);
    const quint32 offDx = r.u32(72);
    if (options & 0x10) // ETO_GLYPH_INDEX: font-specific glyph numbers, not text
        return;
    QString string;
    if (wide) {
        // count is in characters, hence two bytes for each. The block is cut out before the string
        // is resized to that count.
        const ByteSpan chars = r.sub(qsizetype(offString), count * 2);
        string.resize(count);
        for (qsizetype i = 0; i < count; ++i)
            string[i] = QChar(chars.u16(2 * i));
    } else {
        string = DecodeAnsi(r.sub(qsizetype(offString), count), g.dc().font.charset);
    }
    std::vector<double> dx;
    const qsizetype step = (options & 0x2000) ? 8 : 4; // ETO_PDY: x and y advances
    // Advances are optional: when they are missing, run past the record, or no longer match the
    // string one to one (a multi-byte charset can decode to fewer characters than bytes), dx stays
    // empty and the text is drawn without them.
    if (offDx && r.has(qsizetype(offDx), count * step) && string.size() == count) {
        dx.reserve(size_t(count));
        // With ETO_PDY the step is 8 and the first value of each pair, the x advance, is taken;
        // the y advance is skipped.
        for (qsizetype i = 0; i < count; ++i)
            dx.push_back(r.i32(qsizetype(offDx) + step * i));
    }
    // An empty rectangle is passed as null, so textOut can tell "no rectangle" from a real one.
    const bool hasRect = rect.width() != 0 && rect.height() != 0;
    g.textOut(reference, string, dx, options, hasRect ? &rect : nullptr);
}

void EmfRecords::bitmap(quint32 type, ByteSpan r)
{
    switch (type) {
    case 76: case 77: case 114: case 116: { // BITBLT, STRETCHBLT, ALPHABLEND, TRANSPARENTBLT
        const QRectF dest(r.i32(24), r.i32(28), r.i32(32), r.i32(36));
        const quint32 rop = r.u32(40);
        const quint32 offBmi = r.u32(84), cbBmi = r.u32(88), offBits = r.u32(92),
                      cbBits = r.u32(96);
        if (cbBmi == 0) {
            if (type == 76 || type == 77)
                g.patBlt(dest, rop);
            return;
        }
        QRectF source(r.i32(44), r.i32(48), dest.width(), dest.height());
        if (type != 76)
            source.setSize(QSizeF(r.i32(100), r.i32(104)));
        const ByteSpan header = Part(r, offBmi, cbBmi), bits = Part(r, offBits, cbBits);
        if (type == 114) {
            const quint32 blend = rop;
            const bool perPixel = (blend >> 24) & 1; // AC_SRC_ALPHA
            DrawDib(g, header, bits, dest, source, false, 0x00CC0020,
                    ((blend >> 16) & 0xFF) / 255.0, perPixel);
        } else if (type == 116) {
            QImage image = DecodeDib(header, bits, g.limits().maxBitmapPixels);
            if (image.isNull())
                return;
            g.countBitmapPixels(qint64(image.width()) * image.height());
            image = image.convertToFormat(QImage::Format_ARGB32);
            const QRgb key = ColorFromRef(rop).rgb();
            for (int y = 0; y < image.height(); ++y) {
                auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x)
                    if ((line[x] | 0xFF000000u) == key)
                        line[x] = 0;
            }
            g.drawImage(dest, source, image, 0x00CC0020);
        } else {
            DrawDib(g, header, bits, dest, source, false, rop);
        }
        return;
    }
    case 81: { // STRETCHDIBITS
        const QRectF dest(r.i32(24), r.i32(28), r.i32(72), r.i32(76));
        const QRectF source(r.i32(32), r.i32(36), r.i32(40), r.i32(44));
        if (r.u32(52) == 0)
            return;
        DrawDib(g, Part(r, r.u32(48), r.u32(52)), Part(r, r.u32(56), r.u32(60)), dest, source,
                true, r.u32(68));
        return;
    }
    case 80: { // SETDIBITSTODEVICE: the bits may hold only a band of the scans
        const QRectF dest(r.i32(24), r.i32(28), r.i32(40), r.i32(44));
        const QRectF source(r.i32(32), r.i32(36), r.i32(40), r.i32(44));
        if (r.u32(52) == 0)
            return;
        DrawDibScans(g, Part(r, r.u32(48), r.u32(52)), Part(r, r.u32(56), r.u32(60)), dest,
                     source, r.u32(68), r.u32(72));
        return;
    }
    default:
        return;
    }
}

void EmfRecords::gradientFill(ByteSpan r)
{
    // The vertices (x, y, then red, green, blue and alpha in 16 bits), then the
    // rectangles (two vertex numbers) or triangles (three).
    const qsizetype vertices = r.u32(24), shapes = r.u32(28);
    const quint32 mode = r.u32(32);
    if (mode > 2)
        return;
    g.countPoints(vertices + shapes);
    r.need(36, vertices * 16);
    const qsizetype corners = mode == 2 ? 3 : 2;
    const qsizetype shapesAt = 36 + vertices * 16;
    r.need(shapesAt, shapes * corners * 4);
    const auto point = [&](quint32 i) { return QPointF(r.i32(36 + 16 * i), r.i32(40 + 16 * i)); };
    const auto colour = [&](quint32 i) {
        return QColor(r.u16(44 + 16 * i) >> 8, r.u16(46 + 16 * i) >> 8, r.u16(48 + 16 * i) >> 8);
    };
    for (qsizetype k = 0; k < shapes; ++k) {
        quint32 v[3];
        bool valid = true;
        for (qsizetype c = 0; c < corners; ++c) {
            v[c] = r.u32(shapesAt + (k * corners + c) * 4);
            valid = valid && v[c] < quint64(vertices);
        }
        if (!valid)
            continue;
        if (mode == 2) {
            const QPointF p[3] = {point(v[0]), point(v[1]), point(v[2])};
            const QColor c[3] = {colour(v[0]), colour(v[1]), colour(v[2])};
            g.gradientTriangle(p, c);
        } else {
            g.gradientRect(QRectF(point(v[0]), point(v[1])), colour(v[0]), colour(v[1]), mode == 1);
        }
    }
}

void EmfRecords::play(quint32 type, ByteSpan r)
{
    DcState &dc = g.dc();
    switch (type) {
    case 2: case 3: case 4: case 5: case 6: poly(type, r, false); break;
    case 85: case 86: case 87: case 88: case 89: poly(type - 83, r, true); break;
    case 7: case 8: polyPoly(type, r, false); break;
    case 90: case 91: polyPoly(type - 83, r, true); break;
    case 56: case 92: { // POLYDRAW, POLYDRAW16
        const qsizetype n = r.u32(24);
        const bool small = type == 92;
        const QPolygonF points = Points(g, r, 28, n, small);
        const qsizetype typesAt = 28 + n * (small ? 4 : 8);
        r.need(typesAt, n);
        std::vector<quint8> types(static_cast<size_t>(n));
        for (qsizetype i = 0; i < n; ++i)
            types[size_t(i)] = r.u8(typesAt + i);
        g.polyDraw(points, types);
        break;
    }
    case 9: g.setWindowExt(QSizeF(r.i32(8), r.i32(12))); break;
    case 10: g.setWindowOrg(Point(r, 8)); break;
    case 11: g.setViewportExt(QSizeF(r.i32(8), r.i32(12))); break;
    case 12: g.setViewportOrg(Point(r, 8)); break;
    case 31: case 32: { // SCALEVIEWPORTEXTEX, SCALEWINDOWEXTEX
        const double xNum = r.i32(8), xDenom = r.i32(12), yNum = r.i32(16), yDenom = r.i32(20);
        if (xDenom == 0 || yDenom == 0)
            break;
        if (type == 31)
            g.setViewportExt(QSizeF(dc.viewportExt.width() * xNum / xDenom,
                                    dc.viewportExt.height() * yNum / yDenom));
        else
            g.setWindowExt(QSizeF(dc.windowExt.width() * xNum / xDenom,
                                  dc.windowExt.height() * yNum / yDenom));
        break;
    }
    case 15: g.setPixel(Point(r, 8), ColorFromRef(r.u32(16))); break;
    case 17: g.setMapMode(int(std::min<quint32>(r.u32(8), 100))); break;
    case 18: dc.bkMode = int(r.u32(8)); break;
    case 20: dc.rop2 = int(std::min<quint32>(r.u32(8), 16)); break; // SETROP2
    case 19: dc.fillRule = r.u32(8) == 2 ? Qt::WindingFill : Qt::OddEvenFill; break;
    case 22: dc.textAlign = r.u32(8); break;
    case 24: dc.textColor = ColorFromRef(r.u32(8)); break;
    case 25: dc.bkColor = ColorFromRef(r.u32(8)); break;
    case 27: g.moveTo(Point(r, 8)); break;
    case 54: g.lineTo(Point(r, 8)); break;
    case 26: g.offsetClip(Point(r, 8)); break; // OFFSETCLIPRGN
    case 28: g.setMetaRegion(); break;          // SETMETARGN
    case 29: g.excludeClipRect(Rect(r, 8)); break;
    case 30: g.intersectClipRect(Rect(r, 8)); break;
    case 33: g.saveDc(); break;
    case 34: g.restoreDc(r.i32(8)); break;
    case 35: g.setWorldTransform(Xform(r, 8)); break;
    case 36: { // MODIFYWORLDTRANSFORM
        const QTransform x = Xform(r, 8);
        switch (r.u32(32)) {
        case 1: g.setWorldTransform(QTransform()); break;
        case 2: g.setWorldTransform(x * dc.world); break;
        case 3: g.setWorldTransform(dc.world * x); break;
        case 4: g.setWorldTransform(x); break;
        default: break;
        }
        break;
    }
    case 37: g.selectObject(r.u32(8)); break;
    case 40: g.deleteObject(r.u32(8)); break;
    case 38: // CREATEPEN
        g.setObject(r.u32(8), LogicalPen(r.u32(12), r.i32(16), r.u32(24)));
        break;
    case 95: { // EXTCREATEPEN
        GdiObject o;
        o.type = GdiObject::Pen;
        o.pen.legacy = false;
        o.pen.style = r.u32(28);
        const bool geometric = (o.pen.style & 0x000F0000) == 0x00010000;
        o.pen.width = geometric ? double(r.u32(32)) : 0;
        o.pen.cosmetic = !geometric || o.pen.width == 0;
        o.pen.null = (o.pen.style & 0xF) == 5 || r.u32(36) == 1;
        o.pen.color = ColorFromRef(r.u32(40));
        const qsizetype entries = std::min<quint32>(r.u32(48), 16);
        for (qsizetype i = 0; i < entries && r.has(52 + 4 * i, 4); ++i)
            o.pen.dashes.push_back(r.u32(52 + 4 * i));
        g.setObject(r.u32(8), o);
        break;
    }
    case 39: // CREATEBRUSHINDIRECT
        g.setObject(r.u32(8), LogicalBrush(r.u32(12), r.u32(16), r.u32(20)));
        break;
    case 93: case 94: { // CREATEMONOBRUSH, CREATEDIBPATTERNBRUSHPT
        GdiObject o;
        o.type = GdiObject::Brush;
        o.brush.style = BrushSpec::Pattern;
        o.brush.color = Qt::black;
        if (r.u32(20)) {
            o.brush.pattern = DecodeDib(Part(r, r.u32(16), r.u32(20)), Part(r, r.u32(24), r.u32(28)),
                                        1 << 20);
            if (!o.brush.pattern.isNull())
                g.countBitmapPixels(qint64(o.brush.pattern.width()) * o.brush.pattern.height());
            // A monochrome brush is drawn in the text and background colours, not in the
            // colours of its bitmap's table.
            if (type == 93) {
                const QImage mono = AsMonochromeIndices(o.brush.pattern);
                if (!mono.isNull()) {
                    o.brush.pattern = mono;
                    o.brush.monochrome = true;
                }
            }
        }
        g.setObject(r.u32(8), o);
        break;
    }
    case 49: { // CREATEPALETTE
        GdiObject o;
        o.type = GdiObject::Palette;
        g.setObject(r.u32(8), o);
        break;
    }
    case 82: { // EXTCREATEFONTINDIRECTW
        GdiObject o;
        o.type = GdiObject::Font;
        FontSpec &f = o.font;
        f.height = r.i32(12);
        f.width = r.i32(16);
        f.escapement = r.i32(20);
        f.weight = r.i32(28);
        f.italic = r.u8(32);
        f.underline = r.u8(33);
        f.strikeOut = r.u8(34);
        f.charset = r.u8(35);
        for (qsizetype i = 0; i < 32 && r.has(40 + 2 * i, 2) && r.u16(40 + 2 * i); ++i)
            f.face.append(QChar(r.u16(40 + 2 * i)));
        g.setObject(r.u32(8), o);
        break;
    }
    case 42: g.ellipse(Rect(r, 8)); break;
    case 43: g.rectangle(Rect(r, 8)); break;
    case 44: g.roundRect(Rect(r, 8), QSizeF(r.i32(24), r.i32(28))); break;
    case 45: g.arc(ArcKind::Arc, Rect(r, 8), Point(r, 24), Point(r, 32)); break;
    case 46: g.arc(ArcKind::Chord, Rect(r, 8), Point(r, 24), Point(r, 32)); break;
    case 47: g.arc(ArcKind::Pie, Rect(r, 8), Point(r, 24), Point(r, 32)); break;
    case 55: g.arc(ArcKind::Arc, Rect(r, 8), Point(r, 24), Point(r, 32), true); break;
    case 41: g.angleArc(Point(r, 8), r.u32(16), r.f32(20), r.f32(24)); break;
    case 57: dc.clockwise = r.u32(8) == 2; break;
    case 59: g.beginPath(); break;
    case 60: g.endPath(); break;
    case 61: g.closeFigure(); break;
    case 62: g.fillPath(); break;
    case 63: g.strokeAndFillPath(); break;
    case 64: g.strokePath(); break;
    case 65: g.flattenPath(); break;
    case 67: g.selectClipPath(int(r.u32(8))); break;
    case 68: g.abortPath(); break;
    case 75: { // EXTSELECTCLIPRGN: region in the recording device's pixels
        const qsizetype bytes = r.u32(8);
        const int mode = int(r.u32(12));
        if (bytes == 0) {
            g.combineClip(nullptr, mode);
            break;
        }
        const QPainterPath device = g.referenceToOutput().map(Region(g, r, 16, bytes));
        g.combineClip(&device, mode);
        break;
    }
    case 71: { // FILLRGN
        const GdiObject *brush = g.object(r.u32(28));
        if (brush && brush->type == GdiObject::Brush)
            g.fillRegion(Region(g, r, 32, r.u32(24)), brush->brush);
        break;
    }
    case 72: { // FRAMERGN
        const GdiObject *brush = g.object(r.u32(28));
        if (brush && brush->type == GdiObject::Brush)
            g.frameRegion(Region(g, r, 40, r.u32(24)), brush->brush,
                          QSizeF(r.i32(32), r.i32(36)));
        break;
    }
    case 74: g.fillRegion(Region(g, r, 28, r.u32(24)), dc.brush); break; // PAINTRGN
    case 83: text(r, false); break;
    case 84: text(r, true); break;
    case 76: case 77: case 80: case 81: case 114: case 116: bitmap(type, r); break;
    case 118: gradientFill(r); break;
    default:
        // Comments (EMF+ travels in them beside its plain fallback), palettes, colour
        // management, ROP2, miter limit, layout: nothing to draw.
        break;
    }
}
} // namespace

bool LooksLikeEmf(ByteSpan data)
{
    return data.has(0, MinHeader) && data.u32(0) == 1 && data.u32(40) == Signature;
}

EmfInfo ScanEmfHeader(ByteSpan data, qint64 fileSize)
{
    if (!LooksLikeEmf(data))
        throw Failure{Failure::Damaged, QCoreApplication::translate("EmfPlayer", "its header is not valid.")};
    const quint32 headerSize = data.u32(4);
    if (headerSize < MinHeader || headerSize > quint64(fileSize))
        throw Failure{Failure::Damaged, QCoreApplication::translate("EmfPlayer", "its header is not valid.")};
    EmfInfo info;
    info.declaredBytes = data.u32(48);
    info.handles = data.u16(56);
    const double deviceX = data.i32(72), deviceY = data.i32(76);
    double mmX = data.i32(80), mmY = data.i32(84);
    // The header's optional tail (the size in micrometres) is there only when neither the
    // description nor the pixel format starts before it: many writers give a header size
    // that counts the description, whose text would otherwise be read as the size.
    qint64 fields = headerSize;
    if (data.u32(60) > 0 && data.u32(64) > 0)
        fields = std::min<qint64>(fields, data.u32(64));
    if (data.u32(88) > 0 && data.u32(92) > 0)
        fields = std::min<qint64>(fields, data.u32(92));
    if (fields >= 108 && data.has(100, 8) && data.i32(100) > 0 && data.i32(104) > 0) {
        const double umX = data.i32(100) / 1000.0, umY = data.i32(104) / 1000.0;
        // The finer size refines the millimetres; one that disagrees with them is junk.
        if ((mmX <= 0 || std::abs(umX - mmX) <= 1) && (mmY <= 0 || std::abs(umY - mmY) <= 1)) {
            mmX = umX;
            mmY = umY;
        }
    }
    if (deviceX > 0 && deviceY > 0 && mmX > 0 && mmY > 0) {
        info.pxPerMmX = deviceX / mmX;
        info.pxPerMmY = deviceY / mmY;
    }
    const QRectF bounds(QPointF(data.i32(8), data.i32(12)), QPointF(data.i32(16), data.i32(20)));
    QRectF frame(QPointF(data.i32(24), data.i32(28)), QPointF(data.i32(32), data.i32(36)));
    if (frame.width() <= 0 || frame.height() <= 0) {
        // Some writers leave the frame empty; the bounds in device pixels stand in.
        if (bounds.width() > 0 && bounds.height() > 0)
            frame = QRectF(bounds.left() * 100 / info.pxPerMmX, bounds.top() * 100 / info.pxPerMmY,
                           bounds.width() * 100 / info.pxPerMmX,
                           bounds.height() * 100 / info.pxPerMmY);
        else
            throw Failure{Failure::Damaged,
                          QCoreApplication::translate("EmfPlayer", "its frame is empty (%1 x %2 hundredths of a millimetre).")
                              .arg(std::max(0.0, frame.width()))
                              .arg(std::max(0.0, frame.height()))};
    }
    info.frame = frame;
    return info;
}

EmfInfo ScanEmf(ByteSpan data)
{
    EmfInfo info = ScanEmfHeader(data, data.size());
    int index = 0;
    WalkRecords(data, info, [&](quint32 type, ByteSpan r) {
        ++index;
        if (type != 70)
            return;
        const ByteSpan plus = EmfPlusRecordsOf(r);
        if (plus.size() == 0)
            return;
        // The EMF+ header must be the first record after the file's header.
        if (index == 2)
            info.plus = ReadEmfPlusHeader(plus);
        if (!EmfPlusFramingSound(plus))
            info.plusSound = false;
    });
    return info;
}

void PlayEmf(ByteSpan data, const EmfInfo &info, QPainter &painter, const QRectF &target,
             const Limits &limits)
{
    GdiPlayer g(painter, target, limits);
    const QRectF f = info.frame;
    const QRectF reference(f.left() * info.pxPerMmX / 100, f.top() * info.pxPerMmY / 100,
                           f.width() * info.pxPerMmX / 100, f.height() * info.pxPerMmY / 100);
    const double sx = target.width() / reference.width();
    const double sy = target.height() / reference.height();
    g.setReferenceDevice(info.pxPerMmX, info.pxPerMmY,
                         QTransform(sx, 0, 0, sy, target.left() - reference.left() * sx,
                                    target.top() - reference.top() * sy));
    EmfRecords records(g);
    // As GDI+ plays a file with EMF+ records: those, and the plain records only where a
    // GetDC record hands over to them. A dual file whose EMF+ part is damaged falls back
    // on its plain records, as GDI itself draws it.
    std::unique_ptr<EmfPlusPlayer> plus;
    if (info.plus.present && (info.plusSound || !info.plus.dual))
        plus = std::make_unique<EmfPlusPlayer>(g, info.plus);
    WalkRecords(data, info, [&](quint32 type, ByteSpan r) {
        g.tick();
        try {
            if (plus) {
                const ByteSpan plusRecords = type == 70 ? EmfPlusRecordsOf(r) : ByteSpan();
                if (plusRecords.size() > 0)
                    plus->play(plusRecords);
                else if (plus->plainRecordsWanted())
                    records.play(type, r);
                return;
            }
            records.play(type, r);
        } catch (const RecordOverrun &) {
        }
    });
}

} // namespace metafile
