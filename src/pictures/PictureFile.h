#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include "common/SafeFile.h"

// Every picture is outside input. These are the limits that keep a hostile or broken
// file from freezing or exhausting the editor; the messages name them.
constexpr qint64 kMaxPictureFileBytes = qint64(256) * 1024 * 1024;
constexpr qint64 kMaxPicturePixels = qint64(200) * 1000 * 1000;
// The most memory one picture's decoded pixels may take in the editor's process, on every
// path (screen, print, export). The decoded size is known from the header before anything
// is allocated; a picture over it is decoded in a child process and handed back scaled.
constexpr qint64 kMaxDecodedPictureBytes = qint64(128) * 1024 * 1024;

// The bytes of width x height pixels of 32 bits.
constexpr qint64 DecodedPictureBytes(qint64 width, qint64 height)
{
    return width * height * 4;
}
// Throws MivoraError naming the budget when width x height pixels exceed it.
void CheckDecodedPictureBudget(const QString &path, qint64 width, qint64 height);

// "Cannot open file %s" and the other file-level messages, for a status of the safe
// reader.
QString PictureFileMessage(const QString &path, FileReadStatus status, qint64 fileSize);

// The pixel cap, checked in 64-bit arithmetic from a header's dimensions before anything
// is allocated. Throws MivoraError naming the limit.
void CheckPicturePixels(const QString &path, qint64 width, qint64 height);

// A picture file opened for streaming: only a regular file is accepted (opened without
// blocking, checked with fstat), no larger than kMaxPictureFileBytes. Streaming keeps a
// large photo's compressed bytes out of memory while it is decoded.
class PictureFile
{
public:
    // Throws MivoraError with PictureFileMessage's text.
    explicit PictureFile(const QString &path);
    ~PictureFile();
    PictureFile(const PictureFile &) = delete;
    PictureFile &operator=(const PictureFile &) = delete;

    int fd() const { return m_fd; }
    qint64 size() const { return m_size; }
    // At most the first bytes of the file (fewer when it is shorter or a read fails).
    QByteArray head(qint64 bytes) const;

private:
    int m_fd = -1;
    qint64 m_size = 0;
};

// The whole file through the safe reader, with the picture limits. Throws MivoraError.
QByteArray ReadPictureFile(const QString &path);

// A picture decoded in spite of damage (drawn as far as it could be read) carries the
// message that says what is wrong with it; empty for a sound one.
QString PictureDamage(const QImage &image);
void SetPictureDamage(QImage &image, const QString &message);
