#include "printing/CoverPrintOut.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "common/Colors.h"
#include "common/MivoraError.h"
#include "common/Units.h"
#include "pictures/JpegDecoder.h"
#include "pictures/Metafile.h"
#include "pictures/Picture.h"
#include "pictures/PictureFile.h"
#include "pictures/PictureLoading.h"
#include "pictures/PictureVerdict.h"
#include "printing/DiscPrintOut.h"
#include "printing/PrintPictures.h"
#include "render/CoverText.h"

namespace {
constexpr quint8 fsNone = 0;
constexpr quint8 fsFrontInside = 3;

// Where a picture lands on the device and what it needs there; nothing when its target
// is empty.
// cut: the cover edges the drawing clips the picture to, or nothing (drawn whole).
std::optional<TPrintPictureJob> PictureJob(const TPrintPage &page, const ImageSlotRecord &picture, float xOrigin,
                                           float yOrigin, const TEdges &outline, const std::optional<QRect> &cut)
{
    const PrintDevice &device = page.device;
    TEdges edges = PictureDestination(picture, xOrigin, yOrigin, device.dpiX(), device.dpiY(), page.dims);
    if (page.options.bleedMm > 0 && picture.FitStyle != fsNone)
        edges = BleedEdges(edges, outline, MmToDevicePixels(device.dpiX(), page.options.bleedMm),
                           MmToDevicePixels(device.dpiY(), page.options.bleedMm));
    const QRect target = edges.rect();
    if (target.isEmpty())
        return std::nullopt;
    TPrintPictureJob job;
    job.picture = picture;
    job.target = target;
    job.visible = cut ? target & *cut : target;
    job.need = PrintPictureNeed(target, device.dpiX(), device.dpiY(), page.options.maxPictureDpi);
    job.pixelsPerInch = device.dpiX();
    // Only a device that carries JPEG files takes it; the others get it decoded after all.
    job.jpegAsFile = true;
    job.jpegFileAtAnyScale = device.jpegFilesAtAnyScale();
    const QPaintDevice *canvas = page.canvas.device();
    job.onRaster = canvas && canvas->devType() == QInternal::Image && job.target.isValid();
    return job;
}

// Draws what a job loaded; false when the picture is left out (the reason is added to
// page.skipped).
bool DrawLoadedPicture(TPrintPage &page, const TPrintPictureJob &job, TLoadedPrintPicture loaded)
{
    const QString &path = job.picture.ImageFileName;
    try {
        if (loaded.kind == TLoadedPrintPicture::Kind::JpegFile) {
            if (page.device.drawJpegFile(job.target, path, loaded.jpegSize.width(), loaded.jpegSize.height()))
                return true;
            TPrintPictureJob decode = job;
            decode.jpegAsFile = false;
            loaded = LoadPrintPicture(decode);
        }
        switch (loaded.kind) {
        case TLoadedPrintPicture::Kind::Metafile:
            // Played as vectors at the device's own resolution.
            page.canvas.save();
            DrawMetafile(page.canvas, QRectF(job.target), loaded.metafile, path);
            page.canvas.restore();
            return true;
        case TLoadedPrintPicture::Kind::Bitmap:
            if (!loaded.bitmap.isNull()
                && page.device.drawBitmap(loaded.bitmapTarget.isEmpty() ? QRectF(job.target) : loaded.bitmapTarget,
                                          loaded.bitmap))
                return true;
            if (loaded.bitmapTarget.isEmpty()) {
                StretchBitmapToPrinter(page.canvas, job.target, loaded.bitmap);
            } else if (!loaded.bitmap.isNull()) {
                page.canvas.save();
                page.canvas.setRenderHint(QPainter::SmoothPixmapTransform, true);
                page.canvas.drawImage(loaded.bitmapTarget, loaded.bitmap, QRectF(loaded.bitmap.rect()));
                page.canvas.restore();
            }
            return true;
        case TLoadedPrintPicture::Kind::JpegBands:
            DrawJpegInBands(page.canvas, job.target, path, job.need);
            return true;
        case TLoadedPrintPicture::Kind::JpegFile:
        case TLoadedPrintPicture::Kind::Failed:
            break;
        }
        page.skipped << loaded.error;
    } catch (const MivoraError &e) {
        page.skipped << e.message();
    } catch (const std::bad_alloc &) {
        page.skipped << QCoreApplication::translate("CoverPrintOut", "There is not enough memory to print the picture %1.").arg(path);
    }
    return false;
}

// The cover edges a picture is cut at on the page, as DrawCoverPage clips it: its cover's,
// widened by the bleed where they are the outline's.
QRect PictureCut(const TPrintPage &page, TCoverPrintKind kind, const ImageSlotRecord &picture, float X0, float Y0,
                 const TEdges &outline)
{
    const PrintDevice &device = page.device;
    TEdges edges = CoverEdges(kind, picture.Cover, picture.FitStyle == fsFrontInside, X0, Y0, device.dpiX(),
                              device.dpiY(), page.dims);
    if (page.options.bleedMm > 0)
        edges = BleedEdges(edges, outline, MmToDevicePixels(device.dpiX(), page.options.bleedMm),
                           MmToDevicePixels(device.dpiY(), page.options.bleedMm));
    return edges.rect();
}

// The pictures of a page in the order DrawCoverPage draws them.
std::vector<TPrintPictureJob> PagePictureJobs(const TPrintPage &page, TCoverPrintKind kind, float X0, float Y0)
{
    const PrintDevice &device = page.device;
    const TPagePrintOrder order = ComputePagePrintOrder(page.document, kind, X0, page.dims);
    const TEdges outline = CoverFrameLines(kind, X0, Y0, device.dpiX(), device.dpiY(), page.dims).outline;
    std::vector<TPrintPictureJob> jobs;
    for (const TPrintItem &item : order.pictures) {
        const ImageSlotRecord &picture = page.document.ImageSlots[size_t(item.slot)];
        if (auto job = PictureJob(page, picture, item.xOrigin, Y0, outline,
                                  PictureCut(page, kind, picture, X0, Y0, outline)))
            jobs.push_back(std::move(*job));
    }
    return jobs;
}

std::unique_ptr<TPrintPictureQueue> PictureQueue(std::vector<TPrintPictureJob> jobs, const TPrintOptions &options)
{
    const int threads = options.decodeThreads > 0 ? options.decodeThreads : PrintPictureThreads();
    return std::make_unique<TPrintPictureQueue>(std::move(jobs), threads, kMaxDecodedPictureBytes);
}
} // namespace

