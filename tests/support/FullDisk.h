#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

// A file system that can be filled to the last byte: a 64 KiB tmpfs mounted on a
// temporary folder for the life of the object. Mounting needs root (CI runs the tests as
// root); elsewhere `skipReason()` says why there is none.
class FullDisk
{
public:
    FullDisk()
    {
        if (!m_dir.isValid()) {
            m_reason = QStringLiteral("no temporary folder");
        } else if (::geteuid() != 0) {
            m_reason = QStringLiteral("mounting a small tmpfs to fill needs root");
        } else if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, "size=64k") != 0) {
            m_reason = QStringLiteral("cannot mount a tmpfs here: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        } else {
            m_mounted = true;
        }
    }
    ~FullDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    bool isMounted() const { return m_mounted; }
    QString skipReason() const { return m_reason; }
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Takes every free byte with a filler file; true once a write was refused with
    // ENOSPC, which is what the file system will then say to anyone.
    bool fill()
    {
        const int fd = ::open(QFile::encodeName(path(QStringLiteral(".filler"))).constData(),
                              O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        const QByteArray block(512, 'f');
        bool full = false;
        for (int i = 0; i < 1024 && !full; ++i)
            full = ::write(fd, block.constData(), size_t(block.size())) < 0 && errno == ENOSPC;
        ::close(fd);
        return full;
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_reason;
};
