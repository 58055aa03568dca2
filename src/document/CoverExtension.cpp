#include "document/CoverExtension.h"

#include <QStringDecoder>

#include <zlib.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "document/MivoraData.h"
#include "document/RecordFields.h"
#include "document/Windows1252.h"

namespace X = CoverExtensionLayout;
namespace D = CoverDocumentLayout;

namespace {

// The string fields of one slot that the part may extend, at their offsets in the record.
template<typename Record, typename Visit>
void ForEachExtensible(Record &slot, qsizetype slotOffset, Visit visit)
{
    for (const RecordField<std::remove_const_t<Record>> &f : SlotTraits<std::remove_const_t<Record>>::fields()) {
        if (f.kind == FieldKind::String && (f.flags & FieldFlag::Extensible))
            visit(slotOffset + f.offset, f.capacity, f.template of<QString>(slot), f.name);
    }
}

// Where a container's slot arrays lie in its bytes: the cover record, or the clipboard's
// element block.
template<typename Container>
struct ContainerLayout;
template<>
struct ContainerLayout<CoverDocument>
{
    static constexpr qsizetype Texts = D::TextSlots;
    static constexpr qsizetype Images = D::ImageSlots;
};
template<>
struct ContainerLayout<TMivoraData>
{
    static constexpr qsizetype Texts = MivoraDataLayout::TextSlots;
    static constexpr qsizetype Images = MivoraDataLayout::ImageSlots;
};

// Every extensible string of the container's non-empty slots, in offset order.
template<typename Container, typename Visit>
void ForEachExtensible(Container &container, Visit visit)
{
    using L = ContainerLayout<std::remove_const_t<Container>>;
    const auto texts = [&] {
        for (int i = 0; i < D::TextSlotCount; ++i) {
            if (!container.TextSlots[i].isEmpty())
                ForEachExtensible(container.TextSlots[i], L::Texts + qsizetype(i) * TextSlotLayout::Size, visit);
        }
    };
    const auto images = [&] {
        for (int j = 0; j < D::ImageSlotCount; ++j) {
            if (!container.ImageSlots[j].isEmpty())
                ForEachExtensible(container.ImageSlots[j], L::Images + qsizetype(j) * ImageSlotLayout::Size, visit);
        }
    };
    if constexpr (L::Texts < L::Images) {
        texts();
        images();
    } else {
        images();
        texts();
    }
}

template<typename Record, size_t N>
constexpr int ExtensibleCount(const std::array<RecordField<Record>, N> &fields)
{
    int n = 0;
    for (const RecordField<Record> &f : fields)
        n += f.flags & FieldFlag::Extensible ? 1 : 0;
    return n;
}
constexpr int MaxEntries = D::TextSlotCount * ExtensibleCount(TextSlotFields)
                           + D::ImageSlotCount * ExtensibleCount(ImageSlotFields);
static_assert(MaxEntries == 101 * 2 + 51);

void AppendU32(QByteArray &out, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        out += char(v >> (8 * i));
}

quint32 Crc32(QByteArrayView bytes)
{
    return quint32(crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef *>(bytes.data()),
                         uInt(bytes.size())));
}

// Reads forward through a byte range; a read past its end sets `failed` and yields
// zeros, so a malformed payload is noticed without ever reading outside it.
class Cursor
{
public:
    explicit Cursor(QByteArrayView bytes) : m_bytes(bytes) {}

    bool failed() const { return m_failed; }
    quint8 u8() { return take(1).isEmpty() ? 0 : quint8(m_last[0]); }
    quint32 u32()
    {
        const QByteArrayView b = take(4);
        if (b.isEmpty())
            return 0;
        return quint32(quint8(b[0])) | quint32(quint8(b[1])) << 8 | quint32(quint8(b[2])) << 16
               | quint32(quint8(b[3])) << 24;
    }
    QByteArrayView take(qsizetype count)
    {
        if (m_failed || count < 0 || count > m_bytes.size() - m_at) {
            m_failed = true;
            return {};
        }
        m_last = m_bytes.sliced(m_at, count);
        m_at += count;
        return m_last;
    }

private:
    QByteArrayView m_bytes;
    QByteArrayView m_last;
    qsizetype m_at = 0;
    bool m_failed = false;
};