PictureKind PrintedPictureKind(const ImageSlotRecord &picture)
{
    // By the file's first bytes, as the print-out and the screen choose; a file that
    // cannot be read is taken by its name, and its reading then says what is wrong.
    try {
        return PictureKindForFile(picture.ImageFileName, QImageReader::supportedImageFormats());
    } catch (const MivoraError &) {
        return PictureKindForFileName(picture.ImageFileName, QImageReader::supportedImageFormats());
    }
}

QString PrintedPictureProblem(const ImageSlotRecord &picture, bool drawChildOnly)
{
    // The part of it on its cover (a spread: on both), as the print-out cuts it.
    const TCoverDimensions &d = CoverDimensions();
    const bool spread = picture.FitStyle == fsFrontInside;
    const QRectF box = spread ? QRectF(0, 0, double(d.FrontCoverWidth) + d.InsideCoverWidth, d.FrontCoverHeight)
                              : QRectF(picture.XPosInches, picture.YPosInches, picture.WidthInches, picture.HeightInches);
    const QSizeF cover = spread                               ? box.size()
                         : picture.Cover == CoverKind::Back   ? QSizeF(d.BackCoverWidth, d.BackCoverHeight)
                         : picture.Cover == CoverKind::Inside ? QSizeF(d.InsideCoverWidth, d.InsideCoverHeight)
                                                              : QSizeF(d.FrontCoverWidth, d.FrontCoverHeight);
    const QRectF part = box.normalized() & QRectF(QPointF(0, 0), cover);
    QRectF visible(0, 0, 1, 1);
    if (box.width() > 0 && box.height() > 0 && !part.isEmpty())
        visible = QRectF((part.x() - box.x()) / box.width(), (part.y() - box.y()) / box.height(),
                         part.width() / box.width(), part.height() / box.height());
    return PictureDrawProblem(picture.ImageFileName, PrintedPictureKind(picture),
                              PrintedPicturePixels(box.width(), box.height()), visible, drawChildOnly);
}

