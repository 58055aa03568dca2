#include "pictures/ReaderHeaders.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QList>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <cmath>
#include <zlib.h>

#include "common/MivoraError.h"

namespace {

[[noreturn]] void Refuse(const QString &name, const QByteArray &format, const QString &problem)
{
    throw MivoraError(QCoreApplication::translate("ReaderHeaders", "The picture file %1 cannot be read as a %2 picture: %3.")
                          .arg(name, QString::fromLatin1(format).toUpper(), problem));
}

bool IsGzip(const QByteArray &bytes)
{
    return bytes.size() >= 2 && quint8(bytes[0]) == 0x1F && quint8(bytes[1]) == 0x8B;
}

// At most kReaderHeadBytes of a gzip stream's start. inputComplete tells whether
// compressed is the whole file, so that a stream that ends early is damage.
QByteArray InflatedHead(const QByteArray &compressed, bool inputComplete, const QString &name,
                        const QByteArray &format, bool *complete)
{
    QByteArray out(int(kReaderHeadBytes), Qt::Uninitialized);
    z_stream z{};
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK)
        Refuse(name, format, QCoreApplication::translate("ReaderHeaders", "its compressed data cannot be read"));
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.constData()));
    z.avail_in = uInt(compressed.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    const int status = inflate(&z, Z_SYNC_FLUSH);
    const qint64 produced = out.size() - qint64(z.avail_out);
    const bool starved = z.avail_out > 0;
    inflateEnd(&z);
    if ((status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
        || (status != Z_STREAM_END && starved && inputComplete))
        Refuse(name, format, QCoreApplication::translate("ReaderHeaders", "its compressed data is damaged or cut short"));
    out.truncate(int(produced));
    *complete = status == Z_STREAM_END;
    return out;
}

struct Length
{
    double value = 0;
    bool percent = false;
    bool given = false;
};

// A width or height as the SVG reader takes it: user units, px, pt and pc as they stand,
// mm, cm and in at 90 pixels per inch, a percentage of the viewBox; em and ex (which need
// a font) count as nothing.
Length ParseLength(QStringView text)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*([+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?)\s*(px|pt|pc|mm|cm|in|%|em|ex)?\s*$)"));
    Length length;
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return length;
    length.given = true;
    // The pattern has already limited the text to a plain decimal number, so words such as "inf"
    // or "nan" do not get this far.
    length.value = m.captured(1).toDouble();
    const QString unit = m.captured(2);
    // For example, 10mm becomes 10 * 90 / 25.4 = 35.43, which SvgSize later truncates to 35.
    if (unit == QLatin1String("mm"))
        length.value *= 90 / 25.4;
    else if (unit == QLatin1String("cm"))
        length.value *= 90 / 2.54;
    else if (unit == QLatin1String("in"))
        length.value *= 90;
    else if (unit == QLatin1String("em") || unit == QLatin1String("ex"))
        length.value = 0;
    // The value of a percentage stays as written, 50 for "50%"; SvgSize applies it to the viewBox.
    length.percent = unit == QLatin1String("%");
    // An exponent too large for a double gives infinity, which is made to count as no size.
    if (!std::isfinite(length.value))
        length.value = 0;
    return length;
}

// Converting a double outside the range of int is undefined behaviour, so large values are clamped
// to two thousand million first, which still fits in an int. Infinity is clamped too, but a NaN
// would not be, so callers pass none.
int Truncated(double v)
{
    return v >= 2e9 ? 2000000000 : v <= -2e9 ? -2000000000 : int(v);
}

int Rounded(double v)
{
    return Truncated(std::floor(v + 0.5));
}

