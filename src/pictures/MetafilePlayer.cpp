#include "pictures/MetafilePlayer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QImageReader>
#include <QLineF>
#include <QLinearGradient>
#include <QPaintEngine>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <optional>

#include "pictures/MetafileSymbolFonts.h"

namespace metafile {

namespace {
constexpr quint32 PsSolid = 0, PsDash = 1, PsDot = 2, PsDashDot = 3, PsDashDotDot = 4,
                  PsInsideFrame = 6, PsUserStyle = 7;
constexpr int Opaque = 2;
constexpr int MaxClipElements = 4096;

// The length on the output of one logical unit along the given axis. Measuring between two mapped
// points cancels the translation and stays right under rotation, where m11 alone would shrink
// towards 0.
double AxisScale(const QTransform &t, QPointF axis)
{
    return QLineF(t.map(QPointF(0, 0)), t.map(axis)).length();
}

QPainterPath RectPath(const QRectF &r)
{
    QPainterPath p;
    p.addRect(r.normalized());
    return p;
}

// Maps a ternary raster operation to a painter mode. Codes outside the list, plain copying among
// them, become an ordinary draw. For NOTSRCCOPY the caller has to invert the image itself when
// invertSource is set; this way it also works on a device without raster operations.
QPainter::CompositionMode ModeForRop(quint32 rop, bool &invertSource)
{
    invertSource = false;
    switch (rop) {
    case 0x008800C6: return QPainter::RasterOp_SourceAndDestination;    // SRCAND
    case 0x00EE0086: return QPainter::RasterOp_SourceOrDestination;     // SRCPAINT
    case 0x00660046: return QPainter::RasterOp_SourceXorDestination;    // SRCINVERT
    case 0x00440328: return QPainter::RasterOp_SourceAndNotDestination; // SRCERASE
    case 0x001100A6: return QPainter::RasterOp_NotSourceAndNotDestination; // NOTSRCERASE
    case 0x00BB0226: return QPainter::RasterOp_NotSourceOrDestination;  // MERGEPAINT
    case 0x00330008: invertSource = true; return QPainter::CompositionMode_SourceOver; // NOTSRCCOPY
    default: return QPainter::CompositionMode_SourceOver;
    }
}
} // namespace

Failure ImpossibleRecordSize(qsizetype at)
{
    return {Failure::Damaged, QCoreApplication::translate("MetafilePlayer", "the record at byte %1 has an impossible size.").arg(at)};
}

Failure RecordPastEnd(qsizetype at)
{
    return {Failure::Damaged,
            QCoreApplication::translate("MetafilePlayer", "it is cut short: the record at byte %1 runs past the end of the file.")
                .arg(at)};
}

Failure ShorterThanAnnounced(qint64 announced, qsizetype size)
{
    return {Failure::Damaged,
            QCoreApplication::translate("MetafilePlayer", "it is cut short: its header announces %1 bytes, the file has %2.")
                .arg(announced)
                .arg(size)};
}

// The low four bits hold the line style, and 5 there means that nothing is stroked. A width of 0
// makes the pen cosmetic: devicePen then keeps it at one pixel whatever the scale.
GdiObject LogicalPen(quint32 style, qint32 width, quint32 colorRef)
{
    GdiObject o;
    o.type = GdiObject::Pen;
    o.pen.style = style;
    o.pen.null = (style & 0xF) == 5;
    o.pen.width = std::abs(double(width)); // in double: abs of the lowest int overflows
    o.pen.cosmetic = o.pen.width == 0;
    o.pen.color = ColorFromRef(colorRef);
    return o;
}

// Style 1 paints nothing, 2 is hatched, and other values fall back to a solid fill. The hatch is
// capped at 5 because fillDevice looks it up in a table of six patterns.
GdiObject LogicalBrush(quint32 style, quint32 colorRef, quint32 hatch)
{
    GdiObject o;
    o.type = GdiObject::Brush;
    o.brush.style = style == 1 ? BrushSpec::Null
        : style == 2           ? BrushSpec::Hatched
                               : BrushSpec::Solid;
    o.brush.color = ColorFromRef(colorRef);
    o.brush.hatch = int(std::min<quint32>(hatch, 5));
    return o;
}

// The lowest byte is red, the reverse of QRgb, and the top byte is ignored. For example,
// 0x00FF8000 gives red 0, green 128, blue 255.
QColor ColorFromRef(quint32 c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Returns the offset of the pixels in a packed bitmap: header, colour masks and colour table
// together, or -1 for a header it does not accept. The result is computed from header fields alone
// and may lie past the end of the data, so callers check it with has() before they slice.
qsizetype PackedDibHeaderSize(ByteSpan dib)
{
    if (!dib.has(0, 4))
        return -1;
    const quint32 headerSize = dib.u32(0);
    if (headerSize == 12) {
        if (!dib.has(0, 12))
            return -1;
        // The 12-byte header has colour entries of three bytes and no count field, so the table is
        // always full: 8 bits give 12 + 256 * 3 = 780.
        const int bits = dib.u16(10);
        return 12 + (bits <= 8 ? (qsizetype(1) << bits) * 3 : 0);
    }
    if (headerSize < 40 || headerSize > 124 || !dib.has(0, 40))
        return -1;
    const int bits = dib.u16(14);
    const quint32 compression = dib.u32(16);
    const quint32 used = dib.u32(32);
    // A count of 0 means a full table for up to 8 bits and none above that. An 8-bit bitmap with a
    // 40-byte header and count 0 thus has its pixels at 40 + 256 * 4 = 1064.
    qsizetype colours = used ? qsizetype(used) : (bits <= 8 ? qsizetype(1) << bits : 0);
    if (colours > 65536)
        return -1;
    // Only the 40-byte header is followed by separate masks, three of them for compression 3 and
    // four for 6; the longer headers have the masks inside.
    qsizetype masks = 0;
    if (headerSize == 40 && compression == 3)
        masks = 12;
    else if (headerSize == 40 && compression == 6)
        masks = 16;
    return qsizetype(headerSize) + masks + colours * 4;
}

QImage DecodeDib(ByteSpan header, ByteSpan bits, qint64 maxPixels, bool keepAlpha)
{
    if (!header.has(0, 12))
        return {};
    const quint32 headerSize = header.u32(0);
    qint64 width, height;
    int bitCount;
    quint32 compression = 0;
    if (headerSize == 12) {
        width = header.u16(4);
        height = header.u16(6);
        bitCount = header.u16(10);
    } else {
        if (headerSize < 40 || !header.has(0, 40))
            return {};
        width = header.i32(4);
        height = header.i32(8);
        bitCount = header.u16(14);
        compression = header.u32(16);
    }
    const bool topDown = height < 0;
    height = std::abs(height);
    if (width <= 0 || height <= 0)
        return {};
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24
        && bitCount != 32)
        return {};
    if (width * height > maxPixels) {
        throw Failure{Failure::CannotLoad,
                      QCoreApplication::translate("MetafilePlayer", "it holds a bitmap of %1 x %2 pixels; the limit is %3 "
                                     "megapixels.")
                          .arg(width)
                          .arg(height)
                          .arg(maxPixels / 1000000)};
    }
    const qint64 stride = (width * bitCount + 31) / 32 * 4;
    if ((compression == 0 || compression == 3) && bits.size() < stride * height)
        return {};

    if (keepAlpha && bitCount == 32 && compression == 0) {
        // AlphaBlend's source is premultiplied BGRA, which the BMP reader would drop.
        QImage image(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
        if (image.isNull())
            return {};
        for (qint64 y = 0; y < height; ++y) {
            const uchar *src = bits.data() + (topDown ? y : height - 1 - y) * stride;
            auto *dst = reinterpret_cast<QRgb *>(image.scanLine(int(y)));
            for (qint64 x = 0; x < width; ++x, src += 4) {
                const int a = src[3];
                dst[x] = qRgba(std::min<int>(src[2], a), std::min<int>(src[1], a),
                               std::min<int>(src[0], a), a);
            }
        }
        return image;
    }

    QByteArray file;
    const qint64 total = 14 + header.size() + bits.size();
    if (total > qint64(std::numeric_limits<int>::max()))
        return {};
    file.reserve(qsizetype(total));
    const auto put32 = [&file](quint32 v) {
        for (int i = 0; i < 4; ++i)
            file.append(char((v >> (8 * i)) & 0xFF));
    };
    file.append("BM", 2);
    put32(quint32(total));
    put32(0);
    put32(quint32(14 + header.size()));
    file.append(reinterpret_cast<const char *>(header.data()), header.size());
    file.append(reinterpret_cast<const char *>(bits.data()), bits.size());
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setAllocationLimit(int(std::min<qint64>(maxPixels * 4 / (1024 * 1024) + 1, 4096)));
    return reader.read();
}

// Decodes first and counts afterwards, so a bitmap that cannot be read uses up none of the total
// pixel limit. Inside a path, images are left out.
void DrawDib(GdiPlayer &player, ByteSpan header, ByteSpan bits, const QRectF &dest, QRectF source,
             bool sourceFromBottom, quint32 rop, qreal opacity, bool keepAlpha)
{
    if (player.inPath())
        return;
    const QImage image = DecodeDib(header, bits, player.limits().maxBitmapPixels, keepAlpha);
    if (image.isNull())
        return;
    player.countBitmapPixels(qint64(image.width()) * image.height());
    // An empty source rectangle stands for the whole bitmap.
    if (source.width() == 0 || source.height() == 0)
        source = QRectF(0, 0, image.width(), image.height());
    // The 12-byte header has no top-down form, so the height sign is looked at only for the longer
    // ones. Reading it here is within bounds because a decoded image proves that the header has
    // those bytes.
    const bool bottomUp = header.u32(0) == 12 || header.i32(8) > 0;
    // The decoded image has its first row on top, while such a source rectangle counts from the
    // bottom row. In an image 100 high, a source at 10 with height 30 moves to 100 - 10 - 30 = 60.
    if (sourceFromBottom && bottomUp)
        source.moveTop(image.height() - source.top() - source.height());
    player.drawImage(dest, source, image, rop, opacity);
}

void DrawPackedDib(GdiPlayer &player, ByteSpan dib, const QRectF &dest, const QRectF &source,
                   bool sourceFromBottom, quint32 rop)
{
    const qsizetype headerSize = PackedDibHeaderSize(dib);
    if (headerSize < 0 || !dib.has(0, headerSize))
        return;
    DrawDib(player, dib.sub(0, headerSize), dib.sub(headerSize, dib.size() - headerSize), dest,
            source, sourceFromBottom, rop);
}

QImage DecodePackedDib(ByteSpan dib, qint64 maxPixels)
{
    const qsizetype headerSize = PackedDibHeaderSize(dib);
    if (headerSize < 0 || !dib.has(0, headerSize))
        return {};
    return DecodeDib(dib.sub(0, headerSize), dib.sub(headerSize, dib.size() - headerSize),
                     maxPixels);
}

QImage AsMonochromeIndices(const QImage &image)
{
    if (image.isNull() || image.depth() != 1)
        return {};
    QImage indices = image.convertToFormat(QImage::Format_Mono);
    // The bit values, whatever colours the file's own table gave them.
    const QList<QRgb> table = image.colorTable();
    if (table.size() == 2 && qGray(table[0]) > qGray(table[1]))
        indices.invertPixels();
    indices.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    return indices;
}

void DrawDibScans(GdiPlayer &player, ByteSpan header, ByteSpan bits, QRectF dest, QRectF source,
                  qint64 firstScan, qint64 scanCount)
{
    if (!header.has(0, 12) || scanCount <= 0 || firstScan < 0)
        return;
    const bool core = header.u32(0) == 12;
    const qint64 height = core ? header.u16(6) : header.i32(8);
    if (height == 0 || scanCount >= std::abs(height)) {
        DrawDib(player, header, bits, dest, source, true, 0x00CC0020);
        return;
    }
    // A header of the band's height; the source rectangle moved into the band and cut to
    // it, and the destination with it.
    QByteArray band(reinterpret_cast<const char *>(header.data()), header.size());
    const qint64 bandHeight = height < 0 ? -scanCount : scanCount;
    for (int i = 0; i < (core ? 2 : 4); ++i)
        band[(core ? 6 : 8) + i] = char((bandHeight >> (8 * i)) & 0xFF);
    const double top = std::max<double>(source.top(), double(firstScan));
    const double bottom = std::min<double>(source.bottom(), double(firstScan + scanCount));
    if (bottom <= top || source.height() <= 0)
        return;
    const double scale = dest.height() / source.height();
    // The destination's top edge matches the source's last row from the bottom.
    const QRectF cutDest(dest.left(), dest.top() + (source.bottom() - bottom) * scale,
                         dest.width(), (bottom - top) * scale);
    const QRectF cutSource(source.left(), top - double(firstScan), source.width(), bottom - top);
    DrawDib(player, ByteSpan(reinterpret_cast<const uchar *>(band.constData()), band.size()),
            bits, cutDest, cutSource, true, 0x00CC0020);
}

// Chooses the text encoding from the font's charset number. Where Qt has no decoder of that name,
// and for symbol fonts, each byte becomes the character of the same value, so the text keeps its
// length.
QString DecodeAnsi(ByteSpan bytes, quint8 charset)
{
    const char *codec = nullptr;
    switch (charset) {
    case 128: codec = "Shift_JIS"; break;
    case 129: codec = "windows-949"; break;
    case 134: codec = "GBK"; break;
    case 136: codec = "Big5"; break;
    case 161: codec = "windows-1253"; break;
    case 162: codec = "windows-1254"; break;
    case 163: codec = "windows-1258"; break;
    case 177: codec = "windows-1255"; break;
    case 178: codec = "windows-1256"; break;
    case 186: codec = "windows-1257"; break;
    case 204: codec = "windows-1251"; break;
    case 222: codec = "windows-874"; break;
    case 238: codec = "windows-1250"; break;
    case 2: break; // symbol fonts: the byte is the glyph
    default: codec = "windows-1252"; break;
    }
    const QByteArrayView view(reinterpret_cast<const char *>(bytes.data()), bytes.size());
    if (codec) {
        QStringDecoder decoder(codec);
        if (decoder.isValid())
            return decoder.decode(view);
    }
    return QString::fromLatin1(view);
}

// --- GdiPlayer -------------------------------------------------------------------

GdiPlayer::GdiPlayer(QPainter &painter, const QRectF &target, const Limits &limits)
    : m_painter(painter), m_target(target), m_limits(limits)
{
    m_clock.start();
    const double area = std::max(0.0, target.width()) * std::max(0.0, target.height());
    m_paintBudget = std::max(limits.minPaintCost,
                             limits.paintCostPerTargetPixel * std::min(area, 1e9));
    m_rasterOps = painter.paintEngine()
        && painter.paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
    // The caller's transform and clip stay in force around the picture.
    m_painter.save();
    // Kept because drawImage replaces the world transform and has to put the caller's back behind
    // its own.
    m_outer = m_painter.worldTransform();
    m_painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                             | QPainter::SmoothPixmapTransform);
}

GdiPlayer::~GdiPlayer()
{
    m_painter.restore();
}

// Gives the pixel densities that deviceTransform uses for the metric, English and twips modes, and
// the last step from reference device to output. A density that is not finite or not positive
// leaves the earlier value in place.
void GdiPlayer::setReferenceDevice(double pxPerMmX, double pxPerMmY, const QTransform &toOutput)
{
    if (std::isfinite(pxPerMmX) && pxPerMmX > 0)
        m_pxPerMmX = pxPerMmX;
    if (std::isfinite(pxPerMmY) && pxPerMmY > 0)
        m_pxPerMmY = pxPerMmY;
    m_toOutput = toOutput;
}

// Makes the window extent fill the target exactly. From here on setViewportOrg and setViewportExt
// do nothing, so the file cannot move or resize its picture on the output.
void GdiPlayer::fixViewportToTarget()
{
    m_viewportFixed = true;
    m_dc.mapMode = MmAnisotropic;
    m_dc.viewportOrg = m_target.topLeft();
    m_dc.viewportExt = m_target.size();
}

void GdiPlayer::tick()
{
    if (++m_records > m_limits.maxRecords)
        throw Failure{Failure::CannotLoad,
                      QCoreApplication::translate("MetafilePlayer", "it has more than %1 records.").arg(m_limits.maxRecords)};
    if (m_clock.elapsed() > m_limits.maxMilliseconds)
        throw Failure{Failure::CannotLoad,
                      QCoreApplication::translate("MetafilePlayer", "drawing it takes longer than %1 seconds.")
                          .arg(m_limits.maxMilliseconds / 1000)};
}

void GdiPlayer::countPoints(qint64 points)
{
    m_points += points;
    if (points > m_limits.maxPointsPerCall || m_points > m_limits.maxTotalPoints)
        throw Failure{Failure::CannotLoad,
                      QCoreApplication::translate("MetafilePlayer", "it has more points than the limit (%1 in one shape, %2 in "
                                     "all).")
                          .arg(m_limits.maxPointsPerCall)
                          .arg(m_limits.maxTotalPoints)};
}

void GdiPlayer::countBitmapPixels(qint64 pixels)
{
    m_bitmapPixels += pixels;
    if (m_bitmapPixels > m_limits.maxTotalBitmapPixels)
        throw Failure{Failure::CannotLoad,
                      QCoreApplication::translate("MetafilePlayer", "its bitmaps hold more than %1 megapixels.")
                          .arg(m_limits.maxTotalBitmapPixels / 1000000)};
}

void GdiPlayer::charge(double cost)
{
    if (!(cost >= 0)) // NaN from a degenerate transform
        cost = m_paintBudget;
    m_paintCost += cost;
    if (m_paintCost > m_paintBudget)
        throw Failure{Failure::CannotLoad,
                      QCoreApplication::translate("MetafilePlayer", "drawing it needs more than %1 million pixel operations, the "
                                     "limit for a picture of %2 x %3 pixels.")
                          .arg(qint64(m_paintBudget / 1e6))
                          .arg(qint64(m_target.width()))
                          .arg(qint64(m_target.height()))};
}

namespace {
// The part of a rectangle inside the output target; the rasteriser skips what lies
// outside it.
QRectF Clipped(const QRectF &r, const QRectF &target)
{
    return r.normalized().intersected(target);
}

double Area(const QRectF &r)
{
    return r.isValid() ? r.width() * r.height() : 0;
}

// The antialiasing rasteriser sorts the edges crossing each scanline into a list, so a
// scanline that many edges cross costs the square of their number (a star of a thousand
// points takes seconds). The crossings are counted on sample scanlines of the box.
double CrossingCost(const QPainterPath &device, const QRectF &box)
{
    constexpr int kSamples = 32;
    const int n = device.elementCount();
    if (n < 64 || !(box.height() > 0))
        return 0;
    const double step = box.height() / kSamples;
    double counts[kSamples] = {};
    const auto count = [&](QPointF a, QPointF b) {
        const double y0 = std::min(a.y(), b.y()), y1 = std::max(a.y(), b.y());
        // Sample line k lies at (k + 0.5) * step below the top of the box. With a step of 10, an
        // edge from 12 to 37 gives first = ceil(0.7) = 1 and last = floor(3.2) = 3, which are the
        // lines at 15, 25 and 35.
        const double first = std::ceil((y0 - box.top()) / step - 0.5);
        const double last = std::floor((y1 - box.top()) / step - 0.5);
        // Clamping to the sample range before the cast keeps edges far outside the box from
        // indexing past the array.
        for (double k = std::max(first, 0.0); k <= std::min(last, double(kSamples - 1)); ++k)
            counts[int(k)] += 1;
    };
    QPointF start, last;
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element e = device.elementAt(i);
        const QPointF p(e.x, e.y);
        if (e.isMoveTo()) {
            if (i > 0)
                count(last, start); // each figure is closed for filling
            start = p;
        } else {
            count(last, p);
        }
        last = p;
    }
    count(last, start);
    double cost = 0;
    for (double c : counts)
        cost += c * c * step;
    return cost;
}
} // namespace

