#include "document/CoverDocument.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "document/ByteCodec.h"
#include "document/RecordFields.h"

namespace T = TextSlotLayout;
namespace I = ImageSlotLayout;
namespace D = CoverDocumentLayout;

void ClearDocumentSlots(CoverDocument &document)
{
    for (TextSlotRecord &slot : document.TextSlots)
        slot.Text.clear();
    for (ImageSlotRecord &slot : document.ImageSlots)
        slot.ImageFileName.clear();
    document.Disc = {};
}

// ---------------------------------------------------------------------------------------

namespace {
// An empty slot is written as zeros only: what it held before must not reach a file.
template<typename Record>
void EncodeSlotAt(const Record &slot, QByteArray &buffer, qsizetype offset)
{
    // The writer does no bounds checks of its own, so the caller must supply a buffer that holds
    // the whole slot; this assertion is active only in debug builds.
    Q_ASSERT(offset >= 0 && offset + SlotTraits<Record>::Size <= buffer.size());
    // The writer keeps a raw pointer into the buffer, so the buffer must not be resized while it
    // is in use.
    ByteWriter w(buffer, offset);
    w.zero(0, SlotTraits<Record>::Size);
    if (!slot.isEmpty())
        WriteFields(SlotTraits<Record>::fields(), slot, w);
}

// Picks one of three ways by where the slot lies. If slots were 100 bytes and the buffer 250,
// offsets 0 and 100 would take the unchecked reader, offset 200 the checked one that reads missing
// bytes as zero, and offset 300 would give a default slot.
template<typename Record>
Record DecodeSlotAt(QByteArrayView buffer, qsizetype offset)
{
    // Most slots of a record are empty, stored as zeros, and zeros decode to a default
    // slot: one comparison instead of every field.
    static constexpr char Zeros[SlotTraits<Record>::Size] = {};
    Record slot;
    if (offset >= buffer.size())
        return slot;
    // SpanReader has no bounds checks, so this condition is what keeps its reads inside the
    // buffer. Subtracting the size from the buffer length gives a negative limit for a short
    // buffer, which no offset meets.
    if (offset >= 0 && offset <= buffer.size() - SlotTraits<Record>::Size) {
        if (std::memcmp(buffer.data() + offset, Zeros, sizeof Zeros) != 0)
            ReadFields(SlotTraits<Record>::fields(), slot, SpanReader(buffer.data() + offset));
    } else {
        ReadFields(SlotTraits<Record>::fields(), slot, ByteReader(buffer, offset));
    }
    return slot;
}
} // namespace

void EncodeTextSlotAt(const TextSlotRecord &slot, QByteArray &buffer, qsizetype offset)
{
    EncodeSlotAt(slot, buffer, offset);
}

void EncodeImageSlotAt(const ImageSlotRecord &slot, QByteArray &buffer, qsizetype offset)
{
    EncodeSlotAt(slot, buffer, offset);
}

TextSlotRecord DecodeTextSlotAt(QByteArrayView buffer, qsizetype offset)
{
    return DecodeSlotAt<TextSlotRecord>(buffer, offset);
}

ImageSlotRecord DecodeImageSlotAt(QByteArrayView buffer, qsizetype offset)
{
    return DecodeSlotAt<ImageSlotRecord>(buffer, offset);
}

QByteArray EncodeTextSlot(const TextSlotRecord &slot)
{
    QByteArray bytes(T::Size, '\0');
    EncodeTextSlotAt(slot, bytes, 0);
    return bytes;
}

QByteArray EncodeImageSlot(const ImageSlotRecord &slot)
{
    QByteArray bytes(I::Size, '\0');
    EncodeImageSlotAt(slot, bytes, 0);
    return bytes;
}

TextSlotRecord DecodeTextSlot(QByteArrayView bytes)
{
    return DecodeTextSlotAt(bytes, 0);
}

