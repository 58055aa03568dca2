#include "pictures/RowScaling.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QPainter>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <limits>

#include <png.h>

#include "common/MivoraError.h"

RowScaler::RowScaler(const QSize &source, const QSize &target, const QRect &clip)
    : m_source(source)
    , m_target(target)
    , m_boxed(target.boundedTo(source))
    , m_clip(clip.isValid() ? clip & QRect(QPoint(0, 0), target) : QRect(QPoint(0, 0), target))
{
    if (source.isEmpty() || target.isEmpty())
        return;
    m_cellOfColumn.resize(std::size_t(source.width()));
    m_columnsInCell.assign(std::size_t(m_boxed.width()), 0);
    for (int x = 0; x < source.width(); ++x) {
        const int cell = int(qint64(x) * m_boxed.width() / source.width());
        m_cellOfColumn[std::size_t(x)] = cell;
        ++m_columnsInCell[std::size_t(cell)];
    }
    m_sums.assign(std::size_t(m_boxed.width()) * 4, 0);
    // Without an enlargement afterwards only the clip is ever made.
    m_direct = m_boxed == m_target;
    m_out = m_direct ? QImage(m_clip.size(), QImage::Format_ARGB32_Premultiplied)
                     : QImage(m_boxed, QImage::Format_ARGB32_Premultiplied);
    if (m_out.isNull())
        throw MivoraError(QCoreApplication::translate("RowScaling", "There is not enough memory for a picture of %1 x %2 pixels.")
                              .arg(m_target.width())
                              .arg(m_target.height()));
    m_out.fill(Qt::transparent);
}

int RowScaler::lineOf(int cellRow) const
{
    const int y = m_direct ? cellRow - m_clip.top() : cellRow;
    return y >= 0 && y < m_out.height() ? y : -1;
}

void RowScaler::flushRow()
{
    if (m_rowsInCell == 0)
        return;
    if (const int y = lineOf(m_cellRow); y >= 0) {
        auto *line = reinterpret_cast<QRgb *>(m_out.scanLine(y));
        const int from = m_direct ? m_clip.left() : 0;
        const int to = m_direct ? m_clip.right() : m_boxed.width() - 1;
        for (int cell = from; cell <= to; ++cell) {
            const std::uint64_t n = std::uint64_t(m_columnsInCell[std::size_t(cell)]) * std::uint64_t(m_rowsInCell);
            const std::uint64_t *s = &m_sums[std::size_t(cell) * 4];
            const auto avg = [n](std::uint64_t v) { return int((v + n / 2) / n); };
            line[cell - from] = qRgba(avg(s[1]), avg(s[2]), avg(s[3]), avg(s[0]));
        }
    }
    std::fill(m_sums.begin(), m_sums.end(), 0);
    m_rowsInCell = 0;
}

void RowScaler::accumulate(const QRgb *pixels, std::uint64_t times)
{
    // Rows outside the clip are only counted.
    if (m_direct && (m_cellRow < m_clip.top() || m_cellRow > m_clip.bottom()))
        return;
    for (int x = 0; x < m_source.width(); ++x) {
        std::uint64_t *s = &m_sums[std::size_t(m_cellOfColumn[std::size_t(x)]) * 4];
        const QRgb p = pixels[x];
        s[0] += unsigned(qAlpha(p)) * times;
        s[1] += unsigned(qRed(p)) * times;
        s[2] += unsigned(qGreen(p)) * times;
        s[3] += unsigned(qBlue(p)) * times;
    }
}

void RowScaler::addRow(const QRgb *pixels)
{
    if (m_sums.empty() || m_y >= m_source.height())
        return;
    const int cellRow = cellRowOf(m_y);
    if (cellRow != m_cellRow)
        flushRow();
    m_cellRow = cellRow;
    accumulate(pixels, 1);
    ++m_rowsInCell;
    ++m_y;
}

