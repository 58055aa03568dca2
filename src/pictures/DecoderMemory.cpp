#include "pictures/DecoderMemory.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QImageReader>

#include <algorithm>

#include "pictures/RowScaling.h"

DecoderMemoryLedger::DecoderMemoryLedger(qint64 capacity)
    : m_capacity(std::max<qint64>(1, capacity))
{
}

DecoderMemoryLedger::Reservation::Reservation(Reservation &&other) noexcept
    : m_ledger(other.m_ledger)
    , m_bytes(other.m_bytes)
{
    other.m_ledger = nullptr;
    other.m_bytes = 0;
}

DecoderMemoryLedger::Reservation &DecoderMemoryLedger::Reservation::operator=(Reservation &&other) noexcept
{
    if (this != &other) {
        release();
        m_ledger = other.m_ledger;
        m_bytes = other.m_bytes;
        other.m_ledger = nullptr;
        other.m_bytes = 0;
    }
    return *this;
}

DecoderMemoryLedger::Reservation::~Reservation()
{
    release();
}

void DecoderMemoryLedger::Reservation::release()
{
    if (m_ledger)
        m_ledger->give(m_bytes);
    m_ledger = nullptr;
    m_bytes = 0;
}

bool DecoderMemoryLedger::fits(qint64 bytes) const
{
    // Something too large for the whole ledger still runs, alone.
    return m_used == 0 || m_used + bytes <= m_capacity;
}

DecoderMemoryLedger::Reservation DecoderMemoryLedger::reserve(qint64 bytes)
{
    bytes = std::max<qint64>(1, bytes);
    std::unique_lock lock(m_mutex);
    m_freed.wait(lock, [&] { return fits(bytes); });
    m_used += bytes;
    m_peak = std::max(m_peak, m_used);
    return Reservation(this, bytes);
}

DecoderMemoryLedger::Reservation DecoderMemoryLedger::tryReserve(qint64 bytes)
{
    bytes = std::max<qint64>(1, bytes);
    std::lock_guard lock(m_mutex);
    if (!fits(bytes))
        return {};
    m_used += bytes;
    m_peak = std::max(m_peak, m_used);
    return Reservation(this, bytes);
}

void DecoderMemoryLedger::give(qint64 bytes)
{
    {
        std::lock_guard lock(m_mutex);
        m_used -= bytes;
    }
    m_freed.notify_all();
}

qint64 DecoderMemoryLedger::inUse() const
{
    std::lock_guard lock(m_mutex);
    return m_used;
}

qint64 DecoderMemoryLedger::peak() const
{
    std::lock_guard lock(m_mutex);
    return m_peak;
}

DecoderMemoryLedger &DecoderMemory()
{
    static DecoderMemoryLedger ledger(kMaxDecodersBytes);
    return ledger;
}

ChildDecodeCost EstimateChildDecode(const QByteArray &format, const QSize &natural, const QSize &target,
                                    bool progressive, double samplesPerPixel, int bytesPerPixel)
{
    const qint64 pixels = qint64(std::max(0, natural.width())) * std::max(0, natural.height());
    const qint64 targetBytes = qint64(std::max(0, target.width())) * std::max(0, target.height()) * 4;
    // The target, plus its conversion for sending, plus rows of the source.
    qint64 bytes = kChildBaseBytes + 2 * targetBytes + qint64(std::max(0, natural.width())) * 16 * 8;
    if (format == "jpeg") {
        // libjpeg's coefficient buffers: two bytes per sample of each component, blocks
        // padded to whole MCUs.
        if (progressive)
            bytes += qint64(double(pixels) * 2 * std::clamp(samplesPerPixel, 1.0, 4.0) * 1.05);
    } else if (format == "png") {
        // Read row by row and scaled as the rows come.
    } else if (format == "svg" || format == "svgz") {
        // Drawn at the target's size only.
    } else {
        bytes += pixels * (bytesPerPixel > 0 ? bytesPerPixel : 4);
    }
    return {bytes, bytes <= kMaxChildDecodeBytes};
}

QString ChildDecodeTooLargeMessage(const QString &path, const QSize &natural, qint64 bytes)
{
    return QCoreApplication::translate("DecoderMemory", "The picture file %1 cannot be loaded: decoding its %2 x %3 pixels needs about "
                          "%4 MB, more than the %5 MB one picture may use.")
        .arg(path)
        .arg(natural.width())
        .arg(natural.height())
        .arg((bytes + 1024 * 1024 - 1) / (1024 * 1024))
        .arg(kMaxChildDecodeBytes / (1024 * 1024));
}

ChildDecodeCost EstimateChildRasterDecode(QIODevice &device, const QByteArray &format, const QSize &target,
                                          QSize *natural)
{
    const qint64 start = device.pos();
    const QByteArray head = device.peek(64);
    const bool rows = (format == "png" && PngRowsAreInOrder(head)) || (format == "bmp" && BmpIsReadByRows(head));
    QSize size;
    int bits = 32;
    {
        QImageReader reader(&device, format);
        size = reader.size();
        const QImage::Format decoded = reader.imageFormat();
        if (decoded != QImage::Format_Invalid)
            bits = int(QImage::toPixelFormat(decoded).bitsPerPixel());
    }
    device.seek(start);
    if (natural)
        *natural = size;
    if (!size.isValid())
        return {kChildBaseBytes, true};
    return EstimateChildDecode(rows ? QByteArray("png") : format, size, target, false, 3, std::max(1, bits / 8));
}
