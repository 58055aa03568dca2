#pragma once

#include <QHash>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QPrinter;
class QPdfWriter;
class QSvgGenerator;
class QBuffer;
class QIODevice;

// What the print-out needs from a printer: resolutions, where the printable area lies
// on the paper, pages and a painter whose origin is the printable area's top-left
// corner, one unit one device pixel. Failures are MivoraErrors with the reason.
class PrintDevice
{
public:
    virtual ~PrintDevice() = default;

    virtual int dpiX() const = 0;
    virtual int dpiY() const = 0;
    // Paper edge to printable area, device pixels.
    virtual QPoint physicalOffset() const = 0;
    virtual QSize paperSize() const = 0;
    virtual QSize printableSize() const = 0;

    // Starts the job; the painter is usable afterwards.
    virtual void begin(const QString &title) = 0;
    virtual void newPage() = 0;
    virtual QPainter &painter() = 0;
    // Ends the job; the output is complete when this returns.
    virtual void end() = 0;
    // Drops the job after a failure; never throws.
    virtual void abort() noexcept = 0;

    // A real printer (calibration applies to it, not to files).
    virtual bool isPrinter() const { return false; }
    virtual QString printerName() const { return {}; }
    // The file the job writes, for devices that write one; empty otherwise.
    virtual QString outputFileName() const { return {}; }

    // Devices that can carry a JPEG file's own bytes (PDF) draw it here instead of a
    // decoded picture; others return false and the caller decodes.
    virtual bool drawJpegFile(const QRect &, const QString &, int /*width*/, int /*height*/)
    {
        return false;
    }
    // Whether drawJpegFile is wanted whatever the scale the page needs: a drawing that
    // scales as it is viewed (SVG) gains nothing from a smaller copy, and encoding one
    // costs far more than carrying the file's bytes. Otherwise only at full scale.
    virtual bool jpegFilesAtAnyScale() const { return false; }
    // Devices that store a decoded picture better than the painter would draw it here;
    // others return false and the caller draws it with the painter.
    virtual bool drawBitmap(const QRectF &, const QImage &) { return false; }
    // Said around drawing clipped to a path (in the painter's coordinates) for devices
    // whose painter does not keep a clip (SVG); the caller clips the painter as well.
    virtual void beginClip(const QPainterPath &) {}
    virtual void endClip() {}

    // Asks the device to print every page copies times; false when it cannot, and the
    // print-out then draws the pages again itself.
    virtual bool setCopyCount(int /*copies*/) { return false; }
};

// A raster page of chosen resolution and printable area, for tests and PNG export:
// every page is a QImage of the whole paper; the painter is moved so that its origin
// is the printable area's corner.
class RasterPrintDevice : public PrintDevice
{
public:
    RasterPrintDevice(int dpi, QSize paperPixels, QPoint offset, QSize printable = {},
                      QImage::Format format = QImage::Format_RGB32);
    ~RasterPrintDevice() override;

    int dpiX() const override { return m_dpi; }
    int dpiY() const override { return m_dpi; }
    QPoint physicalOffset() const override { return m_offset; }
    QSize paperSize() const override { return m_paper; }
    QSize printableSize() const override { return m_printable; }
    void begin(const QString &title) override;
    void newPage() override;
    QPainter &painter() override { return m_painter; }
    void end() override;
    void abort() noexcept override;

    QString title() const { return m_title; }
    bool isActive() const { return m_painter.isActive(); }
    const std::vector<QImage> &pages() const { return m_pages; }
    // The colour at a device pixel (from the printable area's corner) of a page.
    QRgb pixelAt(int page, int x, int y) const;
    void setPrinter(const QString &name) { m_printerName = name; }
    bool isPrinter() const override { return !m_printerName.isEmpty(); }
    QString printerName() const override { return m_printerName; }

private:
    void startPage();

    int m_dpi;
    QSize m_paper;
    QPoint m_offset;
    QSize m_printable;
    QImage::Format m_format;
    QString m_title;
    QString m_printerName;
    std::vector<QImage> m_pages;
    QPainter m_painter;
};

// A QPrinter: a desktop print queue, the preview, or a PDF file chosen in the print
// dialog. Landscape is set by the caller.
class QPrinterDevice : public PrintDevice
{
public:
    explicit QPrinterDevice(QPrinter &printer);
    ~QPrinterDevice() override;