// The + 1 gives even an image that lies wholly outside the target a small cost, so endless
// invisible ones still use up the budget.
void GdiPlayer::chargeArea(const QRectF &device, double times)
{
    charge(times * (Area(Clipped(device, m_target)) + 1));
}

void GdiPlayer::chargeFill(const QPainterPath &device)
{
    // Each edge is walked over every scanline it spans inside the target, and the spans
    // between them are filled.
    const QRectF box = Clipped(device.controlPointRect(), m_target);
    charge(Area(box) + double(device.elementCount()) * (box.height() + 1)
           + 2 * CrossingCost(device, box));
}

void GdiPlayer::chargeStroke(const QPainterPath &device, double penWidth)
{
    // A wide pen's outline overlaps itself at every segment and join, and the rasteriser
    // pays for each overlap: measured, a pixel swept by a pen costs up to a hundred times
    // a filled one. Each segment sweeps its length times the width plus a join, never
    // more than the whole target, as the rasteriser clips.
    constexpr double kSweptPixelCost = 100;
    const double diagonal = std::hypot(m_target.width(), m_target.height()) + 1;
    const double area = Area(m_target) + 1;
    // The width lies between one pixel and the target's diagonal; a pen wider than that covers no
    // more. A width that is not finite counts as the widest.
    const double w = std::clamp(std::isfinite(penWidth) ? penWidth : diagonal, 1.0, diagonal);
    double cost = 0;
    QPointF last;
    for (int i = 0; i < device.elementCount(); ++i) {
        const QPainterPath::Element e = device.elementAt(i);
        const QPointF p(e.x, e.y);
        if (!e.isMoveTo())
            cost += std::min((std::min(QLineF(last, p).length(), diagonal) + w) * w, area);
        last = p;
    }
    // Both sides of the outline cross each scanline where the path does.
    const QRectF box = Clipped(device.controlPointRect().adjusted(-w, -w, w, w), m_target);
    charge(kSweptPixelCost * cost + 8 * CrossingCost(device, box));
}