TPageGeometry GetPageGeometry(const PrintDevice &device)
{
    return ComputePageGeometry(device.dpiX(), device.dpiY(), device.physicalOffset(),
                               device.paperSize(), device.printableSize());
}

void StretchBitmapToPrinter(QPainter &canvas, const QRect &rect, const QImage &bitmap)
{
    if (bitmap.isNull() || rect.isEmpty())
        return;
    canvas.save();
    canvas.setRenderHint(QPainter::SmoothPixmapTransform, true);
    canvas.drawImage(QRectF(rect), bitmap, QRectF(bitmap.rect()));
    canvas.restore();
}

bool PrintPicture(TPrintPage &page, const ImageSlotRecord &picture, float xOrigin, float yOrigin,
                  const TEdges &outline)
{
    const std::optional<TPrintPictureJob> job = PictureJob(page, picture, xOrigin, yOrigin, outline, std::nullopt);
    return !job || DrawLoadedPicture(page, *job, LoadPrintPicture(*job));
}

void DrawCoverPage(TPrintPage &page, TCoverPrintKind kind, float X0, float Y0)
{
    if (kind == cpDisc) {
        DrawDiscLabel(page);
        return;
    }
    PrintDevice &device = page.device;
    const TPagePrintOrder order = ComputePagePrintOrder(page.document, kind, X0, page.dims);
    const TEdges outline = CoverFrameLines(kind, X0, Y0, device.dpiX(), device.dpiY(), page.dims).outline;
    // The screen shows an element only within its cover's panel; the paper shows it the
    // same, cut at the cover's edges (widened by the bleed where they are the outline's).
    const auto clipTo = [&](quint8 cover, bool spread) {
        TEdges edges = CoverEdges(kind, cover, spread, X0, Y0, device.dpiX(), device.dpiY(), page.dims);
        if (page.options.bleedMm > 0)
            edges = BleedEdges(edges, outline, MmToDevicePixels(device.dpiX(), page.options.bleedMm),
                               MmToDevicePixels(device.dpiY(), page.options.bleedMm));
        page.canvas.setClipRect(edges.rect());
    };
    // The pictures were loaded ahead, in this order, by the job's queue (or the page's own).
    std::unique_ptr<TPrintPictureQueue> own;
    TPrintPictureQueue *pictures = page.pictures;
    if (!pictures) {
        own = PictureQueue(PagePictureJobs(page, kind, X0, Y0), page.options);
        pictures = own.get();
    }
    for (const TPrintItem &item : order.pictures) {
        const ImageSlotRecord &picture = page.document.ImageSlots[size_t(item.slot)];
        const std::optional<TPrintPictureJob> job =
            PictureJob(page, picture, item.xOrigin, Y0, outline, PictureCut(page, kind, picture, X0, Y0, outline));
        if (!job)
            continue;
        page.canvas.save();
        clipTo(picture.Cover, picture.FitStyle == fsFrontInside);
        DrawLoadedPicture(page, *job, pictures->takeNext());
        page.canvas.restore();
    }

    for (const TPrintItem &item : order.texts) {
        const TextSlotRecord &t = page.document.TextSlots[size_t(item.slot)];
        const float x = static_cast<float>(static_cast<long double>(item.xOrigin) + t.XPosInches);
        const float y = static_cast<float>(static_cast<long double>(Y0) + t.YPosInches);
        page.canvas.save();
        clipTo(t.Cover, false);
        // The screen's drawing of the same values, at the device's resolution.
        const CoverTextLook look = CoverTextOfSlot(t);
        const TextScale scale = TextScale::device(device.dpiX(), device.dpiY());
        const QPoint origin(InchesToPrinterPixelsX(device.dpiX(), x), InchesToPrinterPixelsY(device.dpiY(), y));
        DrawCoverText(page.canvas, look, CoverTextBox(look, origin, scale), scale);
        page.canvas.restore();
    }
}

