#include "wizard/TextTrackList.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QStringList>

#include "common/MivoraError.h"
#include "common/SafeFile.h"

namespace {
constexpr int MaxTextTracks = 1000;
constexpr qint64 MaxTextListBytes = 1024 * 1024;

QStringList splitLines(const QString &text)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    return text.split(breaks);
}
} // namespace

bool IsTextTrackList(const QString &path)
{
    return path.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive);
}

TImportedList ParseTextTrackList(const QByteArray &bytes, const QString &name)
{
    TImportedList list;
    for (const QString &line : splitLines(DecodePlainText(bytes))) {
        const QString title = line.trimmed();
        if (title.isEmpty())
            continue;
        if (list.tracks.size() == MaxTextTracks)
            throw MivoraError(QCoreApplication::translate("TextTrackList", "%1 holds more than %2 tracks.").arg(QDir::toNativeSeparators(name)).arg(MaxTextTracks));
        TImportedTrack track;
        track.title = title;
        track.number = int(list.tracks.size()) + 1;
        list.tracks.append(track);
    }
    if (list.tracks.isEmpty())
        throw MivoraError(QCoreApplication::translate("TextTrackList", "%1 lists no tracks.").arg(QDir::toNativeSeparators(name)));
    return list;
}

TImportedList ReadTextTrackList(const QString &path)
{
    const FileReadResult read = ReadRegularFile(path, MaxTextListBytes);
    const QString native = QDir::toNativeSeparators(path);
    switch (read.status) {
    case FileReadStatus::Ok: break;
    case FileReadStatus::Missing: throw MivoraError(QCoreApplication::translate("TextTrackList", "%1 does not exist.").arg(native));
    case FileReadStatus::TooLarge: throw MivoraError(QCoreApplication::translate("TextTrackList", "%1 is too large for a track list.").arg(native));
    default: throw MivoraError(QCoreApplication::translate("TextTrackList", "%1 cannot be read.").arg(native));
    }
    return ParseTextTrackList(read.data, path);
}

QString TrackImportFileFilterWithText()
{
    // The first entry lists every kind the import reads: the text files join it.
    QString filter = TrackImportFileFilter();
    const qsizetype close = filter.indexOf(u')');
    if (close > 0)
        filter.insert(close, QStringLiteral(" *.txt"));
    return filter + QCoreApplication::translate("TextTrackList", ";;Text files, one track a line (*.txt)");
}

QString NumberTrackLines(const QString &text, bool number)
{
    static const QRegularExpression ours(QStringLiteral("^\\d{2,}\\. "));
    QStringList lines = splitLines(text);
    int count = 0;
    for (const QString &line : std::as_const(lines))
        if (!line.trimmed().isEmpty())
            ++count;
    const int width = std::max(2, int(QString::number(count).size()));
    int n = 0;
    for (QString &line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        line.remove(ours);
        if (number)
            line = QStringLiteral("%1. ").arg(++n, width, 10, QLatin1Char('0')) + line;
    }
    return lines.join(u'\n');
}
