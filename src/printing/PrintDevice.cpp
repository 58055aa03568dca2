#include "printing/PrintDevice.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSvgGenerator>

#include <algorithm>
#include <map>

#include "common/MivoraError.h"
#include "common/SafeFile.h"
#include "pictures/JpegDecoder.h"
#include "pictures/PictureFile.h"

// --- raster pages --------------------------------------------------------------------

RasterPrintDevice::RasterPrintDevice(int dpi, QSize paperPixels, QPoint offset, QSize printable,
                                     QImage::Format format)
    : m_dpi(dpi), m_paper(paperPixels), m_offset(offset), m_format(format)
{
    // Without a usable printable size the far margins are taken to equal the near ones: paper of
    // 1000 x 800 with offset (50, 40) leaves 900 x 720.
    m_printable = printable.isValid() && !printable.isEmpty()
                      ? printable
                      : QSize(paperPixels.width() - 2 * offset.x(), paperPixels.height() - 2 * offset.y());
}

RasterPrintDevice::~RasterPrintDevice()
{
    abort();
}

void RasterPrintDevice::startPage()
{
    QImage page(m_paper, m_format);
    if (page.isNull())
        throw MivoraError(QCoreApplication::translate("PrintDevice", "There is not enough memory for a page of %1 x %2 pixels.")
                              .arg(m_paper.width())
                              .arg(m_paper.height()));
    page.fill(Qt::white);
    const int dpm = qRound(m_dpi / 0.0254);
    page.setDotsPerMeterX(dpm);
    page.setDotsPerMeterY(dpm);
    m_pages.push_back(std::move(page));
    m_painter.begin(&m_pages.back());
    m_painter.translate(m_offset);
}

void RasterPrintDevice::begin(const QString &title)
{
    m_title = title;
    m_pages.clear();
    m_pages.reserve(8);
    startPage();
}

void RasterPrintDevice::newPage()
{
    // The painter points at the last image in m_pages, and startPage may move the images when the
    // vector grows. Ending it first keeps that pointer from dangling, also beyond the eight
    // reserved pages.
    m_painter.end();
    startPage();
}

void RasterPrintDevice::end()
{
    m_painter.end();
}

void RasterPrintDevice::abort() noexcept
{
    if (m_painter.isActive())
        m_painter.end();
}

QRgb RasterPrintDevice::pixelAt(int page, int x, int y) const
{
    const QImage &image = m_pages.at(size_t(page));
    // Negative coordinates reach into the margin: with an offset of 50, x = -50 is the paper's
    // left edge. Points off the paper read as white, while a page number out of range throws from
    // at().
    const QPoint p(x + m_offset.x(), y + m_offset.y());
    return image.valid(p) ? image.pixel(p) : qRgb(255, 255, 255);
}

// --- desktop printers ----------------------------------------------------------------

QPrinterDevice::QPrinterDevice(QPrinter &printer) : m_printer(printer) {}

QPrinterDevice::~QPrinterDevice()
{
    abort();
}

int QPrinterDevice::dpiX() const { return m_printer.logicalDpiX(); }
int QPrinterDevice::dpiY() const { return m_printer.logicalDpiY(); }

QPoint QPrinterDevice::physicalOffset() const
{
    // Both rectangles are in device pixels, so their difference is the margin wherever the paper
    // rectangle has its origin.
    return m_printer.pageRect(QPrinter::DevicePixel).topLeft().toPoint()
           - m_printer.paperRect(QPrinter::DevicePixel).topLeft().toPoint();
}

QSize QPrinterDevice::paperSize() const
{
    return m_printer.paperRect(QPrinter::DevicePixel).size().toSize();
}

QSize QPrinterDevice::printableSize() const
{
    return m_printer.pageRect(QPrinter::DevicePixel).size().toSize();
}

bool QPrinterDevice::isPrinter() const
{
    return m_printer.outputFormat() == QPrinter::NativeFormat;
}

QString QPrinterDevice::printerName() const
{
    return m_printer.printerName();
}

bool QPrinterDevice::setCopyCount(int copies)
{
    if (!m_printer.supportsMultipleCopies())
        return false;
    m_printer.setCopyCount(copies);
    return true;
}

