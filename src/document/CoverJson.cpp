#include "document/CoverJson.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>

#include "common/MivoraError.h"
#include "document/JsonTree.h"
#include "document/Windows1252.h"

namespace {

// ---------------------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------------------

// The shortest digits that read back as the same float (JsonNumberToFloat rounds
// straight to 32 bits, so no double rounding can move it).
void AppendFloat(QByteArray &out, float value)
{
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    out.append(text, end - text);
}

void AppendString(QByteArray &out, const QString &value)
{
    out += '"';
    for (const char c : value.toUtf8()) {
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

class ObjectWriter
{
public:
    explicit ObjectWriter(QByteArray &out) : m_out(out) { m_out += '{'; }
    ~ObjectWriter() { m_out += '}'; }

    void key(const char *name)
    {
        if (!m_first)
            m_out += ", ";
        m_first = false;
        m_out += '"';
        m_out += name;
        m_out += "\": ";
    }
    void field(const char *name, qint64 value) { key(name); m_out += QByteArray::number(value); }
    void field(const char *name, float value) { key(name); AppendFloat(m_out, value); }
    void field(const char *name, bool value) { key(name); m_out += value ? "true" : "false"; }
    void field(const char *name, const QString &value) { key(name); AppendString(m_out, value); }

private:
    QByteArray &m_out;
    bool m_first = true;
};

void WriteText(QByteArray &out, int slot, const TextSlotRecord &t)
{
    ObjectWriter w(out);
    w.field("slot", qint64(slot));
    w.field("Text", t.Text);
    w.field("XPosCm", t.XPosCm);
    w.field("YPosCm", t.YPosCm);
    w.field("XPosInches", t.XPosInches);
    w.field("YPosInches", t.YPosInches);
    w.field("RealFontSize", qint64(t.RealFontSize));
    w.field("FontName", t.FontName);
    w.field("FontSize", qint64(t.FontSize));
    w.field("FontStyle", qint64(t.FontStyle));
    w.field("FontColor", qint64(t.FontColor));
    w.field("Angle", qint64(t.Angle));
    w.field("Transparent", t.Transparent);
    w.field("BackColor", qint64(t.BackColor));
    w.field("Cover", qint64(t.Cover));
    w.field("ArrayIndex", qint64(t.ArrayIndex));
    w.field("zoom", t.zoom);
}

void WriteImage(QByteArray &out, int slot, const ImageSlotRecord &m)
{
    ObjectWriter w(out);
    w.field("slot", qint64(slot));
    w.field("XPosCm", m.XPosCm);
    w.field("YPosCm", m.YPosCm);
    w.field("XPosInches", m.XPosInches);
    w.field("YPosInches", m.YPosInches);
    w.field("ImageFileName", m.ImageFileName);
    w.field("ImageType", qint64(m.ImageType));
    w.field("WidthCm", m.WidthCm);
    w.field("HeightCm", m.HeightCm);
    w.field("WidthInches", m.WidthInches);
    w.field("HeightInches", m.HeightInches);
    w.field("Angle", qint64(m.Angle));
    w.field("FitStyle", qint64(m.FitStyle));
    w.field("Cover", qint64(m.Cover));
    w.field("ArrayIndex", qint64(m.ArrayIndex));
    w.field("Order", qint64(m.Order));
    w.field("zoom", m.zoom);
}

template<typename Slots, typename Write>
void WriteSlots(QByteArray &out, const Slots &table, Write write)
{
    out += '[';
    bool first = true;
    for (int i = 0; i < int(table.size()); ++i) {
        if (table[i].isEmpty())
            continue;
        out += first ? "\n  " : ",\n  ";
        first = false;
        write(out, i, table[i]);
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
    ObjectReader(const JsonNode &object, QString where, std::initializer_list<const char *> known)
        : m_object(object), m_where(std::move(where))
    {
        for (const QString &key : object.keys) {
            bool found = false;
            for (const char *name : known)
                found = found || key == QLatin1String(name);
            if (!found)
                Fail(m_where, QStringLiteral("unknown field \"%1\"").arg(key));
        }
    }

    qint64 integer(const char *name, qint64 min, qint64 max) const
    {
        const JsonNode *v = m_object.member(QLatin1String(name));
        if (!v)
            return 0;
        qint64 value = 0;
        if (v->kind != Kind::Number || !JsonNumberToInteger(v->number, min, max, value))
            Fail(m_where, QStringLiteral("\"%1\" must be a whole number from %2 to %3")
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
            Fail(m_where, QStringLiteral("\"%1\" must be a 32-bit floating-point number or null")
                              .arg(QLatin1String(name)));
        return value;
    }

    bool boolean(const char *name) const
    {
        const JsonNode *v = m_object.member(QLatin1String(name));
        if (!v)
            return false;
        if (v->kind != Kind::Bool)
            Fail(m_where, QStringLiteral("\"%1\" must be true or false").arg(QLatin1String(name)));
        return v->boolean;
    }

    QString string(const char *name, int capacity) const
    {
        const JsonNode *v = m_object.member(QLatin1String(name));
        if (!v)
            return QString();
        if (v->kind != Kind::String)
            Fail(m_where, QStringLiteral("\"%1\" must be a string").arg(QLatin1String(name)));
        if (ToWindows1252(v->string).size() > capacity)
            Fail(m_where, QStringLiteral("\"%1\" is longer than %2 characters")
                              .arg(QLatin1String(name)).arg(capacity));
        return v->string;
    }

private:
    const JsonNode &m_object;
    QString m_where;
};

template<typename Slots, typename Read>
void ReadSlots(const JsonNode &top, const char *name, Slots &table, Read read)
{
    const JsonNode *entries = top.member(QLatin1String(name));
    if (!entries)
        return;
    if (entries->kind != Kind::Array)
        Fail(QString(), QStringLiteral("\"%1\" must be an array").arg(QLatin1String(name)));
    std::set<qint64> seen;
    const qint64 last = qint64(table.size()) - 1;
    for (size_t n = 0; n < entries->items.size(); ++n) {
        const QString where = QStringLiteral("%1[%2]").arg(QLatin1String(name)).arg(n);
        const JsonNode &object = entries->items[n];
        if (object.kind != Kind::Object)
            Fail(where, QStringLiteral("must be an object"));
        qint64 slot = 0;
        const JsonNode *slotValue = object.member(u"slot");
        if (slotValue
            && (slotValue->kind != Kind::Number || !JsonNumberToInteger(slotValue->number, 0, last, slot)))
            Fail(where, QStringLiteral("\"slot\" must be a slot number from 0 to %1").arg(last));
        if (!seen.insert(slot).second)
            Fail(where, QStringLiteral("slot %1 is given twice").arg(slot));
        table[size_t(slot)] = read(object, where);
    }
}

TextSlotRecord ReadText(const JsonNode &object, const QString &where)
{
    const ObjectReader r(object, where,
                         {"slot", "Text", "XPosCm", "YPosCm", "XPosInches", "YPosInches",
                          "RealFontSize", "FontName", "FontSize", "FontStyle", "FontColor",
                          "Angle", "Transparent", "BackColor", "Cover", "ArrayIndex", "zoom"});
    TextSlotRecord t;
    t.Text = r.string("Text", TextSlotLayout::TextCapacity);
    if (t.Text.isEmpty())
        Fail(where, QStringLiteral("\"Text\" is empty, and a text slot without text is not stored"));
    t.XPosCm = r.number("XPosCm");
    t.YPosCm = r.number("YPosCm");
    t.XPosInches = r.number("XPosInches");
    t.YPosInches = r.number("YPosInches");
    t.RealFontSize = r.int32("RealFontSize");
    t.FontName = r.string("FontName", TextSlotLayout::FontNameCapacity);
    t.FontSize = r.int32("FontSize");
    t.FontStyle = r.byte("FontStyle");
    t.FontColor = r.colour("FontColor");
    t.Angle = r.int32("Angle");
    t.Transparent = r.boolean("Transparent");
    t.BackColor = r.colour("BackColor");
    t.Cover = r.byte("Cover");
    t.ArrayIndex = r.int32("ArrayIndex");
    t.zoom = r.number("zoom");
    return t;
}

ImageSlotRecord ReadImage(const JsonNode &object, const QString &where)
{
    const ObjectReader r(object, where,
                         {"slot", "XPosCm", "YPosCm", "XPosInches", "YPosInches", "ImageFileName",
                          "ImageType", "WidthCm", "HeightCm", "WidthInches", "HeightInches",
                          "Angle", "FitStyle", "Cover", "ArrayIndex", "Order", "zoom"});
    ImageSlotRecord m;
    m.ImageFileName = r.string("ImageFileName", ImageSlotLayout::ImageFileNameCapacity);
    if (m.ImageFileName.isEmpty())
        Fail(where, QStringLiteral("\"ImageFileName\" is empty, and an image slot without a file is not stored"));
    m.XPosCm = r.number("XPosCm");
    m.YPosCm = r.number("YPosCm");
    m.XPosInches = r.number("XPosInches");
    m.YPosInches = r.number("YPosInches");
    m.ImageType = r.byte("ImageType");
    m.WidthCm = r.number("WidthCm");
    m.HeightCm = r.number("HeightCm");
    m.WidthInches = r.number("WidthInches");
    m.HeightInches = r.number("HeightInches");
    m.Angle = r.int32("Angle");
    m.FitStyle = r.byte("FitStyle");
    m.Cover = r.byte("Cover");
    m.ArrayIndex = r.int32("ArrayIndex");
    m.Order = r.int32("Order");
    m.zoom = r.number("zoom");
    return m;
}

} // namespace

QByteArray CoverDocumentToJson(const CoverDocument &document)
{
    QByteArray out;
    out += "{\"version\": ";
    AppendString(out, document.Version);
    out += ",\n \"texts\": ";
    WriteSlots(out, document.TextSlots, WriteText);
    out += ",\n \"images\": ";
    WriteSlots(out, document.ImageSlots, WriteImage);
    // Our own files keep it empty; a foreign one that uses it still survives the trip.
    if (!document.Reserved.isEmpty()) {
        out += ",\n \"reserved\": ";
        AppendString(out, document.Reserved);
    }
    out += "}\n";
    return out;
}

CoverDocument CoverDocumentFromJson(QByteArrayView json)
{
    const JsonNode top = ParseJson(json);
    if (top.kind != Kind::Object)
        Fail(QString(), QStringLiteral("the JSON must be an object"));
    const ObjectReader r(top, QString(), {"version", "texts", "images", "reserved"});

    CoverDocument document;
    ClearDocumentSlots(document);
    document.Version = r.string("version", CoverDocumentLayout::VersionCapacity);
    document.Reserved = r.string("reserved", CoverDocumentLayout::ReservedCapacity);
    ReadSlots(top, "texts", document.TextSlots, ReadText);
    ReadSlots(top, "images", document.ImageSlots, ReadImage);
    return document;
}
