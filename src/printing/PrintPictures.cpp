#include "printing/PrintPictures.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <exception>
#include <new>
#include <stdexcept>

#include <sched.h>

#include "common/MivoraError.h"
#include "pictures/JpegDecoder.h"
#include "pictures/Picture.h"
#include "pictures/PictureFile.h"
#include "pictures/PictureLoading.h"
#include "pictures/PictureVerdict.h"
#include "printing/CoverPrintOut.h"

namespace {
// Above this a JPEG for a raster page is drawn in bands rather than decoded whole.
constexpr qint64 kBandedJpegBytes = 16 * 1024 * 1024;

// A picture much larger than the device needs is brought to the needed pixels first:
// the device would only scale it there anyway, and a printer's spool file stays small.
QImage FittedTo(QImage image, const QSize &need)
{
    if (image.width() > need.width() * 5 / 4 && image.height() > need.height() * 5 / 4)
        image = image.scaled(need, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

bool IsJpeg(const ImageSlotRecord &picture)
{
    return PrintedPictureKind(picture) == PictureKind::Jpeg;
}

// What loading a job holds at most, from the picture's header where it has one: the
// decode and its copy at the needed size, and for a progressive JPEG libjpeg's buffer of
// every coefficient of the whole picture (2 bytes per pixel and component at any scale).
qint64 EstimatedBytes(const TPrintPictureJob &job)
{
    const qint64 needed = qint64(job.need.width()) * job.need.height() * 4;
    if (!IsJpeg(job.picture))
        return needed * 5;
    try {
        const JpegInfo info = ReadJpegInfo(job.picture.ImageFileName);
        const int denominator = JpegScaleDenominator(info.width, info.height, job.need.width(), job.need.height());
        const QSize scaled = JpegScaledSize(info.width, info.height, denominator);
        qint64 bytes = qint64(scaled.width()) * scaled.height() * 4 + needed;
        if (info.progressive)
            bytes += qint64(info.width) * info.height * std::max(1, info.components) * 2;
        return bytes;
    } catch (const MivoraError &) {
        return needed; // the load fails at once, with the reason
    }
}

TLoadedPrintPicture Bitmap(QImage image)
{
    TLoadedPrintPicture loaded;
    loaded.kind = TLoadedPrintPicture::Kind::Bitmap;
    loaded.bitmap = std::move(image);
    return loaded;
}

TLoadedPrintPicture Load(const TPrintPictureJob &job)
{
    const QString &path = job.picture.ImageFileName;
    const ImageSlotRecord &picture = job.picture;
    // The one decision for this picture, which the check before printing and the screen
    // ask too: what it refuses is left out on every device alike.
    if (const QString problem = PrintedPictureProblem(picture); !problem.isEmpty()) {
        TLoadedPrintPicture refused;
        refused.error = problem;
        return refused;
    }
    // By the file's first bytes, as the screen chooses (a PNG saved as ".jpg" is a PNG).
    const PictureKind kind = PrintedPictureKind(picture);
    if (kind == PictureKind::Wmf || kind == PictureKind::Emf) {
        TLoadedPrintPicture loaded;
        loaded.kind = TLoadedPrintPicture::Kind::Metafile;
        loaded.metafile = ReadPictureFile(path);
        return loaded;
    }
    if (kind == PictureKind::Jpeg) {
        const JpegInfo info = ReadJpegInfo(path);
        CheckPicturePixels(path, info.width, info.height);
        const int denominator = JpegScaleDenominator(info.width, info.height, job.need.width(), job.need.height());
        // At full scale a new encoding would only lose quality and add bytes. (The file's
        // own pixels are stored upright only without an EXIF turn, and a viewer draws a
        // file cut short its own way.)
        if (job.jpegAsFile && (denominator == 1 || job.jpegFileAtAnyScale) && info.components == 3 && !info.cmyk && info.orientation == 1
            && JpegFileIsComplete(path)) {
            TLoadedPrintPicture loaded;
            loaded.kind = TLoadedPrintPicture::Kind::JpegFile;
            loaded.jpegSize = QSize(info.width, info.height);
            return loaded;
        }
        if (job.onRaster && !info.progressive && info.orientation == 1) {
            const QSize fine = JpegScaledSizeEighths(info.width, info.height,
                                                     JpegScaleEighths(info.width, info.height, job.need.width(),
                                                                      job.need.height()));
            if (DecodedPictureBytes(fine.width(), fine.height()) > kBandedJpegBytes) {
                TLoadedPrintPicture loaded;
                loaded.kind = TLoadedPrintPicture::Kind::JpegBands;
                return loaded;
            }
        }
        const QSize scaled = JpegScaledSize(info.width, info.height, denominator);
        if (DecodedPictureBytes(scaled.width(), scaled.height()) <= kMaxDecodedPictureBytes)
            return Bitmap(FittedTo(DecodeJpeg(path, denominator), job.need));
    }
    // Decoded at the scale the page needs, within one picture's memory budget (what
    // exceeds it is decoded by the child process and comes back at that size).
    TPicture loaded(job.pixelsPerInch);
    loaded.LoadFromFile(path);
    const QSize drawn = job.need.boundedTo(loaded.naturalSize());
    const QRect &target = job.target;
    // A picture far larger than its cover (a photo placed at its natural size) is on
    // paper only where its cover cuts it: over the memory budget, only that part is
    // decoded, at the same scale.
    if (job.visible.isValid() && job.visible != target && target.width() > 0 && target.height() > 0
        && DecodedPictureBytes(drawn.width(), drawn.height()) > kMaxDecodedPictureBytes) {
        TLoadedPrintPicture nothing;
        nothing.kind = TLoadedPrintPicture::Kind::Bitmap;
        if (job.visible.isEmpty())
            return nothing;
        const auto lo = [](int v, int from, int to) { return int(qint64(v) * to / from); };
        const auto hi = [](int v, int from, int to) { return int((qint64(v) * to + from - 1) / from); };
        const QRect local = job.visible.translated(-target.topLeft());
        const QRect region = QRect(QPoint(lo(local.left(), target.width(), drawn.width()),
                                          lo(local.top(), target.height(), drawn.height())),
                                   QPoint(hi(local.right() + 1, target.width(), drawn.width()) - 1,
                                          hi(local.bottom() + 1, target.height(), drawn.height()) - 1))
                             & QRect(QPoint(0, 0), drawn);
        TLoadedPrintPicture part = Bitmap(DecodePictureRegion(loaded.source(), drawn, region).image);
        const double sx = double(target.width()) / drawn.width();
        const double sy = double(target.height()) / drawn.height();
        part.bitmapTarget = QRectF(target.left() + region.left() * sx, target.top() + region.top() * sy,
                                   region.width() * sx, region.height() * sy);
        return part;
    }
    return Bitmap(FittedTo(loaded.ImageForSize(drawn), job.need));
}
} // namespace

QSize PrintPictureNeed(const QRect &target, int dpiX, int dpiY, int maxDpi)
{
    QSize need(std::abs(target.width()), std::abs(target.height()));
    if (maxDpi > 0) {
        if (dpiX > maxDpi)
            need.setWidth(int(std::ceil(double(need.width()) * maxDpi / dpiX)));
        if (dpiY > maxDpi)
            need.setHeight(int(std::ceil(double(need.height()) * maxDpi / dpiY)));
    }
    return need.expandedTo(QSize(1, 1));
}

TLoadedPrintPicture LoadPrintPicture(const TPrintPictureJob &job)
{
    TLoadedPrintPicture failed;
    try {
        return Load(job);
    } catch (const MivoraError &e) {
        failed.error = e.message();
    } catch (const std::bad_alloc &) {
        failed.error = QCoreApplication::translate("PrintPictures", "There is not enough memory to print the picture %1.")
                           .arg(job.picture.ImageFileName);
    } catch (const std::exception &) {
        // A worker thread must not end the program for one picture.
        failed.error = QCoreApplication::translate("PrintPictures", "The picture file %1 cannot be loaded.").arg(job.picture.ImageFileName);
    }
    return failed;
}

int PrintPictureThreads()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    int cores = 0;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        cores = CPU_COUNT(&set);
    if (cores <= 0)
        cores = int(std::thread::hardware_concurrency());
    return std::clamp(cores, 1, 32);
}

TPrintPictureQueue::TPrintPictureQueue(std::vector<TPrintPictureJob> jobs, int threads, qint64 byteBudget)
    : m_jobs(std::move(jobs)), m_results(m_jobs.size()), m_budget(byteBudget)
{
    const int workers = std::min(threads, int(m_jobs.size()));
    if (workers <= 1)
        return;
    m_workers.reserve(size_t(workers));
    try {
        for (int i = 0; i < workers; ++i)
            m_workers.emplace_back([this] { work(); });
    } catch (...) {
        // Fewer threads than asked (or none: the caller's thread loads them all).
        if (m_workers.empty())
            return;
    }
}

TPrintPictureQueue::~TPrintPictureQueue()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    for (std::thread &t : m_workers)
        t.join();
}

