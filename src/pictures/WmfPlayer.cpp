#include "pictures/WmfPlayer.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace metafile {

namespace {
constexpr quint32 PlaceableKey = 0x9AC6CDD7;
constexpr qsizetype PlaceableSize = 22;
constexpr qsizetype HeaderSize = 18;

// The header gives its own length in 16-bit words, and 9 words are the 18 bytes of HeaderSize.
// Type, length and version are tested together because a file without the placeable key has no
// other signature.
bool StandardHeaderAt(ByteSpan data, qsizetype at)
{
    if (!data.has(at, HeaderSize))
        return false;
    const quint16 type = data.u16(at);
    const quint16 words = data.u16(at + 2);
    const quint16 version = data.u16(at + 4);
    return (type == 1 || type == 2) && words == 9 && (version == 0x0100 || version == 0x0300);
}

// Calls play(function, parameters) for every record up to the end record. Throws
// Failure for broken framing.
template <typename Play>
void WalkRecords(ByteSpan data, const WmfInfo &info, Play &&play)
{
    qsizetype at = info.recordsStart;
    bool ended = false;
    // Six bytes are the smallest record: a 32-bit size and a 16-bit function. A shorter remainder
    // at the end is ignored.
    while (data.size() - at >= 6) {
        const quint32 words = data.u32(at);
        const quint16 function = data.u16(at + 4);
        // The size counts the record's own header, so less than 3 words is impossible. A size of 0
        // would also leave the position where it is and loop forever.
        if (words < 3)
            throw ImpossibleRecordSize(at);
        // Widened before doubling, since a 32-bit word count times 2 can overflow 32 bits. A
        // record of 5 words is 10 bytes long, 4 of them parameters.
        const qint64 bytes = qint64(words) * 2;
        if (bytes > data.size() - at)
            throw RecordPastEnd(at);
        if (function == 0) {
            ended = true;
            break;
        }
        play(function, data.sub(at + 6, qsizetype(bytes) - 6));
        at += qsizetype(bytes);
    }
    // A missing end record is tolerated as long as the data is at least as long as the header
    // announced.
    if (!ended && info.declaredBytes > data.size())
        throw ShorterThanAnnounced(info.declaredBytes, data.size());
}

// The corners are taken as stored, so the rectangle may have a negative width or height.
QRectF Box(ByteSpan p, qsizetype at) // bottom, right, top, left
{
    return QRectF(QPointF(p.i16(at + 6), p.i16(at + 4)), QPointF(p.i16(at + 2), p.i16(at)));
}

QPolygonF Points(GdiPlayer &g, ByteSpan p, qsizetype at, qsizetype count)
{
    // The count comes from the file, so it is charged to the player and compared with the record's
    // length before memory is reserved for it. Each point takes 4 bytes, x before y.
    g.countPoints(count);
    p.need(at, count * 4);
    QPolygonF points;
    points.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        points.append(QPointF(p.i16(at + 4 * i), p.i16(at + 4 * i + 2)));
    return points;
}

FontSpec ReadFont(ByteSpan p)
{
    FontSpec f;
    f.height = p.i16(0);
    f.width = p.i16(2);
    f.escapement = p.i16(4);
    f.weight = p.i16(8);
    f.italic = p.u8(10);
    f.underline = p.u8(11);
    f.strikeOut = p.u8(12);
    f.charset = p.u8(13);
    QByteArray face;
    // The name ends at a zero byte, after 32 bytes or with the record, whichever comes first, so a
    // record cut after a short name still gives a font.
    for (qsizetype i = 18; i < p.size() && i < 18 + 32 && p.u8(i); ++i)
        face.append(char(p.u8(i)));
    // Charset 2 is replaced by 0 only for decoding the face name; the font itself keeps 2, which
    // text() later uses for its strings.
    f.face = DecodeAnsi(ByteSpan(reinterpret_cast<const uchar *>(face.constData()), face.size()),
                        f.charset == 2 ? 0 : f.charset);
    return f;
}

// A region's scans: bands of equal top and bottom holding left-right pairs.
QPainterPath Region(GdiPlayer &g, ByteSpan p)
{
    // The count is signed, and zero or a negative number gives an empty region.
    const int scans = p.i16(10);
    QPainterPath path;
    // With odd-even filling, bands that overlap would cut holes in each other.
    path.setFillRule(Qt::WindingFill);
    qsizetype at = 22;
    for (int i = 0; i < scans; ++i) {
        // The field counts single edges, not pairs. A value of 4 means 2 pairs, or 8 bytes, so the
        // next scan starts 6 + 8 + 2 = 16 bytes further on.
        const int pairs = p.u16(at) / 2;
        const int top = p.i16(at + 2), bottom = p.i16(at + 4);
        g.countPoints(pairs * 2);
        // Checked before the pairs are read, including the 2 bytes that close the scan.
        p.need(at + 6, qsizetype(pairs) * 4 + 2);
        for (int k = 0; k < pairs; ++k) {
            const int left = p.i16(at + 6 + 4 * k), right = p.i16(at + 8 + 4 * k);
            path.addRect(QRectF(QPointF(left, top), QPointF(right, bottom)).normalized());
        }
        at += 6 + qsizetype(pairs) * 4 + 2;
    }
    return path;
}

// A device-dependent bitmap (Bitmap16) whose bits start at bitsAt: a monochrome one as
// colour indices 0 and 1, or one of 24 or 32 bits per pixel. Other depths need the
// recording screen's palette: a null image.
QImage Bitmap16(GdiPlayer &g, ByteSpan p, qsizetype at, qsizetype bitsAt)
{
    const qint64 width = p.i16(at + 2), height = p.i16(at + 4), widthBytes = p.i16(at + 6);
    const int planes = p.u8(at + 8), bits = p.u8(at + 9);
    if (width <= 0 || height <= 0 || planes != 1 || (bits != 1 && bits != 24 && bits != 32)
        || widthBytes < (width * bits + 7) / 8)
        return {};
    p.need(bitsAt, widthBytes * height);
    g.countBitmapPixels(width * height);
    QImage image(int(width), int(height), bits == 1 ? QImage::Format_Mono : QImage::Format_RGB32);
    if (image.isNull())
        return {};
    for (qint64 y = 0; y < height; ++y) {
        const uchar *row = p.data() + bitsAt + y * widthBytes;
        if (bits == 1) {
            std::memcpy(image.scanLine(int(y)), row, size_t((width + 7) / 8));
            continue;
        }
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(int(y)));
        const int step = bits / 8;
        for (qint64 x = 0; x < width; ++x)
            out[x] = qRgb(row[x * step + 2], row[x * step + 1], row[x * step]);
    }
    if (bits == 1)
        image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    return image;
}

