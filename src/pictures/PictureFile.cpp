#include "pictures/PictureFile.h"

#include <QCoreApplication>

#include <algorithm>
#include <cerrno>

#include <unistd.h>

#include "common/MivoraError.h"

QString PictureFileMessage(const QString &path, FileReadStatus status, qint64 fileSize)
{
    switch (status) {
    case FileReadStatus::Ok:
        return {};
    case FileReadStatus::Missing:
    case FileReadStatus::Unreadable:
        return QCoreApplication::translate("PictureFile", "Cannot open file %1").arg(path);
    case FileReadStatus::NotRegular:
        return QCoreApplication::translate("PictureFile", "Cannot open file %1: it is not a regular file (a folder, a "
                              "device or a pipe).")
            .arg(path);
    case FileReadStatus::TooLarge:
        return QCoreApplication::translate("PictureFile", "The picture file %1 is too large (%2 MiB); the limit is %3 MiB.")
            .arg(path)
            .arg((fileSize + 1024 * 1024 - 1) / (1024 * 1024))
            .arg(kMaxPictureFileBytes / (1024 * 1024));
    }
    return QCoreApplication::translate("PictureFile", "Cannot open file %1").arg(path);
}

void CheckPicturePixels(const QString &path, qint64 width, qint64 height)
{
    if (width <= 0 || height <= 0)
        throw MivoraError(
            QCoreApplication::translate("PictureFile", "The picture file %1 is damaged: it claims a size of %2 x %3 pixels.")
                .arg(path)
                .arg(width)
                .arg(height));
    // Both factors are below 2^31, so the product fits in 64 bits.
    const qint64 pixels = width * height;
    if (pixels > kMaxPicturePixels)
        throw MivoraError(QCoreApplication::translate("PictureFile", "The picture %1 is too large: %2 x %3 pixels (%4 "
                                         "megapixels); the limit is %5 megapixels.")
                              .arg(path)
                              .arg(width)
                              .arg(height)
                              .arg(pixels / 1000000)
                              .arg(kMaxPicturePixels / 1000000));
}

void CheckDecodedPictureBudget(const QString &path, qint64 width, qint64 height)
{
    const qint64 bytes = DecodedPictureBytes(width, height);
    if (bytes > kMaxDecodedPictureBytes)
        throw MivoraError(QCoreApplication::translate("PictureFile", "The picture %1 is too large to decode at %2 x %3 pixels "
                                         "(%4 MB); the limit for one picture is %5 MB.")
                              .arg(path)
                              .arg(width)
                              .arg(height)
                              .arg((bytes + 1024 * 1024 - 1) / (1024 * 1024))
                              .arg(kMaxDecodedPictureBytes / (1024 * 1024)));
}

PictureFile::PictureFile(const QString &path)
{
    const FileOpenResult opened = OpenRegularFile(path, kMaxPictureFileBytes);
    if (opened.status != FileReadStatus::Ok)
        throw MivoraError(PictureFileMessage(path, opened.status, opened.fileSize));
    m_fd = opened.fd;
    m_size = opened.fileSize;
}

PictureFile::~PictureFile()
{
    // Descriptor 0 is a valid one, so only the negative default means that there is nothing to
    // close.
    if (m_fd >= 0)
        ::close(m_fd);
}

QByteArray ReadPictureFile(const QString &path)
{
    FileReadResult result = ReadRegularFile(path, kMaxPictureFileBytes);
    if (result.status != FileReadStatus::Ok)
        throw MivoraError(PictureFileMessage(path, result.status, result.fileSize));
    // A member of a local object is not moved implicitly on return, hence the explicit move.
    return std::move(result.data);
}

namespace {
const QString kDamageKey = QStringLiteral("Mivora.Damage");
} // namespace

QString PictureDamage(const QImage &image)
{
    return image.text(kDamageKey);
}

void SetPictureDamage(QImage &image, const QString &message)
{
    if (!message.isEmpty() && !image.isNull())
        image.setText(kDamageKey, message);
}

QByteArray PictureFile::head(qint64 bytes) const
{
    QByteArray head(int(std::min(m_size, std::max<qint64>(0, bytes))), Qt::Uninitialized);
    qint64 got = 0;
    while (got < head.size()) {
        const ssize_t n = ::pread(m_fd, head.data() + got, size_t(head.size() - got), got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    head.truncate(int(got));
    return head;
}
