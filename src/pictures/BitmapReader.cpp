#include "pictures/BitmapReader.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QIODevice>
#include <QImageIOHandler>
#include <QImageReader>

#include <algorithm>

#include "common/MivoraError.h"
#include "pictures/BmpDecoder.h"
#include "pictures/Orientation.h"
#include "pictures/PictureFile.h"
#include "pictures/ReaderHeaders.h"

namespace {

// In the editor's process no decode may allocate more than one picture's budget (a frame
// larger than the header said included); the child raises it to the pixel cap.
int g_allocationLimitMb = int(kMaxDecodedPictureBytes / (1024 * 1024)) + 1;

void SetAllocationLimit()
{
    static int set = 0;
    if (set != g_allocationLimitMb) {
        QImageReader::setAllocationLimit(g_allocationLimitMb);
        set = g_allocationLimitMb;
    }
}

bool IsBmp(const QByteArray &format)
{
    return format.compare("bmp", Qt::CaseInsensitive) == 0;
}

QString Upper(const QByteArray &format)
{
    return QString::fromLatin1(format).toUpper();
}

// Why the reader refused, in words: its own text where it has one, ours where it only
// says that something went wrong.
QString ReaderProblem(const QImageReader &reader, const QByteArray &format)
{
    switch (reader.error()) {
    case QImageReader::UnsupportedFormatError:
        return QCoreApplication::translate("BitmapReader", "it is not a %1 picture, or a kind of %1 that cannot be read")
            .arg(Upper(format));
    case QImageReader::DeviceError:
        return QCoreApplication::translate("BitmapReader", "the file cannot be read");
    case QImageReader::InvalidDataError:
    case QImageReader::UnknownError:
    case QImageReader::FileNotFoundError:
        break;
    }
    const QString text = reader.errorString();
    if (!text.isEmpty() && text != QLatin1String("Unknown error")
        && text != QLatin1String("Unable to read image data"))
        return text;
    return QCoreApplication::translate("BitmapReader", "its %1 data is damaged or cut short").arg(Upper(format));
}

[[noreturn]] void Refuse(const QString &name, const QByteArray &format, const QString &problem)
{
    throw MivoraError(QCoreApplication::translate("BitmapReader", "The picture file %1 cannot be read as a %2 picture: %3.")
                          .arg(name, Upper(format), problem));
}

// A BMP's header read again from the device's start (the device is rewound after).
void CheckBmp(QIODevice &device, const QString &name, QSize *size)
{
    const QByteArray head = device.peek(kBmpHeaderBytes);
    const QString problem = BmpHeaderProblem(head, device.size(), size);
    if (!problem.isEmpty())
        Refuse(name, "bmp", problem);
}

quint32 BigEndian32(const QByteArray &b, int at)
{
    const auto u = [&](int i) { return quint32(quint8(b[at + i])); };
    return u(0) << 24 | u(1) << 16 | u(2) << 8 | u(3);
}

// A chunk type as it can be shown: its letters, or its bytes in hex when they are not
// all letters (a damaged file's).
QString ChunkTypeText(const QByteArray &type)
{
    const bool letters = std::all_of(type.begin(), type.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
    if (letters)
        return QString::fromLatin1(type);
    return QStringLiteral("0x") + QString::fromLatin1(type.toHex()).toUpper();
}

// What the chunks of a PNG say before it is decoded.
struct PngFacts
{
    QString problem;     // a chunk that claims more than the file holds
    int bitDepth = 0;
    int colourType = -1;
    QByteArray transparent; // the tRNS chunk's data
    int orientation = 1;    // from an eXIf chunk
};

// libpng allocates each chunk's announced length before reading it (1.8 GB for a
// damaged 100-byte file): the chunk lengths are walked first, reading only the data of
// the few small chunks that tell how to draw the picture.
PngFacts WalkPng(QIODevice &device)
{
    PngFacts facts;
    const qint64 start = device.pos();
    const qint64 size = device.size();
    qint64 at = start + 8;
    while (at + 8 <= size) {
        if (!device.seek(at))
            break;
        const QByteArray head = device.read(8);
        if (head.size() < 8)
            break;
        const quint32 length = BigEndian32(head, 0);
        const QByteArray type = head.mid(4, 4);
        if (qint64(length) + 12 > size - at) {
            // One .arg() with every value: a type's text never becomes a place marker.
            facts.problem = QCoreApplication::translate("BitmapReader", "its %1 chunk claims %2 bytes, more than the file holds")
                                .arg(ChunkTypeText(type), QString::number(length));
            break;
        }
        if (type == "IEND")
            break;
        if ((type == "IHDR" && length == 13) || (type == "tRNS" && length <= 6)
            || (type == "eXIf" && length <= 65536)) {
            const QByteArray data = device.read(length);
            if (type == "IHDR" && data.size() == 13) {
                facts.bitDepth = quint8(data[8]);
                facts.colourType = quint8(data[9]);
            } else if (type == "tRNS") {
                facts.transparent = data;
            } else if (type == "eXIf") {
                facts.orientation = ExifOrientation(data);
            }
        }
        at += qint64(length) + 12;
    }
    device.seek(start);
    return facts;
}

// The orientation in a WebP's EXIF chunk (its RIFF chunks are walked, only that one read).
int WebpOrientation(QIODevice &device)
{
    const qint64 start = device.pos();
    const qint64 size = device.size();
    int orientation = 1;
    qint64 at = start + 12;
    while (at + 8 <= size && device.seek(at)) {
        const QByteArray head = device.read(8);
        if (head.size() < 8)
            break;
        const quint32 length = quint32(quint8(head[4])) | quint32(quint8(head[5])) << 8
                               | quint32(quint8(head[6])) << 16 | quint32(quint8(head[7])) << 24;
        if (head.left(4) == "EXIF" && length <= 65536) {
            orientation = ExifOrientation(device.read(length));
            break;
        }
        at += 8 + qint64(length) + (length & 1);
    }
    device.seek(start);
    return orientation;
}

bool IsFormat(const QByteArray &format, const char *name)
{
    return format.compare(name, Qt::CaseInsensitive) == 0;
}

// Formats whose EXIF orientation Qt's reader does not apply, read here instead.
bool OrientedByUs(const QByteArray &format)
{
    return IsFormat(format, "png") || IsFormat(format, "webp");
}

int OwnOrientation(QIODevice &device, const QByteArray &format)
{
    if (IsFormat(format, "png"))
        return WalkPng(device).orientation;
    if (IsFormat(format, "webp"))
        return WebpOrientation(device);
    return 1;
}

void CheckPngChunks(QIODevice &device, const QByteArray &format, const QString &name)
{
    if (!IsFormat(format, "png"))
        return;
    const QString problem = WalkPng(device).problem;
    if (!problem.isEmpty())
        Refuse(name, format, problem);
}

// A 16-bit grey or RGB PNG with a transparent colour: Qt's reader garbles its colours
// (it expands the key to an alpha channel at the wrong sample size). The picture is
// decoded without its tRNS chunk, and the pixels of exactly that colour are made
// transparent here. A null image when the file is not such a PNG.
QImage DecodeKeyedPng16(QIODevice &device, QString *problem)
{
    const PngFacts facts = WalkPng(device);
    const bool grey = facts.colourType == 0, rgb = facts.colourType == 2;
    if (facts.bitDepth != 16 || !(grey || rgb) || facts.transparent.size() != (grey ? 2 : 6))
        return {};
    const qint64 start = device.pos();
    const QByteArray bytes = device.readAll();
    device.seek(start);
    // The chunks again, in memory, leaving tRNS out.
    QByteArray plain = bytes.left(8);
    qsizetype at = 8;
    while (at + 12 <= bytes.size()) {
        const quint32 length = BigEndian32(bytes, int(at));
        if (qint64(length) + 12 > bytes.size() - at)
            break;
        if (bytes.mid(at + 4, 4) != "tRNS")
            plain += bytes.mid(at, qsizetype(length) + 12);
        at += qsizetype(length) + 12;
    }
    QBuffer buffer(&plain);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    reader.setAutoTransform(false);
    QImage image = reader.read();
    if (image.isNull()) {
        *problem = ReaderProblem(reader, "png");
        return {};
    }
    image.convertTo(QImage::Format_RGBA64);
    const auto sample = [&](int i) {
        return quint16(quint8(facts.transparent[2 * i]) << 8 | quint8(facts.transparent[2 * i + 1]));
    };
    const quint16 r = sample(0), g = grey ? r : sample(1), b = grey ? r : sample(2);
    for (int y = 0; y < image.height(); ++y) {
        QRgba64 *line = reinterpret_cast<QRgba64 *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x].red() == r && line[x].green() == g && line[x].blue() == b)
                line[x] = qRgba64(r, g, b, 0);
    }
    return image;
}

