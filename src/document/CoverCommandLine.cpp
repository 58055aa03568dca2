#include "document/CoverCommandLine.h"

#include <QCoreApplication>
#include <QFile>

#include <cstring>

#include "common/MivoraError.h"
#include "common/Translations.h"
#include "common/SafeFile.h"
#include "document/CoverFile.h"
#include "document/CoverJson.h"

namespace {
constexpr qint64 MaxJsonBytes = 16 * 1024 * 1024;

const char *const Usage = "usage: mivora --to-json FILE.mvf | mivora --from-json FILE.json OUT.mvf";

// One line, whatever a file name or a message holds.
void PrintError(std::FILE *err, const QString &message)
{
    // Works on a copy, turning each control character below 0x20 into a blank: "a\nb" prints as "a
    // b".
    QString line = message;
    for (QChar &c : line) {
        if (c.unicode() < 0x20)
            c = QLatin1Char(' ');
    }
    std::fprintf(err, "mivora: %s\n", line.toLocal8Bit().constData());
    std::fflush(err);
}

int ToJson(const QString &path, std::FILE *out, std::FILE *err)
{
    const CoverReadResult read = ReadCoverFile(path);
    // A stream of nothing is an empty cover set, as the window opens it.
    if (read.status != CoverReadStatus::Record && read.status != CoverReadStatus::Empty)
        throw MivoraError(DescribeCoverReadFailure(path, read));
    // What was too long is said once; the rest of the cover is described all the same.
    const QString notice = DescribeCoverReadNotice(path, read);
    if (!notice.isEmpty())
        PrintError(err, notice);
    const QByteArray json = CoverDocumentToJson(read.document);
    if (std::fwrite(json.constData(), 1, size_t(json.size()), out) != size_t(json.size())
        || std::fflush(out) != 0)
        throw MivoraError(QCoreApplication::translate("CoverCommandLine", "cannot write to standard output: %1")
                              .arg(QString::fromLocal8Bit(std::strerror(errno))));
    return 0;
}

int FromJson(const QString &jsonPath, const QString &coverPath)
{
    const FileReadResult file = ReadRegularFile(jsonPath, MaxJsonBytes);
    switch (file.status) {
    case FileReadStatus::Ok: break;
    case FileReadStatus::Missing: throw MivoraError(QCoreApplication::translate("CoverCommandLine", "%1 does not exist").arg(jsonPath));
    case FileReadStatus::NotRegular: throw MivoraError(QCoreApplication::translate("CoverCommandLine", "%1 is not a regular file").arg(jsonPath));
    case FileReadStatus::TooLarge: throw MivoraError(QCoreApplication::translate("CoverCommandLine", "%1 is too large").arg(jsonPath));
    case FileReadStatus::Unreadable:
        throw MivoraError(QCoreApplication::translate("CoverCommandLine", "cannot read %1: %2").arg(jsonPath, file.systemError));
    }
    CoverDocument document;
    try {
        document = CoverDocumentFromJson(file.data);
    } catch (const MivoraError &e) {
        throw MivoraError(jsonPath + QStringLiteral(": ") + e.message());
    }
    WriteCoverFile(document, coverPath);
    return 0;
}
} // namespace

int runCoverCommand(const QStringList &arguments, std::FILE *out, std::FILE *err)
{
    const QString mode = arguments.value(0);
    const bool toJson = mode == QLatin1String("--to-json") && arguments.size() == 2;
    const bool fromJson = mode == QLatin1String("--from-json") && arguments.size() == 3;
    if (!toJson && !fromJson) {
        std::fprintf(err, "%s\n", Usage);
        return 2;
    }
    try {
        return toJson ? ToJson(arguments[1], out, err) : FromJson(arguments[1], arguments[2]);
    } catch (const MivoraError &e) {
        PrintError(err, e.message());
    } catch (const std::exception &e) {
        PrintError(err, QString::fromLocal8Bit(e.what()));
    }
    return 1;
}

bool runCoverCommandLine(int argc, char **argv, int &exitCode)
{
    if (argc < 2
        || (std::strcmp(argv[1], "--to-json") != 0 && std::strcmp(argv[1], "--from-json") != 0))
        return false;
    // Only for the messages' language.
    QCoreApplication app(argc, argv);
    const Translations translations;
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QFile::decodeName(argv[i]);
    exitCode = runCoverCommand(arguments, stdout, stderr);
    return true;
}
