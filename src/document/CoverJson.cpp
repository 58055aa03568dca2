#include "document/CoverJson.h"

#include <QCoreApplication>

#include "document/CoverExtension.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>
#include <vector>

#include "common/MivoraError.h"
#include "document/DiscLabel.h"
#include "document/JsonTree.h"
#include "document/RecordFields.h"
#include "document/Windows1252.h"

namespace {

// ---------------------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------------------

// The shortest digits that read back as the same float (JsonNumberToFloat rounds
// straight to 32 bits, so no double rounding can move it).
void AppendFloat(QByteArray &out, float value)
{
    // JSON has no spelling for NaN or infinity. ObjectReader::number turns null back into NaN, so
    // an infinity returns as NaN as well.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char text[32];
    // Without a precision, to_chars gives the shortest form that identifies the float: 0.1f
    // becomes 0.1, not 0.10000000149. That takes far fewer than 32 characters, so the error code
    // is not looked at.
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    out.append(text, end - text);
}

void AppendString(QByteArray &out, const QString &value)
{
    out += '"';
    for (const char c : value.toUtf8()) {
        // Compared as unsigned, because where char is signed the bytes of a multi-byte UTF-8
        // sequence would be negative and be taken for control characters.
        const auto u = uchar(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", u);
            out += esc;
        } else {
            out += c;
        }
    }
    out += '"';
}

// Writes one JSON object into a shared buffer: the constructor opens the brace and the destructor
// closes it. The scope of the writer therefore decides where the object ends, and a nested value
// may be appended straight to the buffer after key().
class ObjectWriter
{
public:
    explicit ObjectWriter(QByteArray &out) : m_out(out) { m_out += '{'; }
    ~ObjectWriter() { m_out += '}'; }

    // Puts the separator before every key but the first, so no trailing comma can arise. The name
    // is copied without escaping and must not contain quotes or backslashes.
    void key(const char *name, const char *separator = ", ")
    {
        if (!m_first)
            m_out += separator;
        m_first = false;
        m_out += '"';
        m_out += name;
        m_out += "\": ";
    }
    // Callers cast integers to qint64 because a plain int would be ambiguous between the qint64,
    // float and bool overloads.
    void field(const char *name, qint64 value) { key(name); m_out += QByteArray::number(value); }
    void field(const char *name, float value) { key(name); AppendFloat(m_out, value); }
    // A bare const char * would pick this overload, since pointer to bool is a built-in conversion
    // and QString is not; pass strings as QString.
    void field(const char *name, bool value) { key(name); m_out += value ? "true" : "false"; }
    void field(const char *name, const QString &value) { key(name); AppendString(m_out, value); }

private:
    QByteArray &m_out;
    bool m_first = true;
};

template<typename Record, size_t N>
void WriteFieldsJson(ObjectWriter &w, const std::array<RecordField<Record>, N> &fields, const Record &record)
{
    for (const RecordField<Record> &f : fields) {
        switch (f.kind) {
        case FieldKind::Float: w.field(f.name, f.template of<float>(record)); break;
        case FieldKind::Int32:
        case FieldKind::Colour: w.field(f.name, qint64(f.template of<qint32>(record))); break;
        case FieldKind::Byte: w.field(f.name, qint64(f.template of<quint8>(record))); break;
        case FieldKind::Bool: w.field(f.name, f.template of<bool>(record)); break;
        case FieldKind::String:
            // As a save writes it: a whole string never beyond its bound, so that the
            // description always reads back.
            w.field(f.name, f.flags & FieldFlag::Extensible ? CutToLength(f.template of<QString>(record), MaxWholeLength(f.name))
                                                            : f.template of<QString>(record));
            break;
        }
    }
}

template<typename Record>
void WriteSlot(QByteArray &out, int slot, const Record &record)
{
    ObjectWriter w(out);
    // The index has to be written out: empty slots are skipped, so the position in the array does
    // not give the slot. With only slots 0 and 5 filled, the second entry carries "slot": 5.
    w.field("slot", qint64(slot));
    WriteFieldsJson(w, SlotTraits<Record>::fields(), record);
}

template<typename Slots>
void WriteSlots(QByteArray &out, const Slots &table)
{
    out += '[';
    bool first = true;
    for (int i = 0; i < int(table.size()); ++i) {
        if (table[i].isEmpty())
            continue;
        // The loop index cannot tell whether a comma is due, since slot 0 may be empty; the flag
        // records whether an entry has been written.
        out += first ? "\n  " : ",\n  ";
        first = false;
        WriteSlot(out, i, table[i]);
    }
    out += ']';
}

const char *RingSideName(RingSide side)
{
    switch (side) {
    case RingSide::Top: return "top";
    case RingSide::Bottom: return "bottom";
    case RingSide::Straight: break;
    }
    return "straight";
}

// The label's elements: the slot fields, and how each text follows the ring.
void WriteDisc(QByteArray &out, const DiscLabel &disc)
{
    ObjectWriter w(out);
    w.key("texts");
    out += '[';
    for (size_t n = 0; n < disc.texts.size(); ++n) {
        const DiscText &t = disc.texts[n];
        out += n ? ",\n   " : "\n   ";
        ObjectWriter e(out);
        WriteFieldsJson(e, TextSlotFields, t.text);
        e.key("Ring");
        AppendString(out, QLatin1String(RingSideName(t.ring.side)));
        e.field("RadiusMm", t.ring.radiusMm);
        e.field("Centred", t.ring.centred);
        e.field("StartAngle", t.ring.startAngle);
    }
    out += ']';
    w.key("pictures", ",\n  ");
    out += '[';
    for (size_t n = 0; n < disc.pictures.size(); ++n) {
        const DiscPicture &p = disc.pictures[n];
        out += n ? ",\n   " : "\n   ";
        ObjectWriter e(out);
        WriteFieldsJson(e, ImageSlotFields, p.picture);
        e.field("FitLabel", p.fitLabel);
    }
    out += ']';
}

// ---------------------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------------------

[[noreturn]] void Fail(const QString &where, const QString &what)
{
    throw MivoraError(where.isEmpty() ? what : where + QStringLiteral(": ") + what);
}

using Kind = JsonNode::Kind;

class ObjectReader
{
public:
    ObjectReader(const JsonNode &object, QString where, const std::vector<const char *> &known)
        : m_object(object), m_where(std::move(where))
    {
        for (const QString &key : object.keys) {
            bool found = false;
            for (const char *name : known)
                found = found || key == QLatin1String(name);
            if (!found)
                Fail(m_where, QCoreApplication::translate("CoverJson", "unknown field \"%1\"").arg(key));
        }
    }