struct Reader
{
    Reader(QIODevice &device, const QByteArray &format)
    {
        SetAllocationLimit();
        reader.setDevice(&device);
        reader.setFormat(format);
        reader.setDecideFormatFromContent(false);
        // Qt turns the formats it reads an orientation of (TIFF); the others are turned here.
        reader.setAutoTransform(!OrientedByUs(format));
    }
    QImageReader reader;
};

} // namespace

QString BmpHeaderProblem(const QByteArray &head, qint64 fileSize, QSize *size)
{
    BmpHeader header;
    const QString problem = ParseBmpHeader(head, fileSize, &header);
    if (size && header.width > 0)
        *size = QSize(int(header.width), int(header.height < 0 ? -header.height : header.height));
    return problem;
}

void SetBitmapAllocationLimit(qint64 bytes)
{
    g_allocationLimitMb = int(std::max<qint64>(1, bytes / (1024 * 1024)));
}

QSize ReadBitmapSize(QIODevice &device, const QByteArray &format, const QString &name)
{
    QSize size;
    if (IsBmp(format)) {
        CheckBmp(device, name, &size);
        CheckPicturePixels(name, size.width(), size.height());
    } else if (DecodedOnlyInChild(format)) {
        // Qt's reader would parse or decode the whole file to tell the size.
        size = ReadDeclaredSize(device, format, name);
        CheckPicturePixels(name, size.width(), size.height());
        return size;
    }
    if (!size.isValid()) {
        // Only the header is read here: the reader's canRead() decodes a GIF's first
        // frame to find out. Every format the editor offers tells its size in its header;
        // a file whose header does not would have to be decoded whole to find it out.
        CheckPngChunks(device, format, name);
        const int own = OrientedByUs(format) ? OwnOrientation(device, format) : 1;
        Reader r(device, format);
        size = r.reader.size();
        if (!size.isValid())
            Refuse(name, format, ReaderProblem(r.reader, format));
        // The size of the picture turned upright.
        if (OrientedByUs(format))
            size = OrientedSize(size, own);
        else if (r.reader.transformation() & QImageIOHandler::TransformationRotate90)
            size.transpose();
    }
    CheckPicturePixels(name, size.width(), size.height());
    return size;
}