ImageSlotRecord DecodeImageSlot(QByteArrayView bytes)
{
    return DecodeImageSlotAt(bytes, 0);
}

// Looks at a single byte, the length in front of the text, without decoding the slot. An empty
// buffer reads as zero and so counts as empty.
bool IsEmptyTextSlot(QByteArrayView slotBytes)
{
    return ByteReader(slotBytes, 0).u8(T::Text) == 0;
}

bool IsEmptyImageSlot(QByteArrayView slotBytes)
{
    return ByteReader(slotBytes, 0).u8(I::ImageFileName) == 0;
}

QByteArray EncodeCoverDocument(const CoverDocument &document)
{
    // The zero fill also settles any byte that no field covers, so equal documents give equal
    // bytes.
    QByteArray bytes(D::Size, '\0');
    for (int i = 0; i < D::TextSlotCount; ++i)
        EncodeTextSlotAt(document.TextSlots[i], bytes, D::TextSlots + i * T::Size);
    for (int j = 0; j < D::ImageSlotCount; ++j)
        EncodeImageSlotAt(document.ImageSlots[j], bytes, D::ImageSlots + j * I::Size);
    ByteWriter w(bytes, 0);
    WriteFields(DocumentHeaderFields, document, w);
    return bytes;
}

CoverDocument DecodeCoverDocument(QByteArrayView bytes)
{
    CoverDocument document;
    for (int i = 0; i < D::TextSlotCount; ++i)
        document.TextSlots[i] = DecodeTextSlotAt(bytes, D::TextSlots + i * T::Size);
    for (int j = 0; j < D::ImageSlotCount; ++j)
        document.ImageSlots[j] = DecodeImageSlotAt(bytes, D::ImageSlots + j * I::Size);
    // Uses the checked reader, since the buffer may end before or within these fields.
    ReadFields(DocumentHeaderFields, document, ByteReader(bytes, 0));
    return document;
}

// ---------------------------------------------------------------------------------------

namespace {
// The Sane tests and the Clamp functions below share the same limits. A value that passes its test
// comes out of the matching clamp unchanged, so a limit must be changed in both.
bool SanePosition(float v)
{
    return std::isfinite(v) && std::fabs(v) <= MaxStoredLength;
}
bool SaneSize(float v)
{
    return std::isfinite(v) && v >= 0 && v <= MaxStoredLength;
}
// Zero is refused, unlike for sizes, because lengths are divided by the zoom when pixels are
// turned back into inches.
bool SaneZoom(float v)
{
    return std::isfinite(v) && v > 0 && v <= MaxZoom;
}
float ClampPosition(float v)
{
    // std::clamp would let NaN through, as every comparison with it is false, so non-finite values
    // are caught first. Infinity therefore becomes 0, not the limit.
    return !std::isfinite(v) ? 0.0f : std::clamp(v, -MaxStoredLength, MaxStoredLength);
}
float ClampSize(float v)
{
    return !std::isfinite(v) ? 0.0f : std::clamp(v, 0.0f, MaxStoredLength);
}
float ClampZoom(float v)
{
    // A finite zoom that is too large is cut to MaxZoom; zero, negative, infinite and NaN values
    // have no sensible nearest limit and become CoverZoom.
    return SaneZoom(v) ? v : std::isfinite(v) && v > MaxZoom ? MaxZoom : CoverZoom;
}
// Mask of the four low bits; Sanitized drops the rest, so 0x13 becomes 0x03.
constexpr quint8 FontStyleBits = 0x0F;
} // namespace

// Brings an angle into 0..360, keeping both ends distinct. Negative angles land in 0..359: -90
// gives 270 and -360 gives 0.
qint32 FoldTextAngle(qint32 angle)
{
    if (angle < 0)
        return (angle % 360 + 360) % 360;
    if (angle > 360)
        return (angle - 1) % 360 + 1;
    return angle;
}