GdiObject PatternBrush(const QImage &pattern)
{
    GdiObject o;
    o.type = GdiObject::Brush;
    o.brush.style = BrushSpec::Pattern;
    o.brush.color = Qt::black;
    o.brush.pattern = pattern;
    o.brush.monochrome = pattern.depth() == 1;
    return o;
}

// A monochrome bitmap copied onto a colour device takes the text colour for its 0 bits and
// the background colour for its 1 bits.
void DrawBitmap16(GdiPlayer &g, ByteSpan p, qsizetype at, const QRectF &dest, const QRectF &source,
                  quint32 rop)
{
    QImage image = Bitmap16(g, p, at, at + 10);
    if (image.isNull())
        return;
    if (image.depth() == 1) {
        image.setColor(0, g.dc().textColor.rgb());
        image.setColor(1, g.dc().bkColor.rgb());
    }
    g.drawImage(dest, source, image, rop);
}

// Holds no state beyond the reference to the player, which must outlive it.
class WmfRecords
{
public:
    WmfRecords(GdiPlayer &g) : g(g) {}
    void play(quint16 function, ByteSpan p);

private:
    // Create records do not say which slot they fill; later records refer to objects by index.
    // Each create record therefore has to add exactly one object, even one that cannot be drawn,
    // or the indices after it would shift.
    void add(const GdiObject &o) { g.addObjectAtLowestFree(o); }
    void text(ByteSpan p, bool extended);
    GdiPlayer &g;
};