void RowScaler::addRows(const QRgb *pixels, qint64 count)
{
    // A cell of these rows alone averages to the same line however many rows it holds.
    int uniformLine = -1;
    while (count > 0 && !m_sums.empty() && m_y < m_source.height()) {
        const int cellRow = cellRowOf(m_y);
        if (cellRow != m_cellRow)
            flushRow();
        m_cellRow = cellRow;
        // The first row of the next cell row.
        const qint64 cellEnd = ((qint64(cellRow) + 1) * m_source.height() + m_boxed.height() - 1) / m_boxed.height();
        const qint64 rows = std::min(count, cellEnd - m_y);
        const bool whole = m_rowsInCell == 0 && m_y + rows == cellEnd;
        const int line = lineOf(cellRow);
        m_y += rows;
        count -= rows;
        if (whole && uniformLine >= 0) {
            if (line >= 0)
                std::memcpy(m_out.scanLine(line), m_out.constScanLine(uniformLine), std::size_t(m_out.bytesPerLine()));
            continue;
        }
        accumulate(pixels, std::uint64_t(rows));
        m_rowsInCell += int(rows);
        if (whole && line >= 0) {
            flushRow();
            uniformLine = line;
        }
    }
}

void RowScaler::addRgbaRow(const unsigned char *rgba)
{
    if (m_sums.empty() || m_y >= m_source.height())
        return;
    thread_local std::vector<QRgb> row;
    row.resize(std::size_t(m_source.width()));
    for (int x = 0; x < m_source.width(); ++x, rgba += 4) {
        const unsigned a = rgba[3];
        const auto pm = [a](unsigned v) { return int((v * a + 127) / 255); };
        row[std::size_t(x)] = qRgba(pm(rgba[0]), pm(rgba[1]), pm(rgba[2]), int(a));
    }
    addRow(row.data());
}

QImage RowScaler::take()
{
    flushRow();
    if (m_direct || m_out.isNull())
        return std::move(m_out);
    // Larger than the source on an axis: the small result is enlarged, and only the clip
    // of the enlargement is ever made.
    if (m_clip == QRect(QPoint(0, 0), m_target)) {
        QImage image = m_out.scaled(m_target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_out = QImage();
        return image;
    }
    QImage image(m_clip.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QRectF(-m_clip.x(), -m_clip.y(), m_target.width(), m_target.height()), m_out);
    painter.end();
    m_out = QImage();
    return image;
}

QImage ScaleImageByRows(const QImage &image, const QSize &target, const QRect &clip)
{
    RowScaler scaler(image.size(), target, clip);
    const bool direct = image.format() == QImage::Format_ARGB32_Premultiplied || image.format() == QImage::Format_RGB32;
    for (int y = 0; y < image.height(); ++y) {
        if (direct) {
            scaler.addRow(reinterpret_cast<const QRgb *>(image.constScanLine(y)));
            continue;
        }
        QImage view(image.constScanLine(y), image.width(), 1, image.bytesPerLine(), image.format());
        if (image.colorCount() > 0)
            view.setColorTable(image.colorTable());
        const QImage row = view.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        scaler.addRow(reinterpret_cast<const QRgb *>(row.constScanLine(0)));
    }
    return scaler.take();
}

bool PngRowsAreInOrder(const QByteArray &head)
{
    static const char signature[] = "\x89PNG\r\n\x1a\n";
    return head.size() >= 29 && std::memcmp(head.constData(), signature, 8) == 0
           && std::memcmp(head.constData() + 12, "IHDR", 4) == 0 && head.at(28) == 0;
}

namespace {

// What libpng's callbacks reach. Nothing in it has a destructor that a longjmp could skip.
struct PngContext
{
    QIODevice *device = nullptr;
    char message[200] = {};
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int interlace = 0;
    png_size_t rowBytes = 0;
    unsigned char *row = nullptr;
    RowScaler *scaler = nullptr;
};

void onPngError(png_structp png, png_const_charp message)
{
    auto *c = static_cast<PngContext *>(png_get_error_ptr(png));
    std::strncpy(c->message, message ? message : "", sizeof c->message - 1);
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

void onPngRead(png_structp png, png_bytep data, png_size_t count)
{
    auto *c = static_cast<PngContext *>(png_get_io_ptr(png));
    png_size_t got = 0;
    while (got < count) {
        const qint64 n = c->device->read(reinterpret_cast<char *>(data) + got, qint64(count - got));
        if (n <= 0)
            png_error(png, "the file ends early");
        got += png_size_t(n);
    }
}

// The header, and the transforms to 8-bit RGBA. False on an error (in c->message).
bool readPngHeader(png_structp png, png_infop info, PngContext *c)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    int depth = 0;
    int colour = 0;
    png_get_IHDR(png, info, &c->width, &c->height, &depth, &colour, &c->interlace, nullptr, nullptr);
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    c->rowBytes = png_get_rowbytes(png, info);
    return true;
}

bool readPngRows(png_structp png, PngContext *c)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    for (png_uint_32 y = 0; y < c->height; ++y) {
        png_read_row(png, c->row, nullptr);
        c->scaler->addRgbaRow(c->row);
    }
    return true;
}

[[noreturn]] void refusePng(const QString &name, const QString &reason)
{
    throw MivoraError(QCoreApplication::translate("RowScaling", "The picture file %1 is damaged: %2.").arg(name, reason));
}

} // namespace

