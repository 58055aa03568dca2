#include "document/CoverDocument.h"

#include <algorithm>
#include <cmath>

#include "document/ByteCodec.h"

namespace T = TextSlotLayout;
namespace I = ImageSlotLayout;
namespace D = CoverDocumentLayout;

void ClearDocumentSlots(CoverDocument &document)
{
    for (TextSlotRecord &slot : document.TextSlots)
        slot.Text.clear();
    for (ImageSlotRecord &slot : document.ImageSlots)
        slot.ImageFileName.clear();
}

// ---------------------------------------------------------------------------------------

void EncodeTextSlotAt(const TextSlotRecord &slot, QByteArray &buffer, qsizetype offset)
{
    Q_ASSERT(offset >= 0 && offset + T::Size <= buffer.size());
    ByteWriter w(buffer, offset);
    w.zero(0, T::Size);
    if (slot.isEmpty())
        return;
    w.shortString(T::Text, T::TextCapacity, slot.Text);
    w.f32(T::XPosCm, slot.XPosCm);
    w.f32(T::YPosCm, slot.YPosCm);
    w.f32(T::XPosInches, slot.XPosInches);
    w.f32(T::YPosInches, slot.YPosInches);
    w.i32(T::RealFontSize, slot.RealFontSize);
    w.shortString(T::FontName, T::FontNameCapacity, slot.FontName);
    w.i32(T::FontSize, slot.FontSize);
    w.u8(T::FontStyle, slot.FontStyle);
    w.i32(T::FontColor, slot.FontColor);
    w.i32(T::Angle, slot.Angle);
    w.boolean(T::Transparent, slot.Transparent);
    w.i32(T::BackColor, slot.BackColor);
    w.u8(T::Cover, slot.Cover);
    w.i32(T::ArrayIndex, slot.ArrayIndex);
    w.f32(T::zoom, slot.zoom);
}

void EncodeImageSlotAt(const ImageSlotRecord &slot, QByteArray &buffer, qsizetype offset)
{
    Q_ASSERT(offset >= 0 && offset + I::Size <= buffer.size());
    ByteWriter w(buffer, offset);
    w.zero(0, I::Size);
    if (slot.isEmpty())
        return;
    w.f32(I::XPosCm, slot.XPosCm);
    w.f32(I::YPosCm, slot.YPosCm);
    w.f32(I::XPosInches, slot.XPosInches);
    w.f32(I::YPosInches, slot.YPosInches);
    w.shortString(I::ImageFileName, I::ImageFileNameCapacity, slot.ImageFileName);
    w.u8(I::ImageType, slot.ImageType);
    w.f32(I::WidthCm, slot.WidthCm);
    w.f32(I::HeightCm, slot.HeightCm);
    w.f32(I::WidthInches, slot.WidthInches);
    w.f32(I::HeightInches, slot.HeightInches);
    w.i32(I::Angle, slot.Angle);
    w.u8(I::FitStyle, slot.FitStyle);
    w.u8(I::Cover, slot.Cover);
    w.i32(I::ArrayIndex, slot.ArrayIndex);
    w.i32(I::Order, slot.Order);
    w.f32(I::zoom, slot.zoom);
}

TextSlotRecord DecodeTextSlotAt(QByteArrayView buffer, qsizetype offset)
{
    const ByteReader r(buffer, offset);
    TextSlotRecord slot;
    slot.Text = r.shortString(T::Text, T::TextCapacity);
    slot.XPosCm = r.f32(T::XPosCm);
    slot.YPosCm = r.f32(T::YPosCm);
    slot.XPosInches = r.f32(T::XPosInches);
    slot.YPosInches = r.f32(T::YPosInches);
    slot.RealFontSize = r.i32(T::RealFontSize);
    slot.FontName = r.shortString(T::FontName, T::FontNameCapacity);
    slot.FontSize = r.i32(T::FontSize);
    slot.FontStyle = r.u8(T::FontStyle);
    slot.FontColor = r.i32(T::FontColor);
    slot.Angle = r.i32(T::Angle);
    slot.Transparent = r.boolean(T::Transparent);
    slot.BackColor = r.i32(T::BackColor);
    slot.Cover = r.u8(T::Cover);
    slot.ArrayIndex = r.i32(T::ArrayIndex);
    slot.zoom = r.f32(T::zoom);
    return slot;
}

