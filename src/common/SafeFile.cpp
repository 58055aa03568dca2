#include "common/SafeFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

FileOpenResult OpenRegularFile(const QString &path, qint64 maxBytes)
{
    FileOpenResult result;
    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK: opening a FIFO must not wait for a writer; the type is checked next.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // Saved at once, because later library calls may overwrite errno.
        const int err = errno;
        result.status = err == ENOENT || err == ENOTDIR ? FileReadStatus::Missing
                        : err == EISDIR                 ? FileReadStatus::NotRegular
                                                        : FileReadStatus::Unreadable;
        result.systemError = QString::fromLocal8Bit(std::strerror(err));
        return result;
    }
    struct stat st {};
    // Asking the descriptor, not the path, ties the answers to the very file that will be read,
    // even if the path is replaced meanwhile. On failure the status keeps its initial Unreadable.
    if (::fstat(fd, &st) != 0) {
        result.systemError = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.status = FileReadStatus::NotRegular;
        ::close(fd);
        return result;
    }
    result.fileSize = st.st_size;
    // A file of exactly maxBytes passes. fileSize is set before this test, so a TooLarge result
    // still tells the size.
    if (st.st_size > maxBytes) {
        result.status = FileReadStatus::TooLarge;
        ::close(fd);
        return result;
    }
    // Back to blocking reads for a regular file.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    result.status = FileReadStatus::Ok;
    result.fd = fd;
    return result;
}

FileReadResult ReadRegularFile(const QString &path, qint64 maxBytes)
{
    return ReadRegularFileHead(path, maxBytes, maxBytes);
}

FileReadResult ReadRegularFileHead(const QString &path, qint64 maxBytes, qint64 headBytes)
{
    FileReadResult result;
    const FileOpenResult opened = OpenRegularFile(path, maxBytes);
    result.status = opened.status;
    result.fileSize = opened.fileSize;
    result.systemError = opened.systemError;
    if (opened.status != FileReadStatus::Ok)
        return result;
    result.status = FileReadStatus::Unreadable;
    struct FdCloser
    {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{opened.fd};

    const qint64 wanted = qBound(qint64(0), headBytes, opened.fileSize);
    QByteArray data;
    data.resize(qsizetype(wanted));
    qint64 done = 0;
    while (done < wanted) {
        const ssize_t n = ::read(opened.fd, data.data() + done, size_t(wanted - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            result.systemError = QString::fromLocal8Bit(std::strerror(errno));
            return result;
        }
        if (n == 0)
            break; // the file shrank while we read it
        done += n;
    }
    data.truncate(qsizetype(done));
    result.data = std::move(data);
    result.status = FileReadStatus::Ok;
    return result;
}

struct AtomicFile::Private
{
    explicit Private(const QString &path) : path(path), file(path) {}
    QString path;
    QSaveFile file;
};

AtomicFile::AtomicFile(const QString &path) : d(new Private(path)) {}

AtomicFile::~AtomicFile()
{
    delete d; // QSaveFile removes an uncommitted temporary
}

QString AtomicFile::open()
{
    // Unbuffered: a full disk fails the write itself, where it can be seen; buffered, the
    // error came up only in the final flush, and QSaveFile lost it there.
    if (!d->file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return d->file.errorString();
    return QString();
}

QIODevice &AtomicFile::device()
{
    return d->file;
}

QString AtomicFile::writeError() const
{
    return d->file.error() != QFileDevice::NoError ? d->file.errorString() : QString();
}

QString AtomicFile::commit()
{
    if (!d->file.isOpen())
        return d->file.errorString();
    if (d->file.error() != QFileDevice::NoError)
        return d->file.errorString();
    // QSaveFile's own sync ignores failures; a write error that only the sync reports
    // (NFS, quotas, a failing disk) must fail the save too.
    if (::fsync(d->file.handle()) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    if (!d->file.commit())
        return d->file.errorString();
    // The rename itself lives in the folder (the link's target's folder for a link).
    const QString written = QFileInfo(d->path).canonicalFilePath();
    const QByteArray folder = QFile::encodeName(QFileInfo(written.isEmpty() ? d->path : written).absolutePath());
    const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        // Some file systems cannot sync a folder (EINVAL); the data itself is synced.
        const int synced = ::fsync(dirFd);
        const int err = errno;
        ::close(dirFd);
        if (synced != 0 && err != EINVAL && err != EROFS)
            return QString::fromLocal8Bit(std::strerror(err));
    }
    return QString();
}

QString WriteFileAtomically(const QString &path, QByteArrayView bytes)
{
    AtomicFile file(path);
    QString error = file.open();
    if (!error.isEmpty())
        return error;
    qsizetype done = 0;
    while (done < bytes.size()) {
        const qint64 n = file.device().write(bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            return file.device().errorString(); // the temporary goes with `file`
        done += qsizetype(n);
    }
    return file.commit();
}
