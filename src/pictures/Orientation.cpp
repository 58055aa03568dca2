#include "pictures/Orientation.h"

#include <QTransform>

#include <algorithm>
#include <cstring>

int ExifOrientation(const uchar *data, qsizetype size)
{
    if (!data)
        return 1;
    if (size >= 6 && std::memcmp(data, "Exif\0\0", 6) == 0) {
        data += 6;
        size -= 6;
    }
    if (size < 8)
        return 1;
    const bool little = data[0] == 'I' && data[1] == 'I';
    if (!little && !(data[0] == 'M' && data[1] == 'M'))
        return 1;
    const auto u16 = [&](qsizetype at) -> quint32 {
        return little ? quint32(data[at] | data[at + 1] << 8) : quint32(data[at] << 8 | data[at + 1]);
    };
    const auto u32 = [&](qsizetype at) -> quint32 {
        return little ? u16(at) | u16(at + 2) << 16 : u16(at) << 16 | u16(at + 2);
    };
    if (u16(2) != 42)
        return 1;
    const quint32 ifd = u32(4);
    if (ifd < 8 || qint64(ifd) + 2 > size)
        return 1;
    const quint32 count = u16(ifd);
    for (quint32 i = 0; i < count; ++i) {
        const qint64 entry = qint64(ifd) + 2 + qint64(i) * 12;
        if (entry + 12 > size)
            return 1;
        if (u16(entry) != 0x0112)
            continue;
        // A SHORT (type 3), one value, kept in the entry itself.
        if (u16(entry + 2) != 3 || u32(entry + 4) != 1)
            return 1;
        const quint32 value = u16(entry + 8);
        return value >= 1 && value <= 8 ? int(value) : 1;
    }
    return 1;
}

QSize OrientedSize(const QSize &stored, int orientation)
{
    return OrientationSwapsAxes(orientation) ? stored.transposed() : stored;
}

QImage OrientedImage(QImage stored, int orientation)
{
    if (stored.isNull() || orientation <= 1 || orientation > 8)
        return stored;
    switch (orientation) {
    case 2:
        return std::move(stored).mirrored(true, false);
    case 3:
        return std::move(stored).mirrored(true, true);
    case 4:
        return std::move(stored).mirrored(false, true);
    default:
        break;
    }
    // A quarter turn, clockwise (6) or anticlockwise (8); 5 and 7 are those turned
    // pictures mirrored left to right.
    const int angle = orientation == 5 || orientation == 6 ? 90 : 270;
    QImage turned = stored.transformed(QTransform().rotate(angle));
    stored = QImage();
    if (orientation == 5 || orientation == 7)
        turned = std::move(turned).mirrored(true, false);
    return turned;
}

QRect StoredRectOf(const QRect &shown, const QSize &stored, int orientation)
{
    if (orientation <= 1 || orientation > 8 || shown.isEmpty())
        return shown;
    const int w = stored.width(), h = stored.height();
    // The stored pixel shown at (x, y) of the upright picture.
    const auto storedPoint = [&](int x, int y) {
        switch (orientation) {
        case 2: return QPoint(w - 1 - x, y);
        case 3: return QPoint(w - 1 - x, h - 1 - y);
        case 4: return QPoint(x, h - 1 - y);
        case 5: return QPoint(y, x);
        case 6: return QPoint(y, h - 1 - x);
        case 7: return QPoint(w - 1 - y, h - 1 - x);
        case 8: return QPoint(w - 1 - y, x);
        }
        return QPoint(x, y);
    };
    const QPoint a = storedPoint(shown.left(), shown.top());
    const QPoint b = storedPoint(shown.right(), shown.bottom());
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}