void GdiPlayer::chargeGlyphs(qsizetype count, double pixelSize)
{
    const double size = std::clamp(std::isfinite(pixelSize) ? pixelSize : 1e5, 1.0, 1e5);
    charge(double(count) * (std::min(size * size, Area(m_target) + 1) + size));
}

QPainter &GdiPlayer::painterForDrawing()
{
    applyClip();
    return m_painter;
}

void GdiPlayer::setClip(const QPainterPath *device)
{
    if (!device) {
        resetClip();
        return;
    }
    QPainterPath whole;
    whole.addRect(m_target);
    m_dc.clip = device->elementCount() > MaxClipElements ? whole : device->intersected(whole);
    m_dc.hasClip = true;
    m_clipDirty = true;
}

// --- objects ---------------------------------------------------------------------

void GdiPlayer::reserveObjects(qsizetype count)
{
    m_objects.reserve(size_t(std::clamp<qsizetype>(count, 0, m_limits.maxObjects)));
}

// WMF records do not say where an object goes: later records rely on it having taken the lowest
// free index. Reusing any other slot would make them select the wrong object. Returns -1 when the
// table is full.
int GdiPlayer::addObjectAtLowestFree(const GdiObject &object)
{
    if (!m_freeSlots.empty()) {
        const size_t slot = *m_freeSlots.begin();
        m_freeSlots.erase(m_freeSlots.begin());
        m_objects[slot] = object;
        return int(slot);
    }
    if (m_objects.size() >= size_t(m_limits.maxObjects))
        return -1;
    m_objects.push_back(object);
    return int(m_objects.size() - 1);
}

// For records that name their own index, as in EMF, where index 0 is reserved for the metafile
// itself. Growing the table fills the gap with default objects, and an index at or above the limit
// is ignored so that it cannot force a huge allocation.
void GdiPlayer::setObject(quint32 index, const GdiObject &object)
{
    if (index == 0 || index >= quint32(m_limits.maxObjects))
        return;
    if (index >= m_objects.size())
        m_objects.resize(index + 1);
    m_objects[index] = object;
}

// The pointer refers into the table, so it must not be kept across a call that may grow it.
const GdiObject *GdiPlayer::object(quint32 index) const
{
    if (index >= m_objects.size() || m_objects[index].type == GdiObject::Empty)
        return nullptr;
    return &m_objects[index];
}

// Copies the object into the device context, so deleting or replacing it afterwards does not
// change what is selected. The top bit marks a stock object: 0x80000005 selects stock object 5,
// the null brush. An unknown index leaves the selection as it was.
void GdiPlayer::selectObject(quint32 index)
{
    if (index & 0x80000000u) {
        selectStockObject(index & 0x7FFFFFFFu);
        return;
    }
    const GdiObject *o = object(index);
    if (!o)
        return;
    switch (o->type) {
    case GdiObject::Pen: m_dc.pen = o->pen; break;
    case GdiObject::Brush: m_dc.brush = o->brush; break;
    case GdiObject::Font: m_dc.font = o->font; break;
    // Selecting a region replaces the clip. It is mapped with the transform of this moment, so
    // later changes of the mapping do not move it.
    case GdiObject::Region: {
        QPainterPath device = deviceTransform().map(o->region);
        combineClip(&device, 5);
        break;
    }
    default: break;
    }
}

// Each choice starts from a default spec, so no hatch, pattern, width or dash of the previous
// object is carried over. The stock fonts all become the default font, and ids not listed change
// nothing.
void GdiPlayer::selectStockObject(quint32 id)
{
    const auto brush = [this](BrushSpec::Style style, QColor c) {
        m_dc.brush = BrushSpec{};
        m_dc.brush.style = style;
        m_dc.brush.color = c;
    };
    const auto pen = [this](bool null, QColor c) {
        m_dc.pen = PenSpec{};
        m_dc.pen.null = null;
        m_dc.pen.color = c;
    };
    switch (id) {
    case 0: brush(BrushSpec::Solid, Qt::white); break;
    case 1: brush(BrushSpec::Solid, QColor(0xC0, 0xC0, 0xC0)); break;
    case 2: brush(BrushSpec::Solid, QColor(0x80, 0x80, 0x80)); break;
    case 3: brush(BrushSpec::Solid, QColor(0x40, 0x40, 0x40)); break;
    case 4: brush(BrushSpec::Solid, Qt::black); break;
    case 5: brush(BrushSpec::Null, Qt::white); break;
    case 6: pen(false, Qt::white); break;
    case 7: pen(false, Qt::black); break;
    case 8: pen(true, Qt::black); break;
    case 10: case 11: case 12: case 13: case 14: case 16: case 17: m_dc.font = FontSpec{}; break;
    case 18: brush(BrushSpec::Solid, Qt::white); break;
    case 19: pen(false, Qt::black); break;
    default: break;
    }
}