void WmfRecords::text(ByteSpan p, bool extended)
{
    QPointF at;
    qsizetype count, pos;
    quint32 options = 0;
    QRectF rect;
    bool haveRect = false;
    if (!extended) {
        count = p.u16(0);
        pos = 2;
        // The text is padded to an even length and the position follows it. For 5 characters the
        // text fills bytes 2 to 7, y is at 8 and x at 10.
        const qsizetype after = pos + ((count + 1) & ~qsizetype(1));
        at = QPointF(p.i16(after + 2), p.i16(after));
    } else {
        at = QPointF(p.i16(2), p.i16(0));
        count = p.i16(4);
        options = p.u16(6);
        pos = 8;
        // The rectangle is stored only if one of these two option bits is set, and it moves the
        // start of the text from 8 to 16.
        if (options & 6) {
            rect = QRectF(QPointF(p.i16(8), p.i16(10)), QPointF(p.i16(12), p.i16(14)));
            haveRect = true;
            pos = 16;
        }
    }
    // Only the extended form reads a signed count, so only there can it be negative.
    if (count < 0)
        return;
    const QString string = DecodeAnsi(p.sub(pos, count), g.dc().font.charset);
    std::vector<double> dx;
    const qsizetype dxAt = pos + ((count + 1) & ~qsizetype(1));
    // The advances are optional and belong to bytes. They are used only if all of them lie in the
    // record and each byte decoded to one character; in a multi-byte charset they would not line
    // up with the string, so dx stays empty.
    if (extended && p.has(dxAt, count * 2) && string.size() == count) {
        dx.reserve(size_t(count));
        for (qsizetype i = 0; i < count; ++i)
            dx.push_back(p.i16(dxAt + 2 * i));
    }
    g.textOut(at, string, dx, options, haveRect ? &rect : nullptr);
}