struct Entry
{
    quint32 offset;
    QByteArrayView stored; // the length byte's value worth of stored bytes
    QByteArrayView utf8;
};

std::optional<QString> StrictUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// The whole string of an entry, at most `limit` characters of it; `cut` tells whether it
// was longer. Only what the limit needs is decoded (UTF-8 takes at most three bytes per
// UTF-16 unit), so a string of millions costs no more than one at the limit.
std::optional<QString> BoundedUtf8(QByteArrayView bytes, int limit, bool &cut)
{
    cut = false;
    if (bytes.size() <= 3 * qsizetype(limit)) {
        std::optional<QString> whole = StrictUtf8(bytes);
        if (!whole || whole->size() <= limit)
            return whole;
        cut = true;
        return CutToLength(*whole, limit);
    }
    cut = true;
    // Not stateless: a sequence split by the end of the piece is not an error.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString piece = decoder.decode(bytes.first(3 * qsizetype(limit) + 3));
    if (decoder.hasError())
        return std::nullopt;
    return CutToLength(piece, limit);
}

} // namespace

int MaxWholeLength(const char *field)
{
    const QLatin1StringView name(field);
    if (name == QLatin1String("Text"))
        return MaxWholeTextLength;
    if (name == QLatin1String("FontName"))
        return MaxWholeFontNameLength;
    return MaxWholePathLength;
}

QString CutToLength(const QString &text, int limit)
{
    if (text.size() <= limit)
        return text;
    QString cut = text.left(limit);
    if (!cut.isEmpty() && cut.back().isHighSurrogate())
        cut.chop(1);
    return cut;
}

bool FitsRecord(const QString &text, int capacity)
{
    // One byte per code point, so a string of more UTF-16 units never fits.
    return text.size() <= capacity && IsWindows1252(text);
}