void GdiPlayer::deleteObject(quint32 index)
{
    if (index >= m_objects.size())
        return;
    // Only a filled slot becomes free, so deleting an empty one does not offer its index for
    // reuse.
    if (m_objects[index].type != GdiObject::Empty)
        m_freeSlots.insert(index);
    m_objects[index] = GdiObject{};
}

// --- state -----------------------------------------------------------------------

void GdiPlayer::saveDc()
{
    if (m_saved.size() >= size_t(m_limits.maxSavedStates))
        throw Failure{Failure::CannotLoad,
                      QCoreApplication::translate("MetafilePlayer", "it nests more than %1 saved drawing states.")
                          .arg(m_limits.maxSavedStates)};
    m_saved.push_back(m_dc);
}

// A negative number counts back from the newest state, a positive one counts from 1 at the oldest.
// With three states saved, -1 takes index 2 and 2 takes index 1. The chosen state and those saved
// after it leave the stack; a number out of range changes nothing.
void GdiPlayer::restoreDc(int which)
{
    const qint64 index = which < 0 ? qint64(m_saved.size()) + which : qint64(which) - 1;
    if (which == 0 || index < 0 || index >= qint64(m_saved.size()))
        return;
    m_dc = m_saved[size_t(index)];
    m_saved.resize(size_t(index));
    // The restored state may hold another clip, and the painter still has the old one.
    m_clipDirty = true;
}

namespace {
bool Scalable(int mapMode)
{
    return mapMode == MmIsotropic || mapMode == MmAnisotropic;
}

bool UsableExtent(QSizeF s)
{
    return s.width() != 0 && s.height() != 0 && std::isfinite(s.width()) && std::isfinite(s.height());
}
} // namespace

void GdiPlayer::setMapMode(int mode)
{
    if (mode < MmText || mode > MmAnisotropic || m_viewportFixed)
        return;
    if (mode == m_dc.mapMode && Scalable(mode))
        return;
    // As GDI does: a fixed mode sets both extents to its own scale, y upwards; the
    // isotropic mode starts from the 0.1 mm scale; the anisotropic mode keeps the extents
    // of the mode before it.
    double unitsPerMm = 0;
    switch (mode) {
    case MmText:
        m_dc.windowExt = QSizeF(1, 1);
        m_dc.viewportExt = QSizeF(1, 1);
        break;
    case MmLoMetric: case MmIsotropic: unitsPerMm = 10; break;
    case MmHiMetric: unitsPerMm = 100; break;
    case MmLoEnglish: unitsPerMm = 100 / 25.4; break;
    case MmHiEnglish: unitsPerMm = 1000 / 25.4; break;
    case MmTwips: unitsPerMm = 1440 / 25.4; break;
    default: break;
    }
    if (unitsPerMm > 0) {
        m_dc.windowExt = QSizeF(1000 * unitsPerMm, 1000 * unitsPerMm);
        m_dc.viewportExt = QSizeF(1000 * m_pxPerMmX, -1000 * m_pxPerMmY);
    }
    m_dc.mapMode = mode;
}

void GdiPlayer::setWindowExt(QSizeF s)
{
    // GDI ignores the extents outside the two scalable modes.
    if (Scalable(m_dc.mapMode) && UsableExtent(s))
        m_dc.windowExt = s;
}

void GdiPlayer::setViewportOrg(QPointF p)
{
    if (!m_viewportFixed)
        m_dc.viewportOrg = p;
}

void GdiPlayer::setViewportExt(QSizeF s)
{
    if (!m_viewportFixed && Scalable(m_dc.mapMode) && UsableExtent(s))
        m_dc.viewportExt = s;
}

void GdiPlayer::setWorldTransform(const QTransform &t)
{
    if (usable(t))
        m_dc.world = t;
}

QTransform GdiPlayer::deviceTransform() const
{
    double sx = m_dc.viewportExt.width() / m_dc.windowExt.width();
    double sy = m_dc.viewportExt.height() / m_dc.windowExt.height();
    if (m_dc.mapMode == MmIsotropic) {
        const double m = std::min(std::abs(sx), std::abs(sy));
        sx = std::copysign(m, sx);
        sy = std::copysign(m, sy);
    }
    const QTransform page(sx, 0, 0, sy, m_dc.viewportOrg.x() - m_dc.windowOrg.x() * sx,
                          m_dc.viewportOrg.y() - m_dc.windowOrg.y() * sy);
    return m_dc.world * page * m_toOutput;
}

// Refuses transforms with values that are not finite or beyond 1e9, and those that flatten
// everything to a line or point. The drawing methods skip their shape when this fails, so one bad
// mapping record does not end the picture.
bool GdiPlayer::usable(const QTransform &t) const
{
    const double values[] = {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()};
    for (double v : values)
        if (!std::isfinite(v) || std::abs(v) > 1e9)
            return false;
    return t.determinant() != 0 && std::isfinite(t.determinant());
}

// --- clipping --------------------------------------------------------------------

void GdiPlayer::resetClip()
{
    m_dc.hasClip = false;
    m_dc.clip = QPainterPath();
    m_clipDirty = true;
}

// Combines the clip with a path already in output coordinates. The modes are 1 for intersection, 2
// for union, 3 for exclusive or, 4 for difference and 5 for replacement. Without a clip so far,
// the whole target is the starting area. A null path with mode 5 removes the clip, and with other
// modes it does nothing.
void GdiPlayer::combineClip(const QPainterPath *device, int mode)
{
    if (!device) {
        if (mode == 5)
            resetClip();
        return;
    }
    QPainterPath whole;
    whole.addRect(m_target);
    const QPainterPath current = m_dc.hasClip ? m_dc.clip : whole;
    // Boolean operations grow with the outline; past a size the clip stops narrowing
    // rather than let a file spend minutes here.
    if (current.elementCount() + device->elementCount() > MaxClipElements)
        return;
    QPainterPath result;
    switch (mode) {
    case 1: result = current.intersected(*device); break;
    case 2: result = current.united(*device); break;
    case 3: result = current.united(*device).subtracted(current.intersected(*device)); break;
    case 4: result = current.subtracted(*device); break;
    case 5: result = device->intersected(whole); break;
    default: return;
    }
    m_dc.clip = result;
    m_dc.hasClip = true;
    m_clipDirty = true;
}

void GdiPlayer::setMetaRegion()
{
    if (m_dc.hasClip) {
        m_dc.meta = m_dc.hasMeta ? m_dc.meta.intersected(m_dc.clip) : m_dc.clip;
        m_dc.hasMeta = true;
    }
    resetClip();
}

void GdiPlayer::offsetClip(QPointF logical)
{
    const QTransform t = deviceTransform();
    if (!m_dc.hasClip || !usable(t))
        return;
    const QPointF shift = t.map(logical) - t.map(QPointF(0, 0));
    if (!std::isfinite(shift.x()) || !std::isfinite(shift.y()))
        return;
    m_dc.clip.translate(shift);
    m_clipDirty = true;
}

void GdiPlayer::intersectClipRect(const QRectF &logical)
{
    const QTransform t = deviceTransform();
    if (!usable(t))
        return;
    const QPainterPath device = t.map(RectPath(logical));
    combineClip(&device, 1);
}

void GdiPlayer::excludeClipRect(const QRectF &logical)
{
    const QTransform t = deviceTransform();
    if (!usable(t))
        return;
    const QPainterPath device = t.map(RectPath(logical));
    combineClip(&device, 4);
}

void GdiPlayer::applyClip()
{
    if (!m_clipDirty)
        return;
    m_clipDirty = false;
    m_painter.restore();
    m_painter.save();
    m_painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                             | QPainter::SmoothPixmapTransform);
    if (m_dc.hasMeta)
        m_painter.setClipPath(m_dc.meta, Qt::IntersectClip);
    if (m_dc.hasClip)
        m_painter.setClipPath(m_dc.clip, Qt::IntersectClip);
    else
        m_painter.setClipRect(m_target, Qt::IntersectClip);
}

// --- drawing ---------------------------------------------------------------------

