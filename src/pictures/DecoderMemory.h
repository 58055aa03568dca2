#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

#include <condition_variable>
#include <mutex>

// Memory of the decoding children. One child may hold at most kMaxChildDecodeBytes
// resident, and all children of the editor together at most kMaxDecodersBytes: a child
// reserves what it will need before it starts, and one that does not fit beside the
// running ones waits until they have ended. Several hostile pictures on one cover then
// decode one after another instead of exhausting the machine.
constexpr qint64 kMaxChildDecodeBytes = qint64(256) * 1024 * 1024;
constexpr qint64 kMaxDecodersBytes = qint64(1024) * 1024 * 1024;
// What a child holds before it decodes anything (the program, Qt and its plugins).
constexpr qint64 kChildBaseBytes = qint64(48) * 1024 * 1024;

// A count of bytes reserved by the running decoders, at most its capacity.
class DecoderMemoryLedger
{
public:
    explicit DecoderMemoryLedger(qint64 capacity);
    DecoderMemoryLedger(const DecoderMemoryLedger &) = delete;
    DecoderMemoryLedger &operator=(const DecoderMemoryLedger &) = delete;

    // A reservation, given back when it ends.
    class Reservation
    {
    public:
        Reservation() = default;
        Reservation(Reservation &&other) noexcept;
        Reservation &operator=(Reservation &&other) noexcept;
        ~Reservation();
        qint64 bytes() const { return m_bytes; }
        void release();

    private:
        friend class DecoderMemoryLedger;
        Reservation(DecoderMemoryLedger *ledger, qint64 bytes)
            : m_ledger(ledger)
            , m_bytes(bytes)
        {
        }
        DecoderMemoryLedger *m_ledger = nullptr;
        qint64 m_bytes = 0;
    };

    // Waits until bytes fit beside the reservations held (a request above the capacity is
    // served alone, once nothing else is held).
    Reservation reserve(qint64 bytes);
    // The same without waiting: an empty reservation (bytes() == 0) when it does not fit.
    Reservation tryReserve(qint64 bytes);

    qint64 capacity() const { return m_capacity; }
    qint64 inUse() const;
    // The most held at once since the ledger was made.
    qint64 peak() const;

private:
    bool fits(qint64 bytes) const;
    void give(qint64 bytes);

    const qint64 m_capacity;
    mutable std::mutex m_mutex;
    std::condition_variable m_freed;
    qint64 m_used = 0;
    qint64 m_peak = 0;
};

// The ledger shared by every decoding child of this process (kMaxDecodersBytes).
DecoderMemoryLedger &DecoderMemory();

// What a child decode needs resident, from what the header told: the picture's natural
// size, the size that comes back (target) and how the child decodes it. A format read
// row by row (PNG, a BMP of a palette) keeps only rows and the target; the others keep
// their whole decoded pixels.
struct ChildDecodeCost
{
    qint64 bytes = 0;    // the estimate, the child's base included
    bool fits = false;   // within kMaxChildDecodeBytes
};
// format: "jpeg" or a reader format; progressive for a JPEG whose decode keeps whole
// coefficient buffers (samplesPerPixel: what its components hold per pixel, 3 for 4:4:4
// colour, the most); bytesPerPixel of the reader's decoded form when known (0: 4 bytes).
ChildDecodeCost EstimateChildDecode(const QByteArray &format, const QSize &natural, const QSize &target,
                                    bool progressive = false, double samplesPerPixel = 3, int bytesPerPixel = 0);

class QIODevice;
// The same for a raster file (not a JPEG) read from device as the child reads it: a PNG
// stored in order and a BMP of a palette are read row by row, another format whole, in
// the form Qt's reader gives for it. Reads the header only and rewinds the device.
// natural gets the size the header gives (invalid when it gives none).
ChildDecodeCost EstimateChildRasterDecode(QIODevice &device, const QByteArray &format, const QSize &target,
                                          QSize *natural = nullptr);

// "The picture file F cannot be loaded: decoding its W x H pixels needs about N MB, more
// than the 256 MB one picture may use."
QString ChildDecodeTooLargeMessage(const QString &path, const QSize &natural, qint64 bytes);
