#pragma once

#include "pictures/MetafilePlayer.h"

namespace metafile {

struct WmfInfo
{
    bool placeable = false;
    // Logical units; the placeable header's frame, or the first window origin and
    // extent of a plain file.
    QRectF frame;
    // The placeable header's value; a plain file is taken to be in twips. A plain file
    // without a window extent is framed by the box of its drawing, in the units of its
    // mapping mode (96 per inch in MM_TEXT), y upwards in the metric and English modes.
    double unitsPerInch = 1440;
    bool yUp = false;
    qsizetype recordsStart = 0;
    qint64 declaredBytes = 0;
};

// A placeable header, or a standard header of the right shape.
bool LooksLikeWmf(ByteSpan data);
// Checks the headers and the framing of every record. Throws Failure.
WmfInfo ScanWmf(ByteSpan data);
// The same from the head of a file of fileSize bytes, for its size only: the headers, and
// for a plain file its records as far as the first window extent (which must be in the
// head). Throws Failure.
WmfInfo ScanWmfHead(ByteSpan head, qint64 fileSize);
// Plays the records with the frame filling target. Throws Failure.
void PlayWmf(ByteSpan data, const WmfInfo &info, QPainter &painter, const QRectF &target,
             const Limits &limits);

} // namespace metafile
