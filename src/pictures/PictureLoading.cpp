#include "pictures/PictureLoading.h"

#include <QCoreApplication>
#include <QPainter>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <new>
#include <unistd.h>

#include "common/MivoraError.h"
#include "pictures/JpegDecoder.h"
#include "pictures/PictureFile.h"

#include "pictures/Metafile.h"

QImage LoadJpegAsBitmap(const QString &fileName)
{
    const JpegInfo info = ReadJpegInfo(fileName);
    CheckDecodedPictureBudget(fileName, info.width, info.height);
    return DecodeJpeg(fileName, 1);
}

QSize MetafilePictureSize(const QString &fileName, int pixelsPerInch)
{
    // Our own checks first, so every picture kind refuses the same files the same way.
    // Only the head is read here, on the caller's thread (the GUI's when a picture is
    // loaded): the whole file is read and checked where it is drawn.
    const PictureFile file(fileName);
    const QByteArray head = file.head(kMetafileHeadBytes);
    const QSize size = MetafileNaturalSizeOfHead(head, file.size(), fileName, pixelsPerInch);
    CheckPicturePixels(fileName, size.width(), size.height());
    return size;
}

QImage RenderMetafilePicture(const QString &fileName, const QSize &size)
{
    CheckPicturePixels(fileName, size.width(), size.height());
    CheckDecodedPictureBudget(fileName, size.width(), size.height());
    { PictureFile check(fileName); }
    QImage image = RenderMetafile(fileName, size);
    if (image.isNull())
        throw MivoraError(QCoreApplication::translate("PictureLoading", "The picture file %1 cannot be loaded.").arg(fileName));
    return image;
}

QImage LoadMetafileAsBitmap(const QString &fileName, int pixelsPerInch)
{
    return RenderMetafilePicture(fileName, MetafilePictureSize(fileName, pixelsPerInch));
}

void DrawJpegInBands(QPainter &painter, const QRect &target, const QString &fileName, const QSize &need,
                     int bandRows)
{
    const JpegInfo info = ReadJpegInfo(fileName);
    CheckPicturePixels(fileName, info.width, info.height);
    const int eighths = JpegScaleEighths(info.width, info.height, need.width(), need.height());
    // Bands of about 1 MB: a few of them are held at once.
    if (bandRows <= 0)
        bandRows = std::max(16, int(1024 * 1024 / (std::max(1, info.width) * eighths / 8 * 4 + 4)));
    // held: the band to draw next, with the row above it (a copy of its first row at the
    // top); heldTop is the scaled picture's row of held's first row.
    QImage held;
    int heldTop = 0;
    double rowHeight = 0; // target pixels per scaled row
    const auto draw = [&](const QImage &context) {
        // context is held with the row below it: the band is its rows 1 .. n.
        const int n = context.height() - 2;
        const int first = heldTop + 1;
        // The target rows whose centres fall in the band's rows.
        const int y0 = int(std::ceil(target.top() + first * rowHeight - 0.5));
        const int y1 = int(std::ceil(target.top() + (first + n) * rowHeight - 0.5));
        if (y1 <= y0)
            return;
        painter.save();
        painter.setClipRect(QRect(target.left(), y0, target.width(), y1 - y0), Qt::IntersectClip);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(QRectF(target.left(), target.top() + heldTop * rowHeight, target.width(),
                                 context.height() * rowHeight),
                          context, QRectF(context.rect()));
        painter.restore();
    };
    // A band of rows with one row more at the bottom.
    const auto withRowBelow = [](const QImage &band, const uchar *below) {
        QImage out(band.width(), band.height() + 1, band.format());
        if (out.isNull())
            throw std::bad_alloc();
        for (int y = 0; y < band.height(); ++y)
            std::memcpy(out.scanLine(y), band.constScanLine(y), size_t(band.width()) * 4);
        std::memcpy(out.scanLine(band.height()), below, size_t(band.width()) * 4);
        return out;
    };
    DecodeJpegInBands(fileName, eighths, bandRows, [&](const QImage &band, int top, QSize scaled) {
        rowHeight = double(target.height()) / scaled.height();
        if (held.isNull()) {
            // The first band: its first row stands in for the row above it.
            QImage start(band.width(), band.height() + 1, band.format());
            if (start.isNull())
                throw std::bad_alloc();
            std::memcpy(start.scanLine(0), band.constScanLine(0), size_t(band.width()) * 4);
            for (int y = 0; y < band.height(); ++y)
                std::memcpy(start.scanLine(y + 1), band.constScanLine(y), size_t(band.width()) * 4);
            held = std::move(start);
            heldTop = top - 1;
            return;
        }
        draw(withRowBelow(held, band.constScanLine(0)));
        // The next: this band with the last row of the one before.
        QImage next(band.width(), band.height() + 1, band.format());
        if (next.isNull())
            throw std::bad_alloc();
        std::memcpy(next.scanLine(0), held.constScanLine(held.height() - 1), size_t(band.width()) * 4);
        for (int y = 0; y < band.height(); ++y)
            std::memcpy(next.scanLine(y + 1), band.constScanLine(y), size_t(band.width()) * 4);
        held = std::move(next);
        heldTop = top - 1;
    });
    // The last band: its last row stands in for the row below it.
    if (!held.isNull())
        draw(withRowBelow(held, held.constScanLine(held.height() - 1)));
}