void QPrinterDevice::begin(const QString &title)
{
    m_printer.setDocName(title);
    if (m_painter.isActive())
        return;
    if (!m_painter.begin(&m_printer)) {
        if (m_printer.outputFormat() == QPrinter::PdfFormat)
            throw MivoraError(QCoreApplication::translate("PrintDevice", "The file %1 cannot be written.").arg(m_printer.outputFileName()));
        throw MivoraError(QCoreApplication::translate("PrintDevice", "The printer %1 cannot start the print job.")
                              .arg(m_printer.printerName().isEmpty() ? QCoreApplication::translate("PrintDevice", "(none)")
                                                                     : m_printer.printerName()));
    }
}

void QPrinterDevice::newPage()
{
    if (!m_printer.newPage())
        throw MivoraError(QCoreApplication::translate("PrintDevice", "The printer %1 refused a new page.").arg(m_printer.printerName()));
}

void QPrinterDevice::end()
{
    if (m_painter.isActive() && !m_painter.end())
        throw MivoraError(QCoreApplication::translate("PrintDevice", "The printer %1 did not accept the print job.").arg(m_printer.printerName()));
    if (m_printer.printerState() == QPrinter::Error)
        throw MivoraError(QCoreApplication::translate("PrintDevice", "The printer %1 reported an error; the job was not printed.")
                              .arg(m_printer.printerName()));
}

void QPrinterDevice::abort() noexcept
{
    if (!m_painter.isActive())
        return;
    // The printer must abort while the painter is still active; ending the painter first would
    // complete the job and send it.
    m_printer.abort();
    m_painter.end();
}

// --- PDF files -----------------------------------------------------------------------

PdfFileDevice::PdfFileDevice(const QString &fileName, const QPageLayout &layout, int dpi)
    : m_fileName(fileName), m_layout(layout), m_dpi(dpi)
{
}

PdfFileDevice::~PdfFileDevice()
{
    abort();
}

QPoint PdfFileDevice::physicalOffset() const
{
    // The layout is measured at m_dpi, the resolution begin() gives the writer, so these pixels
    // match the painter's units.
    return m_layout.paintRectPixels(m_dpi).topLeft();
}

QSize PdfFileDevice::paperSize() const
{
    return m_layout.fullRectPixels(m_dpi).size();
}

QSize PdfFileDevice::printableSize() const
{
    return m_layout.paintRectPixels(m_dpi).size();
}

void PdfFileDevice::begin(const QString &title)
{
    m_embedded.clear();
    m_standIns.clear();
    m_buffer = std::make_unique<QBuffer>();
    m_buffer->open(QIODevice::WriteOnly);
    m_writer = std::make_unique<QPdfWriter>(m_buffer.get());
    m_writer->setResolution(m_dpi);
    m_writer->setPageLayout(m_layout);
    m_writer->setTitle(title);
    m_writer->setCreator(QStringLiteral("Mivora"));
    if (!m_painter.begin(m_writer.get()))
        throw MivoraError(QCoreApplication::translate("PrintDevice", "The PDF file %1 cannot be started.").arg(m_fileName));
}

void PdfFileDevice::newPage()
{
    if (!m_writer->newPage())
        throw MivoraError(QCoreApplication::translate("PrintDevice", "The PDF file %1 cannot take another page.").arg(m_fileName));
}

bool PdfFileDevice::drawJpegFile(const QRect &target, const QString &path, int width, int height)
{
    QImage standIn = m_standIns.value(path);
    if (standIn.isNull()) {
        // A size no other picture of the file has, and a colour, so that the writer
        // stores it as a colour JPEG stream we can find again.
        const int n = int(m_embedded.size());
        // The first picture gets 5 x 3, the second 6 x 4, the third 7 x 5. end() passes these
        // sizes on as the tags to search for.
        standIn = QImage(5 + n, 3 + n, QImage::Format_RGB32);
        standIn.fill(qRgb(200, 40, 90));
        m_embedded.push_back({path, width, height, standIn.width(), standIn.height()});
        m_standIns.insert(path, standIn);
    }
    m_painter.drawImage(target, standIn);
    return true;
}