// True only when every field tested is within its range. Sanitized returns such a record
// unchanged, so a new rule belongs in both functions.
bool IsSane(const TextSlotRecord &s)
{
    return SanePosition(s.XPosCm) && SanePosition(s.YPosCm) && SanePosition(s.XPosInches)
           && SanePosition(s.YPosInches) && s.RealFontSize >= 1 && s.RealFontSize <= MaxFontSize
           && s.FontSize >= 0 && s.FontSize <= MaxFontSize && (s.FontStyle & ~FontStyleBits) == 0
           && s.Angle >= 0 && s.Angle <= 360 && CoverKind::isValid(s.Cover) && s.ArrayIndex >= 0
           && s.ArrayIndex < D::TextSlotCount && SaneZoom(s.zoom);
}

bool IsSane(const ImageSlotRecord &s)
{
    return SanePosition(s.XPosCm) && SanePosition(s.YPosCm) && SanePosition(s.XPosInches)
           && SanePosition(s.YPosInches) && s.ImageType <= MaxImageType && SaneSize(s.WidthCm)
           && SaneSize(s.HeightCm) && SaneSize(s.WidthInches) && SaneSize(s.HeightInches)
           && s.FitStyle <= MaxFitStyle && CoverKind::isValid(s.Cover) && s.ArrayIndex >= 0
           && s.ArrayIndex < D::ImageSlotCount && s.Order >= -3 && s.Order <= MaxImageOrder
           && SaneZoom(s.zoom);
}

// Takes the record by value, so the caller's copy stays as it was. Numbers with a natural nearest
// limit are clamped, while a bad cover kind or index is replaced by a fixed choice.
TextSlotRecord Sanitized(TextSlotRecord s)
{
    s.XPosCm = ClampPosition(s.XPosCm);
    s.YPosCm = ClampPosition(s.YPosCm);
    s.XPosInches = ClampPosition(s.XPosInches);
    s.YPosInches = ClampPosition(s.YPosInches);
    s.RealFontSize = std::clamp(s.RealFontSize, 1, MaxFontSize);
    s.FontSize = std::clamp(s.FontSize, 0, MaxFontSize);
    s.FontStyle &= FontStyleBits;
    s.Angle = FoldTextAngle(s.Angle);
    if (!CoverKind::isValid(s.Cover))
        s.Cover = CoverKind::Front;
    // An index outside the array becomes 0, not the nearest slot, so several repaired records can
    // end up with the same index.
    if (s.ArrayIndex < 0 || s.ArrayIndex >= D::TextSlotCount)
        s.ArrayIndex = 0;
    s.zoom = ClampZoom(s.zoom);
    return s;
}

ImageSlotRecord Sanitized(ImageSlotRecord s)
{
    s.XPosCm = ClampPosition(s.XPosCm);
    s.YPosCm = ClampPosition(s.YPosCm);
    s.XPosInches = ClampPosition(s.XPosInches);
    s.YPosInches = ClampPosition(s.YPosInches);
    // A type or fit style above its maximum names no known choice, so it falls back to 0 and not
    // to the highest valid one.
    if (s.ImageType > MaxImageType)
        s.ImageType = 0;
    s.WidthCm = ClampSize(s.WidthCm);
    s.HeightCm = ClampSize(s.HeightCm);
    s.WidthInches = ClampSize(s.WidthInches);
    s.HeightInches = ClampSize(s.HeightInches);
    if (s.FitStyle > MaxFitStyle)
        s.FitStyle = 0;
    if (!CoverKind::isValid(s.Cover))
        s.Cover = CoverKind::Front;
    if (s.ArrayIndex < 0 || s.ArrayIndex >= D::ImageSlotCount)
        s.ArrayIndex = 0;
    // Negative orders down to -3 are valid and kept; -7 becomes -3.
    s.Order = std::clamp(s.Order, -3, MaxImageOrder);
    s.zoom = ClampZoom(s.zoom);
    return s;
}
