#include "printing/CoverPrintOut.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "common/Colors.h"
#include "common/MivoraError.h"
#include "common/Units.h"
#include "pictures/JpegDecoder.h"
#include "pictures/Metafile.h"
#include "pictures/Picture.h"
#include "pictures/PictureFile.h"
#include "pictures/PictureVerdict.h"
#include "printing/DiscPrintOut.h"
#include "render/CoverText.h"

namespace {
constexpr quint8 fsNone = 0, fsFrontInside = 3;

// A picture's pixels needed on the device, limited by the options' resolution cap.
QSize NeededPixels(const QRect &target, int dpiX, int dpiY, int maxDpi)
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

// A picture much larger than the device needs is brought to the needed pixels first:
// the device would only scale it there anyway, and a printer's spool file stays small.
QImage FittedTo(QImage image, const QSize &need)
{
    if (image.width() > need.width() * 5 / 4 && image.height() > need.height() * 5 / 4)
        image = image.scaled(need, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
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
    PrintDevice &device = page.device;
    TEdges edges = PictureDestination(picture, xOrigin, yOrigin, device.dpiX(), device.dpiY(), page.dims);
    if (page.options.bleedMm > 0 && picture.FitStyle != fsNone)
        edges = BleedEdges(edges, outline, MmToDevicePixels(device.dpiX(), page.options.bleedMm),
                           MmToDevicePixels(device.dpiY(), page.options.bleedMm));
    const QRect target = edges.rect();
    if (target.isEmpty())
        return true;
    const QString &path = picture.ImageFileName;
    // The one decision for this picture, which the check before printing and the screen
    // ask too: what it refuses is left out on every device alike.
    const QString key = QStringLiteral("%1|%2|%3x%4")
                            .arg(picture.ImageType)
                            .arg(path)
                            .arg(double(picture.WidthInches))
                            .arg(double(picture.HeightInches));
    auto verdict = page.verdicts.find(key);
    if (verdict == page.verdicts.end())
        verdict = page.verdicts.insert(key, PrintedPictureProblem(picture));
    if (!verdict->isEmpty()) {
        page.skipped << *verdict;
        return false;
    }
    try {
        // By the file's first bytes, as the screen chooses (a PNG saved as ".jpg" is a PNG).
        const PictureKind kind = PictureKindForFile(path, QImageReader::supportedImageFormats());
        if (kind == PictureKind::Wmf || kind == PictureKind::Emf) {
            // Played as vectors at the device's own resolution.
            const QByteArray bytes = ReadPictureFile(path);
            page.canvas.save();
            DrawMetafile(page.canvas, QRectF(target), bytes, path);
            page.canvas.restore();
            return true;
        }
        if (kind == PictureKind::Jpeg) {
            const JpegInfo info = ReadJpegInfo(path);
            CheckPicturePixels(path, info.width, info.height);
            const QSize need = NeededPixels(target, device.dpiX(), device.dpiY(), page.options.maxPictureDpi);
            const int denominator = JpegScaleDenominator(info.width, info.height, need.width(), need.height());
            // At full scale a new encoding would only lose quality and add bytes.
            // (The file's own pixels are stored upright only without an EXIF turn.)
            if (denominator == 1 && info.components == 3 && !info.cmyk && info.orientation == 1
                && JpegFileIsComplete(path) && device.drawJpegFile(target, path, info.width, info.height))
                return true;
            const QSize scaled = JpegScaledSize(info.width, info.height, denominator);
            if (DecodedPictureBytes(scaled.width(), scaled.height()) <= kMaxDecodedPictureBytes) {
                StretchBitmapToPrinter(page.canvas, target, FittedTo(DecodeJpeg(path, denominator), need));
                return true;
            }
        }
        // Decoded at the scale the page needs, within one picture's memory budget (what
        // exceeds it is decoded by the child process and comes back at that size).
        TPicture loaded(device.dpiX());
        loaded.LoadFromFile(path);
        const QSize need = NeededPixels(target, device.dpiX(), device.dpiY(), page.options.maxPictureDpi);
        const QSize drawn = need.boundedTo(loaded.naturalSize());
        // A picture far larger than its cover (a photo placed at its natural size) is on
        // paper only where its cover cuts it: over the memory budget, only that part is
        // decoded, at the same scale.
        QRect visible = target;
        if (page.canvas.hasClipping())
            visible &= page.canvas.clipBoundingRect().toAlignedRect();
        if (visible.isEmpty())
            return true;
        if (visible != target && target.width() > 0 && target.height() > 0
            && DecodedPictureBytes(drawn.width(), drawn.height()) > kMaxDecodedPictureBytes) {
            const auto lo = [](int v, int from, int to) { return int(qint64(v) * to / from); };
            const auto hi = [](int v, int from, int to) { return int((qint64(v) * to + from - 1) / from); };
            const QRect local = visible.translated(-target.topLeft());
            const QRect region = QRect(QPoint(lo(local.left(), target.width(), drawn.width()),
                                              lo(local.top(), target.height(), drawn.height())),
                                       QPoint(hi(local.right() + 1, target.width(), drawn.width()) - 1,
                                              hi(local.bottom() + 1, target.height(), drawn.height()) - 1))
                                 & QRect(QPoint(0, 0), drawn);
            const QImage part = DecodePictureRegion(loaded.source(), drawn, region).image;
            const double sx = double(target.width()) / drawn.width();
            const double sy = double(target.height()) / drawn.height();
            page.canvas.save();
            page.canvas.setRenderHint(QPainter::SmoothPixmapTransform, true);
            page.canvas.drawImage(QRectF(target.left() + region.left() * sx, target.top() + region.top() * sy,
                                         region.width() * sx, region.height() * sy),
                                  part, QRectF(part.rect()));
            page.canvas.restore();
            return true;
        }
        StretchBitmapToPrinter(page.canvas, target, FittedTo(loaded.ImageForSize(drawn), need));
        return true;
    } catch (const MivoraError &e) {
        page.skipped << e.message();
    } catch (const std::bad_alloc &) {
        page.skipped << QStringLiteral("There is not enough memory to print the picture %1.").arg(path);
    }
    return false;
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
    constexpr quint8 fsFrontInside = 3;
    for (const TPrintItem &item : order.pictures) {
        const ImageSlotRecord &picture = page.document.ImageSlots[size_t(item.slot)];
        page.canvas.save();
        clipTo(picture.Cover, picture.FitStyle == fsFrontInside);
        PrintPicture(page, picture, item.xOrigin, Y0, outline);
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
        throw MivoraError(QStringLiteral("Unknown cover print kind %1.").arg(int(kind)));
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
