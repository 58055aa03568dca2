#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>

// A camera or phone stores its picture as the sensor saw it and says in EXIF how to turn
// it (the TIFF orientation tag, 1 to 8): 1 upright, 2 mirrored left to right, 3 turned
// half round, 4 mirrored top to bottom, 5 mirrored along the main diagonal, 6 to be
// turned a quarter clockwise, 7 mirrored along the other diagonal, 8 to be turned a
// quarter anticlockwise. Everything the program shows, prints or measures is the picture
// turned upright.

// The orientation of an EXIF block: the TIFF structure itself ("II*\0" or "MM\0*"), or
// with the "Exif\0\0" prefix of a JPEG's APP1 marker. 1 when it says nothing or is damaged.
int ExifOrientation(const uchar *data, qsizetype size);
inline int ExifOrientation(const QByteArray &bytes)
{
    return ExifOrientation(reinterpret_cast<const uchar *>(bytes.constData()), bytes.size());
}

// Whether the orientation swaps width and height (5 to 8).
constexpr bool OrientationSwapsAxes(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}
QSize OrientedSize(const QSize &stored, int orientation);

// The stored picture turned upright.
QImage OrientedImage(QImage stored, int orientation);

// The part of the stored picture (of size stored) that becomes shown, a part of the
// upright picture, once turned.
QRect StoredRectOf(const QRect &shown, const QSize &stored, int orientation);