void WmfRecords::play(quint16 function, ByteSpan p)
{
    DcState &dc = g.dc();
    switch (function) {
    case 0x0201: dc.bkColor = ColorFromRef(p.u32(0)); break;
    case 0x0102: dc.bkMode = p.u16(0); break;
    case 0x0104: dc.rop2 = std::min<int>(p.u16(0), 16); break; // SETROP2
    case 0x0106: dc.fillRule = p.u16(0) == 2 ? Qt::WindingFill : Qt::OddEvenFill; break;
    case 0x0209: dc.textColor = ColorFromRef(p.u32(0)); break;
    case 0x012E: dc.textAlign = p.u16(0); break;
    case 0x020B: g.setWindowOrg(QPointF(p.i16(2), p.i16(0))); break;
    case 0x020C: g.setWindowExt(QSizeF(p.i16(2), p.i16(0))); break;
    case 0x020F: g.setWindowOrg(dc.windowOrg + QPointF(p.i16(2), p.i16(0))); break;
    case 0x0410: { // SCALEWINDOWEXT
        const int yDenom = p.i16(0), yNum = p.i16(2), xDenom = p.i16(4), xNum = p.i16(6);
        if (xDenom && yDenom)
            g.setWindowExt(QSizeF(dc.windowExt.width() * xNum / xDenom,
                                  dc.windowExt.height() * yNum / yDenom));
        break;
    }
    case 0x0213: g.lineTo(QPointF(p.i16(2), p.i16(0))); break;
    case 0x0214: g.moveTo(QPointF(p.i16(2), p.i16(0))); break;
    case 0x0220: g.offsetClip(QPointF(p.i16(2), p.i16(0))); break; // OFFSETCLIPRGN
    case 0x0415: g.excludeClipRect(Box(p, 0)); break;
    case 0x0416: g.intersectClipRect(Box(p, 0)); break;
    case 0x0817: case 0x081A: case 0x0830: {
        const ArcKind kind = function == 0x0817 ? ArcKind::Arc
            : function == 0x081A                ? ArcKind::Pie
                                                : ArcKind::Chord;
        g.arc(kind, Box(p, 8), QPointF(p.i16(6), p.i16(4)), QPointF(p.i16(2), p.i16(0)));
        break;
    }
    case 0x0418: g.ellipse(Box(p, 0)); break;
    case 0x041B: g.rectangle(Box(p, 0)); break;
    case 0x061C: g.roundRect(Box(p, 4), QSizeF(p.i16(2), p.i16(0))); break;
    case 0x061D: // PATBLT
        g.patBlt(QRectF(p.i16(10), p.i16(8), p.i16(6), p.i16(4)), p.u32(0));
        break;
    case 0x001E: g.saveDc(); break;
    case 0x0127: g.restoreDc(p.i16(0)); break;
    case 0x041F: g.setPixel(QPointF(p.i16(6), p.i16(4)), ColorFromRef(p.u32(0))); break;
    case 0x0521: text(p, false); break;
    case 0x0A32: text(p, true); break;
    case 0x0324: g.polygon(Points(g, p, 2, p.u16(0))); break;
    case 0x0325: g.polyline(Points(g, p, 2, p.u16(0))); break;
    case 0x0538: { // POLYPOLYGON
        const qsizetype polygons = p.u16(0);
        p.need(2, polygons * 2);
        qsizetype at = 2 + polygons * 2;
        std::vector<QPolygonF> all;
        for (qsizetype i = 0; i < polygons; ++i) {
            const qsizetype n = p.u16(2 + 2 * i);
            all.push_back(Points(g, p, at, n));
            at += n * 4;
        }
        g.polyPolygon(all);
        break;
    }
    case 0x012D: g.selectObject(p.u16(0)); break;
    case 0x01F0: g.deleteObject(p.u16(0)); break;
    case 0x02FA: // CREATEPENINDIRECT
        add(LogicalPen(p.u16(0), p.i16(2), p.u32(6)));
        break;
    case 0x02FC: // CREATEBRUSHINDIRECT
        add(LogicalBrush(p.u16(0), p.u32(2), p.u16(6)));
        break;
    case 0x02FB: {
        GdiObject o;
        o.type = GdiObject::Font;
        o.font = ReadFont(p);
        add(o);
        break;
    }
    case 0x0142: { // DIBCREATEPATTERNBRUSH
        GdiObject o;
        o.type = GdiObject::Brush;
        o.brush.style = BrushSpec::Pattern;
        o.brush.color = Qt::black;
        if (p.has(0, 4) && p.u16(0) == 3) { // BS_PATTERN: a device-dependent bitmap
            try {
                o = PatternBrush(Bitmap16(g, p, 4, 14));
            } catch (const RecordOverrun &) {
            }
        } else if (p.has(0, 4)) {
            o.brush.pattern = DecodePackedDib(p.sub(4, p.size() - 4), 1 << 20);
            if (!o.brush.pattern.isNull())
                g.countBitmapPixels(qint64(o.brush.pattern.width()) * o.brush.pattern.height());
        }
        add(o);
        break;
    }
    case 0x01F9: { // CREATEPATTERNBRUSH: a bitmap header, 18 bytes unused, the bits
        GdiObject o = PatternBrush(QImage());
        try {
            o = PatternBrush(Bitmap16(g, p, 0, 32));
        } catch (const RecordOverrun &) {
        }
        add(o);
        break;
    }
    case 0x00F7: { // palette: holds its slot
        GdiObject o;
        o.type = GdiObject::Other;
        add(o);
        break;
    }
    case 0x06FF: { // CREATEREGION
        GdiObject o;
        o.type = GdiObject::Region;
        try {
            o.region = Region(g, p);
        } catch (const RecordOverrun &) {
            // The scans are broken; the bounding box stands in.
            o.region = QPainterPath();
            o.region.addRect(
                QRectF(QPointF(p.i16(14), p.i16(16)), QPointF(p.i16(18), p.i16(20))).normalized());
        }
        add(o);
        break;
    }
    case 0x012C: { // SELECTCLIPREGION
        if (const GdiObject *o = g.object(p.u16(0)); o && o->type == GdiObject::Region)
            g.selectObject(p.u16(0));
        else
            g.resetClip();
        break;
    }
    case 0x0228: { // FILLREGION
        const GdiObject *region = g.object(p.u16(0));
        const GdiObject *brush = g.object(p.u16(2));
        if (region && brush && region->type == GdiObject::Region && brush->type == GdiObject::Brush)
            g.fillRegion(region->region, brush->brush);
        break;
    }
    case 0x012B: { // PAINTREGION
        const GdiObject *region = g.object(p.u16(0));
        if (region && region->type == GdiObject::Region)
            g.fillRegion(region->region, dc.brush);
        break;
    }
    case 0x0B41: { // DIBSTRETCHBLT
        const quint32 rop = p.u32(0);
        if (p.size() == 22) { // no bitmap: a pattern fill
            g.patBlt(QRectF(p.i16(20), p.i16(18), p.i16(16), p.i16(14)), rop);
            break;
        }
        const QRectF source(p.i16(10), p.i16(8), p.i16(6), p.i16(4));
        const QRectF dest(p.i16(18), p.i16(16), p.i16(14), p.i16(12));
        DrawPackedDib(g, p.sub(20, p.size() - 20), dest, source, false, rop);
        break;
    }
    case 0x0940: { // DIBBITBLT
        const quint32 rop = p.u32(0);
        if (p.size() == 18) {
            g.patBlt(QRectF(p.i16(16), p.i16(14), p.i16(12), p.i16(10)), rop);
            break;
        }
        const QRectF dest(p.i16(14), p.i16(12), p.i16(10), p.i16(8));
        const QRectF source(p.i16(6), p.i16(4), dest.width(), dest.height());
        DrawPackedDib(g, p.sub(16, p.size() - 16), dest, source, false, rop);
        break;
    }
    case 0x0F43: { // STRETCHDIB
        const QRectF source(p.i16(12), p.i16(10), p.i16(8), p.i16(6));
        const QRectF dest(p.i16(20), p.i16(18), p.i16(16), p.i16(14));
        DrawPackedDib(g, p.sub(22, p.size() - 22), dest, source, true, p.u32(0));
        break;
    }
    case 0x0D33: { // SETDIBTODEV: the bits may hold only a band of the scans
        const QRectF dest(p.i16(16), p.i16(14), p.i16(12), p.i16(10));
        const QRectF source(p.i16(8), p.i16(6), p.i16(12), p.i16(10));
        const ByteSpan dib = p.sub(18, p.size() - 18);
        const qsizetype headerSize = PackedDibHeaderSize(dib);
        if (headerSize < 0 || !dib.has(0, headerSize))
            break;
        DrawDibScans(g, dib.sub(0, headerSize), dib.sub(headerSize, dib.size() - headerSize),
                     dest, source, p.u16(4), p.u16(2));
        break;
    }
    case 0x0922: // BITBLT of the old device-dependent kind
        if (p.size() == 18)
            g.patBlt(QRectF(p.i16(16), p.i16(14), p.i16(12), p.i16(10)), p.u32(0));
        else
            DrawBitmap16(g, p, 16, QRectF(p.i16(14), p.i16(12), p.i16(10), p.i16(8)),
                         QRectF(p.i16(6), p.i16(4), p.i16(10), p.i16(8)), p.u32(0));
        break;
    case 0x0B23: // STRETCHBLT of the old device-dependent kind
        if (p.size() == 22)
            g.patBlt(QRectF(p.i16(20), p.i16(18), p.i16(16), p.i16(14)), p.u32(0));
        else
            DrawBitmap16(g, p, 20, QRectF(p.i16(18), p.i16(16), p.i16(14), p.i16(12)),
                         QRectF(p.i16(10), p.i16(8), p.i16(6), p.i16(4)), p.u32(0));
        break;
    default:
        // Viewport records: the window maps onto the picture's frame. Mapping mode, ROP2,
        // palettes, escapes, stretch mode: nothing to draw.
        break;
    }
}
} // namespace