    qint64 integer(const char *name, qint64 min, qint64 max) const
    {
        const JsonNode *v = m_object.member(QLatin1String(name));
        if (!v)
            return 0;
        qint64 value = 0;
        if (v->kind != Kind::Number || !JsonNumberToInteger(v->number, min, max, value))
            Fail(m_where, QCoreApplication::translate("CoverJson", "\"%1\" must be a whole number from %2 to %3")
                              .arg(QLatin1String(name)).arg(min).arg(max));
        return value;
    }
    qint32 int32(const char *name) const
    {
        return qint32(integer(name, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
    }
    // Colours are signed in the record; their unsigned spelling is accepted too.
    qint32 colour(const char *name) const
    {
        return qint32(quint32(integer(name, std::numeric_limits<qint32>::min(),
                                      std::numeric_limits<quint32>::max())));
    }
    quint8 byte(const char *name) const { return quint8(integer(name, 0, 255)); }

    float number(const char *name) const
    {
        const JsonNode *v = m_object.member(QLatin1String(name));
        if (!v)
            return 0;
        if (v->kind == Kind::Null)
            return std::numeric_limits<float>::quiet_NaN();
        float value = 0;
        if (v->kind != Kind::Number || !JsonNumberToFloat(v->number, value))
            Fail(m_where, QCoreApplication::translate("CoverJson", "\"%1\" must be a 32-bit floating-point number or null")
                              .arg(QLatin1String(name)));
        return value;
    }

    bool boolean(const char *name) const
    {
        const JsonNode *v = m_object.member(QLatin1String(name));
        if (!v)
            return false;
        if (v->kind != Kind::Bool)
            Fail(m_where, QCoreApplication::translate("CoverJson", "\"%1\" must be true or false").arg(QLatin1String(name)));
        return v->boolean;
    }

    // A capacity of 0 takes strings kept whole beyond the record, up to their bound.
    QString string(const char *name, int capacity) const
    {
        const JsonNode *v = m_object.member(QLatin1String(name));
        if (!v)
            return QString();
        if (v->kind != Kind::String)
            Fail(m_where, QCoreApplication::translate("CoverJson", "\"%1\" must be a string").arg(QLatin1String(name)));
        if (capacity > 0 && ToWindows1252(v->string).size() > capacity)
            Fail(m_where, QCoreApplication::translate("CoverJson", "\"%1\" is longer than %2 characters")
                              .arg(QLatin1String(name)).arg(capacity));
        if (capacity == 0 && v->string.size() > MaxWholeLength(name))
            Fail(m_where, QCoreApplication::translate("CoverJson", "\"%1\" is longer than %2 characters")
                              .arg(QLatin1String(name)).arg(MaxWholeLength(name)));
        return v->string;
    }

private:
    const JsonNode &m_object;
    QString m_where;
};

template<typename Record>
Record ReadSlot(const JsonNode &object, const QString &where);

template<typename Slots>
void ReadSlots(const JsonNode &top, const char *name, Slots &table)
{
    const JsonNode *entries = top.member(QLatin1String(name));
    if (!entries)
        return;
    if (entries->kind != Kind::Array)
        Fail(QString(), QCoreApplication::translate("CoverJson", "\"%1\" must be an array").arg(QLatin1String(name)));
    std::set<qint64> seen;
    const qint64 last = qint64(table.size()) - 1;
    for (size_t n = 0; n < entries->items.size(); ++n) {
        const QString where = QStringLiteral("%1[%2]").arg(QLatin1String(name)).arg(n);
        const JsonNode &object = entries->items[n];
        if (object.kind != Kind::Object)
            Fail(where, QCoreApplication::translate("CoverJson", "must be an object"));
        qint64 slot = 0;
        const JsonNode *slotValue = object.member(u"slot");
        if (slotValue
            && (slotValue->kind != Kind::Number || !JsonNumberToInteger(slotValue->number, 0, last, slot)))
            Fail(where, QCoreApplication::translate("CoverJson", "\"slot\" must be a slot number from 0 to %1").arg(last));
        if (!seen.insert(slot).second)
            Fail(where, QCoreApplication::translate("CoverJson", "slot %1 is given twice").arg(slot));
        table[size_t(slot)] = ReadSlot<typename Slots::value_type>(object, where);
    }
}

template<typename Record, size_t N>
void ReadFieldsJson(const ObjectReader &r, const std::array<RecordField<Record>, N> &fields, Record &record)
{
    for (const RecordField<Record> &f : fields) {
        switch (f.kind) {
        case FieldKind::Float: f.template of<float>(record) = r.number(f.name); break;
        case FieldKind::Int32: f.template of<qint32>(record) = r.int32(f.name); break;
        case FieldKind::Colour: f.template of<qint32>(record) = r.colour(f.name); break;
        // Any value from 0 to 255 passes, even where the field has a narrower range: a Cover of 7
        // is kept as given. IsSane and Sanitized deal with such values.
        case FieldKind::Byte: f.template of<quint8>(record) = r.byte(f.name); break;
        case FieldKind::Bool: f.template of<bool>(record) = r.boolean(f.name); break;
        case FieldKind::String:
            // Extensible strings may exceed the record because the cover file carries them whole
            // in its extension part. Other strings have no such place, so an overlong one is
            // refused here instead of being cut on saving.
            f.template of<QString>(record) = r.string(f.name, f.flags & FieldFlag::Extensible ? 0 : f.capacity);
            break;
        }
    }
}

// Lists the accepted keys: those of the table plus the structural ones that no table holds. Only
// pointers are stored, so the names must live as long as the returned vector, which the callers
// keep in a static.
template<typename Record, size_t N>
std::vector<const char *> KeysOf(const std::array<RecordField<Record>, N> &fields,
                                 std::initializer_list<const char *> more)
{
    std::vector<const char *> keys(more);
    for (const RecordField<Record> &f : fields)
        keys.push_back(f.name);
    return keys;
}

template<typename Record>
Record ReadSlotFields(const ObjectReader &r, const QString &where)
{
    // Emptiness first: a slot without its string is refused before its other fields.
    const RecordField<Record> &presence = PresenceField<Record>();
    if (r.string(presence.name, 0).isEmpty())
        Fail(where, QCoreApplication::translate("CoverJson", "\"%1\" is empty, and %2 is not stored")
                        .arg(QLatin1String(presence.name), QCoreApplication::translate("CoverJson", SlotTraits<Record>::Without)));
    Record record;
    ReadFieldsJson(r, SlotTraits<Record>::fields(), record);
    return record;
}

template<typename Record>
Record ReadSlot(const JsonNode &object, const QString &where)
{
    static const std::vector<const char *> known = KeysOf(SlotTraits<Record>::fields(), {"slot"});
    const ObjectReader r(object, where, known);
    return ReadSlotFields<Record>(r, where);
}

const JsonNode *ArrayMember(const JsonNode &object, const char *name, const QString &where)
{
    const JsonNode *v = object.member(QLatin1String(name));
    if (v && v->kind != Kind::Array)
        Fail(where, QCoreApplication::translate("CoverJson", "\"%1\" must be an array").arg(QLatin1String(name)));
    return v;
}

DiscLabel ReadDisc(const JsonNode &node)
{
    const QString where = QStringLiteral("disc");
    if (node.kind != Kind::Object)
        Fail(where, QCoreApplication::translate("CoverJson", "must be an object"));
    static const std::vector<const char *> knownTop{"texts", "pictures"};
    const ObjectReader top(node, where, knownTop);
    (void)top;
    DiscLabel disc;
    if (const JsonNode *texts = ArrayMember(node, "texts", where)) {
        if (texts->items.size() > size_t(MaxDiscTexts))
            Fail(where, QCoreApplication::translate("CoverJson", "a label holds at most %1 texts").arg(MaxDiscTexts));
        static const std::vector<const char *> known =
            KeysOf(TextSlotFields, {"Ring", "RadiusMm", "Centred", "StartAngle"});
        for (size_t n = 0; n < texts->items.size(); ++n) {
            const QString at = QStringLiteral("disc.texts[%1]").arg(n);
            const JsonNode &object = texts->items[n];
            if (object.kind != Kind::Object)
                Fail(at, QCoreApplication::translate("CoverJson", "must be an object"));
            const ObjectReader r(object, at, known);
            DiscText t;
            t.text = ReadSlotFields<TextSlotRecord>(r, at);
            const QString side = r.string("Ring", 0);
            if (side == QLatin1String("top"))
                t.ring.side = RingSide::Top;
            else if (side == QLatin1String("bottom"))
                t.ring.side = RingSide::Bottom;
            else if (side.isEmpty() || side == QLatin1String("straight"))
                t.ring.side = RingSide::Straight;
            else
                Fail(at, QCoreApplication::translate("CoverJson", "\"Ring\" must be \"straight\", \"top\" or \"bottom\""));
            t.ring.radiusMm = r.number("RadiusMm");
            t.ring.centred = r.boolean("Centred");
            t.ring.startAngle = r.number("StartAngle");
            disc.texts.push_back(std::move(t));
        }
    }
    if (const JsonNode *pictures = ArrayMember(node, "pictures", where)) {
        if (pictures->items.size() > size_t(MaxDiscPictures))
            Fail(where, QCoreApplication::translate("CoverJson", "a label holds at most %1 pictures").arg(MaxDiscPictures));
        static const std::vector<const char *> known = KeysOf(ImageSlotFields, {"FitLabel"});
        for (size_t n = 0; n < pictures->items.size(); ++n) {
            const QString at = QStringLiteral("disc.pictures[%1]").arg(n);
            const JsonNode &object = pictures->items[n];
            if (object.kind != Kind::Object)
                Fail(at, QCoreApplication::translate("CoverJson", "must be an object"));
            const ObjectReader r(object, at, known);
            DiscPicture p;
            p.picture = ReadSlotFields<ImageSlotRecord>(r, at);
            p.fitLabel = r.boolean("FitLabel");
            disc.pictures.push_back(std::move(p));
        }
    }
    return disc;
}

} // namespace

QByteArray CoverDocumentToJson(const CoverDocument &document)
{
    // The header's strings come first, but those left out while empty come last: a
    // foreign file that uses one still survives the trip, and ours stay short.
    QByteArray out;
    {
        ObjectWriter w(out);
        for (const RecordField<CoverDocument> &f : DocumentHeaderFields) {
            if (!(f.flags & FieldFlag::OmittedWhenEmpty))
                w.field(f.name, f.of<QString>(document));
        }
        w.key("texts", ",\n ");
        WriteSlots(out, document.TextSlots);
        w.key("images", ",\n ");
        WriteSlots(out, document.ImageSlots);
        if (!document.Disc.isEmpty()) {
            w.key("disc", ",\n ");
            WriteDisc(out, document.Disc);
        }
        for (const RecordField<CoverDocument> &f : DocumentHeaderFields) {
            if ((f.flags & FieldFlag::OmittedWhenEmpty) && !f.of<QString>(document).isEmpty()) {
                w.key(f.name, ",\n ");
                AppendString(out, f.of<QString>(document));
            }
        }
    }
    out += '\n';
    return out;
}

CoverDocument CoverDocumentFromJson(QByteArrayView json)
{
    const JsonNode top = ParseJson(json);
    if (top.kind != Kind::Object)
        Fail(QString(), QCoreApplication::translate("CoverJson", "the JSON must be an object"));
    static const std::vector<const char *> known = KeysOf(DocumentHeaderFields, {"texts", "images", "disc"});
    const ObjectReader r(top, QString(), known);

    CoverDocument document;
    ClearDocumentSlots(document);
    ReadFieldsJson(r, DocumentHeaderFields, document);
    ReadSlots(top, "texts", document.TextSlots);
    ReadSlots(top, "images", document.ImageSlots);
    if (const JsonNode *disc = top.member(u"disc"))
        document.Disc = ReadDisc(*disc);
    return document;
}