QImage DecodePngByRows(QIODevice &device, const QString &name, const QSize &target, const QRect &clip)
{
    PngContext context;
    context.device = &device;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &context, onPngError, onPngWarning);
    if (!png)
        throw MivoraError(QCoreApplication::translate("RowScaling", "The picture file %1 cannot be loaded: there is not enough memory.").arg(name));
    png_infop info = png_create_info_struct(png);
    struct Cleanup
    {
        png_structp *png;
        png_infop *info;
        ~Cleanup() { png_destroy_read_struct(png, info, nullptr); }
    } cleanup{&png, &info};
    if (!info)
        throw MivoraError(QCoreApplication::translate("RowScaling", "The picture file %1 cannot be loaded: there is not enough memory.").arg(name));
    png_set_read_fn(png, &context, onPngRead);
    if (!readPngHeader(png, info, &context))
        refusePng(name, QString::fromLatin1(context.message));
    if (context.interlace != PNG_INTERLACE_NONE)
        throw MivoraError(QCoreApplication::translate("RowScaling", "The picture file %1 cannot be loaded row by row (it is interlaced).").arg(name));
    const QSize size(int(std::min<png_uint_32>(context.width, 0x7fffffff)),
                     int(std::min<png_uint_32>(context.height, 0x7fffffff)));
    if (context.rowBytes != png_size_t(size.width()) * 4)
        refusePng(name, QCoreApplication::translate("RowScaling", "its pixels cannot be read as colours"));
    std::vector<unsigned char> row(context.rowBytes);
    RowScaler scaler(size, target, clip);
    context.row = row.data();
    context.scaler = &scaler;
    if (!readPngRows(png, &context))
        refusePng(name, QString::fromLatin1(context.message));
    return scaler.take();
}

namespace {

quint32 le32(const QByteArray &b, int at)
{
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16
           | quint32(quint8(b[at + 3])) << 24;
}

int le16(const QByteArray &b, int at)
{
    return int(quint8(b[at])) | int(quint8(b[at + 1])) << 8;
}

[[noreturn]] void refuseBmp(const QString &name, const QString &reason)
{
    throw MivoraError(QCoreApplication::translate("RowScaling", "The picture file %1 is damaged: %2.").arg(name, reason));
}

} // namespace

bool BmpIsReadByRows(const QByteArray &head)
{
    if (head.size() < 14 + 40 || !head.startsWith("BM") || le32(head, 14) < 40 || le32(head, 14) > 4096)
        return false;
    const qint64 width = qint32(le32(head, 18));
    const qint64 height = qint32(le32(head, 22));
    const int bits = le16(head, 28);
    const quint32 compression = le32(head, 30);
    return (bits == 1 || bits == 4 || bits == 8) && compression <= 2 && (compression != 1 || bits == 8)
           && (compression != 2 || bits == 4) && !(compression != 0 && height < 0) && width > 0 && height != 0
           && height != std::numeric_limits<qint32>::min();
}