QPen GdiPlayer::devicePen(const QTransform &t) const
{
    const PenSpec &s = m_dc.pen;
    const double width = s.cosmetic ? 0 : s.width * AxisScale(t, QPointF(1, 0));
    const bool thin = width <= 1.5;
    QPen pen(s.color);
    pen.setWidthF(std::max(1.0, std::min(width, 32767.0))); // QPen refuses wider
    quint32 style = s.style & 0xF;
    if (s.legacy && !thin && style != PsInsideFrame)
        style = PsSolid; // GDI draws wide pens of the old kind solid
    // A thin pen of the newer kind is left with QPen's own cap and join.
    if (s.legacy || !thin) {
        const quint32 cap = s.legacy ? 0 : s.style & 0xF00;
        const quint32 join = s.legacy ? 0 : s.style & 0xF000;
        pen.setCapStyle(thin ? Qt::FlatCap
                             : cap == 0x100 ? Qt::SquareCap
                             : cap == 0x200 ? Qt::FlatCap
                                            : Qt::RoundCap);
        pen.setJoinStyle(thin ? Qt::MiterJoin
                              : join == 0x1000 ? Qt::BevelJoin
                              : join == 0x2000 ? Qt::MiterJoin
                                               : Qt::RoundJoin);
    }
    // QPen measures dashes in pen widths, so {3, 1} on a pen 8 pixels wide gives dashes of 24 and
    // gaps of 8.
    QList<qreal> dashes;
    switch (style) {
    case PsDash: dashes = thin ? QList<qreal>{18, 6} : QList<qreal>{3, 1}; break;
    case PsDot: dashes = thin ? QList<qreal>{3, 3} : QList<qreal>{1, 1}; break;
    case PsDashDot: dashes = thin ? QList<qreal>{9, 6, 3, 6} : QList<qreal>{3, 1, 1, 1}; break;
    case PsDashDotDot:
        dashes = thin ? QList<qreal>{9, 3, 3, 3, 3, 3} : QList<qreal>{3, 1, 1, 1, 1, 1};
        break;
    case PsUserStyle: {
        // Turns the file's logical dash lengths into pen widths. At 2 pixels per unit and a pen of
        // 4 pixels the factor is 0.5, so a dash of 10 becomes 5 pen widths, or 20 pixels.
        const double scale = AxisScale(t, QPointF(1, 0)) / pen.widthF();
        for (size_t i = 0; i < s.dashes.size() && i < 16; ++i)
            dashes.append(std::clamp(s.dashes[i] * scale, 0.1, 1e4));
        // QPen needs pairs of dash and gap, so an odd list repeats its last entry.
        if (dashes.size() % 2)
            dashes.append(dashes.last());
        break;
    }
    default: break;
    }
    if (!dashes.isEmpty())
        pen.setDashPattern(dashes);
    return pen;
}

// For an inside-frame pen the box shrinks by half the pen width, so the outer edge of the outline
// falls on the given box: a pen of 10 on 100 x 60 leaves 90 x 50. The inset stops at half the box,
// so a small box collapses but does not turn inside out.
QRectF GdiPlayer::insideFrame(const QRectF &r) const
{
    const QRectF n = r.normalized();
    if ((m_dc.pen.style & 0xF) != PsInsideFrame || m_dc.pen.null || m_dc.pen.width <= 1)
        return n;
    const double h = std::min({m_dc.pen.width / 2, n.width() / 2, n.height() / 2});
    return n.adjusted(h, h, -h, -h);
}

void GdiPlayer::fillDevice(const QPainterPath &device, const BrushSpec &brush)
{
    if (brush.style == BrushSpec::Null)
        return;
    chargeFill(device);
    switch (brush.style) {
    case BrushSpec::Null:
        return;
    case BrushSpec::Solid:
        m_painter.fillPath(device, brush.color);
        return;
    case BrushSpec::Hatched: {
        static const Qt::BrushStyle styles[] = {Qt::HorPattern,   Qt::VerPattern,
                                                Qt::FDiagPattern, Qt::BDiagPattern,
                                                Qt::CrossPattern, Qt::DiagCrossPattern};
        if (m_dc.bkMode == Opaque)
            m_painter.fillPath(device, m_dc.bkColor);
        m_painter.fillPath(device, QBrush(brush.color, styles[std::clamp(brush.hatch, 0, 5)]));
        return;
    }
    case BrushSpec::Pattern:
        if (brush.pattern.isNull()) {
            m_painter.fillPath(device, brush.color);
        } else if (brush.monochrome && brush.pattern.colorCount() == 2) {
            QImage coloured = brush.pattern;
            coloured.setColor(0, m_dc.textColor.rgb());
            coloured.setColor(1, m_dc.bkColor.rgb());
            m_painter.fillPath(device, QBrush(coloured));
        } else {
            m_painter.fillPath(device, QBrush(brush.pattern));
        }
        return;
    }
}

namespace {
// The binary raster operations of pens and brushes (SetROP2) as Qt's, on a device that
// has them; copying where it has not.
bool Rop2Mode(int rop2, QPainter::CompositionMode &mode)
{
    switch (rop2) {
    case 1: mode = QPainter::RasterOp_ClearDestination; return true;           // R2_BLACK
    case 2: mode = QPainter::RasterOp_NotSourceAndNotDestination; return true; // NOTMERGEPEN
    case 3: mode = QPainter::RasterOp_NotSourceAndDestination; return true;    // MASKNOTPEN
    case 4: mode = QPainter::RasterOp_NotSource; return true;                  // NOTCOPYPEN
    case 5: mode = QPainter::RasterOp_SourceAndNotDestination; return true;    // MASKPENNOT
    case 6: mode = QPainter::RasterOp_NotDestination; return true;             // R2_NOT
    case 7: mode = QPainter::RasterOp_SourceXorDestination; return true;       // XORPEN
    case 8: mode = QPainter::RasterOp_NotSourceOrNotDestination; return true;  // NOTMASKPEN
    case 9: mode = QPainter::RasterOp_SourceAndDestination; return true;       // MASKPEN
    case 10: mode = QPainter::RasterOp_NotSourceXorDestination; return true;   // NOTXORPEN
    case 12: mode = QPainter::RasterOp_NotSourceOrDestination; return true;    // MERGENOTPEN
    case 14: mode = QPainter::RasterOp_SourceOrNotDestination; return true;    // MERGEPENNOT
    case 15: mode = QPainter::RasterOp_SourceOrDestination; return true;       // MERGEPEN
    case 16: mode = QPainter::RasterOp_SetDestination; return true;            // R2_WHITE
    default: return false;                                                     // COPYPEN
    }
}
} // namespace

void GdiPlayer::paintShape(const QPainterPath &logical, bool fill, bool stroke)
{
    if (m_inPath) {
        m_path.addPath(logical);
        m_haveFigure = false;
        return;
    }
    const QTransform t = deviceTransform();
    if (!usable(t) || m_dc.rop2 == 11) // R2_NOP leaves everything as it is
        return;
    applyClip();
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    if (Rop2Mode(m_dc.rop2, mode) && m_rasterOps) {
        // Raster operations work on whole pixels: no antialiasing.
        m_painter.save();
        m_painter.setRenderHint(QPainter::Antialiasing, false);
        m_painter.setCompositionMode(mode);
        const int rop2 = m_dc.rop2;
        m_dc.rop2 = 13;
        try {
            paintShape(logical, fill, stroke);
        } catch (...) {
            m_dc.rop2 = rop2;
            m_painter.restore();
            throw;
        }
        m_dc.rop2 = rop2;
        m_painter.restore();
        return;
    }
    QPainterPath device = t.map(logical);
    device.setFillRule(logical.fillRule());
    if (fill)
        fillDevice(device, m_dc.brush);
    if (stroke && !m_dc.pen.null) {
        const QPen pen = devicePen(t);
        chargeStroke(device, pen.widthF());
        if (m_dc.bkMode == Opaque && pen.style() == Qt::CustomDashLine) {
            // GDI fills the gaps of a styled line with the background colour.
            QPen gaps(pen);
            gaps.setStyle(Qt::SolidLine);
            gaps.setColor(m_dc.bkColor);
            chargeStroke(device, pen.widthF());
            m_painter.strokePath(device, gaps);
        }
        m_painter.strokePath(device, pen);
    }
}

void GdiPlayer::moveTo(QPointF p)
{
    m_dc.current = p;
    if (m_inPath) {
        m_path.moveTo(p);
        m_haveFigure = true;
    }
}

// Inside a path the line extends the open figure, or begins one at the current point. Outside,
// each call is stroked on its own, so successive lines have caps but no joins between them.
void GdiPlayer::lineTo(QPointF p)
{
    if (m_inPath) {
        if (!m_haveFigure)
            m_path.moveTo(m_dc.current);
        m_path.lineTo(p);
        m_haveFigure = true;
    } else {
        QPainterPath line;
        line.moveTo(m_dc.current);
        line.lineTo(p);
        paintShape(line, false, true);
    }
    m_dc.current = p;
}