void PdfFileDevice::end()
{
    if (!m_painter.isActive())
        return;
    m_painter.end();
    m_writer.reset();
    const QByteArray pdf = m_buffer->data();
    m_buffer.reset();
    std::vector<PdfJpegReplacement> replacements;
    for (const Embedded &e : m_embedded) {
        const QString path = e.path;
        const int width = e.width, height = e.height;
        PictureFile file(path); // the checks of every picture file, and its size now
        replacements.push_back({e.tagWidth, e.tagHeight, width, height, file.size(), [path, width, height] {
                                    QByteArray bytes = ReadPictureFile(path);
                                    const JpegInfo info = ReadJpegInfo(bytes, path);
                                    if (info.width != width || info.height != height || info.components != 3 || info.cmyk
                                        || info.orientation != 1)
                                        throw MivoraError(QCoreApplication::translate("PrintDevice", "The picture file %1 changed while it was printed.").arg(path));
                                    return bytes;
                                }});
    }
    const auto failed = [this](const QString &reason) {
        return MivoraError(QCoreApplication::translate("PrintDevice", "The PDF file %1 cannot be written: %2").arg(m_fileName, reason));
    };
    AtomicFile file(m_fileName);
    const QString opened = file.open();
    if (!opened.isEmpty())
        throw failed(opened);
    if (replacements.empty()) {
        if (file.device().write(pdf) != pdf.size())
            throw failed(file.device().errorString());
    } else {
        try {
            WritePdfWithJpegs(pdf, replacements, file.device());
        } catch (const MivoraError &) {
            // A failed write is told with the file's name, as any other.
            const QString writeError = file.writeError();
            if (!writeError.isEmpty())
                throw failed(writeError);
            throw;
        }
    }
    const QString committed = file.commit();
    if (!committed.isEmpty())
        throw failed(committed);
}

void PdfFileDevice::abort() noexcept
{
    if (m_painter.isActive())
        m_painter.end();
    // The writer holds a pointer to the buffer and has to go first.
    m_writer.reset();
    m_buffer.reset();
}

// --- putting JPEG bytes into the writer's PDF ------------------------------------------

namespace {
[[noreturn]] void Unexpected(const char *what)
{
    throw MivoraError(QCoreApplication::translate("PrintDevice", "The PDF output could not be completed (%1).").arg(QLatin1String(what)));
}

// An object's place in the file, taken from its table entry, and its number, which is the entry's
// index.
struct PdfObject
{
    qint64 offset;
    int number;
};
} // namespace

