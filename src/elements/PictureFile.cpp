/*
 * Opens or reads picture files while refusing whatever is not a regular file or exceeds the size
 * limit, and checks the pixel size a picture claims. The constructor leaves an open descriptor and
 * the size in the object, and the destructor closes it; ReadPictureFile instead returns the whole
 * content through ReadRegularFile. Both turn a failure status into the same wording and throw it
 * as MivoraError.
 */
#include "elements/PictureFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

#include "common/MivoraError.h"

QString PictureFileMessage(const QString &path, FileReadStatus status, qint64 fileSize)
{
    switch (status) {
    case FileReadStatus::Ok:
        return {};
    case FileReadStatus::Missing:
    case FileReadStatus::Unreadable:
        return QStringLiteral("Cannot open file %1").arg(path);
    case FileReadStatus::NotRegular:
        return QStringLiteral("Cannot open file %1: it is not a regular file (a folder, a "
                              "device or a pipe).")
            .arg(path);
    case FileReadStatus::TooLarge:
        return QStringLiteral("The picture file %1 is too large (%2 MiB); the limit is %3 MiB.")
            .arg(path)
            .arg((fileSize + 1024 * 1024 - 1) / (1024 * 1024))
            .arg(kMaxPictureFileBytes / (1024 * 1024));
    }
    return QStringLiteral("Cannot open file %1").arg(path);
}

void CheckPicturePixels(const QString &path, qint64 width, qint64 height)
{
    // Must come before the product: -10 by -10 would multiply to 100 and pass the limit.
    if (width <= 0 || height <= 0)
        throw MivoraError(
            QStringLiteral("The picture file %1 is damaged: it claims a size of %2 x %3 pixels.")
                .arg(path)
                .arg(width)
                .arg(height));
    // Both factors are below 2^31, so the product fits in 64 bits.
    const qint64 pixels = width * height;
    if (pixels > kMaxPicturePixels)
        throw MivoraError(QStringLiteral("The picture %1 is too large: %2 x %3 pixels (%4 "
                                         "megapixels); the limit is %5 megapixels.")
                              .arg(path)
                              .arg(width)
                              .arg(height)
                              .arg(pixels / 1000000)
                              .arg(kMaxPicturePixels / 1000000));
}

PictureFile::PictureFile(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK: a FIFO must not wait for a writer; the type is checked right after.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    // Failures other than EISDIR, a denied permission among them, count as Missing, whose text is
    // the same as Unreadable's.
    if (fd < 0) {
        throw MivoraError(PictureFileMessage(
            path, errno == EISDIR ? FileReadStatus::NotRegular : FileReadStatus::Missing, 0));
    }
    struct stat st {};
    // Asking the descriptor and not the path makes type and size belong to the file actually
    // opened, even if the path is replaced meanwhile. Each failure from here on closes fd itself,
    // because a destructor does not run for an object whose constructor throws.
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        throw MivoraError(PictureFileMessage(path, FileReadStatus::Unreadable, 0));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        throw MivoraError(PictureFileMessage(path, FileReadStatus::NotRegular, 0));
    }
    if (st.st_size > kMaxPictureFileBytes) {
        ::close(fd);
        throw MivoraError(PictureFileMessage(path, FileReadStatus::TooLarge, st.st_size));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Ownership passes to the object only after every check has succeeded.
    m_fd = fd;
    m_size = st.st_size;
}

PictureFile::~PictureFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QByteArray ReadPictureFile(const QString &path)
{
    FileReadResult result = ReadRegularFile(path, kMaxPictureFileBytes);
    if (result.status != FileReadStatus::Ok)
        throw MivoraError(PictureFileMessage(path, result.status, result.fileSize));
    // A member of a local is not moved implicitly on return, hence the explicit move.
    return std::move(result.data);
}
