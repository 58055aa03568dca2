#include "pictures/Metafile.h"

#include <QCoreApplication>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <climits>

#include <cmath>
#include <new>

#include "common/MivoraError.h"
#include "common/Units.h"
#include "pictures/EmfPlayer.h"
#include "pictures/PictureFile.h"
#include "pictures/WmfPlayer.h"

namespace {
using namespace metafile;

// Longer sides are refused before rounding, so the result fits an int with room to spare.
constexpr double MaxSidePixels = 1'000'000;

MivoraError ErrorFor(const QString &name, const Failure &failure)
{
    if (failure.kind == Failure::Damaged)
        return MivoraError(
            QCoreApplication::translate("Metafile", "The picture file %1 is damaged: %2").arg(name, failure.reason));
    return MivoraError(
        QCoreApplication::translate("Metafile", "The picture file %1 cannot be loaded: %2").arg(name, failure.reason));
}

// The span points into bytes and copies nothing, so bytes must stay alive and unchanged while the
// span is in use.
ByteSpan SpanOf(const QByteArray &bytes)
{
    return ByteSpan(reinterpret_cast<const uchar *>(bytes.constData()), bytes.size());
}

enum class Format { Wmf, Emf };

Format FormatOf(ByteSpan data)
{
    // By content, not by extension: a renamed file still plays.
    if (LooksLikeEmf(data))
        return Format::Emf;
    if (LooksLikeWmf(data))
        return Format::Wmf;
    if (data.size() >= 4 && data.u32(0) == 1)
        throw Failure{Failure::Damaged, QCoreApplication::translate("Metafile", "its header is not valid.")};
    throw Failure{Failure::CannotLoad, QCoreApplication::translate("Metafile", "it is not a WMF or EMF metafile.")};
}

template <typename Body>
auto Guarded(const QString &name, Body &&body)
{
    try {
        return body();
    } catch (const Failure &failure) {
        throw ErrorFor(name, failure);
    } catch (const RecordOverrun &) {
        throw ErrorFor(name, Failure{Failure::Damaged, QCoreApplication::translate("Metafile", "its header is cut short.")});
    } catch (const std::bad_alloc &) {
        throw ErrorFor(name, Failure{Failure::CannotLoad, QCoreApplication::translate("Metafile", "there is not enough "
                                                                         "memory.")});
    }
}

QSize SizeOf(const QRectF &frame, double unitsPerInch, int ppi)
{
    const int width = MetafileLengthToPixels(frame.width(), unitsPerInch, ppi);
    const int height = MetafileLengthToPixels(frame.height(), unitsPerInch, ppi);
    if (width < 0 || height < 0)
        throw Failure{Failure::CannotLoad,
                      QCoreApplication::translate("Metafile", "its frame of %1 x %2 inches is too large.")
                          .arg(frame.width() / unitsPerInch, 0, 'f', 0)
                          .arg(frame.height() / unitsPerInch, 0, 'f', 0)};
    return QSize(width, height);
}

// The scan is an argument of the player call, so it is complete before the first record draws. A
// maxMilliseconds of 0 keeps the default in Limits.
void Play(ByteSpan data, QPainter &painter, const QRectF &target, int maxMilliseconds = 0)
{
    Limits limits;
    if (maxMilliseconds > 0)
        limits.maxMilliseconds = maxMilliseconds;
    if (FormatOf(data) == Format::Emf)
        PlayEmf(data, ScanEmf(data), painter, target, limits);
    else
        PlayWmf(data, ScanWmf(data), painter, target, limits);
}
} // namespace

// For example, 1440 twips at 1440 units per inch and 96 pixels per inch give 96, and a length of 0
// gives 1. The test !(unitsPerInch > 0) also catches NaN.
int MetafileLengthToPixels(double length, double unitsPerInch, int pixelsPerInch)
{
    if (!std::isfinite(length) || !(unitsPerInch > 0) || pixelsPerInch <= 0 || length < 0)
        return -1;
    const double pixels = length * pixelsPerInch / unitsPerInch;
    if (pixels > MaxSidePixels)
        return -1;
    return std::max(1, Round(pixels));
}

