#include "document/CoverFile.h"

#include <QSaveFile>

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
    case Z_NEED_DICT: return QStringLiteral("a preset dictionary is needed");
    case Z_MEM_ERROR: return QStringLiteral("out of memory");
    case Z_BUF_ERROR: return QStringLiteral("unexpected end of data");
    default: return QStringLiteral("zlib error %1").arg(code);
    }
}
} // namespace

QByteArray CompressRecord(QByteArrayView record)
{
    z_stream zs{};
    if (deflateInit(&zs, 1) != Z_OK)
        throw MivoraError(QStringLiteral("Cannot start the compression: out of memory."));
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
        throw MivoraError(QStringLiteral("Cannot compress the cover (zlib error %1).").arg(code));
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
            result.zlibMessage = QStringLiteral("the compressed data ends too early");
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
        result.message = QStringLiteral("the file is empty");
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
    case FileReadStatus::Missing: result.message = QStringLiteral("the file does not exist"); break;
    case FileReadStatus::NotRegular: result.message = QStringLiteral("it is not a regular file"); break;
    case FileReadStatus::TooLarge: result.message = QStringLiteral("the file is too large"); break;
    default: result.message = file.systemError; break;
    }
    return result;
}

QString DescribeCoverReadFailure(const QString &path, const CoverReadResult &result)
{
    switch (result.status) {
    case CoverReadStatus::Record: return QString();
    case CoverReadStatus::Empty: return QStringLiteral("%1 holds no cover.").arg(path);
    case CoverReadStatus::Short:
        return QStringLiteral("%1 is cut short: it holds %2 of the %3 bytes of a cover.")
            .arg(path).arg(result.record.size()).arg(CoverDocumentSize);
    case CoverReadStatus::NotCoverFile:
        return QStringLiteral("%1 is not a cover file (%2).").arg(path, result.message);
    case CoverReadStatus::CannotRead:
        return QStringLiteral("Cannot read %1: %2.").arg(path, result.message);
    }
    return QString();
}

namespace {
void WriteWhole(QByteArrayView bytes, const QString &destination)
{
    QSaveFile file(destination);
    if (!file.open(QIODevice::WriteOnly))
        throw MivoraError(QStringLiteral("Cannot save %1: %2.").arg(destination, file.errorString()));
    if (file.write(bytes.data(), bytes.size()) != bytes.size() || !file.commit())
        throw MivoraError(QStringLiteral("Cannot save %1: %2.").arg(destination, file.errorString()));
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
