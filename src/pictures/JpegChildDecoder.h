#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

// Progressive JPEG files need libjpeg's coefficient buffers for the whole picture even
// when they are shown small (about 72 MB for a 24-megapixel photo). Decoding them for the
// screen in a child process of our own executable keeps that memory, and any fault of the
// decoder, out of the editor: only the small decoded picture comes back.

// Decodes at the DCT scale in the child; the limits of the child (address space, CPU
// time, a wall-clock timeout) end a runaway decode with a clear message. The child's
// picture must have expectedSize (the scaled size of the header read at loading), or it is
// refused before anything is allocated for it. Throws MivoraError, with the decoder's
// own message when it refused the file.
// What the header told of the picture, from which the child's memory is reserved in
// DecoderMemory() before it starts (a child that does not fit waits for others to end).
struct ChildDecodeFacts
{
    QSize natural;
    bool progressive = false;
};

QImage DecodeJpegInChild(const QString &path, int scaleDenominator, const QSize &expectedSize,
                         const ChildDecodeFacts &facts = {});
// The same for the part region of the scaled picture (inside it): only that part comes
// back, so a photo shown in part costs the editor no more than the part.
QImage DecodeJpegRegionInChild(const QString &path, int scaleDenominator, const QRect &region,
                               const ChildDecodeFacts &facts = {});

// The same for any picture the editor must not decode itself because its whole decode
// would exceed the memory budget (a BMP or PNG cannot decode at a smaller scale): format
// is "jpeg" (decoded at the DCT scale) or a reader format; the child scales the picture
// to expectedSize and hands back only that.
// With a region (inside size), only that part of the scaled picture comes back. A PNG is
// read row by row and scaled as the rows come; another format whose whole decode would
// take the child over kMaxChildDecodeBytes is refused with its size named.
QImage DecodePictureInChild(const QString &path, const QByteArray &format, int scaleDenominator,
                            const QSize &size, const QRect *region = nullptr, const ChildDecodeFacts &facts = {});

// The child's limits on processor time (s) and wall-clock time (ms), at most the defaults
// (10 s and 30 s, more under a sanitizer); 0 restores a default. Tests lower them so that a
// hostile picture meets them quickly.
void SetPictureChildTimeLimits(int cpuSeconds, int wallClockMs);

// On by default; programs that cannot start children of themselves (fuzz targets) turn
// it off: progressive JPEGs then decode in-process, and pictures over the memory budget
// are refused.
void SetJpegChildDecodingEnabled(bool enabled);
bool JpegChildDecodingEnabled();
