#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <vector>

#include "common/CoverGeometry.h"
#include "common/DiscGeometry.h"

// The stored form of a cover set: fixed-size records of fixed-offset fields, read and
// written field by field (never by copying structs, through the field tables of
// RecordFields.h), so the byte layout does not depend on the compiler. Strings are held
// whole in Unicode here; the codec converts them to Windows-1252 and cuts them to their
// field at the byte boundary (a cover file keeps the whole form after the record, see
// CoverExtension.h).

// The cover an element lies on, as stored: 0 front, 1 inside, 3 back (2 is unused).
namespace CoverKind {
constexpr quint8 Front = 0;
constexpr quint8 Inside = 1;
constexpr quint8 Back = 3;
constexpr bool isValid(quint8 kind) { return kind == Front || kind == Inside || kind == Back; }
} // namespace CoverKind

// Highest stored values of the picture element's one-byte enumerations
// (TVyxImageType itNone..itJpg, TFitStyle fsNone..fsAllBack).
constexpr quint8 MaxImageType = 4;
constexpr quint8 MaxFitStyle = 5;

constexpr float CoverZoom = DefaultCoverZoom;

// ---------------------------------------------------------------------------------------
// Text slot
// ---------------------------------------------------------------------------------------

namespace TextSlotLayout {
constexpr int Size = 364;
constexpr int Text = 0, TextCapacity = 255;
constexpr int XPosCm = 256, YPosCm = 260, XPosInches = 264, YPosInches = 268;
constexpr int RealFontSize = 272;
constexpr int FontName = 276, FontNameCapacity = 50;
constexpr int FontSize = 328, FontStyle = 332, FontColor = 336, Angle = 340;
constexpr int Transparent = 344, BackColor = 348, Cover = 352, ArrayIndex = 356, zoom = 360;
} // namespace TextSlotLayout

struct TextSlotRecord
{
    QString Text; // empty means the slot is empty
    float XPosCm = 0, YPosCm = 0, XPosInches = 0, YPosInches = 0;
    qint32 RealFontSize = 0;
    QString FontName;
    qint32 FontSize = 0;
    quint8 FontStyle = 0; // bit 0 bold, 1 italic, 2 underline, 3 strike-out
    qint32 FontColor = 0;
    qint32 Angle = 0;
    bool Transparent = false;
    qint32 BackColor = 0;
    quint8 Cover = CoverKind::Front;
    qint32 ArrayIndex = 0;
    float zoom = 0;

    bool isEmpty() const { return Text.isEmpty(); }
    bool operator==(const TextSlotRecord &) const = default;
};

// ---------------------------------------------------------------------------------------
// Image slot
// ---------------------------------------------------------------------------------------

namespace ImageSlotLayout {
constexpr int Size = 312;
constexpr int XPosCm = 0, YPosCm = 4, XPosInches = 8, YPosInches = 12;
constexpr int ImageFileName = 16, ImageFileNameCapacity = 255;
constexpr int ImageType = 272;
constexpr int WidthCm = 276, HeightCm = 280, WidthInches = 284, HeightInches = 288;
constexpr int Angle = 292, FitStyle = 296, Cover = 297, ArrayIndex = 300, Order = 304, zoom = 308;
} // namespace ImageSlotLayout

struct ImageSlotRecord
{
    float XPosCm = 0, YPosCm = 0, XPosInches = 0, YPosInches = 0;
    QString ImageFileName; // empty means the slot is empty
    quint8 ImageType = 0;
    float WidthCm = 0, HeightCm = 0, WidthInches = 0, HeightInches = 0;
    qint32 Angle = 0;
    quint8 FitStyle = 0;
    quint8 Cover = CoverKind::Front;
    qint32 ArrayIndex = 0;
    qint32 Order = 0;
    float zoom = 0;

    bool isEmpty() const { return ImageFileName.isEmpty(); }
    bool operator==(const ImageSlotRecord &) const = default;
};

// ---------------------------------------------------------------------------------------
// The whole cover set
// ---------------------------------------------------------------------------------------

namespace CoverDocumentLayout {
constexpr int TextSlotCount = ::TextSlotCount;
constexpr int ImageSlotCount = ::ImageSlotCount;
constexpr int TextSlots = 0;
constexpr int ImageSlots = TextSlots + TextSlotCount * TextSlotLayout::Size; // 36764
constexpr int Version = ImageSlots + ImageSlotCount * ImageSlotLayout::Size; // 52676
constexpr int VersionCapacity = 10;
constexpr int Reserved = Version + 1 + VersionCapacity; // 52687
constexpr int ReservedCapacity = 255;
constexpr int Size = Reserved + 1 + ReservedCapacity + 1; // 52944, with one pad byte
} // namespace CoverDocumentLayout