QImage DecodePaletteBmpByRows(QIODevice &device, const QString &name, const QSize &target, const QRect &clip)
{
    const QByteArray head = device.peek(14 + 40);
    if (!BmpIsReadByRows(head))
        return {};
    const quint32 pixelsAt = le32(head, 10);
    const quint32 headerSize = le32(head, 14);
    const qint64 width = qint32(le32(head, 18));
    const qint64 rawHeight = qint32(le32(head, 22));
    const int bits = le16(head, 28);
    const quint32 compression = le32(head, 30);
    const quint32 used = le32(head, 46);
    const bool rle = compression == 1 || compression == 2;
    const bool topDown = rawHeight < 0;
    const qint64 height = topDown ? -rawHeight : rawHeight;
    if ((bits != 1 && bits != 4 && bits != 8) || (compression == 1 && bits != 8) || (compression == 2 && bits != 4)
        || compression > 2 || (rle && topDown) || width <= 0 || height <= 0 || width > 0x7fffffff
        || height > 0x7fffffff || headerSize > 4096)
        return {};
    const int colours = int(std::min<quint32>(used ? used : 1u << bits, 1u << bits));
    if (!device.seek(14 + qint64(headerSize)))
        refuseBmp(name, QCoreApplication::translate("RowScaling", "its colour table is cut short"));
    const QByteArray table = device.read(qint64(colours) * 4);
    QRgb palette[256];
    std::fill(std::begin(palette), std::end(palette), qRgb(0, 0, 0));
    for (int i = 0; i * 4 + 3 < table.size(); ++i)
        palette[i] = qRgb(quint8(table[i * 4 + 2]), quint8(table[i * 4 + 1]), quint8(table[i * 4]));
    if (!device.seek(pixelsAt))
        refuseBmp(name, QCoreApplication::translate("RowScaling", "its pixels are cut short"));

    const QSize size{int(width), int(height)};
    // Rows arrive bottom first unless the height is negative: the scaler takes them in the
    // file's order, and the result is turned upright at the end.
    const QRect wanted = clip.isValid() ? clip : QRect(QPoint(0, 0), target);
    const QRect fileClip = topDown ? wanted : QRect(wanted.x(), target.height() - wanted.bottom() - 1, wanted.width(), wanted.height());
    RowScaler scaler(size, target, fileClip);
    std::vector<quint8> indices{};
    indices.assign(std::size_t(width), 0);
    std::vector<QRgb> row{};
    row.resize(std::size_t(width));
    // The row being filled, then count - 1 rows that the data leaves at the first colour.
    const auto emitRows = [&](qint64 count) {
        if (count <= 0)
            return;
        for (std::size_t x = 0; x < indices.size(); ++x)
            row[x] = palette[indices[x]];
        scaler.addRow(row.data());
        std::fill(indices.begin(), indices.end(), 0);
        if (count > 1) {
            std::fill(row.begin(), row.end(), palette[0]);
            scaler.addRows(row.data(), count - 1);
        }
    };
    const auto emitRow = [&] { emitRows(1); };
    if (!rle) {
        const qint64 rowBytes = ((width * bits + 31) / 32) * 4;
        QByteArray packed;
        for (qint64 y = 0; y < height; ++y) {
            packed = device.read(rowBytes);
            if (packed.size() != rowBytes)
                refuseBmp(name, QCoreApplication::translate("RowScaling", "its pixels are cut short"));
            const auto *p = reinterpret_cast<const quint8 *>(packed.constData());
            for (qint64 x = 0; x < width; ++x) {
                const qint64 bit = x * bits;
                indices[std::size_t(x)] = quint8((p[bit / 8] >> (8 - bits - bit % 8)) & ((1 << bits) - 1));
            }
            emitRow();
        }
    } else {
        QByteArray data;
        int at = 0;
        const auto next = [&]() -> int {
            if (at >= data.size()) {
                // No larger than what is left: most RLE data is a few bytes.
                data = device.read(std::clamp<qint64>(device.bytesAvailable(), 1, 1 << 16));
                at = 0;
                if (data.isEmpty())
                    return -1;
            }
            return quint8(data[at++]);
        };
        qint64 x = 0;
        qint64 y = 0;
        const auto put = [&](int index) {
            if (x < width)
                indices[std::size_t(x)] = quint8(index);
            ++x;
        };
        bool ended = false;
        while (!ended && y < height) {
            const int count = next();
            const int value = next();
            if (count < 0 || value < 0)
                break; // the data ends without its end mark: the rest stays the first colour
            if (count > 0) {
                for (int i = 0; i < count; ++i)
                    put(bits == 8 ? value : (i % 2 ? value & 0x0f : value >> 4));
            } else if (value == 0) {
                emitRow();
                ++y;
                x = 0;
            } else if (value == 1) {
                ended = true;
            } else if (value == 2) {
                const int dx = next();
                const int dy = next();
                if (dx < 0 || dy < 0)
                    break;
                x += dx;
                const qint64 rows = std::min<qint64>(dy, height - y);
                emitRows(rows);
                y += rows;
            } else {
                const int bytes = bits == 8 ? value : (value + 1) / 2;
                int pair = 0;
                for (int i = 0; i < value; ++i) {
                    if (bits == 8 || i % 2 == 0)
                        pair = next();
                    if (pair < 0)
                        break;
                    put(bits == 8 ? pair : (i % 2 ? pair & 0x0f : pair >> 4));
                }
                if (bytes % 2)
                    next();
            }
        }
        emitRows(height - y);
    }
    QImage image = scaler.take();
    return topDown ? image : image.mirrored(false, true);
}
