#include "pictures/Picture.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <QHash>
#include <QImageReader>
#include <QMutex>
#include <QPainter>
#include <QRect>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "common/MivoraError.h"
#include "pictures/BitmapReader.h"
#include "pictures/JpegChildDecoder.h"
#include "pictures/JpegDecoder.h"
#include "pictures/PictureCache.h"
#include "pictures/PictureFile.h"
#include "pictures/PictureLoading.h"
#include "pictures/PictureVerdict.h"
#include "pictures/ReaderHeaders.h"

namespace {

QString extensionOf(const QString &fileName)
{
    // The directory is cut off first, so a dot in a folder name does not count. The last dot
    // decides: "a.b.jpg" gives "jpg", while a name without a dot, or one ending in a dot, gives an
    // empty string.
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

// The generic reader over a file opened by PictureFile, so a FIFO or a device never
// blocks it.
struct FileDevice
{
    explicit FileDevice(const QString &path)
        : file(path)
    {
        if (!device.open(file.fd(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
            throw MivoraError(QCoreApplication::translate("Picture", "Cannot open file %1").arg(path));
    }
    PictureFile file;
    QFile device;
};

QSize readerNaturalSize(const QString &path, const QByteArray &format)
{
    FileDevice f(path);
    return ReadBitmapSize(f.device, format, path);
}

QImage readerDecode(const QString &path, const QByteArray &format, const QSize &natural,
                    const QSize &scaled)
{
    FileDevice f(path);
    return DecodeBitmap(f.device, format, path, natural, scaled);
}

// The worker threads that decode pictures for the screen, several at once. Owned by the
// application object, whose end waits for them.
QThreadPool &picturePool()
{
    // The pool is a child of the application object, so it is deleted with it. The QPointer then
    // turns null, and a call under a later application object makes a new pool instead of using a
    // dangling pointer.
    static QPointer<QThreadPool> pool;
    if (!pool) {
        pool = new QThreadPool(QCoreApplication::instance());
        // Two threads at least, so that one slow picture does not hold up the others where only
        // one core is reported.
        pool->setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
    }
    return *pool;
}

QByteArray readerFormatFor(PictureKind kind, const QByteArray &other)
{
    // PictureKindForFileName fills in the reader format for PictureKind::Other only, so the name
    // for a BMP has to come from here.
    return kind == PictureKind::Bmp ? QByteArrayLiteral("bmp") : other;
}

} // namespace

PictureKind PictureKindForFileName(const QString &fileName, const QList<QByteArray> &readerFormats,
                                   QByteArray *readerFormat)
{
    // Lower case on this side only: the entries of readerFormats must be lower case already to
    // match. The built-in extensions are tested before that list, so a generic reader that also
    // offers "jpg" or "bmp" does not take those files over.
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

PictureKind PictureKindForHead(const QByteArray &head, const QList<QByteArray> &readerFormats,
                               QByteArray *readerFormat)
{
    const auto at = [&head](qsizetype i) { return i < head.size() ? quint8(head[i]) : 0; };
    const auto le16 = [&](qsizetype i) { return quint32(at(i) | at(i + 1) << 8); };
    const auto le32 = [&](qsizetype i) { return le16(i) | le16(i + 2) << 16; };
    const auto starts = [&head](const char *signature, qsizetype length, qsizetype from = 0) {
        return head.size() >= from + length && std::memcmp(head.constData() + from, signature, size_t(length)) == 0;
    };
    if (starts("\xFF\xD8\xFF", 3))
        return PictureKind::Jpeg;
    // "BM" alone is two letters of any text: the header size after it must be a bitmap's.
    if (starts("BM", 2) && head.size() >= 18) {
        const quint32 info = le32(14);
        if (info == 12 || info == 16 || info == 40 || info == 52 || info == 56 || info == 64
            || info == 108 || info == 124)
            return PictureKind::Bmp;
    }
    if (le32(0) == 0x9AC6CDD7) // the placeable metafile key
        return PictureKind::Wmf;
    if ((le16(0) == 1 || le16(0) == 2) && le16(2) == 9 && (le16(4) == 0x100 || le16(4) == 0x300))
        return PictureKind::Wmf;
    if (le32(0) == 1 && starts(" EMF", 4, 40))
        return PictureKind::Emf;
    QByteArray format;
    if (starts("\x89PNG\r\n\x1A\n", 8))
        format = "png";
    else if (starts("GIF87a", 6) || starts("GIF89a", 6))
        format = "gif";
    else if (starts("II\x2A\0", 4) || starts("MM\0\x2A", 4))
        format = "tiff";
    else if (starts("RIFF", 4) && starts("WEBP", 4, 8))
        format = "webp";
    else if (starts("\x8AMNG\r\n\x1A\n", 8))
        format = "mng";
    if (format.isEmpty() || !readerFormats.contains(format))
        return PictureKind::None;
    if (readerFormat)
        *readerFormat = format;
    return PictureKind::Other;
}

PictureKind PictureKindForFile(const QString &path, const QList<QByteArray> &readerFormats,
                               QByteArray *readerFormat)
{
    QByteArray head;
    try {
        head = PictureFile(path).head(kPictureSignatureBytes);
    } catch (const MivoraError &) {
        // A file whose name no loader takes says so first.
        if (PictureKindForFileName(path, readerFormats) == PictureKind::None)
            return PictureKind::None;
        throw;
    }
    const PictureKind kind = PictureKindForHead(head, readerFormats, readerFormat);
    if (kind != PictureKind::None)
        return kind;
    // What phones save today, often under a ".jpg" name: said plainly rather than "Not a
    // JPEG file".
    if (head.size() >= 12 && head.mid(4, 4) == "ftyp") {
        const QByteArray brand = head.mid(8, 4);
        const bool heif = brand == "heic" || brand == "heix" || brand == "hevc" || brand == "heim"
                          || brand == "heis" || brand == "mif1" || brand == "msf1";
        const bool avif = brand == "avif" || brand == "avis";
        if (heif || avif)
            throw MivoraError(QCoreApplication::translate("Picture", "The picture file %1 is a %2 picture (the kind phones save), "
                                             "which cannot be read; save it as a JPEG picture first.")
                                  .arg(path, heif ? QStringLiteral("HEIF") : QStringLiteral("AVIF")));
    }
    return PictureKindForFileName(path, readerFormats, readerFormat);
}

QList<QByteArray> ExtraPictureFormats(const QList<QByteArray> &readerFormats)
{
    QList<QByteArray> extra;
    for (const QByteArray &f : readerFormats) {
        // The list built so far is searched as well, so formats that differ only in case appear
        // once: "PNG", "png", "jpg" gives just "png".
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
    QString filter = QCoreApplication::translate("Picture", "All (*.jpg *.jpeg *.bmp *.emf *.wmf%1)").arg(extraPatterns);
    filter += QCoreApplication::translate("Picture", ";;JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;Bitmaps "
                             "(*.bmp);;Enhanced Metafiles (*.emf);;Metafiles (*.wmf)");
    if (!extraPatterns.isEmpty())
        filter += QCoreApplication::translate("Picture", ";;Other pictures (%1)").arg(extraPatterns.trimmed());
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

namespace {
// What loading a file found, kept while the file stays as it was (same size and
// modification time): undo, paste and reopening build many elements of the same files,
// and each read of a header is a file opened and parsed again.
struct LoadedFile
{
    qint64 size = -1;
    qint64 modifiedNs = -1;
    int pixelsPerInch = 0;
    PictureKind kind = PictureKind::None;
    QByteArray format;
    QSize natural;
    bool progressive = false;
};

struct LoadedFiles
{
    QMutex mutex;
    QHash<QString, LoadedFile> files;
};

LoadedFiles &loadedFiles()
{
    static LoadedFiles cache;
    return cache;
}

// Size and modification time of a regular file; false for anything else.
bool fileStamp(const QString &path, qint64 &size, qint64 &modifiedNs)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    size = qint64(st.st_size);
    modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

const QList<QByteArray> &readerFormats()
{
    // The plugins do not change while the program runs.
    static const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    return formats;
}
} // namespace

void TPicture::LoadFromFile(const QString &path)
{
    LoadedFile found;
    const bool stamped = fileStamp(path, found.size, found.modifiedNs);
    bool known = false;
    if (stamped) {
        LoadedFiles &cache = loadedFiles();
        const QMutexLocker lock(&cache.mutex);
        const auto it = cache.files.constFind(path);
        known = it != cache.files.constEnd() && it->size == found.size && it->modifiedNs == found.modifiedNs
                && it->pixelsPerInch == m_pixelsPerInch;
        if (known)
            found = *it;
    }
    if (!known) {
        found.pixelsPerInch = m_pixelsPerInch;
        found.kind = PictureKindForFile(path, readerFormats(), &found.format);
        if (found.kind == PictureKind::None)
            throw MivoraError(
                tr("Unknown picture file extension (.%1)").arg(extensionOf(path)));
        switch (found.kind) {
        case PictureKind::Jpeg: {
            const JpegInfo info = ReadJpegInfo(path);
            found.natural = QSize(info.width, info.height);
            found.progressive = info.progressive;
            break;
        }
        case PictureKind::Wmf:
        case PictureKind::Emf:
            found.natural = MetafilePictureSize(path, m_pixelsPerInch);
            break;
        default:
            found.natural = readerNaturalSize(path, readerFormatFor(found.kind, found.format));
            break;
        }
        if (stamped) {
            LoadedFiles &cache = loadedFiles();
            const QMutexLocker lock(&cache.mutex);
            if (cache.files.size() >= 4096)
                cache.files.clear();
            cache.files.insert(path, found);
        }
    }
    const PictureKind kind = found.kind;
    const QByteArray format = found.format;
    const QSize natural = found.natural;
    const bool progressive = found.progressive;
    m_kind = kind;
    m_path = path;
    m_readerFormat = readerFormatFor(kind, format);
    m_natural = natural;
    m_jpegProgressive = progressive;
    m_decoded = QImage();
    m_decodedVariant.clear();
    m_jpegDenominator = 0;
    m_pixmap = QPixmap();
    m_preparedSize = QSize();
    m_shown = QRect();
    m_failure = nullptr;
    m_damage.clear();
    ++m_loads;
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
    m_decodedVariant.clear();
    m_jpegDenominator = 0;
    m_pixmap = QPixmap();
    m_preparedSize = QSize();
    m_shown = QRect();
    m_failure = nullptr;
    m_damage.clear();
    ++m_loads;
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
    m_decodedVariant.clear();
    m_jpegDenominator = 0;
    m_pixmap = QPixmap();
    m_preparedSize = QSize();
    m_shown = QRect();
    m_failure = nullptr;
    m_damage.clear();
    ++m_loads;
    if (!wasEmpty)
        emit changed();
}

bool TPicture::decodedCovers(const QSize &cover) const
{
    // Both sides must reach the cover: 800 by 500 does not cover 600 by 600. The null test comes
    // first because a null image has size 0 by 0 and would otherwise cover an empty size.
    return !m_decoded.isNull() && m_decoded.width() >= cover.width()
           && m_decoded.height() >= cover.height();
}

PictureSource TPicture::source() const
{
    return {m_kind, m_path, m_readerFormat, m_natural, m_jpegProgressive, m_printed, m_printedVisible};
}

namespace {
// The print-out's refusal, told apart from a failed decode: it depends on the size on
// paper, not only on the file.
struct PaperRefusal : MivoraError
{
    using MivoraError::MivoraError;
};

// Screen and paper make one decision: a picture the print-out cannot draw at its size
// on paper is not shown either, with the same reason.
void checkDrawnOnPaper(const PictureSource &source)
{
    if (!source.printed.isValid() || source.path.isEmpty())
        return;
    const QString problem = ShownPictureDrawProblem(source.path, source.kind, source.printed, source.printedVisible);
    if (!problem.isEmpty())
        throw PaperRefusal(problem);
}

// Whether the decision on paper is already known to let the picture through (on the GUI
// thread, where it is not made).
bool paperAllows(const PictureSource &source)
{
    if (!source.printed.isValid() || source.path.isEmpty())
        return true;
    const std::optional<QString> problem =
        KnownShownPictureDrawProblem(source.path, source.kind, source.printed, source.printedVisible);
    return problem && problem->isEmpty();
}

bool isPaperRefusal(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const PaperRefusal &) {
        return true;
    } catch (...) {
    }
    return false;
}
} // namespace

void TPicture::setPrintedSize(const QSize &printedPixels, const QRectF &visible)
{
    if (printedPixels == m_printed && visible == m_printedVisible)
        return;
    m_printed = printedPixels;
    m_printedVisible = visible;
    // Decided for another size on paper: asked again at the next decode.
    if (m_failure && isPaperRefusal(m_failure)) {
        m_failure = nullptr;
        m_decoded = QImage();
        m_pixmap = QPixmap();
        m_preparedSize = QSize();
    }
}

namespace {
// What a whole-picture decode depends on besides the file, for DecodedPictureCache: a
// JPEG's DCT scale, the size the others are decoded at.
QString decodeVariant(PictureKind kind, int scale, const QSize &cover)
{
    // A JPEG at denominator 4 gives "1/4"; a bitmap or metafile covered at 800 by 600 gives
    // "800x600".
    return kind == PictureKind::Jpeg ? QStringLiteral("1/%1").arg(scale)
                                     : QStringLiteral("%1x%2").arg(cover.width()).arg(cover.height());
}
} // namespace

PictureDecode DecodePictureSource(const PictureSource &source, const QSize &cover)
{
    const QString &path = source.path;
    switch (source.kind) {
    case PictureKind::Jpeg: {
        const int d = JpegScaleDenominator(source.natural.width(), source.natural.height(),
                                           cover.width(), cover.height());
        const QSize scaled = JpegScaledSize(source.natural.width(), source.natural.height(), d);
        const bool child = JpegChildDecodingEnabled();
        if (DecodedPictureBytes(scaled.width(), scaled.height()) > kMaxDecodedPictureBytes) {
            // Over the budget even at the best DCT scale: the child decodes it and hands
            // back the size needed, which itself must fit.
            CheckDecodedPictureBudget(path, cover.width(), cover.height());
            if (!child)
                CheckDecodedPictureBudget(path, scaled.width(), scaled.height());
            return {DecodePictureInChild(path, "jpeg", d, cover, nullptr, {source.natural, source.progressive}), d};
        }
        // A progressive file needs whole-picture buffers however small it is shown.
        if (source.progressive && child)
            return {DecodeJpegInChild(path, d, scaled, {source.natural, source.progressive}), d};
        return {DecodeJpeg(path, d), d};
    }
    case PictureKind::Wmf:
    case PictureKind::Emf:
        CheckDecodedPictureBudget(path, cover.width(), cover.height());
        return {RenderMetafilePicture(path, cover), 0};
    case PictureKind::Bmp:
    case PictureKind::Other:
        // A format whose decode has no cost known before it starts (SVG) runs where its
        // limits can stop it, at any size and on every path.
        if (DecodedOnlyInChild(source.readerFormat) && JpegChildDecodingEnabled()) {
            CheckDecodedPictureBudget(path, cover.width(), cover.height());
            return {DecodePictureInChild(path, source.readerFormat, 0, cover, nullptr, {source.natural}), 0};
        }
        if (DecodedPictureBytes(source.natural.width(), source.natural.height())
            > kMaxDecodedPictureBytes) {
            // These formats decode only whole; over the budget that happens in the child.
            CheckDecodedPictureBudget(path, cover.width(), cover.height());
            if (!JpegChildDecodingEnabled())
                CheckDecodedPictureBudget(path, source.natural.width(), source.natural.height());
            return {DecodePictureInChild(path, source.readerFormat, 0, cover, nullptr, {source.natural}), 0};
        }
        return {readerDecode(path, source.readerFormat, source.natural, cover), 0};
    case PictureKind::Memory:
    case PictureKind::None:
        break;
    }
    return {};
}

TPicture::Plan TPicture::planFor(const QSize &size)
{
    Plan plan;
    const bool vector = m_kind == PictureKind::Wmf || m_kind == PictureKind::Emf;
    // A raster never needs more pixels than its own; a metafile is drawn afresh at the
    // shown size (within the pixel cap).
    plan.cover = vector ? size : size.boundedTo(m_natural);
    if (vector)
        CheckPicturePixels(m_path, plan.cover.width(), plan.cover.height());
    plan.decode = m_kind != PictureKind::Memory && !decodedCovers(plan.cover);
    // What a decode depends on besides the file: the DCT scale of a JPEG (damage in a late
    // progressive scan does not matter at 1/8), nothing for the others.
    if (m_kind == PictureKind::Jpeg) {
        plan.scale = JpegScaleDenominator(m_natural.width(), m_natural.height(),
                                          plan.cover.width(), plan.cover.height());
        // Also when it shrinks to a smaller DCT scale: that decode is cheap and frees memory.
        plan.decode = plan.decode || plan.scale != m_jpegDenominator;
    } else if (!plan.decode && m_kind != PictureKind::Memory
               && qint64(m_decoded.width()) * m_decoded.height()
                      > 4 * qint64(plan.cover.width()) * plan.cover.height()) {
        m_decoded = m_decoded.scaled(plan.cover, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_decodedVariant.clear();
    }
    return plan;
}

void TPicture::makePixmap(const QSize &size)
{
    m_preparedSize = size;
    m_shown = QRect(QPoint(0, 0), size);
    m_pixmap = QPixmap();
    if (m_decoded.isNull())
        return;
    if (m_decoded.size() == size) {
        // Shown at its decoded size (a photo at natural size): the pixmap takes the pixels
        // and the image shares them back, so they are held once.
        QImage pixels = std::move(m_decoded);
        m_decoded = QImage();
        m_pixmap = QPixmap::fromImage(std::move(pixels));
        m_decoded = m_pixmap.toImage();
    } else {
        // The shown pixels of a whole decode are kept as well: an element built again for
        // the same file at the same size (undo, redo, paste) need not scale it again.
        const QString shownVariant = m_decodedVariant.isEmpty()
                                         ? QString()
                                         : m_decodedVariant + QStringLiteral(" shown %1x%2").arg(size.width()).arg(size.height());
        DecodedPictureCache &cache = DecodedPictureCache::instance();
        QImage shown = shownVariant.isEmpty() ? QImage() : cache.find(m_path, shownVariant, false);
        if (shown.isNull()) {
            shown = m_decoded.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            if (!shownVariant.isEmpty())
                cache.insert(m_path, shownVariant, shown);
        }
        m_pixmap = QPixmap::fromImage(shown);
    }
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
    const Plan plan = planFor(size);
    if (plan.decode) {
        // Release the old pixels first so that two copies never live at once.
        m_decoded = QImage();
        m_decodedVariant.clear();
        m_pixmap = QPixmap();
        m_jpegDenominator = 0;
        // A file that failed to decode fails the same way again: do not read it anew at
        // every step of a resize, only once it is loaded again.
        if (m_failure && m_failedScale == plan.scale)
            std::rethrow_exception(m_failure);
        PictureDecode decoded;
        const QString variant = decodeVariant(m_kind, plan.scale, plan.cover);
        bool fresh = true;
        try {
            checkDrawnOnPaper(source());
            decoded.image = DecodedPictureCache::instance().find(m_path, variant);
            fresh = decoded.image.isNull();
            if (fresh)
                decoded = DecodePictureSource(source(), plan.cover);
        } catch (...) {
            m_failure = std::current_exception();
            m_failedScale = plan.scale;
            throw;
        }
        if (!fresh)
            decoded.jpegDenominator = m_kind == PictureKind::Jpeg ? plan.scale : 0;
        m_failure = nullptr;
        if (fresh)
            m_damage = PictureDamage(decoded.image);
        ++m_decodes;
        m_decoded = std::move(decoded.image);
        m_decodedVariant = variant;
        m_jpegDenominator = decoded.jpegDenominator;
        makePixmap(size);
        // Kept once the pixmap is made, so that the cache shares the pixels held here.
        if (fresh)
            DecodedPictureCache::instance().insert(m_path, variant, m_decoded);
        return;
    }
    makePixmap(size);
}

void TPicture::prepareAsync(const QSize &size)
{
    prepareAsync(size, QRect(QPoint(0, 0), size));
}

void TPicture::prepareAsync(const QSize &size, const QRect &visible)
{
    // Stored before any return, since a worker already running does not know this request: when it
    // comes back, continuePending reads these two members. Only the latest request is kept, so the
    // sizes passed through during a resize are skipped.
    m_wanted = size;
    m_wantedVisible = visible;
    if (isEmpty() || size.width() <= 0 || size.height() <= 0) {
        m_preparedSize = size;
        m_shown = QRect();
        m_pixmap = QPixmap();
        return;
    }
    // While a request is pending, its prepared() is still owed even if the pixmap already fits, so
    // that case goes on and is settled when the worker returns.
    if (isPreparedFor(size, visible) && !m_pending)
        return;
    m_pending = true;
    // One decode at a time per picture: a resize while one runs is served when it is back.
    if (!m_inFlight)
        continuePending();
}

void TPicture::settle()
{
    // Cleared before the signal, so that a slot may call prepareAsync again and start a new
    // request. The signal can arrive before prepareAsync itself has returned, when no decode was
    // needed, so a receiver has to be connected beforehand.
    m_pending = false;
    emit prepared();
}

void TPicture::continuePending()
{
    const std::optional<QRect> region = PartToDecode(m_kind, m_wanted, m_wantedVisible);
    if (region) {
        if (isPreparedFor(m_wanted, m_wantedVisible)) {
            settle();
            return;
        }
        const int scale = partScale(m_wanted);
        startPart(m_wanted);
        if (region->isEmpty() || (m_failure && m_failedScale == scale)) {
            settle();
            return;
        }
        startDecode(m_wanted, *region, scale, true);
        return;
    }
    Plan plan;
    try {
        plan = planFor(m_wanted);
    } catch (...) {
        m_failure = std::current_exception();
        m_pixmap = QPixmap();
        settle();
        return;
    }
    if (!plan.decode) {
        makePixmap(m_wanted);
        settle();
        return;
    }
    if (m_failure && m_failedScale == plan.scale) {
        m_decoded = QImage();
        m_decodedVariant.clear();
        m_pixmap = QPixmap();
        settle();
        return;
    }
    // Pixels this file gave at this size before (an element built again) need no decode,
    // once the paper is known to allow them at this picture's size there.
    if (QImage kept = paperAllows(source()) ? DecodedPictureCache::instance().find(
                                                  m_path, decodeVariant(m_kind, plan.scale, plan.cover))
                                            : QImage();
        !kept.isNull()) {
        m_failure = nullptr;
        ++m_decodes;
        m_decoded = std::move(kept);
        m_decodedVariant = decodeVariant(m_kind, plan.scale, plan.cover);
        m_jpegDenominator = m_kind == PictureKind::Jpeg ? plan.scale : 0;
        makePixmap(m_wanted);
        settle();
        return;
    }
    // The old pixmap stays on screen, scaled, until the new pixels arrive.
    m_decoded = QImage();
    m_decodedVariant.clear();
    m_jpegDenominator = 0;
    startDecode(plan.cover, QRect(), plan.scale, false);
}

void TPicture::startDecode(const QSize &size, const QRect &region, int scale, bool part)
{
    m_inFlight = true;
    const PictureSource job = source();
    const quint64 load = m_loads;
    // Pixels whose picture went meanwhile (its element deleted by New, say) are still
    // kept for the next element of the same file (undo of that New).
    const QString keptPath = m_path;
    const QString keptVariant = decodeVariant(m_kind, scale, size);
    QPointer<TPicture> self(this);
    picturePool().start([job, size, region, scale, part, load, self, keptPath, keptVariant] {
        PictureDecode decoded;
        std::exception_ptr error;
        try {
            checkDrawnOnPaper(job);
            decoded = part ? DecodePictureRegion(job, size, region) : DecodePictureSource(job, size);
        } catch (...) {
            error = std::current_exception();
        }
        QCoreApplication *app = QCoreApplication::instance();
        if (!app)
            return;
        QMetaObject::invokeMethod(
            app,
            [self, decoded = std::move(decoded), error, size, region, scale, part, load, keptPath,
             keptVariant]() mutable {
                if (self)
                    self->decodeFinished(load, scale, part ? std::optional<QRect>(region) : std::nullopt,
                                         size, std::move(decoded), error);
                else if (!part && !error && !decoded.image.isNull())
                    DecodedPictureCache::instance().insert(keptPath, keptVariant, decoded.image);
            },
            Qt::QueuedConnection);
    });
}

void TPicture::decodeFinished(quint64 load, int scale, std::optional<QRect> part, QSize size,
                              PictureDecode decoded, std::exception_ptr error)
{
    m_inFlight = false;
    if (load == m_loads && !isEmpty()) {
        if (error) {
            m_failure = error;
            m_failedScale = scale;
        } else if (part) {
            m_failure = nullptr;
            m_damage = PictureDamage(decoded.image);
            ++m_decodes;
            showPart(size, *part, std::move(decoded.image));
        } else {
            m_failure = nullptr;
            m_damage = PictureDamage(decoded.image);
            ++m_decodes;
            m_decoded = std::move(decoded.image);
            m_decodedVariant = decodeVariant(m_kind, scale, size);
            m_jpegDenominator = decoded.jpegDenominator;
            DecodedPictureCache::instance().insert(m_path, m_decodedVariant, m_decoded);
        }
    }
    if (m_pending && !isEmpty())
        continuePending();
    else if (m_pending)
        settle();
}

QString TPicture::failureMessage() const
{
    if (!m_failure)
        return {};
    try {
        std::rethrow_exception(m_failure);
    } catch (const MivoraError &error) {
        return error.message();
    } catch (const std::exception &error) {
        return tr("The picture file %1 cannot be shown (%2).")
            .arg(m_path, QString::fromLocal8Bit(error.what()));
    } catch (...) {
    }
    return tr("The picture file %1 cannot be shown.").arg(m_path);
}

bool TPicture::isPreparedFor(const QSize &size) const
{
    // True only for the whole picture: a pixmap that holds a part has a smaller m_shown and fails
    // the last test.
    return !m_pixmap.isNull() && m_pixmap.size() == size && m_shown.size() == size;
}

namespace {
// Around the visible part, so that small moves of the picture need no new decode.
constexpr int kShownMargin = 32;
} // namespace

// Adds the margin to the visible part, then compares areas. At 4000 by 3000 with 800 by 600 in
// view at (1000, 1000), the region is 864 by 664 at (968, 968), far below half, and is returned.
// With 3000 by 2000 in view at the top left corner it is 3032 by 2032; twice that area exceeds the
// 12,000,000 pixels of the whole, so there is no value.
std::optional<QRect> PartToDecode(PictureKind kind, const QSize &size, const QRect &visible)
{
    const QRect whole(QPoint(0, 0), size);
    const QRect part = visible & whole;
    const bool partial = kind == PictureKind::Jpeg || kind == PictureKind::Bmp || kind == PictureKind::Other;
    const QRect region = part.adjusted(-kShownMargin, -kShownMargin, kShownMargin, kShownMargin) & whole;
    // Whole when the part is most of it (or nothing is in view yet and it is small).
    if (!partial || size.isEmpty()
        || (!part.isEmpty() && 2 * qint64(region.width()) * region.height() > qint64(size.width()) * size.height()))
        return std::nullopt;
    // The part is tested, not the region, because the margin gives even an empty part some extent.
    return part.isEmpty() ? QRect() : region;
}

PictureDecode DecodePictureRegion(const PictureSource &source, const QSize &size, const QRect &region)
{
    const QString &path = source.path;
    const QSize natural = source.natural;
    // A part in the picture's own pixels: widened to whole pixels on each side.
    const auto lo = [](int v, int from, int to) { return int(qint64(v) * to / from); };
    const auto hi = [](int v, int from, int to) { return int((qint64(v) * to + from - 1) / from); };
    const auto sourceOf = [&](const QSize &pixels) {
        return QRect(QPoint(lo(region.left(), size.width(), pixels.width()),
                            lo(region.top(), size.height(), pixels.height())),
                     QPoint(hi(region.right() + 1, size.width(), pixels.width()) - 1,
                            hi(region.bottom() + 1, size.height(), pixels.height()) - 1))
               & QRect(QPoint(0, 0), pixels);
    };
    CheckDecodedPictureBudget(path, region.width(), region.height());
    QImage image;
    int d = 0;
    if (source.kind == PictureKind::Jpeg) {
        const QSize cover = size.boundedTo(natural);
        d = JpegScaleDenominator(natural.width(), natural.height(), cover.width(), cover.height());
        const QSize scaled = JpegScaledSize(natural.width(), natural.height(), d);
        const QRect part = sourceOf(scaled);
        if ((source.progressive
             || DecodedPictureBytes(part.width(), part.height()) > kMaxDecodedPictureBytes)
            && JpegChildDecodingEnabled())
            image = DecodeJpegRegionInChild(path, d, part, {natural, source.progressive});
        else {
            CheckDecodedPictureBudget(path, part.width(), part.height());
            image = DecodeJpegRegion(path, d, part);
        }
    } else if ((DecodedOnlyInChild(source.readerFormat) && JpegChildDecodingEnabled())
               || DecodedPictureBytes(natural.width(), natural.height()) > kMaxDecodedPictureBytes
               || DecodedPictureBytes(size.width(), size.height()) > kMaxDecodedPictureBytes) {
        // Decoded whole, scaled and cut in the child; only the part comes back.
        if (!JpegChildDecodingEnabled())
            CheckDecodedPictureBudget(path, natural.width(), natural.height());
        image = DecodePictureInChild(path, source.readerFormat, 0, size, &region, {natural});
    } else {
        image = readerDecode(path, source.readerFormat, natural, QSize());
        image = image.copy(sourceOf(image.size()));
    }
    if (!image.isNull() && image.size() != region.size()) {
        const QString damage = PictureDamage(image);
        image = image.scaled(region.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        SetPictureDamage(image, damage);
    }
    return {std::move(image), d};
}

bool TPicture::isPreparedFor(const QSize &size, const QRect &visible) const
{
    if (m_preparedSize != size)
        return false;
    // A view that misses the picture counts as prepared even with no pixmap, as long as the size
    // is the prepared one. Loading resets that size, so a new picture never passes on the strength
    // of the old one.
    const QRect part = visible & QRect(QPoint(0, 0), size);
    if (part.isEmpty())
        return true;
    return !m_pixmap.isNull() && m_shown.contains(part);
}

int TPicture::partScale(const QSize &size) const
{
    if (m_kind != PictureKind::Jpeg)
        return 0;
    // The same sum as in DecodePictureRegion, done ahead so that a remembered failure can be
    // recognised by its scale before any decoding.
    const QSize cover = size.boundedTo(m_natural);
    return JpegScaleDenominator(m_natural.width(), m_natural.height(), cover.width(), cover.height());
}

void TPicture::startPart(const QSize &size)
{
    // The whole-picture cache is of no use to a part.
    m_decoded = QImage();
    m_decodedVariant.clear();
    m_pixmap = QPixmap();
    m_jpegDenominator = 0;
    m_preparedSize = size;
    m_shown = QRect();
}

void TPicture::showPart(const QSize &size, const QRect &region, QImage image)
{
    m_preparedSize = size;
    m_shown = QRect();
    m_pixmap = QPixmap();
    if (image.isNull())
        return;
    m_pixmap = QPixmap::fromImage(std::move(image));
    // Set only together with a pixmap, so a null image leaves the shown part empty.
    m_shown = region;
}

void TPicture::prepare(const QSize &size, const QRect &visible)
{
    const std::optional<QRect> region = PartToDecode(m_kind, size, visible);
    if (!region) {
        prepare(size);
        return;
    }
    if (isPreparedFor(size, visible))
        return;
    startPart(size);
    if (region->isEmpty())
        return;
    const int scale = partScale(size);
    if (m_failure && m_failedScale == scale)
        std::rethrow_exception(m_failure);
    PictureDecode decoded;
    try {
        checkDrawnOnPaper(source());
        decoded = DecodePictureRegion(source(), size, *region);
    } catch (...) {
        m_failure = std::current_exception();
        m_failedScale = scale;
        throw;
    }
    m_damage = PictureDamage(decoded.image);
    ++m_decodes;
    showPart(size, *region, std::move(decoded.image));
}

void TPicture::draw(QPainter &painter, const QRect &target) const
{
    if (m_pixmap.isNull() || target.isEmpty())
        return;
    // A part sits at its offset within the drawn picture: with the target at (10, 20) and m_shown
    // starting at (968, 968), it is painted at (978, 988). A part is told by m_shown being smaller
    // than m_preparedSize and is never stretched; an old whole pixmap is stretched to a new
    // target.
    const QPoint at = target.topLeft() + m_shown.topLeft();
    if (m_pixmap.size() == target.size() || m_shown.size() != m_preparedSize)
        painter.drawPixmap(at, m_pixmap);
    else
        painter.drawPixmap(target, m_pixmap); // only before the first prepare for this size
}

QImage TPicture::FullResolution() const
{
    if (m_kind == PictureKind::Memory)
        return m_decoded;
    if (isEmpty())
        return {};
    CheckDecodedPictureBudget(m_path, m_natural.width(), m_natural.height());
    return ImageForSize(m_natural);
}

QImage TPicture::ImageForSize(const QSize &size) const
{
    if (m_kind == PictureKind::Memory)
        return m_decoded.size() == size
                   ? m_decoded
                   : m_decoded.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (isEmpty() || size.width() <= 0 || size.height() <= 0)
        return {};
    const bool vector = m_kind == PictureKind::Wmf || m_kind == PictureKind::Emf;
    if (vector)
        CheckPicturePixels(m_path, size.width(), size.height());
    QImage image = DecodePictureSource(source(), vector ? size : size.boundedTo(m_natural)).image;
    if (image.size() != size) {
        const QString damage = PictureDamage(image);
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        SetPictureDamage(image, damage);
    }
    return image;
}