QImage DecodeBitmap(QIODevice &device, const QByteArray &format, const QString &name,
                    const QSize &natural, const QSize &scaled, const QRect &clip)
{
    CheckPngChunks(device, format, name);
    if (IsBmp(format)) {
        QSize size;
        CheckBmp(device, name, &size);
        // The file may have changed since its size was read.
        if (natural.isValid() && size != natural)
            Refuse(name, format, QCoreApplication::translate("BitmapReader", "it now claims %1 x %2 pixels instead of %3 x %4 "
                                                "(the file has changed since it was loaded)")
                                     .arg(size.width())
                                     .arg(size.height())
                                     .arg(natural.width())
                                     .arg(natural.height()));
    }
    const int own = OrientedByUs(format) ? OwnOrientation(device, format) : 1;
    Reader r(device, format);
    const bool scale = scaled.isValid() && scaled != natural;
    // Only a reader that scales while decoding (SVG) is asked to; for the others Qt would
    // scale the raw picture itself, before we could check it.
    const bool readerScales = scale && r.reader.supportsOption(QImageIOHandler::ScaledSize);
    if (readerScales)
        r.reader.setScaledSize(scaled);
    // A reader that draws (SVG) draws only the part asked for.
    const bool readerClips = clip.isValid() && (!scale || readerScales)
                             && r.reader.supportsOption(QImageIOHandler::ScaledClipRect);
    if (readerClips)
        r.reader.setScaledClipRect(clip);
    QImage image;
    QString keyedProblem;
    if (IsFormat(format, "png"))
        image = DecodeKeyedPng16(device, &keyedProblem);
    if (!keyedProblem.isEmpty())
        Refuse(name, format, keyedProblem);
    if (IsBmp(format)) {
        // Our own decoder: Qt's draws many valid bit-field files and every damaged one wrong.
        const qint64 start = device.pos();
        image = DecodeBmp(device.readAll(), name);
        device.seek(start);
    }
    if (image.isNull())
        image = r.reader.read();
    if (image.isNull())
        Refuse(name, format, ReaderProblem(r.reader, format));
    image = OrientedImage(std::move(image), own);
    // A damaged file's pixels may name colours past the end of its colour table, which
    // Qt's painting reads unchecked: such a table is filled up with black.
    if (image.colorCount() > 0 && image.colorCount() < 256
        && (image.format() == QImage::Format_Indexed8 || image.colorCount() < 2)) {
        QList<QRgb> table = image.colorTable();
        table.resize(image.format() == QImage::Format_Indexed8 ? 256 : 2, qRgb(0, 0, 0));
        image.setColorTable(table);
    }
    // A GIF's header tells the size of its first frame, but the reader gives the whole
    // logical screen, which may be far wider: whatever came back is brought to the size
    // asked for.
    const QSize wanted = scaled.isValid() ? scaled : natural;
    if (readerClips) {
        if (image.size() != clip.size())
            image = image.scaled(clip.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return image;
    }
    if (wanted.isValid() && image.size() != wanted)
        image = image.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (clip.isValid())
        image = image.copy(clip);
    return image;
}
