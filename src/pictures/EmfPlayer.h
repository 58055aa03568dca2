#pragma once

#include "pictures/EmfPlusPlayer.h"

namespace metafile {

struct EmfInfo
{
    QRectF frame;          // 0.01 mm
    double pxPerMmX = 96 / 25.4, pxPerMmY = 96 / 25.4; // the recording device
    qint64 declaredBytes = 0;
    quint32 handles = 0;
    EmfPlusHeader plus;     // an EMF+ header in the first record after the header
    bool plusSound = true;  // every EMF+ record is framed soundly
};

bool LooksLikeEmf(ByteSpan data);
// The header alone, from the head of a file of fileSize bytes. Throws Failure.
EmfInfo ScanEmfHeader(ByteSpan head, qint64 fileSize);
// Checks the header and the framing of every record. Throws Failure.
EmfInfo ScanEmf(ByteSpan data);
// Plays the records with the frame filling target. Throws Failure.
void PlayEmf(ByteSpan data, const EmfInfo &info, QPainter &painter, const QRectF &target,
             const Limits &limits);

} // namespace metafile
