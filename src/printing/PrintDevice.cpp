#include "printing/PrintDevice.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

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
    m_writer.reset();
    m_buffer.reset();
}

// --- putting JPEG bytes into the writer's PDF ------------------------------------------

namespace {
[[noreturn]] void Unexpected(const char *what)
{
    throw MivoraError(QCoreApplication::translate("PrintDevice", "The PDF output could not be completed (%1).").arg(QLatin1String(what)));
}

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
