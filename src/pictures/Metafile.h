#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

class QPainter;

// WMF and EMF pictures, played by our own bounds-checked record player over QPainter
// (no third-party decoder runs). Every failure is a MivoraError naming the file: "The
// picture file X is damaged: ..." or "The picture file X cannot be loaded: ...", or the
// picture reader's file messages ("Cannot open file X", the size cap).

// Natural size in pixels, the frame converted at pixelsPerInch (the screen's for display):
// a WMF's placeable header frame at its units per inch; a plain WMF (no placeable header)
// takes its first window origin and extent as the frame, in twips (1440 per inch), and
// without a window extent the box of its drawing records (in pixels of a 96 dpi screen,
// or the units of its mapping mode); an EMF's header frame in 0.01 mm. At least 1 x 1.
QSize MetafileNaturalSize(const QString &path, int pixelsPerInch);

// The picture with its frame stretched to exactly size, on a white background
// (Format_RGB32).
QImage RenderMetafile(const QString &path, const QSize &size);

// The same over bytes already read; name is used in the messages.
QSize MetafileNaturalSizeOfBytes(const QByteArray &bytes, const QString &name,
                                 int pixelsPerInch);
// The same from the first bytes of a file of fileSize bytes (kMetafileHeadBytes, or all
// of a smaller file): its headers only, and for a plain WMF its records as far as the
// first window extent, which must be in the head (or all of a small file's records, when
// it has none). The framing of the rest is checked when it is drawn.
QSize MetafileNaturalSizeOfHead(const QByteArray &head, qint64 fileSize, const QString &name,
                                int pixelsPerInch);
constexpr qint64 kMetafileHeadBytes = 1024 * 1024;
// maxMilliseconds replaces the drawing time limit when positive.
QImage RenderMetafileBytes(const QByteArray &bytes, const QSize &size, const QString &name,
                           int maxMilliseconds = 0);

// Vector form, for a printer or PDF: the picture's frame fills target on painter, with
// nothing drawn outside it. Raster operations that only a pixel device can do (mask
// blits) are left out there.
void DrawMetafile(QPainter &painter, const QRectF &target, const QByteArray &bytes,
                  const QString &name);

// Plays the picture at size without drawing anything, with every limit and the drawing
// budget of a real drawing at that size: throws the MivoraError that drawing it would
// throw. Cheap next to drawing, so a check can tell beforehand whether it prints.
void CheckMetafileDrawing(const QByteArray &bytes, const QSize &size, const QString &name);

// A frame length in the file's units to pixels, half to even, at least 1.
// Returns -1 when it is not a usable length.
int MetafileLengthToPixels(double length, double unitsPerInch, int pixelsPerInch);