    int dpiX() const override;
    int dpiY() const override;
    QPoint physicalOffset() const override;
    QSize paperSize() const override;
    QSize printableSize() const override;
    void begin(const QString &title) override;
    void newPage() override;
    QPainter &painter() override { return m_painter; }
    void end() override;
    void abort() noexcept override;
    bool isPrinter() const override;
    QString printerName() const override;
    bool setCopyCount(int copies) override;

private:
    QPrinter &m_printer;
    QPainter m_painter;
};

// A PDF file with a page layout of our choosing. JPEG pictures drawn through
// drawJpegFile keep their own compressed bytes: the writer puts a tiny stand-in
// picture in their place, and end() writes the file with the stand-ins' streams
// replaced by the files' bytes. The file is replaced atomically at end().
class PdfFileDevice : public PrintDevice
{
public:
    PdfFileDevice(const QString &fileName, const QPageLayout &layout, int dpi = 600);
    ~PdfFileDevice() override;

    int dpiX() const override { return m_dpi; }
    int dpiY() const override { return m_dpi; }
    QPoint physicalOffset() const override;
    QSize paperSize() const override;
    QSize printableSize() const override;
    void begin(const QString &title) override;
    void newPage() override;
    QPainter &painter() override { return m_painter; }
    void end() override;
    void abort() noexcept override;
    bool drawJpegFile(const QRect &target, const QString &path, int width, int height) override;
    QString outputFileName() const override { return m_fileName; }

private:
    QString m_fileName;
    QPageLayout m_layout;
    int m_dpi;
    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
    struct Embedded
    {
        QString path;
        int width;
        int height;
        int tagWidth; // the stand-in's size, unique within the file
        int tagHeight;
    };
    std::vector<Embedded> m_embedded;
    QHash<QString, QImage> m_standIns; // one stand-in per file, drawn as often as needed
};

// Writes the PDF with each stand-in image stream (found by its unique size) replaced by
// a JPEG file's bytes, the cross-reference table rebuilt. The JPEG bytes are fetched one
// picture at a time while writing, so that only one of them is in memory. Throws
// MivoraError when the PDF is not laid out as the writer lays it out, when a picture's
// bytes differ in size from what was announced, or when out cannot be written.
struct PdfJpegReplacement
{
    int tagWidth;
    int tagHeight;
    int width;
    int height;
    qint64 size;                       // of the JPEG bytes
    std::function<QByteArray()> bytes; // exactly size bytes
};
void WritePdfWithJpegs(const QByteArray &pdf, const std::vector<PdfJpegReplacement> &replacements, QIODevice &out);

// An SVG drawing of one page, written atomically at end(). Qt's generator stores every
// picture as a PNG, which for a photo is slow to make and large; so JPEG pictures drawn
// through drawJpegFile keep their own bytes (up to 7 MB), and opaque decoded pictures given to
// drawBitmap (already at the size the page needs) are stored as JPEGs. A tiny stand-in
// is drawn in their place and swapped for those bytes at end(). Qt's generator drops
// the painter's clip too: what is drawn between beginClip and endClip is put into a
// group clipped to that path.
class SvgFileDevice : public PrintDevice
{
public:
    SvgFileDevice(const QString &fileName, int dpi, QSize size);
    ~SvgFileDevice() override;

    int dpiX() const override { return m_dpi; }
    int dpiY() const override { return m_dpi; }
    QPoint physicalOffset() const override { return {}; }
    QSize paperSize() const override { return m_size; }
    QSize printableSize() const override { return m_size; }
    void begin(const QString &title) override;
    void newPage() override;
    QPainter &painter() override { return m_painter; }
    void end() override;
    void abort() noexcept override;
    bool drawJpegFile(const QRect &target, const QString &path, int width, int height) override;
    bool jpegFilesAtAnyScale() const override { return true; }
    bool drawBitmap(const QRectF &target, const QImage &image) override;
    void beginClip(const QPainterPath &path) override;
    void endClip() override;
    QString outputFileName() const override { return m_fileName; }

private:
    void drawStandIn(const QRectF &target, const QImage &standIn);

    QString m_fileName;
    int m_dpi;
    QSize m_size;
    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<QSvgGenerator> m_generator;
    QPainter m_painter;
    struct Embedded
    {
        QString path; // a JPEG file, read at end()
        int width;
        int height;
        QByteArray jpeg; // or a picture encoded when it was drawn
        QSize tag;       // the stand-in's size, unique within the drawing
    };
    QImage newStandIn(Embedded embedded);
    std::vector<Embedded> m_embedded;
    QHash<QString, QImage> m_standIns;
    std::vector<QPainterPath> m_clips; // in the drawing's own coordinates
    int m_openClips = 0;
    void drawClipMark(int index, bool begins);
};