// A quick test of the first bytes only. The placeable key is enough here, and ScanWmfHeaders may
// still refuse the file afterwards.
bool LooksLikeWmf(ByteSpan data)
{
    if (data.has(0, 4) && data.u32(0) == PlaceableKey)
        return true;
    return StandardHeaderAt(data, 0);
}

namespace {
// The placeable and the standard header, which every WMF starts with.
WmfInfo ScanWmfHeaders(ByteSpan data)
{
    WmfInfo info;
    qsizetype at = 0;
    if (data.has(0, 4) && data.u32(0) == PlaceableKey) {
        if (!data.has(0, PlaceableSize + HeaderSize))
            throw Failure{Failure::Damaged, QCoreApplication::translate("WmfPlayer", "it ends inside its header.")};
        const int left = data.i16(6), top = data.i16(8), right = data.i16(10),
                  bottom = data.i16(12);
        const int inch = data.u16(14);
        if (inch == 0)
            throw Failure{Failure::Damaged,
                          QCoreApplication::translate("WmfPlayer", "its placeable header gives 0 units per inch.")};
        if (left == right || top == bottom)
            throw Failure{Failure::Damaged, QCoreApplication::translate("WmfPlayer", "its frame is empty (%1 x %2 units).")
                                                .arg(std::abs(right - left))
                                                .arg(std::abs(bottom - top))};
        info.placeable = true;
        info.frame = QRectF(QPointF(left, top), QPointF(right, bottom)).normalized();
        info.unitsPerInch = inch;
        at = PlaceableSize;
        // GDI+ stores the placeable header of a WMF inside an EMF+ image padded to 24
        // bytes.
        if (!StandardHeaderAt(data, at) && data.has(at, 2) && data.u16(at) == 0
            && StandardHeaderAt(data, at + 2))
            at += 2;
    }
    if (!StandardHeaderAt(data, at))
        throw Failure{Failure::Damaged, QCoreApplication::translate("WmfPlayer", "its metafile header is not valid.")};
    info.recordsStart = at + HeaderSize;
    info.declaredBytes = at + qint64(data.u32(at + 6)) * 2;
    return info;
}

// The box of what a plain file without a window extent draws, in its logical units, and
// its mapping mode: GDI plays such a file in its device's units, so the box is its frame.
struct DrawingExtent
{
    QRectF box;
    bool any = false;
    int mapMode = MmText;

