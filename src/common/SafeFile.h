#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QIODevice;

// Reading a file that comes from outside: only regular files are read (a FIFO, a
// device or a directory is refused at once, without blocking), and never more than a
// cap, checked before anything is read.
enum class FileReadStatus {
    Ok,
    Missing,     // no such file
    NotRegular,  // a directory, FIFO, device, socket
    Unreadable,  // exists but cannot be opened or read
    TooLarge,    // larger than the cap
};

struct FileReadResult
{
    FileReadStatus status = FileReadStatus::Unreadable;
    QByteArray data;     // the whole file when status is Ok
    qint64 fileSize = 0; // from fstat, when the file was opened
    QString systemError; // strerror text for Missing/Unreadable
};

FileReadResult ReadRegularFile(const QString &path, qint64 maxBytes);
// The same checks, but only the first `headBytes` of the file are read (all of a
// shorter one); fileSize tells the whole size.
FileReadResult ReadRegularFileHead(const QString &path, qint64 maxBytes, qint64 headBytes);

// The same checks for a reader that streams: on Ok, fd is an open, blocking descriptor
// of the regular file that the caller closes; on any other status fd is -1.
struct FileOpenResult
{
    FileReadStatus status = FileReadStatus::Unreadable;
    int fd = -1;
    qint64 fileSize = 0;
    QString systemError;
};

FileOpenResult OpenRegularFile(const QString &path, qint64 maxBytes);

// Replaces `path` with `bytes` atomically (QSaveFile), checking every write, the sync
// of the data and the rename, then syncs the folder so that the new name survives a
// power cut. On any failure the old file is left as it was, the temporary is removed and
// the system's message for the error is returned ("No space left on device"); an empty
// string means the file was written.
QString WriteFileAtomically(const QString &path, QByteArrayView bytes);

// The same for a file written in pieces: open(), then write to device() (unbuffered, so
// a full disk fails the write itself, and every later one), then commit(). Destroyed
// without a commit, or after a failed one, it leaves the old file and no temporary.
class AtomicFile
{
public:
    explicit AtomicFile(const QString &path);
    ~AtomicFile();
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    // Empty when opened, else the system's message.
    QString open();
    QIODevice &device();
    // The message of the first write that failed, or empty.
    QString writeError() const;
    // Empty when the file is in place and synced, else the first error's message.
    QString commit();

private:
    struct Private;
    Private *d;
};
