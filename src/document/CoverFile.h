#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "common/SafeFile.h"
#include "document/CoverDocument.h"
#include "document/CoverExtension.h"
#include "document/DiscLabel.h"

// Cover files: one zlib stream whose content is one CoverDocument, followed by the
// part that keeps strings whole when any does not fit the record (CoverExtension.h).
// Everything happens in memory; the target is replaced atomically, so a failed save
// keeps the old file.

// One zlib stream at level 1 with zlib's default window and memory: starts 0x78 0x01.
QByteArray CompressRecord(QByteArrayView record);

enum class InflateStatus {
    Complete,  // the stream ended, or `limit` bytes were reached
    Truncated, // the input ended inside the stream
    Corrupt,   // not zlib data
};

struct InflateResult
{
    InflateStatus status = InflateStatus::Corrupt;
    QByteArray data;      // at most `limit` bytes
    QString zlibMessage;  // for Truncated and Corrupt
    qsizetype streamLength = -1; // input bytes up to the end of the stream, when it ended
};

// Inflates in pieces of 4096 bytes and stops as soon as `limit` bytes are out, so a
// small stream that would inflate to gigabytes costs neither time nor memory. Whatever
// follows the end of the stream is left to the caller (streamLength says where it is).
InflateResult ExpandBytes(QByteArrayView stream, qsizetype limit);

enum class CoverReadStatus {
    Record,       // a whole record (the first one, when the stream holds more)
    Empty,        // the stream inflates to nothing
    Short,        // fewer bytes than one record, but some
    NotCoverFile, // not a zlib stream, or a truncated one
    CannotRead,   // missing, not a regular file, unreadable, too large
};

struct CoverReadResult
{
    CoverReadStatus status = CoverReadStatus::CannotRead;
    CoverDocument document;  // decoded as stored, whole strings restored, when status is Record
    QByteArray record;       // the inflated bytes (CoverDocumentSize of them for Record)
    CoverExtensionResult extension; // what the part after the stream gave
    DiscPartStatus disc = DiscPartStatus::Absent; // the label's part, after that one
    QString message;         // for NotCoverFile and CannotRead: the reason, in words
    FileReadStatus fileStatus = FileReadStatus::Ok; // why CannotRead (Missing, NotRegular ...)
};

// Cover files larger than this are refused unread; a real one is a few kilobytes.
constexpr qint64 MaxCoverFileBytes = 64 * 1024 * 1024;

CoverReadResult ReadCoverBytes(QByteArrayView fileBytes);
// Opens only regular files, without blocking on a FIFO or a device.
CoverReadResult ReadCoverFile(const QString &path);

// Compresses `record` into `destination` through QSaveFile, followed by `after` as it
// is. Throws MivoraError with the message for the error box when the file cannot be
// written; the old file then stays.
void CompressFile(QByteArrayView record, const QString &destination, QByteArrayView after = {});
// The bytes of a cover file: the record's stream and, when needed, the whole-string
// part and the label's part after it.
QByteArray EncodeCoverFile(const CoverDocument &document);
// EncodeCoverFile, written atomically.
void WriteCoverFile(const CoverDocument &document, const QString &destination);

// The user-facing sentence for a failed read ("... is not a cover file: ..."), for the
// error box and the command line; empty for Record and Empty.
QString DescribeCoverReadFailure(const QString &path, const CoverReadResult &result);