constexpr int CoverDocumentSize = CoverDocumentLayout::Size;
static_assert(CoverDocumentSize == 52944);

inline const QString CoverDocumentVersion = QStringLiteral("0.9");

// The CD label's elements (stored after the record, see DiscLabel.h): the slot records
// of the covers, positions counting from the label square's top-left corner.
struct DiscText
{
    TextSlotRecord text;
    RingPath ring;
    bool operator==(const DiscText &) const = default;
};

struct DiscPicture
{
    ImageSlotRecord picture;
    bool fitLabel = false; // covers the whole label, proportions kept, cut to the ring
    bool operator==(const DiscPicture &) const = default;
};

struct DiscLabel
{
    std::vector<DiscText> texts;      // drawn in this order, above the pictures
    std::vector<DiscPicture> pictures; // drawn in this order, lowest first

    bool isEmpty() const { return texts.empty() && pictures.empty(); }
    bool operator==(const DiscLabel &) const = default;
};

struct CoverDocument
{
    // Slot i holds text element i of the element table, slot j image element j.
    std::array<TextSlotRecord, CoverDocumentLayout::TextSlotCount> TextSlots;
    std::array<ImageSlotRecord, CoverDocumentLayout::ImageSlotCount> ImageSlots;
    QString Version = CoverDocumentVersion;
    QString Reserved; // never read by the program; kept so that a file survives a trip
    DiscLabel Disc;   // not part of the record

    bool operator==(const CoverDocument &) const = default;
};

// Empties every slot, touching nothing but the text of text slots and the file name of
// image slots: the rest of each slot keeps its values until it is written again. The
// label loses its elements.
void ClearDocumentSlots(CoverDocument &document);

// ---------------------------------------------------------------------------------------
// Codec
// ---------------------------------------------------------------------------------------
// Encoding zeroes every pad byte and every string tail, and writes an empty slot as all
// zero bytes (what an empty slot held before is never read back, and must not leak into
// a file), so one cover always gives the same bytes.
// Decoding takes any buffer: bytes missing at its end read as zero, a string length above
// its capacity is cut to the capacity, and every other value is reported as stored; use
// IsSane / Sanitized before building elements from a slot.

QByteArray EncodeTextSlot(const TextSlotRecord &slot);   // TextSlotLayout::Size bytes
QByteArray EncodeImageSlot(const ImageSlotRecord &slot); // ImageSlotLayout::Size bytes
QByteArray EncodeCoverDocument(const CoverDocument &document); // CoverDocumentSize bytes

TextSlotRecord DecodeTextSlot(QByteArrayView bytes);
ImageSlotRecord DecodeImageSlot(QByteArrayView bytes);
CoverDocument DecodeCoverDocument(QByteArrayView bytes);

// The two raw emptiness rules: the first byte of a text slot, byte 16 of an image slot.
bool IsEmptyTextSlot(QByteArrayView slotBytes);
bool IsEmptyImageSlot(QByteArrayView slotBytes);

// Into and out of a larger buffer at a byte offset (used by the element block too).
void EncodeTextSlotAt(const TextSlotRecord &slot, QByteArray &buffer, qsizetype offset);
void EncodeImageSlotAt(const ImageSlotRecord &slot, QByteArray &buffer, qsizetype offset);
TextSlotRecord DecodeTextSlotAt(QByteArrayView buffer, qsizetype offset);
ImageSlotRecord DecodeImageSlotAt(QByteArrayView buffer, qsizetype offset);

// ---------------------------------------------------------------------------------------
// Sanity of stored values
// ---------------------------------------------------------------------------------------
// A slot from a file or another process may hold anything. Sane means: every float is
// finite, lengths within +-MaxStoredLength (sizes not negative), zoom in (0, MaxZoom],
// font sizes within range, only the four style bits, a text angle in 0..360 (the text
// element's own normal form), a valid cover kind, enum bytes in range, the ArrayIndex
// inside its table and an image order in -3..MaxImageOrder.
// Sanitized changes only what is not sane: non-finite values become 0 (zoom CoverZoom),
// others are clamped, out-of-range enums and covers become 0, a text angle is folded as
// the text element folds it.

constexpr float MaxStoredLength = 1000.0f; // cm or inches; far beyond any cover
constexpr float MaxZoom = 16.0f;
constexpr qint32 MaxFontSize = 1000;
constexpr qint32 MaxImageOrder = 1000;

bool IsSane(const TextSlotRecord &slot);
bool IsSane(const ImageSlotRecord &slot);
TextSlotRecord Sanitized(TextSlotRecord slot);
ImageSlotRecord Sanitized(ImageSlotRecord slot);

// The text element's angle folding: -90 -> 270, 450 -> 90, -360 -> 0, 720 -> 360,
// 360 stays 360; 0..360 unchanged.
qint32 FoldTextAngle(qint32 angle);
