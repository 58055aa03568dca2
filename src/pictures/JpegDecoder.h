#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

// JPEG pictures through libjpeg directly: the header alone for the natural size, and
// decoding with DCT scaling so that a photo shown small never costs a full decode.
// Every failure is a MivoraError naming the file. A file libjpeg decodes in spite of
// damage (a warning: stray bytes, corrupt or missing data it draws grey) or only in part
// (an error after some rows) is drawn, and the picture says what is wrong
// (PictureDamage). Sizes and pictures are upright, turned as the file's EXIF
// orientation says; regions are parts of the upright picture.

struct JpegInfo
{
    int width = 0;
    int height = 0;
    int components = 0;
    bool progressive = false;
    bool cmyk = false;
    int orientation = 1; // EXIF, 1 to 8; width and height are already turned by it
};

// Progressive files may carry any number of scans, each a pass over the whole picture.
constexpr int kMaxJpegScans = 500;
// libjpeg's own working memory (the whole-picture coefficient buffers of progressive files).
constexpr long kMaxJpegWorkingBytes = 1024L * 1024 * 1024;

// The largest of 8, 4, 2, 1 whose scaled size (rounded up, as libjpeg does) still covers
// the needed size on both axes; 1 when the picture is needed at or above its own size.
int JpegScaleDenominator(int naturalWidth, int naturalHeight, int neededWidth, int neededHeight);
QSize JpegScaledSize(int naturalWidth, int naturalHeight, int denominator);

// From a file, streamed (only regular files, within the picture file cap).
JpegInfo ReadJpegInfo(const QString &path);
QImage DecodeJpeg(const QString &path, int scaleDenominator);

// Only the part region (in the pixels of the picture scaled by 1 / scaleDenominator) of a
// picture: a baseline file is read down to the region's last row and only the blocks of
// its columns are decoded, so a photo shown in part never costs its whole pixels (a
// progressive file still needs its whole coefficient buffers). Empty for a region
// outside the picture.
QImage DecodeJpegRegion(const QString &path, int scaleDenominator, const QRect &region);

// From bytes already in memory; name is used in messages.
JpegInfo ReadJpegInfo(const QByteArray &bytes, const QString &name);
QImage DecodeJpeg(const QByteArray &bytes, const QString &name, int scaleDenominator);
