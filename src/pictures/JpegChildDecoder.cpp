#include "pictures/JpegChildDecoder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>

#include <cerrno>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

#include "common/ChildMode.h"
#include "common/MivoraError.h"
#include "pictures/BitmapReader.h"
#include "pictures/JpegDecoder.h"
#include "pictures/PictureFile.h"

namespace {

constexpr char kModeFlag[] = "--decode-picture";
constexpr char kPixelsMagic[4] = {'M', 'V', 'J', '1'};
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

bool g_enabled = true;

bool writeAll(const void *data, size_t size)
{
    const char *p = static_cast<const char *>(data);
    while (size > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

// Arguments: path, format ("jpeg" or a reader format), DCT scale, width, height, "fit"
// to scale the picture to width x height (else the parent checks its size), and
// optionally the part x, y, width, height of that picture to send back alone.
int decodePictureChild(const QStringList &arguments)
{
    if (!kSanitized) {
        const rlimit space{kChildAddressSpace, kChildAddressSpace};
        ::setrlimit(RLIMIT_AS, &space);
    }
    const rlimit cpu{kChildCpuSeconds, kChildCpuSeconds};
    ::setrlimit(RLIMIT_CPU, &cpu);
    if (arguments.size() != 6 && arguments.size() != 10)
        return 2;
    const bool fit = arguments.at(5) == QLatin1String("fit");
    const QString path = arguments.at(0);
    const QByteArray format = arguments.at(1).toLatin1();
    const QSize target(arguments.at(3).toInt(), arguments.at(4).toInt());
    try {
        const bool part = arguments.size() == 10;
        const QRect region = part ? QRect(arguments.at(6).toInt(), arguments.at(7).toInt(),
                                          arguments.at(8).toInt(), arguments.at(9).toInt())
                                  : QRect();
        QImage image;
        if (format == "jpeg" && part && !fit) {
            image = DecodeJpegRegion(path, arguments.at(2).toInt(), region);
        } else if (format == "jpeg") {
            image = DecodeJpeg(path, arguments.at(2).toInt());
        } else {
            // Reader plugins (SVG among them) want an application object.
            qputenv("QT_QPA_PLATFORM", "offscreen");
            int argc = 1;
            char name[] = "mivora";
            char *argv[] = {name, nullptr};
            QGuiApplication app(argc, argv);
            SetBitmapAllocationLimit(kMaxPicturePixels * 4 + 1024 * 1024);
            PictureFile file(path);
            QFile device;
            if (!device.open(file.fd(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
                throw MivoraError(QStringLiteral("Cannot open file %1").arg(path));
            image = DecodeBitmap(device, format, path, QSize(), QSize());
        }
        if (fit && target.isValid() && image.size() != target)
            image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (fit && part)
            image = image.copy(region);
        image = std::move(image).convertToFormat(QImage::Format_RGB32);
        if (image.isNull())
            throw MivoraError(QStringLiteral("The picture file %1 cannot be loaded: there is not "
                                             "enough memory.")
                                  .arg(path));
        const qint32 size[2] = {image.width(), image.height()};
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
    throw MivoraError(QStringLiteral("The picture file %1 cannot be loaded: %2.").arg(path, reason));
}

} // namespace

void SetJpegChildDecodingEnabled(bool enabled)
{
    g_enabled = enabled;
}

bool JpegChildDecodingEnabled()
{
    return g_enabled && g_registered && QCoreApplication::instance() != nullptr;
}

namespace {
QImage decodeInChild(const QString &path, const QByteArray &format, int scaleDenominator,
                     const QSize &pictureSize, bool fit, const QRect *region);
} // namespace

QImage DecodeJpegInChild(const QString &path, int scaleDenominator, const QSize &expectedSize)
{
    return decodeInChild(path, "jpeg", scaleDenominator, expectedSize, false, nullptr);
}

QImage DecodeJpegRegionInChild(const QString &path, int scaleDenominator, const QRect &region)
{
    return decodeInChild(path, "jpeg", scaleDenominator, region.size(), false, &region);
}

QImage DecodePictureInChild(const QString &path, const QByteArray &format, int scaleDenominator,
                            const QSize &pictureSize, const QRect *region)
{
    return decodeInChild(path, format, scaleDenominator, pictureSize, true, region);
}

namespace {
QImage decodeInChild(const QString &path, const QByteArray &format, int scaleDenominator,
                     const QSize &pictureSize, bool fit, const QRect *region)
{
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
    child.start(QCoreApplication::applicationFilePath(), arguments, QIODevice::ReadOnly);
    if (!child.waitForStarted(kWallClockMs))
        fail(path, QStringLiteral("its decoder could not be started"));
    const QDeadlineTimer deadline(kWallClockMs);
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
            fail(path, QStringLiteral("its decoder stopped (the picture may be damaged or too large)"));
        throw MivoraError(QString::fromUtf8(text));
    }
    qint32 size[2] = {0, 0};
    if (std::memcmp(magic, kPixelsMagic, 4) != 0
        || !readExactly(reinterpret_cast<char *>(size), sizeof size)) {
        stopChild();
        fail(path, timedOut ? QStringLiteral("decoding it took longer than %1 s").arg(kWallClockMs / 1000)
                            : QStringLiteral("its decoder stopped (the picture may be damaged or too large)"));
    }
    if (QSize(size[0], size[1]) != expectedSize) {
        stopChild();
        fail(path, QStringLiteral("its decoder gave a picture of %1 x %2 pixels instead of %3 x %4 "
                                  "(the file may have changed since it was loaded)")
                       .arg(size[0])
                       .arg(size[1])
                       .arg(expectedSize.width())
                       .arg(expectedSize.height()));
    }
    if (size[0] <= 0 || size[1] <= 0 || qint64(size[0]) * size[1] > kMaxPicturePixels) {
        stopChild();
        fail(path, QStringLiteral("its decoder gave a size of %1 x %2 pixels").arg(size[0]).arg(size[1]));
    }
    QImage image(size[0], size[1], QImage::Format_RGB32);
    if (image.isNull()) {
        stopChild();
        fail(path, QStringLiteral("there is not enough memory"));
    }
    for (int y = 0; y < image.height(); ++y) {
        if (!readExactly(reinterpret_cast<char *>(image.scanLine(y)), qint64(image.width()) * 4)) {
            stopChild();
            fail(path, timedOut ? QStringLiteral("decoding it took longer than %1 s").arg(kWallClockMs / 1000)
                                : QStringLiteral("its decoder stopped (the picture may be damaged or too large)"));
        }
    }
    if (!child.waitForFinished(int(deadline.remainingTime())) || child.exitStatus() != QProcess::NormalExit
        || child.exitCode() != 0) {
        stopChild();
        fail(path, QStringLiteral("its decoder stopped (the picture may be damaged or too large)"));
    }
    return image;
}
} // namespace