void DrawCoverFrames(TPrintPage &page, TCoverPrintKind kind, float X0, float Y0)
{
    if (kind == cpDisc) {
        DrawDiscCutLines(page);
        return;
    }
    PrintDevice &device = page.device;
    const TFrameLines frames = CoverFrameLines(kind, X0, Y0, device.dpiX(), device.dpiY(), page.dims);
    QPainter &canvas = page.canvas;
    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing, false);
    canvas.setBrush(Qt::NoBrush);
    // A thin line: one pixel at 600 dpi and below, 1/600 inch above.
    QPen pen(Qt::black);
    pen.setWidth(std::max(1, device.dpiX() / 600));
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    canvas.setPen(pen);
    if (page.options.outlines) {
        const TEdges &o = frames.outline;
        canvas.drawRect(QRect(o.left, o.top, o.right - o.left, o.bottom - o.top));
        for (const QLine &l : frames.lines)
            canvas.drawLine(l);
    }
    if (page.options.cropMarks) {
        const int bleedX = MmToDevicePixels(device.dpiX(), page.options.bleedMm);
        const int bleedY = MmToDevicePixels(device.dpiY(), page.options.bleedMm);
        const auto marks = CropMarks(frames, bleedX + MmToDevicePixels(device.dpiX(), 2),
                                     bleedY + MmToDevicePixels(device.dpiY(), 2),
                                     MmToDevicePixels(device.dpiX(), 5), MmToDevicePixels(device.dpiY(), 5));
        for (const QLine &l : marks)
            canvas.drawLine(l);
    }
    canvas.restore();
}

TPrintResult PrintCover(TCoverPrintKind kind, const CoverDocument &document,
                        const QString &currentFileName, PrintDevice &device, const TPrintOptions &options)
{
    if (kind < cpFrontInside || kind > cpDisc)
        throw MivoraError(QCoreApplication::translate("CoverPrintOut", "Unknown cover print kind %1.").arg(int(kind)));
    const TPageGeometry geometry = GetPageGeometry(device);
    const TPageOrigin origin = ComputePageOrigin(options.MarginXInches, options.MarginYInches, geometry);
    const int copies = std::max(1, options.Copies);
    TPrintResult result;
    try {
        const bool deviceCopies = copies > 1 && device.setCopyCount(copies);
        device.begin(PrintJobTitle(currentFileName));
        TPrintPage page{device, device.painter(), document, options, CoverDimensions(), {}};
        page.discCentre = DiscCentreOnDevice(geometry, options.discCentreXInches, options.discCentreYInches,
                                             device.dpiX(), device.dpiY());
        const auto pages = PagesOfKind(kind, !document.Disc.isEmpty());
        const int rounds = deviceCopies ? 1 : copies;
        // Every picture of the job is loaded ahead, so the workers never wait for a page.
        std::vector<TPrintPictureJob> jobs;
        for (int round = 0; round < rounds; ++round)
            for (TCoverPrintKind p : pages)
                for (TPrintPictureJob &job : PagePictureJobs(page, p, origin.X0, origin.Y0))
                    jobs.push_back(std::move(job));
        const std::unique_ptr<TPrintPictureQueue> pictures = PictureQueue(std::move(jobs), options);
        page.pictures = pictures.get();
        for (int round = 0; round < rounds; ++round) {
            for (TCoverPrintKind p : pages) {
                if (result.pages > 0)
                    device.newPage();
                QPainter &canvas = device.painter();
                canvas.save();
                if (device.isPrinter() && !options.calibration.isIdentity())
                    ApplyCalibration(canvas, options.calibration, device.dpiX(), device.dpiY());
                DrawCoverPage(page, p, origin.X0, origin.Y0);
                DrawCoverFrames(page, p, origin.X0, origin.Y0);
                canvas.restore();
                ++result.pages;
            }
        }
        device.end();
        result.skippedPictures = page.skipped;
        result.skippedPictures.removeDuplicates();
    } catch (...) {
        device.abort();
        throw;
    }
    return result;
}
