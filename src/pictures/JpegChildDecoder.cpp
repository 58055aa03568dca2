#include "pictures/JpegChildDecoder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QProcess>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <new>
#include <sys/resource.h>
#include <unistd.h>

#include "common/ChildMode.h"
#include "common/MivoraError.h"
#include "common/Translations.h"
#include "pictures/BitmapReader.h"
#include "pictures/DecoderMemory.h"
#include "pictures/JpegDecoder.h"
#include "pictures/PictureFile.h"
#include "pictures/PictureVerdict.h"
#include "pictures/ReaderHeaders.h"
#include "pictures/RowScaling.h"

namespace {

constexpr char kModeFlag[] = "--decode-picture";
// Followed by width and height as two qint32 and then the rows, width * 4 bytes each. Both ends
// are the same executable on the same machine, so the numbers travel in native byte order.
constexpr char kPixelsMagic[4] = {'M', 'V', 'J', '1'};
// Followed by UTF-8 text without a length: the text ends where the child's output ends.
constexpr char kErrorMagic[4] = {'M', 'V', 'J', 'E'};
#if defined(__SANITIZE_ADDRESS__)
#define MIVORA_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define MIVORA_SANITIZED 1
#endif
#endif
#ifdef MIVORA_SANITIZED
// A sanitizer reserves terabytes of shadow address space at start, and runs code several
// times slower: the child gets no address-space limit there and more time.
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
constexpr int kWallClockMs = kSanitized ? 120000 : 30000;
constexpr rlim_t kChildAddressSpace = rlim_t(2) * 1024 * 1024 * 1024;
constexpr rlim_t kChildCpuSeconds = kSanitized ? 60 : 10;

// Only JpegChildDecodingEnabled reads this. The decode functions below do not check it, so a
// caller has to ask first.
bool g_enabled = true;
// Lowered by tests, so that a hostile picture meets them quickly; passed to the child in
// its environment.
std::atomic<int> g_cpuSeconds{int(kChildCpuSeconds)};
std::atomic<int> g_wallClockMs{kWallClockMs};
// Set by decodeInChild only when the limit differs from the default, and read once at the start of
// decodePictureChild.
constexpr char kCpuVariable[] = "MIVORA_DECODE_CPU_SECONDS";

QString CpuLimitReason()
{
    return QCoreApplication::translate("JpegChildDecoder", "decoding it needs more than %1 s of processor time, the limit for one picture")
        .arg(g_cpuSeconds.load());
}

QString MemoryLimitReason()
{
    return QCoreApplication::translate("JpegChildDecoder", "decoding it needs more than %1 MB of memory, the limit for one picture")
        .arg(kChildAddressSpace / (1024 * 1024));
}

// The child's messages for a limit it hits, made before the decode starts so that the
// handlers only write them. Once pixels are on their way, a message would garble them.
QByteArray g_cpuMessage;
QByteArray g_memoryMessage;
std::atomic<bool> g_pixelsStarted{false};

// Runs inside a signal handler, so it keeps to write and _exit and allocates nothing; constData on
// a const QByteArray does not detach. _exit skips destructors and exit handlers, which could hang
// on a lock held by the interrupted code. When pixels have started it says nothing, and the parent
// notices the short stream or the exit code 3.
void writeLimitMessageAndExit(const QByteArray &message)
{
    if (!g_pixelsStarted.load()) {
        (void)::write(STDOUT_FILENO, kErrorMagic, 4);
        (void)::write(STDOUT_FILENO, message.constData(), size_t(message.size()));
    }
    ::_exit(3);
}

extern "C" void onCpuLimit(int)
{
    writeLimitMessageAndExit(g_cpuMessage);
}

// A new-handler that returns makes operator new try again, so this one has to end the process. A
// malloc that fails does not come here; it returns null to its caller.
void onMemoryLimit()
{
    writeLimitMessageAndExit(g_memoryMessage);
}

// A pipe may take only part of a block: if 1500 of a row's 4000 bytes go out, p moves on by 1500
// and the loop sends the other 2500. False means the stream is cut off somewhere in the middle,
// and the caller can only give up.
bool writeAll(const void *data, size_t size)
{
    const char *p = static_cast<const char *>(data);
    while (size > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, p, size);
        // Interrupted before any byte was written, so the same block can be sent again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

// A raster picture scaled to target (cut to clip) without its whole decode in one piece
// where that can be helped: a PNG row by row; a format Qt's reader decodes only whole,
// when its decoded pixels fit in what one child may hold, then scaled a row at a time.
QImage decodeRasterScaled(QFile &device, const QByteArray &format, const QString &path, const QSize &target,
                          const QRect &clip)
{
    // What it needs, as the parent's decision estimated it (only the clip is ever made of
    // the target; rows of an absurd width are refused too).
    QSize size;
    const ChildDecodeCost cost = EstimateChildRasterDecode(device, format, clip.isValid() ? clip.size() : target, &size);
    if (!cost.fits)
        throw MivoraError(ChildDecodeTooLargeMessage(path, size, cost.bytes));
    if (format == "png" && PngRowsAreInOrder(device.peek(29)))
        return DecodePngByRows(device, path, target, clip);
    if (format == "bmp") {
        QImage image = DecodePaletteBmpByRows(device, path, target, clip);
        if (!image.isNull())
            return image;
        device.seek(0);
    }
    const QImage raw = DecodeBitmap(device, format, path, QSize(), QSize());
    return ScaleImageByRows(raw, target, clip);
}

// Arguments: path, format ("jpeg" or a reader format), DCT scale, width, height, "fit"
// to scale the picture to width x height (else the parent checks its size), and
// optionally the part x, y, width, height of that picture to send back alone.
int decodePictureChild(const QStringList &arguments)
{
    if (arguments.size() != 6 && arguments.size() != 10)
        return 2;
    const QString path = arguments.at(0);
    const QByteArray format = arguments.at(1).toLatin1();
    // The messages made here reach the user: in the desktop's language, which needs an
    // application object. Reader plugins (SVG among them) want a GUI one.
    static int argc = 1;
    static char name[] = "mivora";
    static char *argv[] = {name, nullptr};
    std::unique_ptr<QCoreApplication> app;
    if (format == "jpeg") {
        app = std::make_unique<QCoreApplication>(argc, argv);
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    const Translations translations;
    const int asked = qEnvironmentVariableIntValue(kCpuVariable);
    if (asked > 0 && asked < g_cpuSeconds)
        g_cpuSeconds = asked;
    // Past the soft CPU limit the child says so itself (the hard one, a little later,
    // ends it in any case); an allocation past its address space does the same.
    g_cpuMessage = QCoreApplication::translate("JpegChildDecoder", "The picture file %1 cannot be loaded: %2.").arg(path, CpuLimitReason()).toUtf8();
    g_memoryMessage = QCoreApplication::translate("JpegChildDecoder", "The picture file %1 cannot be loaded: %2.")
                          .arg(path, kSanitized ? QCoreApplication::translate("JpegChildDecoder", "there is not enough memory") : MemoryLimitReason())
                          .toUtf8();
    std::signal(SIGXCPU, onCpuLimit);
    std::set_new_handler(onMemoryLimit);
    if (!kSanitized) {
        const rlimit space{kChildAddressSpace, kChildAddressSpace};
        ::setrlimit(RLIMIT_AS, &space);
    }
    const rlimit cpu{rlim_t(g_cpuSeconds.load()), rlim_t(g_cpuSeconds.load()) + 2};
    ::setrlimit(RLIMIT_CPU, &cpu);
    const bool fit = arguments.at(5) == QLatin1String("fit");
    const QSize target(arguments.at(3).toInt(), arguments.at(4).toInt());
    try {
        const bool part = arguments.size() == 10;
        const QRect region = part ? QRect(arguments.at(6).toInt(), arguments.at(7).toInt(),
                                          arguments.at(8).toInt(), arguments.at(9).toInt())
                                  : QRect();
        QImage image;
        if (format == "jpeg") {
            // Whole-picture coefficient buffers beyond what one child may hold are refused
            // before libjpeg allocates them.
            const JpegInfo info = ReadJpegInfo(path);
            const QSize natural(info.width, info.height);
            double samples = 0;
            if (info.progressive)
                CountJpegScans(path, -1, nullptr, &samples);
            const ChildDecodeCost cost = EstimateChildDecode(format, natural, part ? region.size() : target,
                                                             info.progressive, samples > 0 ? samples : info.components);
            if (!cost.fits)
                throw MivoraError(ChildDecodeTooLargeMessage(path, natural, cost.bytes));
        }
        if (format == "jpeg" && part && !fit) {
            image = DecodeJpegRegion(path, arguments.at(2).toInt(), region);
        } else if (format == "jpeg") {
            image = DecodeJpeg(path, arguments.at(2).toInt());
        } else {
            SetBitmapAllocationLimit(kMaxChildDecodeBytes);
            PictureFile file(path);
            QFile device;
            if (!device.open(file.fd(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
                throw MivoraError(QCoreApplication::translate("JpegChildDecoder", "Cannot open file %1").arg(path));
            // Drawn or scaled to the size asked for, only the part asked for: a reader
            // that draws (SVG) never makes the whole picture at its declared size.
            if (fit && !DecodedOnlyInChild(format))
                image = decodeRasterScaled(device, format, path, target, part ? region : QRect());
            else
                image = DecodeBitmap(device, format, path, QSize(), fit ? target : QSize(),
                                     fit && part ? region : QRect());
        }
        if (fit && format == "jpeg" && target.isValid() && image.size() != target)
            image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (fit && part && format == "jpeg")
            image = image.copy(region);
        image = std::move(image).convertToFormat(QImage::Format_RGB32);
        if (image.isNull())
            throw MivoraError(QCoreApplication::translate("JpegChildDecoder", "The picture file %1 cannot be loaded: there is not "
                                             "enough memory.")
                                  .arg(path));
        const qint32 size[2] = {image.width(), image.height()};
        g_pixelsStarted.store(true);
        if (!writeAll(kPixelsMagic, 4) || !writeAll(size, sizeof size))
            return 1;
        for (int y = 0; y < image.height(); ++y)
            if (!writeAll(image.constScanLine(y), size_t(image.width()) * 4))
                return 1;
    } catch (const MivoraError &error) {
        const QByteArray text = error.message().toUtf8();
        if (!writeAll(kErrorMagic, 4) || !writeAll(text.constData(), size_t(text.size())))
            return 1;
    }
    return 0;
}
const bool g_registered = registerChildMode(kModeFlag, decodePictureChild);

[[noreturn]] void fail(const QString &path, const QString &reason)
{
    throw MivoraError(QCoreApplication::translate("JpegChildDecoder", "The picture file %1 cannot be loaded: %2.").arg(path, reason));
}

} // namespace

void SetJpegChildDecodingEnabled(bool enabled)
{
    g_enabled = enabled;
}

// Values above the defaults are cut down to them: (60, 500) gives 10 s and 500 ms in a normal
// build. Negative values count as 0.
void SetPictureChildTimeLimits(int cpuSeconds, int wallClockMs)
{
    g_cpuSeconds = cpuSeconds > 0 ? std::min(cpuSeconds, int(kChildCpuSeconds)) : int(kChildCpuSeconds);
    g_wallClockMs = wallClockMs > 0 ? std::min(wallClockMs, kWallClockMs) : kWallClockMs;
}

// The application object is needed because decodeInChild asks it for the path of the executable to
// start.
bool JpegChildDecodingEnabled()
{
    return g_enabled && g_registered && QCoreApplication::instance() != nullptr;
}

namespace {
QImage decodeInChild(const QString &path, const QByteArray &format, int scaleDenominator,
                     const QSize &pictureSize, bool fit, const QRect *region, const ChildDecodeFacts &facts);
} // namespace

QImage DecodeJpegInChild(const QString &path, int scaleDenominator, const QSize &expectedSize,
                         const ChildDecodeFacts &facts)
{
    return decodeInChild(path, "jpeg", scaleDenominator, expectedSize, false, nullptr, facts);
}

QImage DecodeJpegRegionInChild(const QString &path, int scaleDenominator, const QRect &region,
                               const ChildDecodeFacts &facts)
{
    return decodeInChild(path, "jpeg", scaleDenominator, region.size(), false, &region, facts);
}

QImage DecodePictureInChild(const QString &path, const QByteArray &format, int scaleDenominator,
                            const QSize &pictureSize, const QRect *region, const ChildDecodeFacts &facts)
{
    return decodeInChild(path, format, scaleDenominator, pictureSize, true, region, facts);
}

namespace {
QImage decodeInChild(const QString &path, const QByteArray &format, int scaleDenominator,
                     const QSize &pictureSize, bool fit, const QRect *region, const ChildDecodeFacts &facts)
{
    // The child never holds more than one picture may (it refuses beyond that itself), so
    // at most that much is reserved; it waits here while the running children hold the rest.
    const QSize natural = facts.natural.isValid() ? facts.natural : pictureSize;
    const ChildDecodeCost cost = EstimateChildDecode(format, natural, pictureSize, facts.progressive);
    const DecoderMemoryLedger::Reservation reserved =
        DecoderMemory().reserve(std::min(cost.bytes, kMaxChildDecodeBytes));
    QStringList arguments{QString::fromLatin1(kModeFlag), path, QString::fromLatin1(format),
                          QString::number(scaleDenominator), QString::number(pictureSize.width()),
                          QString::number(pictureSize.height()),
                          fit ? QStringLiteral("fit") : QStringLiteral("exact")};
    if (region)
        arguments << QString::number(region->x()) << QString::number(region->y())
                  << QString::number(region->width()) << QString::number(region->height());
    // What comes back: the part when one is asked for.
    const QSize expectedSize = region ? region->size() : pictureSize;
    QProcess child;
    child.setStandardErrorFile(QProcess::nullDevice());
    if (const int cpuSeconds = g_cpuSeconds.load(); cpuSeconds != int(kChildCpuSeconds)) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kCpuVariable), QString::number(cpuSeconds));
        child.setProcessEnvironment(environment);
    }
    const int wallClockMs = g_wallClockMs.load();
    child.start(QCoreApplication::applicationFilePath(), arguments, QIODevice::ReadOnly);
    if (!child.waitForStarted(wallClockMs))
        fail(path, QCoreApplication::translate("JpegChildDecoder", "its decoder could not be started"));
    const QDeadlineTimer deadline(wallClockMs);
    bool timedOut = false;
    const auto readExactly = [&](char *into, qint64 count) {
        while (count > 0) {
            if (child.bytesAvailable() == 0 && !child.waitForReadyRead(int(deadline.remainingTime()))) {
                timedOut = deadline.hasExpired();
                return false;
            }
            const qint64 got = child.read(into, count);
            if (got <= 0)
                return false;
            into += got;
            count -= got;
        }
        return true;
    };
    const auto stopChild = [&] {
        child.kill();
        child.waitForFinished(1000);
    };

    // Zeroed: a child that died before its first byte leaves it unread.
    char magic[4] = {};
    if (readExactly(magic, 4) && std::memcmp(magic, kErrorMagic, 4) == 0) {
        QByteArray text;
        while (text.size() < 4096 && (child.bytesAvailable() > 0 || child.waitForReadyRead(int(deadline.remainingTime()))))
            text += child.read(4096 - text.size());
        stopChild();
        // A child that died while writing its message must not leave an empty message box.
        if (text.isEmpty())
            fail(path, QCoreApplication::translate("JpegChildDecoder", "its decoder stopped (the picture may be damaged or too large)"));
        throw MivoraError(QString::fromUtf8(text));
    }
    qint32 size[2] = {0, 0};
    if (std::memcmp(magic, kPixelsMagic, 4) != 0
        || !readExactly(reinterpret_cast<char *>(size), sizeof size)) {
        if (timedOut) {
            stopChild();
            fail(path, QCoreApplication::translate("JpegChildDecoder", "decoding it took longer than %1 s").arg(wallClockMs / 1000));
        }
        // A child ended by its CPU limit before it could say so.
        const bool cpu = child.waitForFinished(1000) && child.exitStatus() == QProcess::CrashExit
                         && child.exitCode() == SIGXCPU;
        stopChild();
        fail(path, cpu ? CpuLimitReason()
                       : QCoreApplication::translate("JpegChildDecoder", "its decoder stopped (the picture may be damaged or too large)"));
    }
    if (QSize(size[0], size[1]) != expectedSize) {
        stopChild();
        fail(path, QCoreApplication::translate("JpegChildDecoder", "its decoder gave a picture of %1 x %2 pixels instead of %3 x %4 "
                                  "(the file may have changed since it was loaded)")
                       .arg(size[0])
                       .arg(size[1])
                       .arg(expectedSize.width())
                       .arg(expectedSize.height()));
    }
    if (size[0] <= 0 || size[1] <= 0 || qint64(size[0]) * size[1] > kMaxPicturePixels) {
        stopChild();
        fail(path, QCoreApplication::translate("JpegChildDecoder", "its decoder gave a size of %1 x %2 pixels").arg(size[0]).arg(size[1]));
    }
    QImage image(size[0], size[1], QImage::Format_RGB32);
    if (image.isNull()) {
        stopChild();
        fail(path, QCoreApplication::translate("JpegChildDecoder", "there is not enough memory"));
    }
    for (int y = 0; y < image.height(); ++y) {
        if (!readExactly(reinterpret_cast<char *>(image.scanLine(y)), qint64(image.width()) * 4)) {
            stopChild();
            fail(path, timedOut ? QCoreApplication::translate("JpegChildDecoder", "decoding it took longer than %1 s").arg(wallClockMs / 1000)
                                : QCoreApplication::translate("JpegChildDecoder", "its decoder stopped (the picture may be damaged or too large)"));
        }
    }
    if (!child.waitForFinished(int(deadline.remainingTime())) || child.exitStatus() != QProcess::NormalExit
        || child.exitCode() != 0) {
        stopChild();
        fail(path, QCoreApplication::translate("JpegChildDecoder", "its decoder stopped (the picture may be damaged or too large)"));
    }
    return image;
}
} // namespace
