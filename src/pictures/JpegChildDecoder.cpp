#include "pictures/JpegChildDecoder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>

#include <cerrno>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

#include "common/ChildMode.h"
#include "common/MivoraError.h"
#include "pictures/JpegDecoder.h"
#include "pictures/PictureFile.h"

namespace {

constexpr char kModeFlag[] = "--decode-jpeg";
constexpr char kPixelsMagic[4] = {'M', 'V', 'J', '1'};
constexpr char kErrorMagic[4] = {'M', 'V', 'J', 'E'};
constexpr int kWallClockMs = 30000;
constexpr rlim_t kChildAddressSpace = rlim_t(2) * 1024 * 1024 * 1024;
constexpr rlim_t kChildCpuSeconds = 10;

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

int decodeJpegChild(const QStringList &arguments)
{
    const rlimit space{kChildAddressSpace, kChildAddressSpace};
    const rlimit cpu{kChildCpuSeconds, kChildCpuSeconds};
    ::setrlimit(RLIMIT_AS, &space);
    ::setrlimit(RLIMIT_CPU, &cpu);
    if (arguments.size() != 2 && arguments.size() != 6)
        return 2;
    try {
        const QImage image =
            arguments.size() == 2
                ? DecodeJpeg(arguments.at(0), arguments.at(1).toInt())
                : DecodeJpegRegion(arguments.at(0), arguments.at(1).toInt(),
                                   QRect(arguments.at(2).toInt(), arguments.at(3).toInt(),
                                         arguments.at(4).toInt(), arguments.at(5).toInt()));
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
const bool g_registered = registerChildMode(kModeFlag, decodeJpegChild);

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
QImage decodeInChild(const QString &path, int scaleDenominator, const QSize &expectedSize, const QRect *region);
} // namespace

QImage DecodeJpegInChild(const QString &path, int scaleDenominator, const QSize &expectedSize)
{
    return decodeInChild(path, scaleDenominator, expectedSize, nullptr);
}

QImage DecodeJpegRegionInChild(const QString &path, int scaleDenominator, const QRect &region)
{
    return decodeInChild(path, scaleDenominator, region.size(), &region);
}

namespace {
QImage decodeInChild(const QString &path, int scaleDenominator, const QSize &expectedSize, const QRect *region)
{
    QStringList arguments{QString::fromLatin1(kModeFlag), path, QString::number(scaleDenominator)};
    if (region)
        arguments << QString::number(region->x()) << QString::number(region->y())
                  << QString::number(region->width()) << QString::number(region->height());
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
