#pragma once

#include <array>
#include <type_traits>

#include "document/ByteCodec.h"
#include "document/CoverDocument.h"
#include "document/MivoraData.h"

// One table per stored record: each field once, with its name, its byte offset and
// how it is stored. The byte codec, the JSON writer and the JSON reader (and its list
// of known keys) all walk these tables, so a field is added or moved in one place.

enum class FieldKind : quint8 {
    Float,  // Single
    Int32,  // Integer
    Colour, // TColor: an Integer that JSON may also give unsigned
    Byte,   // enumeration or set byte
    Bool,   // Boolean, 0 or 1
    String, // ShortString[capacity]
};

namespace FieldFlag {
constexpr quint8 Presence = 1;         // the string whose emptiness means "empty slot"
constexpr quint8 OmittedWhenEmpty = 2; // JSON leaves it out while it is empty
constexpr quint8 Extensible = 4;       // kept whole beyond the record (CoverExtension.h)
} // namespace FieldFlag

template<typename Record>
struct RecordField
{
    const char *name; // the record's field name, and the JSON key
    int offset;
    FieldKind kind;
    // The member of the kind's type; the others stay null. Plain pointers, not a
    // variant: the codec runs for every field of every slot, so no checks per access.
    float Record::*f32 = nullptr;
    qint32 Record::*i32 = nullptr;
    quint8 Record::*u8 = nullptr;
    bool Record::*flag = nullptr;
    QString Record::*text = nullptr;
    int capacity = 0; // of a String
    quint8 flags = 0;

    template<typename T>
    T &of(Record &record) const { return record.*pointer<T>(); }
    template<typename T>
    const T &of(const Record &record) const { return record.*pointer<T>(); }

private:
    template<typename T>
    auto pointer() const
    {
        if constexpr (std::is_same_v<T, float>)
            return f32;
        else if constexpr (std::is_same_v<T, qint32>)
            return i32;
        else if constexpr (std::is_same_v<T, quint8>)
            return u8;
        else if constexpr (std::is_same_v<T, bool>)
            return flag;
        else
            return text;
    }
};

namespace RecordFieldMaker {
template<typename R>
constexpr RecordField<R> Single(const char *name, int offset, float R::*m)
{
    RecordField<R> f{name, offset, FieldKind::Float};
    f.f32 = m;
    return f;
}
template<typename R>
constexpr RecordField<R> Integer(const char *name, int offset, qint32 R::*m)
{
    RecordField<R> f{name, offset, FieldKind::Int32};
    f.i32 = m;
    return f;
}
template<typename R>
constexpr RecordField<R> Colour(const char *name, int offset, qint32 R::*m)
{
    RecordField<R> f{name, offset, FieldKind::Colour};
    f.i32 = m;
    return f;
}
template<typename R>
constexpr RecordField<R> EnumByte(const char *name, int offset, quint8 R::*m)
{
    RecordField<R> f{name, offset, FieldKind::Byte};
    f.u8 = m;
    return f;
}
template<typename R>
constexpr RecordField<R> Flag(const char *name, int offset, bool R::*m)
{
    RecordField<R> f{name, offset, FieldKind::Bool};
    f.flag = m;
    return f;
}
template<typename R>
constexpr RecordField<R> Short(const char *name, int offset, QString R::*m, int capacity, quint8 flags = 0)
{
    RecordField<R> f{name, offset, FieldKind::String};
    f.text = m;
    f.capacity = capacity;
    f.flags = flags;
    return f;
}
} // namespace RecordFieldMaker

// In offset order, which is also the order of the JSON description.
inline constexpr std::array<RecordField<TextSlotRecord>, 16> TextSlotFields = [] {
    using namespace RecordFieldMaker;
    namespace L = TextSlotLayout;
    using R = TextSlotRecord;
    return std::array<RecordField<R>, 16>{{
        Short("Text", L::Text, &R::Text, L::TextCapacity, FieldFlag::Presence | FieldFlag::Extensible),
        Single("XPosCm", L::XPosCm, &R::XPosCm),
        Single("YPosCm", L::YPosCm, &R::YPosCm),
        Single("XPosInches", L::XPosInches, &R::XPosInches),
        Single("YPosInches", L::YPosInches, &R::YPosInches),
        Integer("RealFontSize", L::RealFontSize, &R::RealFontSize),
        Short("FontName", L::FontName, &R::FontName, L::FontNameCapacity, FieldFlag::Extensible),
        Integer("FontSize", L::FontSize, &R::FontSize),
        EnumByte("FontStyle", L::FontStyle, &R::FontStyle),
        Colour("FontColor", L::FontColor, &R::FontColor),
        Integer("Angle", L::Angle, &R::Angle),
        Flag("Transparent", L::Transparent, &R::Transparent),
        Colour("BackColor", L::BackColor, &R::BackColor),
        EnumByte("Cover", L::Cover, &R::Cover),
        Integer("ArrayIndex", L::ArrayIndex, &R::ArrayIndex),
        Single("zoom", L::zoom, &R::zoom),
    }};
}();

