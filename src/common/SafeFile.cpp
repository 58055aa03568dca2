/*
 * Opens a file by path, checks its type and size on the open descriptor, and either hands the
 * descriptor over or reads the contents into memory. ReadRegularFile relies on OpenRegularFile for
 * all checks and copies its status, size and error text. A descriptor leaves OpenRegularFile only
 * with status Ok; on each failure after the open it is closed there.
 */
#include "common/SafeFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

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
    FileReadResult result;
    const FileOpenResult opened = OpenRegularFile(path, maxBytes);
    result.status = opened.status;
    result.fileSize = opened.fileSize;
    result.systemError = opened.systemError;
    if (opened.status != FileReadStatus::Ok)
        return result;
    // Back to failure until the loop has finished, so the early return on a read error does not
    // report Ok.
    result.status = FileReadStatus::Unreadable;
    // Closes the descriptor on every way out, including an exception while the buffer is
    // allocated.
    struct FdCloser
    {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{opened.fd};

    QByteArray data;
    data.resize(qsizetype(opened.fileSize));
    qint64 done = 0;
    // One read may deliver less than asked for, so the loop continues at offset done. Bytes
    // appended after the size was taken are not read.
    while (done < opened.fileSize) {
        const ssize_t n = ::read(opened.fd, data.data() + done, size_t(opened.fileSize - done));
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
