#pragma once

#include <QColor>
#include <QFile>
#include <QImage>
#include <QRect>
#include <QString>

#include <cstring>

#include "common/CoverGeometry.h"
#include "document/CoverDocument.h"
#include "printing/PrintDevice.h"

namespace PrintTest {

// A4 landscape at 600 dpi with 0.25 inch unprintable edges, grey pixels to keep it small.
inline RasterPrintDevice A4At600()
{
    return RasterPrintDevice(600, QSize(7016, 4961), QPoint(150, 150), {}, QImage::Format_Grayscale8);
}

// pdftoppm's grey pages, read straight into 8-bit grey (Qt's reader would widen them
// to 32 bits a pixel, beyond its allocation limit at 600 dpi).
inline QImage ReadPgm(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = file.readAll();
    QList<QByteArray> fields;
    qsizetype pos = 0;
    while (fields.size() < 4 && pos < all.size()) {
        while (pos < all.size() && QChar(all[pos]).isSpace())
            ++pos;
        const qsizetype start = pos;
        while (pos < all.size() && !QChar(all[pos]).isSpace())
            ++pos;
        fields << all.mid(start, pos - start);
    }
    ++pos;
    if (fields.size() < 4 || fields[0] != "P5" || fields[3] != "255")
        return {};
    const int w = fields[1].toInt(), h = fields[2].toInt();
    if (all.size() - pos < qsizetype(w) * h)
        return {};
    QImage image(w, h, QImage::Format_Grayscale8);
    for (int y = 0; y < h; ++y)
        std::memcpy(image.scanLine(y), all.constData() + pos + qsizetype(y) * w, size_t(w));
    return image;
}

inline bool IsDark(QRgb c) { return qGray(c) < 128; }

// A picture of one colour written as a JPEG file.
inline QString WriteJpeg(const QString &path, QSize size, QColor color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    image.save(path, "JPEG", 95);
    return path;
}

inline ImageSlotRecord FittedPicture(const QString &file, quint8 cover, quint8 fit)
{
    const TCoverDimensions &d = CoverDimensions();
    ImageSlotRecord s;
    s.ImageFileName = file;
    s.ImageType = 4;
    s.Cover = cover;
    s.FitStyle = fit;
    switch (fit) {
    case 3: s.WidthInches = d.FrontCoverWidth + d.InsideCoverWidth; s.HeightInches = d.FrontCoverHeight; s.Order = -3; break;
    case 5: s.WidthInches = d.BackCoverWidth; s.HeightInches = d.BackCoverHeight; break;
    default: s.WidthInches = d.FrontCoverWidth; s.HeightInches = d.FrontCoverHeight; break;
    }
    return s;
}

inline TextSlotRecord Text(const QString &text, quint8 cover, float x, float y, int angle, int points = 24)
{
    TextSlotRecord t;
    t.Text = text;
    t.Cover = cover;
    t.XPosInches = x;
    t.YPosInches = y;
    t.Angle = angle;
    t.RealFontSize = points;
    t.FontName = QStringLiteral("Arial");
    t.Transparent = true;
    return t;
}

// The bounding box of dark pixels of a page in device coordinates, within a search box.
inline QRect InkBox(const RasterPrintDevice &device, int page, const QRect &area)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (IsDark(device.pixelAt(page, x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}
} // namespace PrintTest