    void add(QPointF p)
    {
        // By hand: QRectF treats a point's empty box as nothing.
        if (!any)
            box = QRectF(p, p);
        box.setCoords(std::min(box.left(), p.x()), std::min(box.top(), p.y()),
                      std::max(box.right(), p.x()), std::max(box.bottom(), p.y()));
        any = true;
    }
    void add(const QRectF &r)
    {
        add(r.topLeft());
        add(r.bottomRight());
    }
    void addPoints(ByteSpan p, qsizetype at, qsizetype count)
    {
        p.need(at, count * 4);
        for (qsizetype i = 0; i < count; ++i)
            add(QPointF(p.i16(at + 4 * i), p.i16(at + 4 * i + 2)));
    }
    void record(quint16 function, ByteSpan p);
};

void DrawingExtent::record(quint16 function, ByteSpan p)
{
    switch (function) {
    case 0x0103: mapMode = std::clamp<int>(p.u16(0), MmText, MmAnisotropic); break;
    case 0x0213: case 0x0214: add(QPointF(p.i16(2), p.i16(0))); break;
    case 0x0418: case 0x041B: add(Box(p, 0)); break;
    case 0x061C: add(Box(p, 4)); break;
    case 0x0817: case 0x081A: case 0x0830: add(Box(p, 8)); break;
    case 0x041F: add(QPointF(p.i16(6), p.i16(4))); break;
    case 0x0324: case 0x0325: addPoints(p, 2, p.u16(0)); break;
    case 0x0538: {
        const qsizetype polygons = p.u16(0);
        p.need(2, polygons * 2);
        qsizetype at = 2 + polygons * 2;
        for (qsizetype i = 0; i < polygons; ++i) {
            const qsizetype n = p.u16(2 + 2 * i);
            addPoints(p, at, n);
            at += n * 4;
        }
        break;
    }
    case 0x0521: {
        const qsizetype after = 2 + ((p.u16(0) + 1) & ~qsizetype(1));
        add(QPointF(p.i16(after + 2), p.i16(after)));
        break;
    }
    case 0x0A32: add(QPointF(p.i16(2), p.i16(0))); break;
    case 0x061D: add(QRectF(p.i16(10), p.i16(8), p.i16(6), p.i16(4))); break;
    case 0x0B41:
        if (p.size() == 22)
            add(QRectF(p.i16(20), p.i16(18), p.i16(16), p.i16(14)));
        else
            add(QRectF(p.i16(18), p.i16(16), p.i16(14), p.i16(12)));
        break;
    case 0x0940: case 0x0922:
        if (p.size() == 18)
            add(QRectF(p.i16(16), p.i16(14), p.i16(12), p.i16(10)));
        else if (function == 0x0940)
            add(QRectF(p.i16(14), p.i16(12), p.i16(10), p.i16(8)));
        break;
    case 0x0F43: add(QRectF(p.i16(20), p.i16(18), p.i16(16), p.i16(14))); break;
    case 0x0D33: add(QRectF(p.i16(16), p.i16(14), p.i16(12), p.i16(10))); break;
    default: break;
    }
}

// A frame from the drawing's box, in the units of its mapping mode (pixels of a 96 dpi
// screen in MM_TEXT).
bool FrameFromExtent(const DrawingExtent &extent, WmfInfo &info)
{
    if (!extent.any || extent.box.width() <= 0 || extent.box.height() <= 0)
        return false;
    static const double perInch[] = {96, 96, 254, 2540, 100, 1000, 1440, 96, 96};
    info.frame = extent.box;
    info.unitsPerInch = perInch[std::clamp(extent.mapMode, 0, 8)];
    info.yUp = extent.mapMode >= MmLoMetric && extent.mapMode <= MmTwips;
    return true;
}

Failure NoWindowExtent(const QString &where = QString())
{
    return Failure{Failure::CannotLoad,
                   QCoreApplication::translate("WmfPlayer", "it has no placeable header and sets no window extent%1, so its "
                                  "size is unknown.")
                       .arg(where)};
}
} // namespace

