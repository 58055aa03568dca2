#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// BMP files by our own code: every header Windows and OS/2 wrote (12, 16, 40, 52, 56, 64,
// 108 and 124 bytes), colour tables of any length, bit-field masks of any widths (5-6-5,
// 5-5-5-1, 10-10-10-2, 11-11-10 ...) with their alpha, and run-length data. Qt's reader
// draws many valid files wrong without a word (masks other than 5-6-5 / 8-8-8-8) and a
// damaged file as garbage. Here a damaged file is drawn as far as it is sound, and the
// picture says what is not (PictureDamage); what cannot be drawn at all is refused with
// the reason.

struct BmpHeader
{
    quint32 infoSize = 0;
    qint64 width = 0;
    qint64 height = 0; // negative: stored top-down
    quint16 planes = 0;
    quint16 bits = 0;
    quint32 compression = 0;
    quint32 offset = 0;     // where the pixels start
    quint32 colorsUsed = 0; // 0: as many as the bits can name
    bool os2 = false;       // an OS/2 header (12, 16 or 64 bytes): compression 3 and 4 differ
    quint32 masks[4] = {};  // red, green, blue, alpha (for bit fields)
    bool alphaMask = false; // the alpha mask is given
};

// Reads the header from the file's first bytes; an empty string when it can be drawn,
// else what is wrong with it. fileSize is the whole file's.
QString ParseBmpHeader(const QByteArray &head, qint64 fileSize, BmpHeader *header);

// The whole file. Throws MivoraError (naming the file) for what cannot be drawn.
QImage DecodeBmp(const QByteArray &file, const QString &name);