void WritePdfWithJpegs(const QByteArray &pdf, const std::vector<PdfJpegReplacement> &replacements, QIODevice &out)
{
    // The writer's layout: a header, "N 0 obj" objects, one classic cross-reference
    // table, the trailer and "startxref". Objects are cut apart at the table's offsets,
    // changed, and written again with a new table.
    const qsizetype sx = pdf.lastIndexOf("startxref");
    if (sx < 0)
        Unexpected("no startxref");
    const qint64 xrefAt = pdf.mid(sx + 9, 24).trimmed().split('\n').value(0).trimmed().toLongLong();
    if (xrefAt <= 0 || xrefAt >= sx || !pdf.mid(xrefAt, 4).startsWith("xref"))
        Unexpected("no cross-reference table");
    qsizetype pos = pdf.indexOf('\n', xrefAt) + 1;
    const qsizetype lineEnd = pdf.indexOf('\n', pos);
    const QList<QByteArray> head = pdf.mid(pos, lineEnd - pos).trimmed().split(' ');
    if (head.size() != 2 || head[0] != "0")
        Unexpected("cross-reference sections");
    const int count = head[1].toInt();
    pos = lineEnd + 1;
    if (count <= 0 || pos + qsizetype(count) * 20 > pdf.size())
        Unexpected("cross-reference size");
    std::vector<PdfObject> objects;
    for (int i = 0; i < count; ++i) {
        const QByteArray entry = pdf.mid(pos + qsizetype(i) * 20, 20);
        if (entry.size() != 20 || entry[17] != 'n')
            continue;
        objects.push_back({entry.left(10).toLongLong(), i});
    }
    const QByteArray trailer = pdf.mid(pos + qsizetype(count) * 20, sx - (pos + qsizetype(count) * 20));
    std::sort(objects.begin(), objects.end(), [](const PdfObject &a, const PdfObject &b) { return a.offset < b.offset; });
    if (objects.empty() || objects.front().offset <= 0)
        Unexpected("no objects");

    // Each object is its text, or its text cut around one picture's bytes.
    struct Body
    {
        QByteArray head;
        int picture = -1; // index into replacements
        QByteArray tail;
    };
    std::map<int, Body> bodies; // by object number
    for (size_t i = 0; i < objects.size(); ++i) {
        const qint64 from = objects[i].offset;
        const qint64 to = i + 1 < objects.size() ? objects[i + 1].offset : xrefAt;
        if (from >= to || to > pdf.size())
            Unexpected("object offsets");
        bodies[objects[i].number].head = pdf.mid(from, to - from);
    }

    for (size_t n = 0; n < replacements.size(); ++n) {
        const PdfJpegReplacement &r = replacements[n];
        const QByteArray key = "/Subtype /Image\n/Width " + QByteArray::number(r.tagWidth) + "\n/Height "
                               + QByteArray::number(r.tagHeight) + "\n";
        bool found = false;
        for (auto &[number, body] : bodies) {
            if (body.picture >= 0)
                continue;
            const qsizetype at = body.head.indexOf(key);
            if (at < 0)
                continue;
            const qsizetype dictEnd = body.head.indexOf(">>\nstream\n", at);
            const qsizetype dataFrom = dictEnd + 10;
            const qsizetype dataTo = body.head.lastIndexOf("\nendstream");
            if (dictEnd < 0 || dataTo < dataFrom)
                Unexpected("image stream");
            QByteArray dict = body.head.left(dictEnd);
            if (!dict.contains("/Filter /DCTDecode") || !dict.contains("/ColorSpace /DeviceRGB")
                || dict.contains("/SMask") || dict.contains("/Mask"))
                Unexpected("stand-in image kind");
            const qsizetype lenAt = dict.indexOf("/Length ");
            if (lenAt < 0)
                Unexpected("stream length");
            const QList<QByteArray> lenRef = dict.mid(lenAt + 8, 24).split(' ');
            if (lenRef.size() < 3 || !lenRef[2].startsWith('R'))
                Unexpected("stream length reference");
            const int lengthObject = lenRef[0].toInt();
            auto lenIt = bodies.find(lengthObject);
            if (lenIt == bodies.end() || lenIt->second.picture >= 0)
                Unexpected("stream length object");
            dict.replace(at, key.size(),
                         "/Subtype /Image\n/Width " + QByteArray::number(r.width) + "\n/Height "
                             + QByteArray::number(r.height) + "\n");
            body.tail = body.head.mid(dataTo);
            body.head = dict + ">>\nstream\n";
            body.picture = int(n);
            lenIt->second.head = QByteArray::number(lengthObject) + " 0 obj\n" + QByteArray::number(r.size) + "\nendobj\n";
            found = true;
            break;
        }
        if (!found)
            Unexpected("stand-in image not found");
    }

    qint64 written = 0;
    const auto put = [&](const QByteArray &bytes) {
        if (out.write(bytes) != bytes.size())
            throw MivoraError(QCoreApplication::translate("PrintDevice", "The PDF output could not be written: %1").arg(out.errorString()));
        written += bytes.size();
    };
    put(pdf.left(objects.front().offset));
    std::vector<qint64> offsets(size_t(count), -1);
    for (const PdfObject &o : objects) {
        offsets[size_t(o.number)] = written;
        const Body &body = bodies[o.number];
        put(body.head);
        if (body.picture >= 0) {
            const PdfJpegReplacement &r = replacements[size_t(body.picture)];
            const QByteArray bytes = r.bytes();
            if (bytes.size() != r.size)
                throw MivoraError(QCoreApplication::translate("PrintDevice", "A picture file changed while it was printed."));
            put(bytes);
            put(body.tail);
        }
    }
    const qint64 newXref = written;
    QByteArray table = "xref\n0 " + QByteArray::number(count) + "\n";
    for (int i = 0; i < count; ++i) {
        if (offsets[size_t(i)] < 0)
            table += "0000000000 65535 f \n";
        else
            table += QByteArray::number(offsets[size_t(i)]).rightJustified(10, '0') + " 00000 n \n";
    }
    put(table);
    put(trailer);
    put("startxref\n" + QByteArray::number(newXref) + "\n%%EOF\n");
}

// --- SVG files -----------------------------------------------------------------------

SvgFileDevice::SvgFileDevice(const QString &fileName, int dpi, QSize size)
    : m_fileName(fileName), m_dpi(dpi), m_size(size)
{
}

SvgFileDevice::~SvgFileDevice()
{
    abort();
}

void SvgFileDevice::begin(const QString &title)
{
    m_embedded.clear();
    m_standIns.clear();
    m_clips.clear();
    m_openClips = 0;
    m_buffer = std::make_unique<QBuffer>();
    m_buffer->open(QIODevice::WriteOnly);
    m_generator = std::make_unique<QSvgGenerator>();
    m_generator->setOutputDevice(m_buffer.get());
    m_generator->setResolution(m_dpi);
    m_generator->setSize(m_size);
    m_generator->setViewBox(QRect(QPoint(0, 0), m_size));
    m_generator->setTitle(title);
    if (!m_painter.begin(m_generator.get()))
        throw MivoraError(QCoreApplication::translate("PrintDevice", "cannot start the drawing %1").arg(m_fileName));
}