WmfInfo ScanWmfHead(ByteSpan head, qint64 fileSize)
{
    WmfInfo info = ScanWmfHeaders(head);
    if (info.placeable)
        return info;
    // The records of the head only, as far as they are whole in it; the framing of the
    // rest is checked when the picture is played.
    qsizetype at = info.recordsStart;
    DrawingExtent extent;
    while (head.size() - at >= 6) {
        const quint32 words = head.u32(at);
        const quint16 function = head.u16(at + 4);
        if (words < 3)
            throw ImpossibleRecordSize(at);
        const qint64 bytes = qint64(words) * 2;
        if (bytes > fileSize - at)
            throw RecordPastEnd(at);
        if (function == 0 || bytes > head.size() - at)
            break;
        if (function == 0x020C && bytes >= 10) {
            const QSizeF ext(head.i16(at + 8), head.i16(at + 6));
            if (ext.width() == 0 || ext.height() == 0)
                throw NoWindowExtent();
            info.frame = QRectF(QPointF(0, 0), ext).normalized();
            return info;
        }
        try {
            extent.record(function, head.sub(at + 6, qsizetype(bytes) - 6));
        } catch (const RecordOverrun &) {
        }
        at += qsizetype(bytes);
    }
    if (head.size() < fileSize)
        throw NoWindowExtent(
            QCoreApplication::translate("WmfPlayer", " in its first %1 KiB").arg((head.size() + 1023) / 1024));
    if (FrameFromExtent(extent, info))
        return info;
    throw NoWindowExtent();
}

WmfInfo ScanWmf(ByteSpan data)
{
    WmfInfo info = ScanWmfHeaders(data);
    bool haveOrg = false, haveExt = false;
    QPointF org;
    QSizeF ext;
    DrawingExtent extent;
    WalkRecords(data, info, [&](quint16 function, ByteSpan p) {
        if (info.placeable)
            return;
        try {
            extent.record(function, p);
        } catch (const RecordOverrun &) {
        }
        if (p.size() < 4)
            return;
        if (function == 0x020B && !haveOrg) {
            org = QPointF(p.i16(2), p.i16(0));
            haveOrg = true;
        } else if (function == 0x020C && !haveExt) {
            ext = QSizeF(p.i16(2), p.i16(0));
            haveExt = true;
        }
    });
    if (!info.placeable) {
        if (!haveExt) {
            if (!FrameFromExtent(extent, info))
                throw NoWindowExtent();
            return info;
        }
        if (ext.width() == 0 || ext.height() == 0)
            throw NoWindowExtent();
        info.frame = QRectF(org, ext).normalized();
    }
    return info;
}

void PlayWmf(ByteSpan data, const WmfInfo &info, QPainter &painter, const QRectF &target,
             const Limits &limits)
{
    GdiPlayer g(painter, target, limits);
    g.fixViewportToTarget();
    if (info.yUp) {
        g.setWindowOrg(info.frame.bottomLeft());
        g.setWindowExt(QSizeF(info.frame.width(), -info.frame.height()));
    } else {
        g.setWindowOrg(info.frame.topLeft());
        g.setWindowExt(info.frame.size());
    }
    WmfRecords records(g);
    WalkRecords(data, info, [&](quint16 function, ByteSpan p) {
        g.tick();
        try {
            records.play(function, p);
        } catch (const RecordOverrun &) {
        }
    });
}

} // namespace metafile
