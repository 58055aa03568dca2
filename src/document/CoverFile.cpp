#include "document/CoverFile.h"

#include <QCoreApplication>
#include <QStringList>

#include <climits>

#include <zlib.h>

#include "common/MivoraError.h"

namespace {
constexpr qsizetype InflatePiece = 4096;

QString ZlibText(const z_stream &zs, int code)
{
    if (zs.msg)
        return QString::fromLatin1(zs.msg);
    switch (code) {
    case Z_NEED_DICT: return QCoreApplication::translate("CoverFile", "a preset dictionary is needed");
    case Z_MEM_ERROR: return QCoreApplication::translate("CoverFile", "out of memory");
    case Z_BUF_ERROR: return QCoreApplication::translate("CoverFile", "unexpected end of data");
    default: return QCoreApplication::translate("CoverFile", "zlib error %1").arg(code);
    }
}
} // namespace

QByteArray CompressRecord(QByteArrayView record)
{
    z_stream zs{};
    if (deflateInit(&zs, 1) != Z_OK)
        throw MivoraError(QCoreApplication::translate("CoverFile", "Cannot start the compression: out of memory."));
    QByteArray out(qsizetype(deflateBound(&zs, uLong(record.size()))), Qt::Uninitialized);
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(record.data()));
    zs.avail_in = uInt(record.size());
    zs.next_out = reinterpret_cast<Bytef *>(out.data());
    zs.avail_out = uInt(out.size());
    const int code = deflate(&zs, Z_FINISH);
    const qsizetype written = qsizetype(zs.total_out);
    deflateEnd(&zs);
    // deflateBound guarantees room for a single Z_FINISH call.
    if (code != Z_STREAM_END)
        throw MivoraError(QCoreApplication::translate("CoverFile", "Cannot compress the cover (zlib error %1).").arg(code));
    out.truncate(written);
    return out;
}

InflateResult ExpandBytes(QByteArrayView stream, qsizetype limit)
{
    InflateResult result;
    limit = qMax(limit, qsizetype(0));
    z_stream zs{};
    int code = inflateInit(&zs);
    if (code != Z_OK) {
        result.zlibMessage = ZlibText(zs, code);
        return result;
    }
    // One byte beyond the limit tells "more than a record" from "exactly a record whose
    // stream was cut before its checksum".
    QByteArray out(limit + 1, Qt::Uninitialized);
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(stream.data()));
    zs.avail_in = uInt(qMin(stream.size(), qsizetype(UINT_MAX)));
    qsizetype produced = 0;
    for (;;) {
        const qsizetype room = qMin(InflatePiece, out.size() - produced);
        zs.next_out = reinterpret_cast<Bytef *>(out.data() + produced);
        zs.avail_out = uInt(room);
        code = inflate(&zs, Z_NO_FLUSH);
        produced += room - qsizetype(zs.avail_out);
        if (code == Z_STREAM_END || produced > limit) {
            result.status = InflateStatus::Complete;
            if (code == Z_STREAM_END)
                result.streamLength = qsizetype(zs.total_in);
            break;
        }
        if (code == Z_OK)
            continue;
        if (code == Z_BUF_ERROR && zs.avail_in == 0) {
            result.status = InflateStatus::Truncated;
            result.zlibMessage = QCoreApplication::translate("CoverFile", "the compressed data ends too early");
        } else {
            result.status = InflateStatus::Corrupt;
            result.zlibMessage = ZlibText(zs, code);
        }
        break;
    }
    inflateEnd(&zs);
    out.truncate(qMin(produced, limit));
    result.data = std::move(out);
    return result;
}

CoverReadResult ReadCoverBytes(QByteArrayView fileBytes)
{
    CoverReadResult result;
    if (fileBytes.isEmpty()) {
        result.status = CoverReadStatus::NotCoverFile;
        result.message = QCoreApplication::translate("CoverFile", "the file is empty");
        return result;
    }
    InflateResult inflated = ExpandBytes(fileBytes, CoverDocumentSize);
    if (inflated.status != InflateStatus::Complete) {
        result.status = CoverReadStatus::NotCoverFile;
        result.message = inflated.zlibMessage;
        return result;
    }
    result.record = std::move(inflated.data);
    if (result.record.isEmpty()) {
        result.status = CoverReadStatus::Empty;
    } else if (result.record.size() < CoverDocumentSize) {
        result.status = CoverReadStatus::Short;
    } else {
        result.status = CoverReadStatus::Record;
        result.document = DecodeCoverDocument(result.record);
        // Only after a stream that ended with exactly one record: a longer one is not ours.
        if (inflated.streamLength >= 0 && result.record.size() == CoverDocumentSize) {
            const QByteArrayView after = fileBytes.sliced(inflated.streamLength);
            result.extension = ApplyCoverExtension(result.document, result.record, after);
            // The label follows the whole-string part, or the stream when there is none.
            result.disc = ApplyDiscPart(result.document, after.sliced(CoverExtensionSpan(after)));
        }
    }
    return result;
}