void GdiPlayer::rectangle(const QRectF &r)
{
    QPainterPath p;
    p.addRect(insideFrame(r));
    paintShape(p, true, true);
}

void GdiPlayer::roundRect(const QRectF &r, QSizeF corner)
{
    QPainterPath p;
    const QRectF box = insideFrame(r);
    // The corner gives the full width and height of the corner ellipse, while Qt wants radii,
    // hence the halves. They are limited to half the box.
    p.addRoundedRect(box, std::min(std::abs(corner.width()) / 2, box.width() / 2),
                     std::min(std::abs(corner.height()) / 2, box.height() / 2), Qt::AbsoluteSize);
    paintShape(p, true, true);
}

void GdiPlayer::ellipse(const QRectF &r)
{
    QPainterPath p;
    p.addEllipse(insideFrame(r));
    paintShape(p, true, true);
}

// Start and end only give directions from the centre and need not lie on the ellipse; startPoint
// and endPoint receive the points where the arc really begins and ends. An empty box gives an
// empty path and leaves both untouched.
QPainterPath GdiPlayer::arcPath(ArcKind kind, const QRectF &box, QPointF start, QPointF end,
                                QPointF *startPoint, QPointF *endPoint) const
{
    const QRectF r = box.normalized();
    const QPointF c = r.center();
    const double rx = r.width() / 2, ry = r.height() / 2;
    QPainterPath path;
    if (!(rx > 0 && ry > 0))
        return path;
    // Dividing by the radii turns the ellipse into a circle, which is how arcTo counts its angles.
    // The minus makes them run counter-clockwise although y points down.
    const auto angleOf = [&](QPointF p) {
        return std::atan2(-(p.y() - c.y()) / ry, (p.x() - c.x()) / rx) * 180 / M_PI;
    };
    const double a0 = angleOf(start), a1 = angleOf(end);
    // The loops give the sweep the sign of the arc direction. From 90 to 0 degrees it is -90
    // clockwise and 270 counter-clockwise. Equal angles give a full turn, not an empty arc.
    double sweep = a1 - a0;
    if (m_dc.clockwise) {
        while (sweep >= 0)
            sweep -= 360;
    } else {
        while (sweep <= 0)
            sweep += 360;
    }
    const auto pointAt = [&](double degrees) {
        const double a = degrees * M_PI / 180;
        return QPointF(c.x() + rx * std::cos(a), c.y() - ry * std::sin(a));
    };
    if (startPoint)
        *startPoint = pointAt(a0);
    if (endPoint)
        *endPoint = pointAt(a0 + sweep);
    if (kind == ArcKind::Pie) {
        path.moveTo(c);
        path.arcTo(r, a0, sweep);
        path.closeSubpath();
    } else {
        path.arcMoveTo(r, a0);
        path.arcTo(r, a0, sweep);
        if (kind == ArcKind::Chord)
            path.closeSubpath();
    }
    return path;
}

// With fromCurrent, a line from the current point leads into the arc, and the arc's end becomes
// the new current point. Only pies and chords are filled.
void GdiPlayer::arc(ArcKind kind, const QRectF &box, QPointF start, QPointF end, bool fromCurrent)
{
    QPointF first, last;
    QPainterPath path = arcPath(kind, box, start, end, &first, &last);
    if (path.isEmpty())
        return;
    if (fromCurrent) {
        QPainterPath joined;
        joined.moveTo(m_dc.current);
        joined.lineTo(first);
        joined.connectPath(path);
        path = joined;
        m_dc.current = last;
    }
    paintShape(path, kind != ArcKind::Arc, true);
}

void GdiPlayer::angleArc(QPointF center, double radius, double startDegrees, double sweepDegrees)
{
    if (!std::isfinite(startDegrees) || !std::isfinite(sweepDegrees) || radius <= 0)
        return;
    // At most ten turns either way, as each turn adds more curves to the path.
    sweepDegrees = std::clamp(sweepDegrees, -3600.0, 3600.0);
    const QRectF box(center.x() - radius, center.y() - radius, 2 * radius, 2 * radius);
    QPainterPath path;
    path.moveTo(m_dc.current);
    // A helper path that only finds where the arc starts, so that the line from the current point
    // can lead there.
    QPainterPath arcOnly;
    arcOnly.arcMoveTo(box, startDegrees);
    path.lineTo(arcOnly.currentPosition());
    path.arcTo(box, startDegrees, sweepDegrees);
    m_dc.current = path.currentPosition();
    paintShape(path, false, true);
}

void GdiPlayer::polygon(const QPolygonF &points)
{
    if (points.size() < 2)
        return;
    QPainterPath p;
    p.setFillRule(m_dc.fillRule);
    p.addPolygon(points);
    p.closeSubpath();
    paintShape(p, true, true);
}

void GdiPlayer::polyline(const QPolygonF &points)
{
    if (points.size() < 2)
        return;
    QPainterPath p;
    p.addPolygon(points);
    paintShape(p, false, true);
}

// Inside a path the points go through lineTo so that they continue the open figure. Outside, they
// form one path, so the stroke has proper joins.
void GdiPlayer::polylineTo(const QPolygonF &points)
{
    if (points.isEmpty())
        return;
    if (m_inPath) {
        for (const QPointF &p : points)
            lineTo(p);
        return;
    }
    QPainterPath p;
    p.moveTo(m_dc.current);
    for (const QPointF &q : points)
        p.lineTo(q);
    paintShape(p, false, true);
    m_dc.current = points.last();
}

// All polygons go into one path, so the fill rule sees them together and an inner one can cut a
// hole. Filled one by one, the holes would be painted over.
void GdiPlayer::polyPolygon(const std::vector<QPolygonF> &polygons)
{
    QPainterPath p;
    p.setFillRule(m_dc.fillRule);
    for (const QPolygonF &poly : polygons) {
        if (poly.size() < 2)
            continue;
        p.addPolygon(poly);
        p.closeSubpath();
    }
    if (!p.isEmpty())
        paintShape(p, true, true);
}

void GdiPlayer::polyPolyline(const std::vector<QPolygonF> &lines)
{
    QPainterPath p;
    for (const QPolygonF &line : lines)
        if (line.size() >= 2)
            p.addPolygon(line);
    if (!p.isEmpty())
        paintShape(p, false, true);
}

void GdiPlayer::polyBezier(const QPolygonF &points, bool fromCurrent)
{
    QPainterPath p;
    qsizetype i = 0;
    if (fromCurrent) {
        // To continue the open figure, the path collected so far is taken over, extended and put
        // back below. Adding the curves with addPath would start a separate figure instead.
        if (m_inPath && m_haveFigure) {
            p = m_path;
            m_path = QPainterPath();
        } else {
            p.moveTo(m_dc.current);
        }
    } else {
        if (points.isEmpty())
            return;
        p.moveTo(points[0]);
        i = 1;
    }
    // Each curve takes three points, and an incomplete group at the end is dropped. With seven
    // points and the first as the start, the curves use 1 to 3 and 4 to 6.
    for (; i + 2 < points.size(); i += 3)
        p.cubicTo(points[i], points[i + 1], points[i + 2]);
    if (fromCurrent && i > 0)
        m_dc.current = points[i - 1];
    if (m_inPath) {
        if (fromCurrent && m_haveFigure) {
            m_path = p;
        } else {
            m_path.addPath(p);
        }
        m_haveFigure = true;
        return;
    }
    paintShape(p, false, true);
}

// Each type byte holds an action, 6 for move, 2 for line and 4 for curve, plus bit 1 to close the
// figure. A curve uses three points, so i moves on to its last one, whose byte then decides about
// closing and whose position becomes the current point.
void GdiPlayer::polyDraw(const QPolygonF &points, const std::vector<quint8> &types)
{
    QPainterPath p;
    p.moveTo(m_dc.current);
    const qsizetype n = std::min<qsizetype>(points.size(), qsizetype(types.size()));
    for (qsizetype i = 0; i < n; ++i) {
        const quint8 type = types[size_t(i)] & ~1;
        if (type == 6) {
            p.moveTo(points[i]);
        } else if (type == 2) {
            p.lineTo(points[i]);
        } else if (type == 4 && i + 2 < n) {
            p.cubicTo(points[i], points[i + 1], points[i + 2]);
            i += 2;
        }
        if (types[size_t(i)] & 1)
            p.closeSubpath();
        m_dc.current = points[i];
    }
    if (m_inPath) {
        m_path.addPath(p);
        m_haveFigure = true;
        return;
    }
    paintShape(p, false, true);
}

