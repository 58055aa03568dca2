#include "pictures/PictureVerdict.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "common/MivoraError.h"
#include "pictures/DecoderMemory.h"
#include "pictures/JpegChildDecoder.h"
#include "pictures/JpegDecoder.h"
#include "pictures/Metafile.h"
#include "pictures/PictureCache.h"
#include "pictures/PictureFile.h"
#include "pictures/ReaderHeaders.h"

QSize PrintedPicturePixels(double widthInches, double heightInches)
{
    const auto px = [](double inches) {
        return int(std::clamp(std::round(std::abs(inches) * kPictureVerdictDpi), 1.0, 1e6));
    };
    return {px(widthInches), px(heightInches)};
}

int CountJpegScans(const QString &path, int stopAbove, bool *complete, double *samplesPerPixel)
{
    if (complete)
        *complete = false;
    if (samplesPerPixel)
        *samplesPerPixel = 0;
    PictureFile file(path);
    QFile device;
    if (!device.open(file.fd(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return 0;
    // Walks the markers: segments carry their length; inside entropy-coded data a marker
    // is 0xFF followed by anything but 0x00 (a stuffed byte), 0xFF (fill) or RSTn.
    QByteArray chunk;
    qsizetype at = 0;
    const auto next = [&]() -> int {
        if (at >= chunk.size()) {
            chunk = device.read(1 << 16);
            at = 0;
            if (chunk.isEmpty())
                return -1;
        }
        return quint8(chunk[at++]);
    };
    const auto skip = [&](qint64 count) {
        while (count > 0) {
            const qint64 inChunk = std::min<qint64>(count, chunk.size() - at);
            at += inChunk;
            count -= inChunk;
            if (count > 0) {
                chunk = device.read(std::min<qint64>(count, 1 << 16) + 1);
                at = 0;
                if (chunk.isEmpty())
                    return false;
            }
        }
        return true;
    };
    if (next() != 0xFF || next() != 0xD8)
        return 0;
    int scans = 0;
    bool entropy = false;
    for (;;) {
        if (entropy && at < chunk.size() && quint8(chunk[at]) != 0xFF) {
            // Entropy-coded data: straight to the next 0xFF.
            const void *mark = std::memchr(chunk.constData() + at, 0xFF, size_t(chunk.size() - at));
            at = mark ? static_cast<const char *>(mark) - chunk.constData() : chunk.size();
            continue;
        }
        int b = next();
        if (b < 0)
            return scans;
        if (b != 0xFF) {
            if (!entropy)
                return scans; // not a marker where one belongs: the decoder says what is wrong
            continue;
        }
        do
            b = next();
        while (b == 0xFF);
        if (b < 0)
            return scans;
        if (b == 0x00 || (b >= 0xD0 && b <= 0xD7) || b == 0x01)
            continue;
        if (b == 0xD9) {
            if (complete)
                *complete = true;
            return scans;
        }
        const int high = next();
        const int low = next();
        if (high < 0 || low < 0)
            return scans;
        const int length = high << 8 | low;
        const bool frame = b >= 0xC0 && b <= 0xCF && b != 0xC4 && b != 0xC8 && b != 0xCC;
        if (frame && samplesPerPixel && length >= 8) {
            // The frame header: the samples of each component against the largest
            // sampling factors, which is what the coefficient buffers hold per pixel.
            QByteArray header;
            for (int i = 0; i < length - 2; ++i) {
                const int c = next();
                if (c < 0)
                    return scans;
                header.append(char(c));
            }
            const int components = quint8(header[5]);
            int hMax = 1, vMax = 1, sum = 0;
            for (int c = 0; c < components && 6 + 3 * c + 1 < header.size(); ++c) {
                const int hv = quint8(header[6 + 3 * c + 1]);
                hMax = std::max(hMax, hv >> 4);
                vMax = std::max(vMax, hv & 15);
            }
            for (int c = 0; c < components && 6 + 3 * c + 1 < header.size(); ++c) {
                const int hv = quint8(header[6 + 3 * c + 1]);
                sum += std::max(1, hv >> 4) * std::max(1, hv & 15);
            }
            *samplesPerPixel = double(sum) / (hMax * vMax);
            if (stopAbove < 0)
                return scans;
            continue;
        }
        if (length < 2 || !skip(length - 2))
            return scans;
        entropy = b == 0xDA;
        if (entropy && ++scans > stopAbove)
            return scans;
    }
}

namespace {

QString messageOf(const std::exception_ptr &error, const QString &path)
{
    try {
        std::rethrow_exception(error);
    } catch (const MivoraError &e) {
        return e.message();
    } catch (const std::bad_alloc &) {
        return QCoreApplication::translate("PictureVerdict", "There is not enough memory to draw the picture %1.").arg(path);
    } catch (const std::exception &e) {
        return QCoreApplication::translate("PictureVerdict", "The picture file %1 cannot be loaded (%2).").arg(path, QString::fromLocal8Bit(e.what()));
    }
}

// The pixels of the part in view of a picture drawn at size.
QSize partOf(const QSize &size, const QRectF &visible)
{
    return QSize(int(std::ceil(size.width() * std::clamp(visible.width(), 0.0, 1.0))),
                 int(std::ceil(size.height() * std::clamp(visible.height(), 0.0, 1.0))))
        .expandedTo(QSize(1, 1));
}

void checkJpeg(const QString &path, const QSize &printed, const QRectF &visible)
{
    const JpegInfo info = ReadJpegInfo(path);
    CheckPicturePixels(path, info.width, info.height);
    // A PDF embeds the file as it is, where the decoder would refuse it: one that is cut
    // short, or a progressive one with more scans than the decoder reads, is refused for
    // every path.
    bool complete = false;
    double samples = 0;
    const int scans = CountJpegScans(path, kMaxJpegScans, &complete, &samples);
    if (info.progressive && scans > kMaxJpegScans)
        throw MivoraError(QCoreApplication::translate("PictureVerdict", "The picture file %1 cannot be loaded: it has more than %2 scans, the limit "
                                         "for progressive JPEG pictures.")
                              .arg(path)
                              .arg(kMaxJpegScans));
    // A file cut short is drawn as far as it decodes, the rest grey, on every device
    // alike (the PDF then carries the decoded picture, not the file's bytes).
    if (!info.progressive)
        return;
    // Its whole-picture buffers, decoded in the child.
    const QSize natural(info.width, info.height);
    const ChildDecodeCost cost =
        EstimateChildDecode("jpeg", natural, partOf(printed.boundedTo(natural), visible), true,
                            samples > 0 ? samples : info.components);
    if (!cost.fits && JpegChildDecodingEnabled())
        throw MivoraError(ChildDecodeTooLargeMessage(path, natural, cost.bytes));
}

void checkRaster(const QString &path, const QByteArray &format, const QSize &printed, const QRectF &visible,
                 bool drawChildOnly)
{
    if (DecodedOnlyInChild(format)) {
        if (!drawChildOnly || !JpegChildDecodingEnabled())
            return;
        // Drawn as the print-out draws it: the part on its cover, at its size on paper.
        QSize natural;
        {
            PictureFile file(path);
            QFile device;
            if (!device.open(file.fd(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
                throw MivoraError(QCoreApplication::translate("PictureVerdict", "Cannot open file %1").arg(path));
            natural = ReadDeclaredSize(device, format, path);
        }
        // At most its own declared size, as the print-out draws it; only the part on its
        // cover when the whole would be over one picture's budget.
        const QSize drawn = printed.boundedTo(natural);
        const QRect whole(QPoint(0, 0), drawn);
        QRect region = whole;
        if (DecodedPictureBytes(drawn.width(), drawn.height()) > kMaxDecodedPictureBytes)
            region = QRectF(visible.x() * drawn.width(), visible.y() * drawn.height(), visible.width() * drawn.width(),
                            visible.height() * drawn.height())
                         .toAlignedRect()
                     & whole;
        if (region.isEmpty())
            return;
        CheckDecodedPictureBudget(path, region.width(), region.height());
        DecodePictureInChild(path, format, 0, drawn, region == whole ? nullptr : &region, {natural});
        return;
    }
    PictureFile file(path);
    QFile device;
    if (!device.open(file.fd(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        throw MivoraError(QCoreApplication::translate("PictureVerdict", "Cannot open file %1").arg(path));
    QSize natural;
    EstimateChildRasterDecode(device, format, QSize(1, 1), &natural);
    if (!natural.isValid())
        return;
    CheckPicturePixels(path, natural.width(), natural.height());
    // Within one picture's budget it decodes in this process; above it in the child, as
    // estimated for the part that comes back.
    if (DecodedPictureBytes(natural.width(), natural.height()) <= kMaxDecodedPictureBytes)
        return;
    const ChildDecodeCost cost =
        EstimateChildRasterDecode(device, format, partOf(printed.boundedTo(natural), visible));
    if (!cost.fits)
        throw MivoraError(ChildDecodeTooLargeMessage(path, natural, cost.bytes));
}

} // namespace

QString PictureDrawProblem(const QString &path, PictureKind kind, const QSize &printedPixels, const QRectF &visible,
                           bool drawChildOnly)
{
    try {
        switch (kind) {
        case PictureKind::Jpeg:
            checkJpeg(path, printedPixels, visible);
            break;
        case PictureKind::Wmf:
        case PictureKind::Emf: {
            CheckPicturePixels(path, printedPixels.width(), printedPixels.height());
            CheckMetafileDrawing(ReadPictureFile(path), printedPixels, path);
            break;
        }
        case PictureKind::Bmp:
            checkRaster(path, "bmp", printedPixels, visible, drawChildOnly);
            break;
        case PictureKind::Other: {
            QByteArray format;
            PictureKindForFileName(path, QImageReader::supportedImageFormats(), &format);
            checkRaster(path, format, printedPixels, visible, drawChildOnly);
            break;
        }
        case PictureKind::Memory:
        case PictureKind::None:
            break;
        }
    } catch (...) {
        return messageOf(std::current_exception(), path);
    }
    return {};
}

namespace {
// The cache's key of the decision: the size on paper, the loader and the part on its cover.
QString shownVerdictVariant(PictureKind kind, const QSize &printedPixels, const QRectF &visible)
{
    return QStringLiteral("paper %1x%2 kind %3 part %4,%5 %6x%7")
        .arg(printedPixels.width())
        .arg(printedPixels.height())
        .arg(int(kind))
        .arg(visible.x(), 0, 'g', 17)
        .arg(visible.y(), 0, 'g', 17)
        .arg(visible.width(), 0, 'g', 17)
        .arg(visible.height(), 0, 'g', 17);
}
} // namespace

QString ShownPictureDrawProblem(const QString &path, PictureKind kind, const QSize &printedPixels,
                                const QRectF &visible)
{
    return DecodedPictureCache::instance().verdict(path, shownVerdictVariant(kind, printedPixels, visible), [&] {
        return PictureDrawProblem(path, kind, printedPixels, visible, true);
    });
}

std::optional<QString> KnownShownPictureDrawProblem(const QString &path, PictureKind kind,
                                                    const QSize &printedPixels, const QRectF &visible)
{
    return DecodedPictureCache::instance().knownVerdict(path, shownVerdictVariant(kind, printedPixels, visible));
}

bool JpegFileIsComplete(const QString &path)
{
    bool complete = false;
    try {
        CountJpegScans(path, std::numeric_limits<int>::max(), &complete);
    } catch (const MivoraError &) {
        return false;
    }
    return complete;
}