qint64 TPrintPictureQueue::heldBytes(const TPrintPictureJob &job)
{
    // Before its header is read, what a decode may hold: the decode at a DCT scale (up to
    // twice the needed size each way) and its copy at the needed size, 32-bit pixels.
    return qint64(job.need.width()) * job.need.height() * 4 * 5;
}

bool TPrintPictureQueue::mayStart() const
{
    if (m_next >= m_jobs.size())
        return false;
    return m_next == m_taken || m_held + heldBytes(m_jobs[m_next]) <= m_budget;
}

void TPrintPictureQueue::work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stop || m_next >= m_jobs.size() || mayStart(); });
        if (m_stop || m_next >= m_jobs.size())
            return;
        const size_t i = m_next++;
        const qint64 reserved = heldBytes(m_jobs[i]);
        m_held += reserved;
        lock.unlock();
        const qint64 estimate = EstimatedBytes(m_jobs[i]);
        lock.lock();
        // A decode larger than its first reserve (a progressive photo's coefficients)
        // waits until it fits, or until it is the next to be drawn.
        m_held += estimate - reserved;
        m_changed.wait(lock, [&] { return m_stop || i == m_taken || m_held <= m_budget; });
        if (m_stop) {
            m_held -= estimate;
            return;
        }
        lock.unlock();
        TLoadedPrintPicture loaded = LoadPrintPicture(m_jobs[i]);
        lock.lock();
        m_held += loaded.bitmap.sizeInBytes() + loaded.metafile.size() - estimate;
        m_results[i] = std::move(loaded);
        m_changed.notify_all();
    }
}

TLoadedPrintPicture TPrintPictureQueue::takeNext()
{
    std::unique_lock lock(m_mutex);
    if (m_taken >= m_jobs.size())
        throw std::logic_error("more print pictures taken than queued");
    if (m_workers.empty()) {
        const size_t i = m_taken++;
        lock.unlock();
        return LoadPrintPicture(m_jobs[i]);
    }
    const size_t i = m_taken;
    m_changed.wait(lock, [&] { return m_results[i].has_value(); });
    TLoadedPrintPicture loaded = std::move(*m_results[i]);
    m_results[i].reset();
    m_held -= loaded.bitmap.sizeInBytes() + loaded.metafile.size();
    ++m_taken;
    // The one taken may have held the others back.
    m_changed.notify_all();
    return loaded;
}