void GdiPlayer::fillRegion(const QPainterPath &logical, const BrushSpec &brush)
{
    const QTransform t = deviceTransform();
    if (m_inPath || !usable(t))
        return;
    applyClip();
    fillDevice(t.map(logical), brush);
}

void GdiPlayer::frameRegion(const QPainterPath &logical, const BrushSpec &brush, QSizeF size)
{
    const QTransform t = deviceTransform();
    if (m_inPath || !usable(t))
        return;
    applyClip();
    QPainterPathStroker stroker;
    // The stroke is centred on the edge and the intersection keeps its inner half, so it is made
    // twice as wide: a frame of 3 pixels needs a stroke of 6.
    stroker.setWidth(std::clamp(2 * std::abs(size.width()) * AxisScale(t, QPointF(1, 0)), 1.0, 32767.0));
    const QPainterPath device = t.map(logical);
    // The stroke and the intersection cost as much as stroking, and more with many edges.
    chargeStroke(device, stroker.width());
    charge(double(device.elementCount()) * double(device.elementCount()));
    fillDevice(stroker.createStroke(device).intersected(device), brush);
}

void GdiPlayer::setPixel(QPointF p, const QColor &color)
{
    const QTransform t = deviceTransform();
    if (m_inPath || !usable(t))
        return;
    applyClip();
    const QPointF d = t.map(p);
    m_painter.fillRect(QRectF(std::floor(d.x()), std::floor(d.y()), 1, 1), color);
}

QFont GdiPlayer::deviceFont(double &rotationDegrees) const
{
    const QTransform t = deviceTransform();
    const FontSpec &f = m_dc.font;
    QFont font(f.face.isEmpty() ? QStringLiteral("Arial") : f.face);
    if (SymbolFontOf(f.face) != SymbolFont::None)
        font.setFamilies(SymbolFamilies());
    double height = f.height == 0 ? 16 : std::abs(double(f.height)) * AxisScale(t, QPointF(0, 1));
    if (f.height > 0) {
        // A positive height is the cell (ascent + descent), not the em.
        QFont probe(font);
        probe.setPixelSize(100);
        const double cell = QFontMetricsF(probe).height();
        if (cell > 0)
            height = height * 100 / cell;
    }
    const double cap = 4 * std::max(m_target.width(), m_target.height()) + 16;
    font.setPixelSize(int(std::clamp(std::round(height), 1.0, std::min(cap, 100000.0))));
    if (f.weight > 0)
        font.setWeight(QFont::Weight(std::clamp(f.weight, 1, 1000)));
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strikeOut);
    if (f.width != 0) {
        const double wanted = std::abs(double(f.width)) * AxisScale(t, QPointF(1, 0));
        const double average = QFontMetricsF(font).averageCharWidth();
        if (average > 0)
            font.setStretch(int(std::clamp(std::round(100 * wanted / average), 1.0, 4000.0)));
    }
    font.setKerning(false);
    rotationDegrees = std::fmod(f.escapement / 10.0, 360.0);
    return font;
}

void GdiPlayer::textOut(QPointF reference, const QString &fullText, const std::vector<double> &codeDx,
                        quint32 options, const QRectF *rect)
{
    const QTransform t = deviceTransform();
    if (m_inPath || !usable(t))
        return;
    // GDI itself draws at most 8192 characters in one call.
    QString text = fullText.left(8192);
    std::vector<double> dx = codeDx;
    if (const SymbolFont symbols = SymbolFontOf(m_dc.font.face); symbols != SymbolFont::None) {
        // A symbol outside the basic plane takes two units; its advance stays on the first.
        std::vector<int> units;
        const QString mapped = MapSymbolText(symbols, text, &units);
        if (dx.size() >= size_t(text.size())) {
            std::vector<double> spread;
            spread.reserve(size_t(mapped.size()));
            for (qsizetype i = 0; i < text.size(); ++i) {
                spread.push_back(dx[size_t(i)]);
                spread.insert(spread.end(), size_t(units[size_t(i)] - 1), 0.0);
            }
            dx = std::move(spread);
        } else {
            dx.clear();
        }
        text = mapped;
    }
    countPoints(text.size());
    applyClip();
    const bool updateCurrent = m_dc.textAlign & 1;
    if (updateCurrent)
        reference = m_dc.current;
    // Restored however the drawing ends: a charge below can refuse the picture.
    struct Saved
    {
        QPainter &p;
        explicit Saved(QPainter &p) : p(p) { p.save(); }
        ~Saved() { p.restore(); }
    };
    std::optional<Saved> saved(std::in_place, m_painter);
    if (rect && (options & 2)) { // ETO_OPAQUE
        chargeFill(t.map(RectPath(*rect)));
        m_painter.fillPath(t.map(RectPath(*rect)), m_dc.bkColor);
    }
    if (rect && (options & 4)) // ETO_CLIPPED
        m_painter.setClipPath(t.map(RectPath(*rect)), Qt::IntersectClip);

    double angle = 0;
    const QFont font = deviceFont(angle);
    if (!m_dc.world.isIdentity()) {
        // Text turns with a rotating world transform; a page that counts y upwards turns
        // the angle's sense round.
        const QPointF axis = m_dc.world.map(QPointF(1, 0)) - m_dc.world.map(QPointF(0, 0));
        double worldAngle = QLineF(QPointF(0, 0), axis).angle();
        if (t.determinant() * m_dc.world.determinant() < 0)
            worldAngle = -worldAngle;
        angle += worldAngle;
    }
    const QFontMetricsF metrics(font);
    // Each glyph is rasterised as a whole, up to the size of the target.
    const double glyph = std::min(double(font.pixelSize()) * font.pixelSize(),
                                  Area(m_target) + 1);
    charge(double(text.size()) * (glyph + font.pixelSize()));
    const double scaleX = AxisScale(t, QPointF(1, 0));
    // As GDI: a world transform (and the EMF's frame stretched onto the output, which
    // GDI plays as one) that scales x and y apart stretches the glyphs themselves; the
    // page mapping of the old records only places them.
    const QTransform stretching = m_dc.world * m_toOutput;
    double stretch = AxisScale(stretching, QPointF(1, 0)) / AxisScale(stretching, QPointF(0, 1));
    if (!std::isfinite(stretch) || stretch <= 0 || std::abs(stretch - 1) < 1e-3)
        stretch = 1;
    stretch = std::clamp(stretch, 1 / 32.0, 32.0); // Qt rasterises each stretched glyph whole
    if (stretch > 1) // wider glyphs cover more pixels
        charge(double(text.size()) * glyph * (stretch - 1));
    const bool perChar = !dx.empty() && dx.size() >= size_t(text.size());
    double total = 0;
    if (perChar) {
        for (qsizetype i = 0; i < text.size(); ++i)
            total += dx[size_t(i)] * scaleX;
    } else {
        total = metrics.horizontalAdvance(text) * stretch;
    }
    double x0 = 0, y0 = 0;
    switch (m_dc.textAlign & 6) {
    case 2: x0 = -total; break; // TA_RIGHT
    case 6: x0 = -total / 2; break; // TA_CENTER
    default: break;
    }
    switch (m_dc.textAlign & 24) {
    case 0: y0 = metrics.ascent(); break; // TA_TOP
    case 8: y0 = -metrics.descent(); break; // TA_BOTTOM
    default: break; // TA_BASELINE
    }
    m_painter.translate(t.map(reference));
    m_painter.rotate(-angle);
    // From here x is in unstretched glyph units.
    m_painter.scale(stretch, 1);
    if (m_dc.bkMode == Opaque && !(rect && (options & 2)))
        m_painter.fillRect(QRectF(x0 / stretch, y0 - metrics.ascent(), total / stretch, metrics.height()),
                           m_dc.bkColor);
    m_painter.setFont(font);
    m_painter.setPen(m_dc.textColor);
    // Stretched glyphs as outlines: Qt's cache of transformed glyph images fails on small
    // fonts stretched far one way.
    const auto drawGlyphs = [&](QPointF at, const QString &glyphs) {
        if (stretch == 1) {
            m_painter.drawText(at, glyphs);
            return;
        }
        QPainterPath outline;
        outline.addText(at, font, glyphs);
        m_painter.fillPath(outline, m_dc.textColor);
    };
    if (perChar) {
        double x = x0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            qsizetype n = 1;
            if (text[i].isHighSurrogate() && i + 1 < text.size())
                n = 2;
            if (!text[i].isSpace())
                drawGlyphs(QPointF(x / stretch, y0), text.mid(i, n));
            for (qsizetype k = 0; k < n; ++k)
                x += dx[size_t(i + k)] * scaleX;
            i += n - 1;
        }
    } else {
        drawGlyphs(QPointF(x0 / stretch, y0), text);
    }
    saved.reset();
    if (updateCurrent && scaleX > 0) {
        const double advance = total / scaleX;
        const double a = angle * M_PI / 180;
        m_dc.current += QPointF(advance * std::cos(a), -advance * std::sin(a));
    }
}