void SvgFileDevice::newPage()
{
    throw MivoraError(QCoreApplication::translate("PrintDevice", "an SVG drawing holds one cover"));
}

namespace {
const QRgb StandInColour = qRgb(200, 40, 90);
const QRgb ClipBeginColour = qRgb(10, 200, 30);
const QRgb ClipEndColour = qRgb(10, 30, 200);

// SVG path data of a path in the drawing's coordinates.
QByteArray SvgPathData(const QPainterPath &path)
{
    QByteArray d;
    const auto point = [&d](double x, double y) {
        d += QByteArray::number(x, 'g', 9) + ' ' + QByteArray::number(y, 'g', 9) + ' ';
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.type == QPainterPath::MoveToElement) {
            d += "M ";
            point(e.x, e.y);
        } else if (e.type == QPainterPath::LineToElement) {
            d += "L ";
            point(e.x, e.y);
        } else if (e.type == QPainterPath::CurveToElement && i + 2 < path.elementCount()) {
            d += "C ";
            point(e.x, e.y);
            point(path.elementAt(i + 1).x, path.elementAt(i + 1).y);
            point(path.elementAt(i + 2).x, path.elementAt(i + 2).y);
            i += 2;
        }
    }
    return d.trimmed();
}
} // namespace

QImage SvgFileDevice::newStandIn(Embedded embedded)
{
    // A size no other stand-in has, in one colour: found again by both at end().
    QImage standIn(3 + int(m_embedded.size()), 2, QImage::Format_RGB32);
    standIn.fill(StandInColour);
    embedded.tag = standIn.size();
    m_embedded.push_back(std::move(embedded));
    return standIn;
}

void SvgFileDevice::drawStandIn(const QRectF &target, const QImage &standIn)
{
    // Smooth, so that the drawing asks viewers to scale the real picture smoothly.
    m_painter.save();
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    m_painter.drawImage(target, standIn);
    m_painter.restore();
}

bool SvgFileDevice::drawJpegFile(const QRect &target, const QString &path, int width, int height)
{
    // Readers built on libxml2 (librsvg and the viewers over it) refuse an attribute of
    // more than 10,000,000 bytes, and base64 takes 4 bytes for 3: a larger file is drawn
    // decoded at the size the page needs instead.
    constexpr qint64 MaxFileBytes = 7'000'000;
    if (QFileInfo(path).size() > MaxFileBytes)
        return false;
    QImage standIn = m_standIns.value(path);
    if (standIn.isNull()) {
        standIn = newStandIn({path, width, height, {}, {}});
        m_standIns.insert(path, standIn);
    }
    drawStandIn(QRectF(target), standIn);
    return true;
}

void SvgFileDevice::drawClipMark(int index, bool begins)
{
    // A pen of its own before and after it, so that the generator puts the mark in a
    // group of its own, which end() replaces by the clipped group's start or end.
    QImage mark(1, 3 + index, QImage::Format_RGB32);
    mark.fill(begins ? ClipBeginColour : ClipEndColour);
    m_painter.save();
    m_painter.setPen(QPen(QColor(1, 2, 3), 0.125));
    m_painter.drawImage(QPointF(0, 0), mark);
    m_painter.restore();
}

void SvgFileDevice::beginClip(const QPainterPath &path)
{
    if (!m_painter.isActive())
        return;
    m_clips.push_back(m_painter.worldTransform().map(path));
    drawClipMark(int(m_clips.size()) - 1, true);
    ++m_openClips;
}

void SvgFileDevice::endClip()
{
    if (!m_painter.isActive() || m_openClips == 0)
        return;
    --m_openClips;
    drawClipMark(0, false);
}

bool SvgFileDevice::drawBitmap(const QRectF &target, const QImage &image)
{
    // A picture with see-through pixels stays a PNG.
    if (image.isNull() || image.hasAlphaChannel())
        return false;
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // The quality Qt's PDF writer encodes pictures at.
    if (!image.save(&buffer, "JPEG", 94))
        return false;
    drawStandIn(target, newStandIn({{}, 0, 0, std::move(jpeg), {}}));
    return true;
}

