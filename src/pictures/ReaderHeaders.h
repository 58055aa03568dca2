#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

class QIODevice;

// Some formats the generic reader offers have no header that tells their size cheaply:
// Qt's SVG reader parses the whole document to find it, and its MNG reader reads the whole
// stream. Decoding them has no cost that can be bounded before it starts either (an SVG of
// any depth, path count or filter size), so they are decoded only in the child process,
// with its limits, and their size is read here from the first bytes by our own code.

// Whether format (a reader format, lower case) is one of them: svg, svgz, mng.
bool DecodedOnlyInChild(const QByteArray &format);

// How much of the file's start (after decompression, for a gzip-compressed SVG) the size
// must be found in.
constexpr qint64 kReaderHeadBytes = 256 * 1024;

// The size the picture's start declares: an SVG's root element (its width and height, or
// its viewBox), an MNG's MHDR chunk. A picture whose start gives no size is refused rather
// than decoded to find it. Reads from the device's position and rewinds it. Throws
// MivoraError naming the file.
QSize ReadDeclaredSize(QIODevice &device, const QByteArray &format, const QString &name);

// The same over bytes in memory (tests, fuzzing).
QSize DeclaredSizeOfHead(const QByteArray &head, const QByteArray &format, const QString &name);