CoverReadResult ReadCoverFile(const QString &path)
{
    const FileReadResult file = ReadRegularFile(path, MaxCoverFileBytes);
    if (file.status == FileReadStatus::Ok)
        return ReadCoverBytes(file.data);
    CoverReadResult result;
    result.status = CoverReadStatus::CannotRead;
    result.fileStatus = file.status;
    switch (file.status) {
    case FileReadStatus::Missing: result.message = QCoreApplication::translate("CoverFile", "the file does not exist"); break;
    case FileReadStatus::NotRegular: result.message = QCoreApplication::translate("CoverFile", "it is not a regular file"); break;
    case FileReadStatus::TooLarge: result.message = QCoreApplication::translate("CoverFile", "the file is too large"); break;
    default: result.message = file.systemError; break;
    }
    return result;
}

QString DescribeCoverReadFailure(const QString &path, const CoverReadResult &result)
{
    switch (result.status) {
    case CoverReadStatus::Record: return QString();
    case CoverReadStatus::Empty: return QCoreApplication::translate("CoverFile", "%1 holds no cover.").arg(path);
    case CoverReadStatus::Short:
        return QCoreApplication::translate("CoverFile", "%1 is cut short: it holds %2 of the %3 bytes of a cover.")
            .arg(path).arg(result.record.size()).arg(CoverDocumentSize);
    case CoverReadStatus::NotCoverFile:
        return QCoreApplication::translate("CoverFile", "%1 is not a cover file (%2).").arg(path, result.message);
    case CoverReadStatus::CannotRead:
        return QCoreApplication::translate("CoverFile", "Cannot read %1: %2.").arg(path, result.message);
    }
    return QString();
}

namespace {
// A short, one-line quotation of a string's beginning.
QString Quoted(const QString &text)
{
    QString start = CutToLength(text, 24).simplified();
    return QStringLiteral("\u201c%1\u2026\u201d").arg(start);
}

QString WhatIsCut(const CutWholeString &cut)
{
    const int limit = MaxWholeLength(cut.field);
    const QLatin1StringView field(cut.field);
    const QString what = field == QLatin1String("Text")       ? QCoreApplication::translate("CoverFile", "the text")
                         : field == QLatin1String("FontName") ? QCoreApplication::translate("CoverFile", "the font name")
                                                              : QCoreApplication::translate("CoverFile", "the picture path");
    return QCoreApplication::translate("CoverFile", "%1 %2 is longer than %3 characters").arg(what, Quoted(cut.kept)).arg(limit);
}
} // namespace

QString DescribeCoverReadNotice(const QString &path, const CoverReadResult &result)
{
    const CoverExtensionResult &x = result.extension;
    if (x.status == CoverExtensionStatus::TooLarge)
        return QCoreApplication::translate("CoverFile", "%1: its long texts, font names and picture paths take %2 MB, more than the "
                              "%3 MB a cover file may hold; they are left out, and each keeps the shorter "
                              "form the cover record holds.")
            .arg(path)
            .arg(double(x.payloadBytes) / (1024 * 1024), 0, 'f', 1)
            .arg(MaxExtensionPayload / (1024 * 1024));
    if (x.tooLong.empty())
        return QString();
    QStringList parts;
    for (const CutWholeString &cut : x.tooLong)
        parts << WhatIsCut(cut);
    const bool one = parts.size() == 1;
    return QCoreApplication::translate("CoverFile", "%1: %2; %3 kept.")
        .arg(path, parts.join(QStringLiteral("; ")),
             one ? QCoreApplication::translate("CoverFile", "only its beginning is") : QCoreApplication::translate("CoverFile", "only their beginnings are"));
}

namespace {
void WriteWhole(QByteArrayView bytes, const QString &destination)
{
    const QString error = WriteFileAtomically(destination, bytes);
    if (!error.isEmpty())
        throw MivoraError(QCoreApplication::translate("CoverFile", "Cannot save %1: %2.").arg(destination, error));
}
} // namespace

void CompressFile(QByteArrayView record, const QString &destination, QByteArrayView after)
{
    QByteArray bytes = CompressRecord(record);
    bytes.append(after);
    WriteWhole(bytes, destination);
}

QByteArray EncodeCoverFile(const CoverDocument &document)
{
    QByteArray bytes = CompressRecord(EncodeCoverDocument(document));
    bytes.append(EncodeCoverExtension(document));
    bytes.append(EncodeDiscPart(document));
    return bytes;
}

void WriteCoverFile(const CoverDocument &document, const QString &destination)
{
    WriteWhole(EncodeCoverFile(document), destination);
}