void SvgFileDevice::end()
{
    if (!m_painter.isActive())
        return;
    while (m_openClips > 0)
        endClip();
    m_painter.end();
    m_generator.reset();
    const QByteArray svg = m_buffer->data();
    m_buffer.reset();
    const auto failed = [this](const QString &reason) {
        return MivoraError(QCoreApplication::translate("PrintDevice", "cannot write %1: %2").arg(m_fileName, reason));
    };
    AtomicFile file(m_fileName);
    if (const QString opened = file.open(); !opened.isEmpty())
        throw failed(opened);
    QIODevice &out = file.device();
    const auto write = [&](QByteArrayView bytes) {
        if (out.write(bytes.data(), bytes.size()) != bytes.size()) {
            const QString error = file.writeError();
            throw failed(error.isEmpty() ? out.errorString() : error);
        }
    };
    qsizetype done = 0;
    if (!m_clips.empty()) {
        const qsizetype defs = svg.indexOf("<defs>");
        if (defs < 0)
            throw failed(QCoreApplication::translate("PrintDevice", "the drawing has no definitions"));
        done = defs + 6;
        write(QByteArrayView(svg).first(done));
        for (size_t i = 0; i < m_clips.size(); ++i)
            write("\n<clipPath id=\"mivoraClip" + QByteArray::number(qulonglong(i)) + "\"><path clip-rule=\""
                  + (m_clips[i].fillRule() == Qt::OddEvenFill ? "evenodd" : "nonzero") + "\" d=\""
                  + SvgPathData(m_clips[i]) + "\"/></clipPath>");
    }
    // Each stand-in's PNG is swapped for its bytes (a file's, checked again as they are
    // read), and each clip mark's group for the start or end of a clipped group.
    static const QByteArray png = QByteArrayLiteral("data:image/png;base64,");
    for (qsizetype at = svg.indexOf(png, done); at >= 0; at = svg.indexOf(png, at)) {
        const qsizetype data = at + png.size();
        const qsizetype close = svg.indexOf('"', data);
        if (close < 0)
            break;
        const Embedded *match = nullptr;
        QImage image;
        if (close - data < 4096) {
            image = QImage::fromData(QByteArray::fromBase64(svg.mid(data, close - data)), "PNG");
            for (const Embedded &e : m_embedded)
                if (image.size() == e.tag && image.pixel(0, 0) == StandInColour)
                    match = &e;
        }
        const bool mark = !image.isNull() && image.width() == 1
                          && (image.pixel(0, 0) == ClipBeginColour || image.pixel(0, 0) == ClipEndColour);
        if (mark) {
            // Its group alone: "<g ...>", the mark, "</g>".
            const qsizetype group = svg.lastIndexOf("\n<g ", at);
            const qsizetype groupEnd = svg.indexOf("</g>", close);
            const auto elements = [&svg](qsizetype from, qsizetype to) {
                return std::count(svg.begin() + from, svg.begin() + to, '<');
            };
            if (group < done || groupEnd < 0 || elements(group, at) != 2 || elements(close, groupEnd) != 0)
                throw failed(QCoreApplication::translate("PrintDevice", "a clipped part of the drawing cannot be found"));
            write(QByteArrayView(svg).sliced(done, group + 1 - done));
            if (image.pixel(0, 0) == ClipBeginColour)
                write("<g clip-path=\"url(#mivoraClip" + QByteArray::number(image.height() - 3) + ")\">");
            else
                write("</g>");
            done = groupEnd + 4;
        } else if (match) {
            QByteArray bytes = match->jpeg;
            if (bytes.isEmpty()) {
                bytes = ReadPictureFile(match->path);
                const JpegInfo info = ReadJpegInfo(bytes, match->path);
                if (info.width != match->width || info.height != match->height || info.components != 3
                    || info.cmyk || info.orientation != 1)
                    throw failed(QCoreApplication::translate("PrintDevice", "the picture file %1 changed while it was drawn").arg(match->path));
            }
            write(QByteArrayView(svg).sliced(done, at - done));
            write("data:image/jpeg;base64,");
            write(bytes.toBase64());
            done = close;
        }
        at = close;
    }
    write(QByteArrayView(svg).sliced(done));
    if (const QString committed = file.commit(); !committed.isEmpty())
        throw failed(committed);
}

void SvgFileDevice::abort() noexcept
{
    if (m_painter.isActive())
        m_painter.end();
    m_generator.reset();
    m_buffer.reset();
}