QSize MetafileNaturalSizeOfBytes(const QByteArray &bytes, const QString &name,
                                 int pixelsPerInch)
{
    return Guarded(name, [&] {
        const ByteSpan data = SpanOf(bytes);
        if (FormatOf(data) == Format::Emf)
            return SizeOf(ScanEmf(data).frame, 2540, pixelsPerInch);
        const WmfInfo info = ScanWmf(data);
        return SizeOf(info.frame, info.unitsPerInch, pixelsPerInch);
    });
}

QSize MetafileNaturalSizeOfHead(const QByteArray &head, qint64 fileSize, const QString &name,
                                int pixelsPerInch)
{
    return Guarded(name, [&] {
        const ByteSpan data = SpanOf(head);
        if (FormatOf(data) == Format::Emf)
            return SizeOf(ScanEmfHeader(data, fileSize).frame, 2540, pixelsPerInch);
        const WmfInfo info = ScanWmfHead(data, fileSize);
        return SizeOf(info.frame, info.unitsPerInch, pixelsPerInch);
    });
}

QImage RenderMetafileBytes(const QByteArray &bytes, const QSize &size, const QString &name,
                           int maxMilliseconds)
{
    if (size.width() <= 0 || size.height() <= 0)
        throw MivoraError(QCoreApplication::translate("Metafile", "The picture file %1 cannot be drawn at %2 x %3 pixels.")
                              .arg(name)
                              .arg(size.width())
                              .arg(size.height()));
    return Guarded(name, [&] {
        QImage image(size, QImage::Format_RGB32);
        if (image.isNull())
            throw Failure{Failure::CannotLoad, QCoreApplication::translate("Metafile", "there is not enough memory.")};
        image.fill(Qt::white);
        QPainter painter(&image);
        Play(SpanOf(bytes), painter, QRectF(QPointF(0, 0), QSizeF(size)), maxMilliseconds);
        painter.end();
        return image;
    });
}

namespace {

// A device that takes every painting call and draws nothing: the player charges its
// budget as for a real device, and no rasteriser runs.
class NullPaintEngine : public QPaintEngine
{
public:
    NullPaintEngine()
        : QPaintEngine(QPaintEngine::AllFeatures)
    {
    }
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override {}
    void drawPath(const QPainterPath &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint *, int, PolygonDrawMode) override {}
    void drawRects(const QRectF *, int) override {}
    void drawRects(const QRect *, int) override {}
    void drawLines(const QLineF *, int) override {}
    void drawLines(const QLine *, int) override {}
    void drawEllipse(const QRectF &) override {}
    void drawEllipse(const QRect &) override {}
    void drawPoints(const QPointF *, int) override {}
    void drawPoints(const QPoint *, int) override {}
    void drawTextItem(const QPointF &, const QTextItem &) override {}
    Type type() const override { return QPaintEngine::User; }
};

class NullPaintDevice : public QPaintDevice
{
public:
    explicit NullPaintDevice(const QSize &size)
        : m_size(size)
    {
    }
    ~NullPaintDevice() override = default;
    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            return std::max(1, m_size.width() * 254 / 960);
        case PdmHeightMM:
            return std::max(1, m_size.height() * 254 / 960);
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    QSize m_size;
    mutable NullPaintEngine m_engine;
};

} // namespace

void CheckMetafileDrawing(const QByteArray &bytes, const QSize &size, const QString &name)
{
    Guarded(name, [&] {
        NullPaintDevice device(size);
        QPainter painter(&device);
        Play(SpanOf(bytes), painter, QRectF(QPointF(0, 0), QSizeF(size)));
        painter.end();
        return 0;
    });
}

void DrawMetafile(QPainter &painter, const QRectF &target, const QByteArray &bytes,
                  const QString &name)
{
    Guarded(name, [&] {
        Play(SpanOf(bytes), painter, target);
        return 0;
    });
}

QSize MetafileNaturalSize(const QString &path, int pixelsPerInch)
{
    return MetafileNaturalSizeOfBytes(ReadPictureFile(path), path, pixelsPerInch);
}

QImage RenderMetafile(const QString &path, const QSize &size)
{
    return RenderMetafileBytes(ReadPictureFile(path), size, path);
}
