#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <vector>

class QIODevice;

// Scaling a picture down while its rows arrive, so that a picture far larger than the
// size it is needed at never exists whole: each pixel of the result is the average of the
// source pixels it covers (a box filter over premultiplied colours). Only one row of
// sums is kept besides the result.
class RowScaler
{
public:
    // clip: the part of the target to keep (all of it when invalid).
    RowScaler(const QSize &source, const QSize &target, const QRect &clip = QRect());

    // The next source row, source.width() premultiplied ARGB pixels, top to bottom.
    void addRow(const QRgb *pixels);
    // The same row count times (the blank rows a compressed bitmap leaves out): a cell
    // made of those rows alone is averaged once and its line copied for the next ones.
    void addRows(const QRgb *pixels, qint64 count);
    // The same from 8-bit RGBA bytes, not premultiplied (as a PNG gives them).
    void addRgbaRow(const unsigned char *rgba);
    int rowsAdded() const { return m_y; }
    // The result (the clip's size), once every row is in; rows never given stay clear.
    QImage take();

private:
    void flushRow();
    void accumulate(const QRgb *pixels, std::uint64_t times);
    int cellRowOf(qint64 y) const { return int(y * m_boxed.height() / m_source.height()); }
    // The line of m_out a cell row is written to, or -1 when it is not kept.
    int lineOf(int cellRow) const;

    QSize m_source;
    QSize m_target;   // the size asked for
    QSize m_boxed;    // what the box filter makes: the target, or the source where smaller
    QRect m_clip;     // in the target
    std::vector<int> m_cellOfColumn;
    std::vector<int> m_columnsInCell;
    std::vector<std::uint64_t> m_sums; // four per cell: a, r, g, b
    int m_y = 0;
    int m_cellRow = 0;
    int m_rowsInCell = 0;
    QImage m_out;     // m_boxed, or only the clip when no enlargement follows
    bool m_direct = false;
};

// The image scaled to target (and cut to clip) through a RowScaler, one row converted at a
// time, so that a large image of a palette or of another format is never converted whole.
QImage ScaleImageByRows(const QImage &image, const QSize &target, const QRect &clip = QRect());

// Whether a PNG's start (at least 29 bytes) says its rows are stored in order (not
// interlaced), so that DecodePngByRows can read it.
bool PngRowsAreInOrder(const QByteArray &head);
// A non-interlaced PNG decoded row by row with libpng and scaled to target as the rows
// come (cut to clip); 16-bit samples are reduced to 8 bits, a palette or grey expanded.
// Throws MivoraError naming the file when it is damaged.
QImage DecodePngByRows(QIODevice &device, const QString &name, const QSize &target, const QRect &clip = QRect());

// A BMP of a palette (1, 4 or 8 bits, plain or RLE-compressed) decoded row by row and
// scaled to target as the rows come (cut to clip), so that a few bytes of RLE data that
// declare a huge picture never become its whole pixels. A null image when the file is
// not of that kind (the caller decodes it otherwise). Pixels outside the colour table
// are black, those the RLE data never reaches take the first colour. Throws MivoraError
// naming the file when it is damaged.
// Whether a BMP's start (at least 54 bytes) is one DecodePaletteBmpByRows reads.
bool BmpIsReadByRows(const QByteArray &head);
QImage DecodePaletteBmpByRows(QIODevice &device, const QString &name, const QSize &target,
                              const QRect &clip = QRect());
