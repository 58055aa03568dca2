#include "document/DiscLabel.h"

#include <QStringDecoder>

#include <zlib.h>

#include <bit>

#include "document/CoverDocument.h"
#include "document/CoverExtension.h"

namespace L = DiscPartLayout;

namespace {

void AppendU32(QByteArray &out, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        out += char(v >> (8 * i));
}

void AppendF32(QByteArray &out, float v)
{
    AppendU32(out, std::bit_cast<quint32>(v));
}

void AppendString(QByteArray &out, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    AppendU32(out, quint32(utf8.size()));
    out += utf8;
}

quint32 Crc32(QByteArrayView bytes)
{
    return quint32(crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef *>(bytes.data()),
                         uInt(bytes.size())));
}

quint32 U32At(QByteArrayView b, qsizetype at)
{
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16
           | quint32(quint8(b[at + 3])) << 24;
}

// Reads forward; a read past the end fails the whole part.
class Cursor
{
public:
    explicit Cursor(QByteArrayView bytes) : m_bytes(bytes) {}
    bool failed() const { return m_failed; }
    QByteArrayView take(qsizetype count)
    {
        if (m_failed || count < 0 || count > m_bytes.size() - m_at) {
            m_failed = true;
            return {};
        }
        const QByteArrayView v = m_bytes.sliced(m_at, count);
        m_at += count;
        return v;
    }
    quint8 u8()
    {
        const QByteArrayView b = take(1);
        return b.isEmpty() ? 0 : quint8(b[0]);
    }
    quint32 u32()
    {
        const QByteArrayView b = take(4);
        return b.isEmpty() ? 0 : U32At(b, 0);
    }
    float f32() { return std::bit_cast<float>(u32()); }
    QString string()
    {
        const QByteArrayView b = take(qsizetype(u32()));
        if (m_failed)
            return QString();
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = decoder.decode(b);
        if (decoder.hasError())
            m_failed = true;
        return text;
    }

private:
    QByteArrayView m_bytes;
    qsizetype m_at = 0;
    bool m_failed = false;
};

} // namespace

QByteArray EncodeDiscPart(const CoverDocument &document)
{
    const DiscLabel &disc = document.Disc;
    if (disc.isEmpty())
        return QByteArray();
    QByteArray payload;
    AppendU32(payload, quint32(disc.texts.size()));
    AppendU32(payload, quint32(disc.pictures.size()));
    for (const DiscText &t : disc.texts) {
        payload += EncodeTextSlot(t.text);
        AppendString(payload, t.text.Text);
        AppendString(payload, t.text.FontName);
        payload += char(t.ring.side);
        AppendF32(payload, t.ring.radiusMm);
        payload += char(t.ring.centred ? 1 : 0);
        AppendF32(payload, t.ring.startAngle);
    }
    for (const DiscPicture &p : disc.pictures) {
        payload += EncodeImageSlot(p.picture);
        AppendString(payload, p.picture.ImageFileName);
        payload += char(p.fitLabel ? 1 : 0);
    }
    QByteArray part(L::Magic, L::MagicSize);
    part += char(L::CurrentVersion & 0xFF);
    part += char(L::CurrentVersion >> 8);
    AppendU32(part, quint32(payload.size()));
    AppendU32(part, Crc32(payload));
    part += payload;
    return part;
}

DiscPartStatus ApplyDiscPart(CoverDocument &document, QByteArrayView bytes)
{
    document.Disc = {};
    if (bytes.size() < L::MagicSize || bytes.first(L::MagicSize) != QByteArrayView(L::Magic, L::MagicSize))
        return DiscPartStatus::Absent;
    if (bytes.size() < L::HeaderSize)
        return DiscPartStatus::Damaged;
    const quint16 version = quint16(quint8(bytes[8]) | quint8(bytes[9]) << 8);
    if (version != L::CurrentVersion)
        return DiscPartStatus::UnknownVersion;
    const quint32 length = U32At(bytes, 10);
    if (qint64(length) > bytes.size() - L::HeaderSize)
        return DiscPartStatus::Damaged;
    const QByteArrayView payload = bytes.sliced(L::HeaderSize, qsizetype(length));
    if (Crc32(payload) != U32At(bytes, 14))
        return DiscPartStatus::Damaged;

    Cursor c(payload);
    const quint32 texts = c.u32();
    const quint32 pictures = c.u32();
    if (c.failed() || texts > quint32(MaxDiscTexts) || pictures > quint32(MaxDiscPictures))
        return DiscPartStatus::Damaged;
    DiscLabel disc;
    for (quint32 n = 0; n < texts && !c.failed(); ++n) {
        DiscText t;
        t.text = DecodeTextSlot(c.take(TextSlotLayout::Size));
        t.text.Text = c.string();
        t.text.FontName = c.string();
        // A side this version does not know reads as straight.
        const quint8 side = c.u8();
        t.ring.side = side <= quint8(RingSide::Bottom) ? RingSide(side) : RingSide::Straight;
        t.ring.radiusMm = c.f32();
        t.ring.centred = c.u8() != 0;
        t.ring.startAngle = c.f32();
        // An entry without its caption is no text: the part is not ours.
        if (t.text.Text.isEmpty())
            return DiscPartStatus::Damaged;
        disc.texts.push_back(std::move(t));
    }
    for (quint32 n = 0; n < pictures && !c.failed(); ++n) {
        DiscPicture p;
        p.picture = DecodeImageSlot(c.take(ImageSlotLayout::Size));
        p.picture.ImageFileName = c.string();
        p.fitLabel = c.u8() != 0;
        if (p.picture.ImageFileName.isEmpty())
            return DiscPartStatus::Damaged;
        disc.pictures.push_back(std::move(p));
    }
    if (c.failed())
        return DiscPartStatus::Damaged;
    document.Disc = std::move(disc);
    return DiscPartStatus::Read;
}

qsizetype CoverExtensionSpan(QByteArrayView after)
{
    namespace X = CoverExtensionLayout;
    if (after.size() < X::HeaderSize || after.first(X::MagicSize) != QByteArrayView(X::Magic, X::MagicSize))
        return 0;
    const quint32 length = U32At(after, X::PayloadLength);
    if (qint64(length) > after.size() - X::HeaderSize)
        return 0;
    return X::HeaderSize + qsizetype(length);
}
