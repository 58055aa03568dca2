#include "pictures/Picture.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QRect>
#include <algorithm>
#include <memory>

#include "common/MivoraError.h"
#include "pictures/JpegChildDecoder.h"
#include "pictures/JpegDecoder.h"
#include "pictures/PictureFile.h"
#include "pictures/PictureLoading.h"

namespace {

QString extensionOf(const QString &fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

// A reader over a file opened by PictureFile, so a FIFO or a device never blocks it.
struct FileReader
{
    explicit FileReader(const QString &path, const QByteArray &format)
        : file(path)
    {
        // Our cap is in pixels; the reader's own limit must not refuse less than that.
        static const bool limitSet = [] {
            QImageReader::setAllocationLimit(int(kMaxPicturePixels * 4 / (1024 * 1024)) + 1);
            return true;
        }();
        Q_UNUSED(limitSet);
        if (!device.open(file.fd(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
            throw MivoraError(QStringLiteral("Cannot open file %1").arg(path));
        reader.setDevice(&device);
        reader.setFormat(format);
        reader.setDecideFormatFromContent(false);
        reader.setAutoTransform(false);
    }
    PictureFile file;
    QFile device;
    QImageReader reader;
};

[[noreturn]] void throwUnreadable(const QString &path, const QByteArray &format,
                                  const QImageReader &reader)
{
    throw MivoraError(QStringLiteral("The picture file %1 cannot be read as a %2 picture (%3).")
                          .arg(path, QString::fromLatin1(format).toUpper(), reader.errorString()));
}

QSize readerNaturalSize(const QString &path, const QByteArray &format)
{
    FileReader r(path, format);
    QSize size = r.reader.size();
    if (size.isValid())
        CheckPicturePixels(path, size.width(), size.height());
    if (!r.reader.canRead())
        throwUnreadable(path, format, r.reader);
    if (!size.isValid()) {
        // A format that tells its size only by decoding; the reader's allocation limit
        // bounds that decode.
        const QImage image = r.reader.read();
        if (image.isNull())
            throwUnreadable(path, format, r.reader);
        size = image.size();
    }
    CheckPicturePixels(path, size.width(), size.height());
    return size;
}

QImage readerDecode(const QString &path, const QByteArray &format, const QSize &natural,
                    const QSize &scaled)
{
    FileReader r(path, format);
    if (scaled.isValid() && scaled != natural)
        r.reader.setScaledSize(scaled);
    const QImage image = r.reader.read();
    if (image.isNull())
        throwUnreadable(path, format, r.reader);
    return image;
}

QByteArray readerFormatFor(PictureKind kind, const QByteArray &other)
{
    return kind == PictureKind::Bmp ? QByteArrayLiteral("bmp") : other;
}

} // namespace

PictureKind PictureKindForFileName(const QString &fileName, const QList<QByteArray> &readerFormats,
                                   QByteArray *readerFormat)
{
    const QByteArray ext = extensionOf(fileName).toLower().toLatin1();
    if (ext == "jpg" || ext == "jpeg")
        return PictureKind::Jpeg;
    if (ext == "bmp")
        return PictureKind::Bmp;
    if (ext == "wmf")
        return PictureKind::Wmf;
    if (ext == "emf")
        return PictureKind::Emf;
    if (!ext.isEmpty() && readerFormats.contains(ext)) {
        if (readerFormat)
            *readerFormat = ext;
        return PictureKind::Other;
    }
    return PictureKind::None;
}

QList<QByteArray> ExtraPictureFormats(const QList<QByteArray> &readerFormats)
{
    QList<QByteArray> extra;
    for (const QByteArray &f : readerFormats) {
        const QByteArray lower = f.toLower();
        if (lower.isEmpty() || lower == "jpg" || lower == "jpeg" || lower == "bmp"
            || lower == "wmf" || lower == "emf" || extra.contains(lower))
            continue;
        extra << lower;
    }
    std::sort(extra.begin(), extra.end());
    return extra;
}

QString PictureDialogFilter(const QList<QByteArray> &readerFormats)
{
    QString extraPatterns;
    for (const QByteArray &f : ExtraPictureFormats(readerFormats))
        extraPatterns += QStringLiteral(" *.") + QString::fromLatin1(f);
    QString filter = QStringLiteral("All (*.jpg *.jpeg *.bmp *.emf *.wmf%1)").arg(extraPatterns);
    filter += QStringLiteral(";;JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;Bitmaps "
                             "(*.bmp);;Enhanced Metafiles (*.emf);;Metafiles (*.wmf)");
    if (!extraPatterns.isEmpty())
        filter += QStringLiteral(";;Other pictures (%1)").arg(extraPatterns.trimmed());
    return filter;
}

QString PictureDialogFilter()
{
    return PictureDialogFilter(QImageReader::supportedImageFormats());
}

TPicture::TPicture(int pixelsPerInch, QObject *parent)
    : QObject(parent)
    , m_pixelsPerInch(pixelsPerInch)
{
}

TPicture::~TPicture() = default;

void TPicture::LoadFromFile(const QString &path)
{
    QByteArray format;
    const PictureKind kind = PictureKindForFileName(path, QImageReader::supportedImageFormats(), &format);
    if (kind == PictureKind::None)
        throw MivoraError(
            QStringLiteral("Unknown picture file extension (.%1)").arg(extensionOf(path)));
    QSize natural;
    bool progressive = false;
    switch (kind) {
    case PictureKind::Jpeg: {
        const JpegInfo info = ReadJpegInfo(path);
        natural = QSize(info.width, info.height);
        progressive = info.progressive;
        break;
    }
    case PictureKind::Wmf:
    case PictureKind::Emf:
        natural = MetafilePictureSize(path, m_pixelsPerInch);
        break;
    default:
        natural = readerNaturalSize(path, readerFormatFor(kind, format));
        break;
    }
    m_kind = kind;
    m_path = path;
    m_readerFormat = readerFormatFor(kind, format);
    m_natural = natural;
    m_jpegProgressive = progressive;
    m_decoded = QImage();
    m_jpegDenominator = 0;
    m_pixmap = QPixmap();
    m_preparedSize = QSize();
    m_shown = QRect();
    m_failure = nullptr;
    emit changed();
}

void TPicture::setImage(const QImage &image)
{
    if (image.isNull()) {
        Clear();
        return;
    }
    m_kind = PictureKind::Memory;
    m_path.clear();
    m_readerFormat.clear();
    m_natural = image.size();
    m_jpegProgressive = false;
    m_decoded = image;
    m_jpegDenominator = 0;
    m_pixmap = QPixmap();
    m_preparedSize = QSize();
    m_shown = QRect();
    m_failure = nullptr;
    emit changed();
}

void TPicture::Clear()
{
    const bool wasEmpty = isEmpty();
    m_kind = PictureKind::None;
    m_path.clear();
    m_readerFormat.clear();
    m_natural = QSize();
    m_jpegProgressive = false;
    m_decoded = QImage();
    m_jpegDenominator = 0;
    m_pixmap = QPixmap();
    m_preparedSize = QSize();
    m_shown = QRect();
    m_failure = nullptr;
    if (!wasEmpty)
        emit changed();
}

bool TPicture::decodedCovers(const QSize &cover) const
{
    return !m_decoded.isNull() && m_decoded.width() >= cover.width()
           && m_decoded.height() >= cover.height();
}

QImage TPicture::decodeFor(const QSize &cover, int *jpegDenominator) const
{
    switch (m_kind) {
    case PictureKind::Jpeg: {
        const int d = JpegScaleDenominator(m_natural.width(), m_natural.height(), cover.width(),
                                           cover.height());
        *jpegDenominator = d;
        // A progressive file needs whole-picture buffers however small it is shown.
        if (m_jpegProgressive && JpegChildDecodingEnabled())
            return DecodeJpegInChild(m_path, d, JpegScaledSize(m_natural.width(), m_natural.height(), d));
        return DecodeJpeg(m_path, d);
    }
    case PictureKind::Wmf:
    case PictureKind::Emf:
        return RenderMetafilePicture(m_path, cover);
    case PictureKind::Bmp:
    case PictureKind::Other:
        return readerDecode(m_path, m_readerFormat, m_natural, cover);
    case PictureKind::Memory:
    case PictureKind::None:
        break;
    }
    return {};
}

void TPicture::prepare(const QSize &size)
{
    m_preparedSize = size;
    m_shown = QRect(QPoint(0, 0), size);
    if (isEmpty() || size.width() <= 0 || size.height() <= 0) {
        m_pixmap = QPixmap();
        return;
    }
    if (isPreparedFor(size))
        return;
    const bool vector = m_kind == PictureKind::Wmf || m_kind == PictureKind::Emf;
    // A raster never needs more pixels than its own; a metafile is drawn afresh at the
    // shown size (within the pixel cap).
    QSize cover = vector ? size : size.boundedTo(m_natural);
    if (vector)
        CheckPicturePixels(m_path, cover.width(), cover.height());

    bool decode = m_kind != PictureKind::Memory && !decodedCovers(cover);
    // What a decode depends on besides the file: the DCT scale of a JPEG (damage in a late
    // progressive scan does not matter at 1/8), nothing for the others.
    int decodeScale = 0;
    if (m_kind == PictureKind::Jpeg) {
        const int d = JpegScaleDenominator(m_natural.width(), m_natural.height(), cover.width(),
                                           cover.height());
        decodeScale = d;
        // Also when it shrinks to a smaller DCT scale: that decode is cheap and frees memory.
        decode = decode || d != m_jpegDenominator;
    } else if (!decode && m_kind != PictureKind::Memory
               && qint64(m_decoded.width()) * m_decoded.height()
                      > 4 * qint64(cover.width()) * cover.height()) {
        m_decoded = m_decoded.scaled(cover, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (decode) {
        // Release the old pixels first so that two copies never live at once.
        m_decoded = QImage();
        m_pixmap = QPixmap();
        m_jpegDenominator = 0;
        // A file that failed to decode fails the same way again: do not read it anew at
        // every step of a resize, only once it is loaded again.
        if (m_failure && m_failedScale == decodeScale)
            std::rethrow_exception(m_failure);
        int d = 0;
        QImage image;
        try {
            image = decodeFor(cover, &d);
        } catch (...) {
            m_failure = std::current_exception();
            m_failedScale = decodeScale;
            throw;
        }
        m_failure = nullptr;
        ++m_decodes;
        m_decoded = std::move(image);
        m_jpegDenominator = d;
    }
    m_pixmap = QPixmap();
    if (m_decoded.size() == size) {
        // Shown at its decoded size (a photo at natural size): the pixmap takes the pixels
        // and the image shares them back, so they are held once.
        QImage pixels = std::move(m_decoded);
        m_decoded = QImage();
        m_pixmap = QPixmap::fromImage(std::move(pixels));
        m_decoded = m_pixmap.toImage();
    } else
        m_pixmap = QPixmap::fromImage(
            m_decoded.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

bool TPicture::isPreparedFor(const QSize &size) const
{
    return !m_pixmap.isNull() && m_pixmap.size() == size && m_shown.size() == size;
}

namespace {
// Around the visible part, so that small moves of the picture need no new decode.
constexpr int kShownMargin = 32;
} // namespace

bool TPicture::isPreparedFor(const QSize &size, const QRect &visible) const
{
    if (m_preparedSize != size)
        return false;
    const QRect part = visible & QRect(QPoint(0, 0), size);
    if (part.isEmpty())
        return true;
    return !m_pixmap.isNull() && m_shown.contains(part);
}

void TPicture::prepare(const QSize &size, const QRect &visible)
{
    const QRect whole(QPoint(0, 0), size);
    const QRect part = visible & whole;
    const bool partial = m_kind == PictureKind::Jpeg || m_kind == PictureKind::Bmp || m_kind == PictureKind::Other;
    const QRect region = part.adjusted(-kShownMargin, -kShownMargin, kShownMargin, kShownMargin) & whole;
    // Whole when the part is most of it (or nothing is in view yet and it is small).
    if (!partial || size.isEmpty()
        || (!part.isEmpty() && 2 * qint64(region.width()) * region.height() > qint64(size.width()) * size.height())) {
        prepare(size);
        return;
    }
    if (isPreparedFor(size, visible))
        return;
    // The whole-picture cache is of no use to a part.
    m_decoded = QImage();
    m_pixmap = QPixmap();
    m_jpegDenominator = 0;
    m_preparedSize = size;
    m_shown = QRect();
    if (part.isEmpty())
        return;

    QImage image;
    if (m_kind == PictureKind::Jpeg) {
        const QSize cover = size.boundedTo(m_natural);
        const int d = JpegScaleDenominator(m_natural.width(), m_natural.height(), cover.width(), cover.height());
        const QSize scaled = JpegScaledSize(m_natural.width(), m_natural.height(), d);
        // The region in the decoded pixels: widened to whole pixels on each side.
        const auto lo = [](int v, int from, int to) { return int(qint64(v) * to / from); };
        const auto hi = [](int v, int from, int to) { return int((qint64(v) * to + from - 1) / from); };
        const QRect source(QPoint(lo(region.left(), size.width(), scaled.width()),
                                  lo(region.top(), size.height(), scaled.height())),
                           QPoint(hi(region.right() + 1, size.width(), scaled.width()) - 1,
                                  hi(region.bottom() + 1, size.height(), scaled.height()) - 1));
        if (m_failure && m_failedScale == d)
            std::rethrow_exception(m_failure);
        try {
            if (m_jpegProgressive && JpegChildDecodingEnabled())
                image = DecodeJpegRegionInChild(m_path, d, source & QRect(QPoint(0, 0), scaled));
            else
                image = DecodeJpegRegion(m_path, d, source);
        } catch (...) {
            m_failure = std::current_exception();
            m_failedScale = d;
            throw;
        }
    } else {
        FileReader r(m_path, m_readerFormat);
        r.reader.setScaledSize(size);
        r.reader.setScaledClipRect(region);
        image = r.reader.read();
        if (image.isNull())
            throwUnreadable(m_path, m_readerFormat, r.reader);
    }
    ++m_decodes;
    if (image.isNull())
        return;
    if (image.size() != region.size())
        image = image.scaled(region.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_pixmap = QPixmap::fromImage(std::move(image));
    m_shown = region;
}

void TPicture::draw(QPainter &painter, const QRect &target) const
{
    if (m_pixmap.isNull() || target.isEmpty())
        return;
    const QPoint at = target.topLeft() + m_shown.topLeft();
    if (m_pixmap.size() == target.size() || m_shown.size() != m_preparedSize)
        painter.drawPixmap(at, m_pixmap);
    else
        painter.drawPixmap(target, m_pixmap); // only before the first prepare for this size
}

QImage TPicture::FullResolution() const
{
    switch (m_kind) {
    case PictureKind::Jpeg:
        return LoadJpegAsBitmap(m_path);
    case PictureKind::Wmf:
    case PictureKind::Emf:
        return LoadMetafileAsBitmap(m_path, m_pixelsPerInch);
    case PictureKind::Bmp:
    case PictureKind::Other:
        return readerDecode(m_path, m_readerFormat, m_natural, QSize());
    case PictureKind::Memory:
        return m_decoded;
    case PictureKind::None:
        break;
    }
    return {};
}
