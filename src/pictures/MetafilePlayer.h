#pragma once

// The drawing core shared by the WMF and EMF record players: the device context of the
// recording program (objects, mapping, clipping, paths, current position) replayed onto
// a QPainter. Every read of record bytes is bounds-checked; the limits below keep a
// hostile file from exhausting memory or time.

#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <cstring>
#include <set>
#include <vector>

namespace metafile {

struct Limits
{
    qint64 maxRecords = 4'000'000;
    int maxObjects = 65535;
    qint64 maxPointsPerCall = 1'000'000;
    qint64 maxTotalPoints = 16'000'000;
    qint64 maxBitmapPixels = 64'000'000;
    qint64 maxTotalBitmapPixels = 256'000'000;
    int maxSavedStates = 1024;
    int maxMilliseconds = 10'000;
    // The drawing budget in pixel operations, estimated before each call reaches the
    // rasteriser (a wide pen costs its width times the length it sweeps, a fill its area
    // and edges): the time limit alone is checked between records, and one record with a
    // wide pen can take minutes inside a single call. The budget grows with the target.
    double paintCostPerTargetPixel = 400;
    double minPaintCost = 400'000'000;
};

// The whole file is refused: damaged framing, a limit reached. The text completes
// "The picture file X is damaged: ..." or "... cannot be loaded: ...".
struct Failure
{
    enum Kind { Damaged, CannotLoad } kind;
    QString reason;
};

// The framing faults both record walkers report, worded once.
Failure ImpossibleRecordSize(qsizetype at);
Failure RecordPastEnd(qsizetype at);
Failure ShorterThanAnnounced(qint64 announced, qsizetype size);

// A read past the end of one record: that record is skipped, as GDI skips a record it
// cannot play.
struct RecordOverrun
{
};

class ByteSpan
{
public:
    ByteSpan() = default;
    ByteSpan(const uchar *data, qsizetype size) : m_data(data), m_size(size) {}

