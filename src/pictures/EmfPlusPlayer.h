#pragma once

// EMF+ records (the drawing of GDI+, carried in the comment records of an EMF) played
// onto the same painter as the plain records. A file with an EMF+ header is drawn as
// GDI+ draws it: from its EMF+ records, the plain records only where an EMF+ GetDC record
// hands the drawing to them.

#include <QBrush>
#include <QFont>
#include <QPen>

#include <array>
#include <memory>

#include "pictures/MetafilePlayer.h"

namespace metafile {

// The EMF+ header in the first comment of a file, or null.
struct EmfPlusHeader
{
    bool present = false;
    bool dual = false; // the plain records draw the same picture
    double dpiX = 96, dpiY = 96;
};

constexpr quint32 EmfPlusSignature = 0x2B464D45; // "EMF+"

// The EMF+ records inside one comment record (its whole bytes), or an empty span when it
// carries none.
ByteSpan EmfPlusRecordsOf(ByteSpan comment);
// Whether the EMF+ records of a comment are framed soundly.
bool EmfPlusFramingSound(ByteSpan records);
EmfPlusHeader ReadEmfPlusHeader(ByteSpan records);

class EmfPlusPlayer
{
public:
    EmfPlusPlayer(GdiPlayer &gdi, const EmfPlusHeader &header);
    ~EmfPlusPlayer();
    EmfPlusPlayer(const EmfPlusPlayer &) = delete;
    EmfPlusPlayer &operator=(const EmfPlusPlayer &) = delete;

    // The EMF+ records of one comment.
    void play(ByteSpan records);
    // Whether the plain records that follow are to be drawn (after GetDC, up to the next
    // EMF+ record).
    bool plainRecordsWanted() const { return m_getDc; }

    struct Object;
    struct State;

private:
    void playRecord(quint16 type, quint16 flags, ByteSpan data);
    void object(quint16 flags, ByteSpan data);
    void parseObject(int id, int type, ByteSpan data);
    // The object in a slot, or null: ids come from the file, slots are 0 to 63.
    const Object *objectAt(quint32 id) const;

    QTransform worldToOutput() const;
    double unitToDevicePixels(int unit, bool vertical = false) const;
    bool brushFor(quint16 flags, quint32 brushId, QBrush &brush, QColor *back = nullptr) const;
    bool penFor(quint32 penId, QPen &pen, const QTransform &full) const;
    void fill(const QPainterPath &world, const QBrush &brush, const QColor &back = Qt::transparent);
    void stroke(const QPainterPath &world, quint32 penId);
    void combineClip(const QPainterPath &world, int mode, bool infinite = false);
    void drawImage(int imageId, const QRectF &source, int sourceUnit, const QPointF points[3]);
    // A WMF or EMF held by an image object, its frame at frame drawn through frameToOutput.
    void drawMetafile(const QByteArray &bytes, const QRectF &frame, const QTransform &frameToOutput);
    void drawString(quint16 flags, ByteSpan data);
    void drawDriverString(quint16 flags, ByteSpan data);
    void save(quint32 index, const QTransform *containerTransform);
    void restore(quint32 index);

    GdiPlayer &g;
    EmfPlusHeader m_header;
    QTransform m_deviceToOutput;
    QTransform m_world;
    int m_pageUnit = 2; // pixels
    double m_pageScale = 1;
    bool m_getDc = false;
    bool m_smooth = true; // GDI+ stretches bitmaps bilinearly unless told otherwise
    std::array<std::unique_ptr<Object>, 64> m_objects;
    std::vector<std::pair<quint32, std::unique_ptr<State>>> m_saved;
    // An object whose data spans several records.
    int m_continuedId = -1;
    int m_continuedType = 0;
    qint64 m_continuedTotal = 0;
    QByteArray m_continued;
};

} // namespace metafile
