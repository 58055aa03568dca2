#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

class QIODevice;

// BMP (by our own decoder, BmpDecoder) and the further formats Qt reads (PNG, GIF, TIFF,
// WebP, SVG) through QImageReader, from any device (a picture file, bytes in memory).
// Qt's reader says "Unknown error" for most refusals, so every refusal here says what is
// wrong. Sizes and pictures are upright (EXIF orientation). Every failure is a
// MivoraError naming the file; a picture drawn in spite of damage says so
// (PictureDamage).

// What is wrong with a BMP header, or an empty string when it looks readable; size gets
// the dimensions it declares (height made positive). fileSize is the whole file's.
QString BmpHeaderProblem(const QByteArray &head, qint64 fileSize, QSize *size = nullptr);
// How many bytes of a BMP's start BmpHeaderProblem reads.
constexpr int kBmpHeaderBytes = 14 + 124;

// The size in pixels the header gives (decoding a format that tells it only that way,
// within the reader's allocation limit). Checks the pixel cap. Throws MivoraError.
QSize ReadBitmapSize(QIODevice &device, const QByteArray &format, const QString &name);

// The most the reader may allocate for one decode: one picture's memory budget in the
// editor's process (the default); the child that decodes pictures over the budget raises
// it to the pixel cap.
void SetBitmapAllocationLimit(qint64 bytes);

// Decodes the whole picture, scaled to scaled when that is valid and differs from
// natural; with a valid clip only that part of the scaled picture comes back (a reader
// that draws, SVG, draws only that part). Throws MivoraError.
QImage DecodeBitmap(QIODevice &device, const QByteArray &format, const QString &name,
                    const QSize &natural, const QSize &scaled, const QRect &clip = QRect());