    qsizetype size() const { return m_size; }
    const uchar *data() const { return m_data; }
    bool has(qsizetype offset, qsizetype count) const
    {
        return offset >= 0 && count >= 0 && offset <= m_size && count <= m_size - offset;
    }
    void need(qsizetype offset, qsizetype count) const
    {
        if (!has(offset, count))
            throw RecordOverrun{};
    }
    quint8 u8(qsizetype o) const { need(o, 1); return m_data[o]; }
    quint16 u16(qsizetype o) const { need(o, 2); return quint16(m_data[o] | m_data[o + 1] << 8); }
    qint16 i16(qsizetype o) const { return qint16(u16(o)); }
    quint32 u32(qsizetype o) const
    {
        need(o, 4);
        return quint32(m_data[o]) | quint32(m_data[o + 1]) << 8 | quint32(m_data[o + 2]) << 16
            | quint32(m_data[o + 3]) << 24;
    }
    qint32 i32(qsizetype o) const { return qint32(u32(o)); }
    float f32(qsizetype o) const
    {
        const quint32 bits = u32(o);
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }
    ByteSpan sub(qsizetype offset, qsizetype count) const
    {
        need(offset, count);
        return ByteSpan(m_data + offset, count);
    }

private:
    const uchar *m_data = nullptr;
    qsizetype m_size = 0;
};

QColor ColorFromRef(quint32 colorRef);

// A packed or split device-independent bitmap; a null image when it is malformed.
// Throws Failure when its header asks for more pixels than the limits allow.
QImage DecodeDib(ByteSpan header, ByteSpan bits, qint64 maxPixels, bool keepAlpha = false);
// The size of the header and colour table at the start of a packed DIB, or -1.
qsizetype PackedDibHeaderSize(ByteSpan dib);

class GdiPlayer;

// Decodes and draws one bitmap record. source in image pixels; when sourceFromBottom
// (the DIB's own coordinates) its y counts up from the last row. An empty source is the
// whole bitmap.
void DrawDib(GdiPlayer &player, ByteSpan header, ByteSpan bits, const QRectF &dest,
             QRectF source, bool sourceFromBottom, quint32 rop, qreal opacity = 1.0,
             bool keepAlpha = false);
// A packed DIB (header, colour table, bits in one block).
void DrawPackedDib(GdiPlayer &player, ByteSpan dib, const QRectF &dest, const QRectF &source,
                   bool sourceFromBottom, quint32 rop);
QImage DecodePackedDib(ByteSpan dib, qint64 maxPixels);
// A 1 bit per pixel image as two colour indices (0 and 1), or a null image when it is
// another depth.
QImage AsMonochromeIndices(const QImage &image);
// SetDIBitsToDevice: a DIB whose bits hold only scans first to first + count - 1 (from the
// bottom of a bottom-up DIB) of its full height; dest and source in logical units and
// DIB pixels from the bottom.
void DrawDibScans(GdiPlayer &player, ByteSpan header, ByteSpan bits, QRectF dest, QRectF source,
                  qint64 firstScan, qint64 scanCount);

// Single-byte (or DBCS) text in the code page of a font's character set.
QString DecodeAnsi(ByteSpan bytes, quint8 charset);

struct PenSpec
{
    bool null = false;
    quint32 style = 0;      // PS_* with end cap and join bits
    double width = 0;       // logical units; 0 is one device pixel
    bool cosmetic = true;   // always one device pixel
    bool legacy = true;     // CreatePen: round ends and joins, styles only when thin
    QColor color = Qt::black;
    std::vector<double> dashes; // PS_USERSTYLE lengths in logical units
};

struct BrushSpec
{
    enum Style { Solid, Null, Hatched, Pattern } style = Solid;
    QColor color = Qt::white;
    int hatch = 0;
    QImage pattern;
    // A monochrome pattern takes the text colour for its 0 bits and the background
    // colour for its 1 bits where it is drawn, as in GDI.
    bool monochrome = false;
};

struct FontSpec
{
    qint32 height = 0;
    qint32 width = 0;
    qint32 escapement = 0; // tenths of a degree, counter-clockwise
    qint32 weight = 400;
    bool italic = false, underline = false, strikeOut = false;
    quint8 charset = 0;
    QString face;
};

struct GdiObject
{
    enum Type { Empty, Pen, Brush, Font, Palette, Region, Other } type = Empty;
    PenSpec pen;
    BrushSpec brush;
    FontSpec font;
    QPainterPath region; // logical units
};

// The pen and brush that the old GDI records describe by style, width and colour; the
// WMF and EMF records differ only in field sizes.
GdiObject LogicalPen(quint32 style, qint32 width, quint32 colorRef);
GdiObject LogicalBrush(quint32 style, quint32 colorRef, quint32 hatch);

enum MapMode { MmText = 1, MmLoMetric, MmHiMetric, MmLoEnglish, MmHiEnglish, MmTwips, MmIsotropic, MmAnisotropic };

struct DcState
{
    PenSpec pen;
    BrushSpec brush;
    FontSpec font;
    QColor textColor = Qt::black;
    QColor bkColor = Qt::white;
    int bkMode = 2; // OPAQUE
    int rop2 = 13;  // R2_COPYPEN: how pens and brushes combine with what is there
    quint32 textAlign = 0;
    Qt::FillRule fillRule = Qt::OddEvenFill;
    int mapMode = MmText;
    QPointF windowOrg, viewportOrg;
    QSizeF windowExt{1, 1}, viewportExt{1, 1};
    QTransform world;
    QPointF current;
    bool clockwise = false;
    bool hasClip = false;
    QPainterPath clip; // output device pixels
    // SetMetaRgn: a second clip that the clip region can no longer widen.
    bool hasMeta = false;
    QPainterPath meta;
};

enum class ArcKind { Arc, Chord, Pie };

class GdiPlayer
{
public:
    GdiPlayer(QPainter &painter, const QRectF &target, const Limits &limits);
    ~GdiPlayer();
    GdiPlayer(const GdiPlayer &) = delete;
    GdiPlayer &operator=(const GdiPlayer &) = delete;

    DcState &dc() { return m_dc; }
    const Limits &limits() const { return m_limits; }
    bool inPath() const { return m_inPath; }

    // Reference device: pixels per millimetre for the fixed mapping modes, and the
    // transform from reference device pixels to the output.
    void setReferenceDevice(double pixelsPerMmX, double pixelsPerMmY, const QTransform &toOutput);
    // WMF: the window maps onto the output target; viewport records are not played.
    void fixViewportToTarget();
    bool viewportFixed() const { return m_viewportFixed; }
    const QTransform &referenceToOutput() const { return m_toOutput; }

    // Once per record: the record limit and the time limit.
    void tick();
    qint64 elapsedMilliseconds() const { return m_clock.elapsed(); }
    // Before a call draws or stores this many points.
    void countPoints(qint64 points);
    void countBitmapPixels(qint64 pixels);
    // The estimated cost of filling or stroking a path in output pixels (or of drawing a
    // device rectangle), charged against the drawing budget before the call.
    void chargeFill(const QPainterPath &device);
    void chargeStroke(const QPainterPath &device, double penWidth);
    void chargeArea(const QRectF &device, double times = 1);
    double paintCost() const { return m_paintCost; }
    // Text: each glyph is rasterised as a whole, up to the size of the target.
    void chargeGlyphs(qsizetype count, double pixelSize);

    // For a second record player on the same picture (EMF+): the painter with the clip in
    // force (draw between save and restore), and the target in painter coordinates.
    QPainter &painterForDrawing();
    const QRectF &target() const { return m_target; }
    bool usableTransform(const QTransform &t) const { return usable(t); }
    // The clip in output pixels, or none.
    void setClip(const QPainterPath *device);