ImageSlotRecord DecodeImageSlotAt(QByteArrayView buffer, qsizetype offset)
{
    const ByteReader r(buffer, offset);
    ImageSlotRecord slot;
    slot.XPosCm = r.f32(I::XPosCm);
    slot.YPosCm = r.f32(I::YPosCm);
    slot.XPosInches = r.f32(I::XPosInches);
    slot.YPosInches = r.f32(I::YPosInches);
    slot.ImageFileName = r.shortString(I::ImageFileName, I::ImageFileNameCapacity);
    slot.ImageType = r.u8(I::ImageType);
    slot.WidthCm = r.f32(I::WidthCm);
    slot.HeightCm = r.f32(I::HeightCm);
    slot.WidthInches = r.f32(I::WidthInches);
    slot.HeightInches = r.f32(I::HeightInches);
    slot.Angle = r.i32(I::Angle);
    slot.FitStyle = r.u8(I::FitStyle);
    slot.Cover = r.u8(I::Cover);
    slot.ArrayIndex = r.i32(I::ArrayIndex);
    slot.Order = r.i32(I::Order);
    slot.zoom = r.f32(I::zoom);
    return slot;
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
    QByteArray bytes(D::Size, '\0');
    for (int i = 0; i < D::TextSlotCount; ++i)
        EncodeTextSlotAt(document.TextSlots[i], bytes, D::TextSlots + i * T::Size);
    for (int j = 0; j < D::ImageSlotCount; ++j)
        EncodeImageSlotAt(document.ImageSlots[j], bytes, D::ImageSlots + j * I::Size);
    ByteWriter w(bytes, 0);
    w.shortString(D::Version, D::VersionCapacity, document.Version);
    w.shortString(D::Reserved, D::ReservedCapacity, document.Reserved);
    return bytes;
}

CoverDocument DecodeCoverDocument(QByteArrayView bytes)
{
    CoverDocument document;
    for (int i = 0; i < D::TextSlotCount; ++i)
        document.TextSlots[i] = DecodeTextSlotAt(bytes, D::TextSlots + i * T::Size);
    for (int j = 0; j < D::ImageSlotCount; ++j)
        document.ImageSlots[j] = DecodeImageSlotAt(bytes, D::ImageSlots + j * I::Size);
    const ByteReader r(bytes, 0);
    document.Version = r.shortString(D::Version, D::VersionCapacity);
    document.Reserved = r.shortString(D::Reserved, D::ReservedCapacity);
    return document;
}

// ---------------------------------------------------------------------------------------

namespace {
bool SanePosition(float v)
{
    return std::isfinite(v) && std::fabs(v) <= MaxStoredLength;
}
bool SaneSize(float v)
{
    return std::isfinite(v) && v >= 0 && v <= MaxStoredLength;
}
bool SaneZoom(float v)
{
    return std::isfinite(v) && v > 0 && v <= MaxZoom;
}
float ClampPosition(float v)
{
    return !std::isfinite(v) ? 0.0f : std::clamp(v, -MaxStoredLength, MaxStoredLength);
}
float ClampSize(float v)
{
    return !std::isfinite(v) ? 0.0f : std::clamp(v, 0.0f, MaxStoredLength);
}
float ClampZoom(float v)
{
    return SaneZoom(v) ? v : std::isfinite(v) && v > MaxZoom ? MaxZoom : CoverZoom;
}
constexpr quint8 FontStyleBits = 0x0F;
} // namespace

qint32 FoldTextAngle(qint32 angle)
{
    if (angle < 0)
        return (angle % 360 + 360) % 360;
    if (angle > 360)
        return (angle - 1) % 360 + 1;
    return angle;
}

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
    s.Order = std::clamp(s.Order, -3, MaxImageOrder);
    s.zoom = ClampZoom(s.zoom);
    return s;
}