inline constexpr std::array<RecordField<ImageSlotRecord>, 16> ImageSlotFields = [] {
    using namespace RecordFieldMaker;
    namespace L = ImageSlotLayout;
    using R = ImageSlotRecord;
    return std::array<RecordField<R>, 16>{{
        Single("XPosCm", L::XPosCm, &R::XPosCm),
        Single("YPosCm", L::YPosCm, &R::YPosCm),
        Single("XPosInches", L::XPosInches, &R::XPosInches),
        Single("YPosInches", L::YPosInches, &R::YPosInches),
        Short("ImageFileName", L::ImageFileName, &R::ImageFileName, L::ImageFileNameCapacity,
              FieldFlag::Presence | FieldFlag::Extensible),
        EnumByte("ImageType", L::ImageType, &R::ImageType),
        Single("WidthCm", L::WidthCm, &R::WidthCm),
        Single("HeightCm", L::HeightCm, &R::HeightCm),
        Single("WidthInches", L::WidthInches, &R::WidthInches),
        Single("HeightInches", L::HeightInches, &R::HeightInches),
        Integer("Angle", L::Angle, &R::Angle),
        EnumByte("FitStyle", L::FitStyle, &R::FitStyle),
        EnumByte("Cover", L::Cover, &R::Cover),
        Integer("ArrayIndex", L::ArrayIndex, &R::ArrayIndex),
        Integer("Order", L::Order, &R::Order),
        Single("zoom", L::zoom, &R::zoom),
    }};
}();

// The strings after the slot arrays. Their JSON keys are lower case.
inline constexpr std::array<RecordField<CoverDocument>, 2> DocumentHeaderFields = [] {
    using namespace RecordFieldMaker;
    namespace L = CoverDocumentLayout;
    using R = CoverDocument;
    return std::array<RecordField<R>, 2>{{
        Short("version", L::Version, &R::Version, L::VersionCapacity),
        Short("reserved", L::Reserved, &R::Reserved, L::ReservedCapacity, FieldFlag::OmittedWhenEmpty),
    }};
}();

// The clipboard block's counts; its kind bytes and slot arrays follow as arrays.
inline constexpr std::array<RecordField<TMivoraData>, 3> ElementBlockCountFields = [] {
    using namespace RecordFieldMaker;
    namespace L = MivoraDataLayout;
    using R = TMivoraData;
    return std::array<RecordField<R>, 3>{{
        Integer("Count", L::Count, &R::Count),
        Integer("TextCount", L::TextCount, &R::TextCount),
        Integer("ImageCount", L::ImageCount, &R::ImageCount),
    }};
}();

// What the code around a slot needs to know about its kind.
template<typename Record>
struct SlotTraits;

template<>
struct SlotTraits<TextSlotRecord>
{
    static constexpr int Size = TextSlotLayout::Size;
    static constexpr const char *Without = QT_TRANSLATE_NOOP("CoverJson", "a text slot without text");
    static const auto &fields() { return TextSlotFields; }
};

template<>
struct SlotTraits<ImageSlotRecord>
{
    static constexpr int Size = ImageSlotLayout::Size;
    static constexpr const char *Without = QT_TRANSLATE_NOOP("CoverJson", "an image slot without a file");
    static const auto &fields() { return ImageSlotFields; }
};

// The field flagged Presence of a slot kind.
template<typename Record>
const RecordField<Record> &PresenceField()
{
    for (const RecordField<Record> &field : SlotTraits<Record>::fields()) {
        if (field.flags & FieldFlag::Presence)
            return field;
    }
    Q_UNREACHABLE();
}

// Writes every field of the table at base + its offset, cutting strings to their
// capacity. The caller zeroes the record first.
template<typename Record, size_t N>
void WriteFields(const std::array<RecordField<Record>, N> &fields, const Record &record, ByteWriter &w)
{
    for (const RecordField<Record> &f : fields) {
        switch (f.kind) {
        case FieldKind::Float: w.f32(f.offset, f.template of<float>(record)); break;
        case FieldKind::Int32:
        case FieldKind::Colour: w.i32(f.offset, f.template of<qint32>(record)); break;
        case FieldKind::Byte: w.u8(f.offset, f.template of<quint8>(record)); break;
        case FieldKind::Bool: w.boolean(f.offset, f.template of<bool>(record)); break;
        case FieldKind::String: w.shortString(f.offset, f.capacity, f.template of<QString>(record)); break;
        }
    }
}

// Reader is ByteReader, or SpanReader where the whole record lies inside the buffer.
template<typename Record, size_t N, typename Reader>
void ReadFields(const std::array<RecordField<Record>, N> &fields, Record &record, const Reader &r)
{
    for (const RecordField<Record> &f : fields) {
        switch (f.kind) {
        case FieldKind::Float: f.template of<float>(record) = r.f32(f.offset); break;
        case FieldKind::Int32:
        case FieldKind::Colour: f.template of<qint32>(record) = r.i32(f.offset); break;
        case FieldKind::Byte: f.template of<quint8>(record) = r.u8(f.offset); break;
        case FieldKind::Bool: f.template of<bool>(record) = r.boolean(f.offset); break;
        case FieldKind::String: f.template of<QString>(record) = r.shortString(f.offset, f.capacity); break;
        }
    }
}