    // --- objects ---------------------------------------------------------------
    void reserveObjects(qsizetype count);
    int addObjectAtLowestFree(const GdiObject &object); // WMF; -1 when full
    void setObject(quint32 index, const GdiObject &object);  // EMF
    void selectObject(quint32 index);
    void selectStockObject(quint32 stockId);
    void deleteObject(quint32 index);
    const GdiObject *object(quint32 index) const;

    // --- state -----------------------------------------------------------------
    void saveDc();
    void restoreDc(int which); // negative: relative; positive: absolute
    // SetMapMode: the extents follow the mode, as in GDI.
    void setMapMode(int mode);
    void setWindowOrg(QPointF p) { m_dc.windowOrg = p; }
    void setWindowExt(QSizeF s);
    void setViewportOrg(QPointF p);
    void setViewportExt(QSizeF s);
    void setWorldTransform(const QTransform &t);
    QTransform deviceTransform() const; // logical to output pixels

    // --- clipping --------------------------------------------------------------
    void intersectClipRect(const QRectF &logical);
    void excludeClipRect(const QRectF &logical);
    // region in output pixels; mode RGN_AND 1, OR 2, XOR 3, DIFF 4, COPY 5; null: no clip
    void combineClip(const QPainterPath *devicePath, int mode);
    void resetClip();
    void setMetaRegion();
    void offsetClip(QPointF logical);

    // --- drawing ---------------------------------------------------------------
    void moveTo(QPointF p);
    void lineTo(QPointF p);
    void rectangle(const QRectF &r);
    void roundRect(const QRectF &r, QSizeF corner);
    void ellipse(const QRectF &r);
    void arc(ArcKind kind, const QRectF &box, QPointF start, QPointF end, bool fromCurrent = false);
    void angleArc(QPointF center, double radius, double startDegrees, double sweepDegrees);
    void polygon(const QPolygonF &points);
    void polyline(const QPolygonF &points);
    void polylineTo(const QPolygonF &points);
    void polyPolygon(const std::vector<QPolygonF> &polygons);
    void polyPolyline(const std::vector<QPolygonF> &lines);
    void polyBezier(const QPolygonF &points, bool fromCurrent);
    void polyDraw(const QPolygonF &points, const std::vector<quint8> &types);
    void fillRegion(const QPainterPath &logical, const BrushSpec &brush);
    void frameRegion(const QPainterPath &logical, const BrushSpec &brush, QSizeF size);
    void setPixel(QPointF p, const QColor &color);
    // options: ETO_OPAQUE 2, ETO_CLIPPED 4, ETO_PDY 0x2000; dx in logical units.
    void textOut(QPointF reference, const QString &text, const std::vector<double> &dx,
                 quint32 options, const QRectF *rect);
    // Source rectangle in image pixels from the top-left; dest in logical units.
    void drawImage(const QRectF &dest, const QRectF &source, const QImage &image, quint32 rop,
                   qreal opacity = 1.0);
    void patBlt(const QRectF &dest, quint32 rop);
    // GradientFill: a rectangle shaded from one colour to the other across (or down), or
    // a triangle shaded between its corners' colours; in logical units.
    void gradientRect(const QRectF &r, const QColor &from, const QColor &to, bool vertical);
    void gradientTriangle(const QPointF p[3], const QColor c[3]);

    // --- paths -----------------------------------------------------------------
    void beginPath();
    void endPath();
    void abortPath();
    void closeFigure();
    void fillPath();
    void strokePath();
    void strokeAndFillPath();
    void selectClipPath(int mode);
    void flattenPath();

private:
    bool usable(const QTransform &t) const;
    void applyClip();
    QPen devicePen(const QTransform &t) const;
    void paintShape(const QPainterPath &logical, bool fill, bool stroke);
    void fillDevice(const QPainterPath &device, const BrushSpec &brush);
    QFont deviceFont(double &rotationDegrees) const;
    QRectF insideFrame(const QRectF &r) const;
    QPainterPath arcPath(ArcKind kind, const QRectF &box, QPointF start, QPointF end,
                         QPointF *startPoint, QPointF *endPoint) const;

    QPainter &m_painter;
    QRectF m_target;
    Limits m_limits;
    QElapsedTimer m_clock;
    qint64 m_records = 0;
    qint64 m_points = 0;
    qint64 m_bitmapPixels = 0;
    double m_paintCost = 0;
    double m_paintBudget = 0;
    void charge(double cost);
    double m_pxPerMmX = 96 / 25.4, m_pxPerMmY = 96 / 25.4;
    QTransform m_toOutput;
    QTransform m_outer; // the caller's painter transform
    bool m_viewportFixed = false;
    bool m_rasterOps = false;
    bool m_clipDirty = true;

    DcState m_dc;
    std::vector<DcState> m_saved;
    std::vector<GdiObject> m_objects;
    std::set<size_t> m_freeSlots; // WMF: emptied slots below m_objects.size()

    bool m_inPath = false;
    bool m_haveFigure = false;
    QPainterPath m_path;     // logical units
    bool m_pathReady = false;
};

} // namespace metafile