void GdiPlayer::drawImage(const QRectF &dest, const QRectF &source, const QImage &image,
                          quint32 rop, qreal opacity)
{
    const QTransform t = deviceTransform();
    if (m_inPath || !usable(t) || image.isNull() || source.width() == 0 || source.height() == 0
        || dest.width() == 0 || dest.height() == 0)
        return;
    applyClip();
    const double sx = dest.width() / source.width(), sy = dest.height() / source.height();
    const QTransform place(sx, 0, 0, sy, dest.x() - source.x() * sx, dest.y() - source.y() * sy);
    const QTransform whole = place * t;
    if (!usable(whole))
        return;
    bool invert = false;
    QPainter::CompositionMode mode = ModeForRop(rop, invert);
    if (!m_rasterOps && mode != QPainter::CompositionMode_SourceOver) {
        if (rop == 0x008800C6) // a mask drawn alone would paint its shape black
            return;
        mode = QPainter::CompositionMode_SourceOver;
    }
    QImage picture = image;
    if (invert)
        picture.invertPixels();
    // Every output pixel it covers is sampled from the bitmap; charged before the painter
    // is saved, so that a refusal leaves its saved states as they were.
    chargeArea(whole.mapRect(source), 4);
    m_painter.save();
    m_painter.setWorldTransform(whole * m_outer);
    // Enlarged bitmaps keep their hard pixel edges, as GDI's stretching does; reduced
    // ones are smoothed.
    const bool enlarged = AxisScale(whole, QPointF(1, 0)) >= 1 && AxisScale(whole, QPointF(0, 1)) >= 1;
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, !enlarged);
    m_painter.setCompositionMode(mode);
    m_painter.setOpacity(opacity);
    m_painter.drawImage(source.topLeft(), picture, source);
    m_painter.restore();
}

// Fills a rectangle by raster operation without a source bitmap. The two inverting codes need the
// pixels below, so on a device without raster operations they draw nothing. Codes not listed fill
// with the current brush.
void GdiPlayer::patBlt(const QRectF &dest, quint32 rop)
{
    const QTransform t = deviceTransform();
    if (m_inPath || !usable(t))
        return;
    applyClip();
    const QPainterPath device = t.map(RectPath(dest));
    chargeFill(device);
    switch (rop) {
    case 0x00000042: m_painter.fillPath(device, Qt::black); break; // BLACKNESS
    case 0x00FF0062: m_painter.fillPath(device, Qt::white); break; // WHITENESS
    case 0x00AA0029: break;                                        // destination unchanged
    case 0x00550009:                                                // DSTINVERT
    case 0x005A0049:                                                // PATINVERT
        if (m_rasterOps) {
            m_painter.save();
            m_painter.setCompositionMode(rop == 0x00550009 ? QPainter::RasterOp_NotDestination
                                                           : QPainter::RasterOp_SourceXorDestination);
            m_painter.fillPath(device, rop == 0x00550009 ? QColor(Qt::white) : m_dc.brush.color);
            m_painter.restore();
        }
        break;
    default: fillDevice(device, m_dc.brush); break;
    }
}

void GdiPlayer::gradientRect(const QRectF &r, const QColor &from, const QColor &to, bool vertical)
{
    const QTransform t = deviceTransform();
    if (m_inPath || !usable(t) || r.width() == 0 || r.height() == 0)
        return;
    applyClip();
    const QRectF n = r.normalized();
    QLinearGradient gradient(n.topLeft(), vertical ? n.bottomLeft() : n.topRight());
    // GDI shades from the first vertex's side whatever the order of the corners.
    const bool flipped = vertical ? r.top() > r.bottom() : r.left() > r.right();
    gradient.setColorAt(0, flipped ? to : from);
    gradient.setColorAt(1, flipped ? from : to);
    QBrush brush(gradient);
    brush.setTransform(t);
    const QPainterPath device = t.map(RectPath(n));
    chargeFill(device);
    m_painter.fillPath(device, brush);
}

void GdiPlayer::gradientTriangle(const QPointF p[3], const QColor c[3])
{
    const QTransform t = deviceTransform();
    if (m_inPath || !usable(t))
        return;
    applyClip();
    // Shaded as small triangles, each in the colour at its centre: Qt has no shading
    // between three colours.
    const QPointF d[3] = {t.map(p[0]), t.map(p[1]), t.map(p[2])};
    QPainterPath whole;
    whole.addPolygon(QPolygonF{d[0], d[1], d[2]});
    chargeFill(whole);
    // Pieces of about 8 pixels, at most 16 to a side; each piece is a call of its own.
    const double longest = std::max({QLineF(d[0], d[1]).length(), QLineF(d[1], d[2]).length(),
                                     QLineF(d[2], d[0]).length()});
    const int N = std::isfinite(longest) ? int(std::clamp(std::ceil(longest / 8), 1.0, 16.0)) : 1;
    charge(double(N) * N * 2 * 1000);
    const auto at = [&](double a, double b) { // barycentric: a of p1, b of p2
        return d[0] + a * (d[1] - d[0]) + b * (d[2] - d[0]);
    };
    const auto colour = [&](double a, double b) {
        const double w0 = 1 - a - b;
        const auto mix = [&](int c0, int c1, int c2) {
            return std::clamp(int(std::lround(w0 * c0 + a * c1 + b * c2)), 0, 255);
        };
        return QColor(mix(c[0].red(), c[1].red(), c[2].red()),
                      mix(c[0].green(), c[1].green(), c[2].green()),
                      mix(c[0].blue(), c[1].blue(), c[2].blue()));
    };
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, false); // no seams between the pieces
    m_painter.setPen(Qt::NoPen);
    for (int i = 0; i < N; ++i) {
        for (int j = 0; i + j < N; ++j) {
            const double a = double(i) / N, b = double(j) / N, s = 1.0 / N;
            QPolygonF up;
            up << at(a, b) << at(a + s, b) << at(a, b + s);
            m_painter.setBrush(colour(a + s / 3, b + s / 3));
            m_painter.drawPolygon(up);
            if (i + j + 1 < N) {
                QPolygonF down;
                down << at(a + s, b) << at(a + s, b + s) << at(a, b + s);
                m_painter.setBrush(colour(a + 2 * s / 3, b + 2 * s / 3));
                m_painter.drawPolygon(down);
            }
        }
    }
    m_painter.restore();
}

// --- paths -----------------------------------------------------------------------

void GdiPlayer::beginPath()
{
    m_inPath = true;
    m_pathReady = false;
    m_haveFigure = false;
    m_path = QPainterPath();
}

void GdiPlayer::endPath()
{
    if (!m_inPath)
        return;
    m_inPath = false;
    m_pathReady = true;
}

void GdiPlayer::abortPath()
{
    m_inPath = false;
    m_pathReady = false;
    m_path = QPainterPath();
}

// After closing, a further line starts a new figure at the current point, which closing does not
// move.
void GdiPlayer::closeFigure()
{
    if (m_inPath && m_haveFigure) {
        m_path.closeSubpath();
        m_haveFigure = false;
    }
}

// The path is copied first because abortPath empties it. After that a second fill or stroke finds
// no ready path and does nothing. The fill rule is the one in force now, not the one at beginPath.
void GdiPlayer::fillPath()
{
    if (!m_pathReady)
        return;
    QPainterPath p = m_path;
    p.setFillRule(m_dc.fillRule);
    abortPath();
    paintShape(p, true, false);
}

void GdiPlayer::strokePath()
{
    if (!m_pathReady)
        return;
    const QPainterPath p = m_path;
    abortPath();
    paintShape(p, false, true);
}

void GdiPlayer::strokeAndFillPath()
{
    if (!m_pathReady)
        return;
    QPainterPath p = m_path;
    p.setFillRule(m_dc.fillRule);
    abortPath();
    paintShape(p, true, true);
}

void GdiPlayer::selectClipPath(int mode)
{
    if (!m_pathReady)
        return;
    // The path is used up even when the transform cannot map it, in which case the clip stays as
    // it was.
    const QTransform t = deviceTransform();
    QPainterPath p = m_path;
    p.setFillRule(m_dc.fillRule);
    abortPath();
    if (!usable(t))
        return;
    const QPainterPath device = t.map(p);
    combineClip(&device, mode);
}

// Replaces the curves by straight segments and leaves the path ready, so a fill, stroke or clip
// can still follow.
void GdiPlayer::flattenPath()
{
    if (!m_pathReady)
        return;
    QPainterPath flat;
    for (const QPolygonF &poly : m_path.toSubpathPolygons())
        flat.addPolygon(poly);
    m_path = flat;
}

} // namespace metafile