namespace {

template<typename Container>
QByteArray EncodeExtension(const Container &document)
{
    QByteArray payload(4, '\0');
    quint32 count = 0;
    ForEachExtensible(document, [&](qsizetype offset, int capacity, const QString &whole, const char *name) {
        // Never more than a reader takes back.
        const QString text = CutToLength(whole, MaxWholeLength(name));
        if (FitsRecord(text, capacity))
            return;
        const QByteArray stored = ToWindows1252(text).left(capacity);
        const QByteArray utf8 = text.toUtf8();
        AppendU32(payload, quint32(offset));
        payload += char(stored.size());
        payload += stored;
        AppendU32(payload, quint32(utf8.size()));
        payload += utf8;
        ++count;
    });
    if (count == 0)
        return QByteArray();
    for (int i = 0; i < 4; ++i)
        payload[i] = char(count >> (8 * i));

    QByteArray part(X::Magic, X::MagicSize);
    part += char(X::CurrentVersion & 0xFF);
    part += char(X::CurrentVersion >> 8);
    AppendU32(part, quint32(payload.size()));
    AppendU32(part, Crc32(payload));
    part += payload;
    return part;
}

template<typename Container>
CoverExtensionResult ApplyExtension(Container &document, QByteArrayView record, QByteArrayView after)
{
    CoverExtensionResult result;
    if (after.size() < X::MagicSize || after.first(X::MagicSize) != QByteArrayView(X::Magic, X::MagicSize))
        return result; // not ours: readers have always ignored what follows the stream
    Cursor header(after.sliced(X::MagicSize));
    const quint16 version = quint16(header.u8() | header.u8() << 8);
    const quint32 length = header.u32();
    const quint32 crc = header.u32();
    if (header.failed()) {
        result.status = CoverExtensionStatus::Damaged;
        return result;
    }
    if (version != X::CurrentVersion) {
        result.status = CoverExtensionStatus::UnknownVersion;
        return result;
    }
    if (qint64(length) > after.size() - X::HeaderSize) {
        result.status = CoverExtensionStatus::Damaged;
        return result;
    }
    // More than every string at its bound: no writer of ours made it.
    if (length > MaxExtensionPayload) {
        result.status = CoverExtensionStatus::TooLarge;
        result.payloadBytes = length;
        return result;
    }
    const QByteArrayView payload = after.sliced(X::HeaderSize, qsizetype(length));
    if (Crc32(payload) != crc) {
        result.status = CoverExtensionStatus::Damaged;
        return result;
    }

    // Parsed whole before anything is applied: a malformed payload changes nothing.
    Cursor cursor(payload);
    const quint32 count = cursor.u32();
    std::vector<Entry> entries;
    // One entry per extensible field at most: a count beyond that is not ours, and
    // refusing it bounds what a hostile part can make us hold.
    if (count > quint32(MaxEntries)) {
        result.status = CoverExtensionStatus::Damaged;
        return result;
    }
    entries.reserve(count);
    for (quint32 n = 0; n < count && !cursor.failed(); ++n) {
        Entry e;
        e.offset = cursor.u32();
        e.stored = cursor.take(cursor.u8());
        e.utf8 = cursor.take(qsizetype(cursor.u32()));
        entries.push_back(e);
    }
    if (cursor.failed()) {
        result.status = CoverExtensionStatus::Damaged;
        return result;
    }
    result.status = CoverExtensionStatus::Read;

    // The strings an entry may extend, by offset; each is extended at most once.
    struct Target
    {
        qsizetype offset;
        int capacity;
        QString *text;
        const char *name;
        bool done;
    };
    std::vector<Target> targets;
    ForEachExtensible(document, [&](qsizetype offset, int capacity, QString &text, const char *name) {
        targets.push_back({offset, capacity, &text, name, false});
    });
    for (const Entry &e : entries) {
        // The targets are in offset order.
        const auto found = std::lower_bound(targets.begin(), targets.end(), qsizetype(e.offset),
                                            [](const Target &t, qsizetype offset) { return t.offset < offset; });
        Target *target = found != targets.end() && found->offset == qsizetype(e.offset) ? &*found : nullptr;
        // The record must still hold exactly the stored bytes at that offset.
        const ByteReader r(record, 0);
        bool matches = target && !target->done && e.stored.size() <= target->capacity
                       && r.u8(target->offset) == e.stored.size()
                       && target->offset + 1 + e.stored.size() <= record.size()
                       && record.sliced(target->offset + 1, e.stored.size()) == e.stored;
        std::optional<QString> whole;
        bool cut = false;
        if (matches)
            whole = BoundedUtf8(e.utf8, MaxWholeLength(target->name), cut);
        // And the whole string must be what those bytes were cut from.
        matches = matches && whole && ToWindows1252(*whole).left(target->capacity) == e.stored;
        if (!matches) {
            ++result.stale;
            continue;
        }
        *target->text = *whole;
        target->done = true;
        ++result.applied;
        if (cut)
            result.tooLong.push_back({target->name, *whole});
    }
    return result;
}

} // namespace

QByteArray EncodeCoverExtension(const CoverDocument &document)
{
    return EncodeExtension(document);
}

CoverExtensionResult ApplyCoverExtension(CoverDocument &document, QByteArrayView record, QByteArrayView after)
{
    return ApplyExtension(document, record, after);
}

QByteArray EncodeElementBlockExtension(const TMivoraData &block)
{
    return EncodeExtension(block);
}

CoverExtensionResult ApplyElementBlockExtension(TMivoraData &block, QByteArrayView blockBytes, QByteArrayView after)
{
    return ApplyExtension(block, blockBytes, after);
}