QSize SvgSize(const QByteArray &head, bool complete, const QString &name, const QByteArray &format)
{
    QXmlStreamReader xml(head);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() != QLatin1String("svg"))
            Refuse(name, format,
                   QCoreApplication::translate("ReaderHeaders", "it starts with a <%1> element instead of <svg>").arg(xml.name()));
        const QXmlStreamAttributes attributes = xml.attributes();
        const Length width = ParseLength(attributes.value(QLatin1String("width")));
        const Length height = ParseLength(attributes.value(QLatin1String("height")));
        QString boxText = attributes.value(QLatin1String("viewBox")).toString();
        boxText.replace(QLatin1Char(','), QLatin1Char(' '));
        const QStringList parts = boxText.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        double box[4] = {};
        bool haveBox = parts.size() == 4;
        for (int i = 0; haveBox && i < 4; ++i)
            box[i] = parts.at(i).toDouble(&haveBox);
        haveBox = haveBox && std::isfinite(box[2]) && std::isfinite(box[3]);
        const QSize declared(Truncated(width.value), Truncated(height.value));
        if (!declared.isEmpty() && !width.percent && !height.percent)
            return declared;
        if (haveBox && box[2] > 0 && box[3] > 0) {
            if (declared.isEmpty())
                return QSize(Rounded(box[2]), Rounded(box[3]));
            return QSize(width.percent ? Rounded(0.01 * declared.width() * box[2]) : declared.width(),
                         height.percent ? Rounded(0.01 * declared.height() * box[3]) : declared.height());
        }
        // Without them the reader would measure every shape to find a size.
        Refuse(name, format,
               QCoreApplication::translate("ReaderHeaders", "its <svg> element gives neither a width and height nor a viewBox, so "
                              "its size is unknown"));
    }
    if (xml.error() == QXmlStreamReader::PrematureEndOfDocumentError && !complete)
        Refuse(name, format,
               QCoreApplication::translate("ReaderHeaders", "its <svg> element does not start within its first %1 KiB")
                   .arg(kReaderHeadBytes / 1024));
    if (xml.hasError())
        Refuse(name, format,
               QCoreApplication::translate("ReaderHeaders", "it is not an SVG document (line %1: %2)")
                   .arg(xml.lineNumber())
                   .arg(xml.errorString()));
    Refuse(name, format, QCoreApplication::translate("ReaderHeaders", "it has no <svg> element"));
}

quint32 BigEndian32(const QByteArray &b, int at)
{
    // The step through quint8 matters where char is signed: a byte of 0x80 or more would otherwise
    // be sign-extended and overwrite the higher bytes. The caller must have checked that four
    // bytes exist.
    const auto u = [&](int i) { return quint32(quint8(b[at + i])); };
    return u(0) << 24 | u(1) << 16 | u(2) << 8 | u(3);
}

QSize MngSize(const QByteArray &head, const QString &name, const QByteArray &format)
{
    static const char signature[8] = {'\x8A', 'M', 'N', 'G', '\r', '\n', '\x1A', '\n'};
    if (head.size() < 8 || !head.startsWith(QByteArray::fromRawData(signature, 8)))
        Refuse(name, format, QCoreApplication::translate("ReaderHeaders", "it does not start with the MNG signature"));
    if (head.size() < 24 || head.mid(12, 4) != "MHDR")
        Refuse(name, format, QCoreApplication::translate("ReaderHeaders", "its MHDR header is missing or cut short"));
    const quint32 width = BigEndian32(head, 16), height = BigEndian32(head, 20);
    if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
        Refuse(name, format, QCoreApplication::translate("ReaderHeaders", "it claims a size of %1 x %2 pixels").arg(width).arg(height));
    return QSize(int(width), int(height));
}

} // namespace

bool DecodedOnlyInChild(const QByteArray &format)
{
    const QByteArray f = format.toLower();
    return f == "svg" || f == "svgz" || f == "mng";
}

QSize DeclaredSizeOfHead(const QByteArray &bytes, const QByteArray &format, const QString &name)
{
    // ReadDeclaredSize passes up to one byte more than the limit, so 262145 bytes mean that the
    // file goes on beyond the head.
    const bool whole = bytes.size() <= kReaderHeadBytes;
    const QByteArray head = whole ? bytes : bytes.left(int(kReaderHeadBytes));
    if (format.toLower() == "mng")
        return MngSize(head, name, format);
    // The SVG reader takes a compressed document under either name.
    if (IsGzip(head)) {
        // Completeness is judged again after inflating: a file of 100 KiB is whole as input, yet
        // its text may be cut at the output limit.
        bool complete = false;
        const QByteArray inflated = InflatedHead(head, whole, name, format, &complete);
        return SvgSize(inflated, complete, name, format);
    }
    return SvgSize(head, whole, name, format);
}

QSize ReadDeclaredSize(QIODevice &device, const QByteArray &format, const QString &name)
{
    const qint64 start = device.pos();
    // One byte more than the head tells whether the head is all of it.
    const QByteArray head = device.read(kReaderHeadBytes + 1);
    device.seek(start);
    return DeclaredSizeOfHead(head, format, name);
}
