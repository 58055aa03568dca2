#include "wizard/TrackImport.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QMutex>
#include <QProgressDialog>
#include <QStringDecoder>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>

#include "common/MivoraError.h"
#include "common/Translations.h"
#include "common/SafeFile.h"
#include "document/Windows1252.h"
#include "wizard/AudioTagReader.h"

namespace {
// A CUE sheet or playlist is a few kilobytes; anything far larger is not one.
constexpr qint64 MaxTextListBytes = 4 * 1024 * 1024;
// More tracks than a cover can show many times over: refuse rather than read the tags
// of a whole music collection.
constexpr int MaxTracks = 1000;

const char *const Usage = "usage: mivora --tracks-from FILE_OR_FOLDER... [--number] [--lengths]";

QString Native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString Extension(const QString &path)
{
    return QFileInfo(path).suffix().toLower();
}

bool IsTextList(const QString &extension)
{
    return extension == QLatin1String("cue") || extension == QLatin1String("m3u")
        || extension == QLatin1String("m3u8") || extension == QLatin1String("pls");
}

const QStringList &AudioExtensions()
{
    static const QStringList extensions = LoadedAudioTagReader().extensions();
    return extensions;
}

thread_local const std::atomic_bool *cancelFlag = nullptr;

void CheckCancelled()
{
    if (cancelFlag && cancelFlag->load())
        throw TrackImportCancelled();
}

// Nothing opened for a file whose bytes are not those of its extension's format.
AudioFileTags OpenAudio(const QString &path)
{
    CheckCancelled();
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || !HasAudioSignature(file, Extension(path)))
            return {};
    }
    return LoadedAudioTagReader().read(QFile::encodeName(path));
}

bool IsAudio(const QString &path)
{
    return AudioExtensions().contains(Extension(path));
}

// Control characters (a tab or line end inside a tag) would break the one-line-a-track
// box; they become blanks.
QString OneLine(const QString &text)
{
    QString line = text;
    for (QChar &c : line) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char(' ');
    }
    return line.simplified();
}

void CheckTrackCount(const TImportedList &list, const QString &name)
{
    if (list.tracks.size() > MaxTracks)
        throw MivoraError(QCoreApplication::translate("TrackImport", "%1 lists more than %2 tracks.").arg(name).arg(MaxTracks));
}

// The lines of a text without their ends (CR LF, LF or CR), as views into it.
QList<QStringView> SplitLines(QStringView text)
{
    QList<QStringView> lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c != u'\n' && c != u'\r')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    lines.append(text.mid(start));
    return lines;
}

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Up to six digits at the start, after blanks; 0 when there are none.
int LeadingNumber(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    int value = 0;
    for (int digits = 0; i < text.size() && IsDigit(text[i]) && digits < 6; ++i, ++digits)
        value = value * 10 + (text[i].unicode() - u'0');
    return value;
}

QByteArray ReadTextList(const QString &path)
{
    const FileReadResult file = ReadRegularFile(path, MaxTextListBytes);
    switch (file.status) {
    case FileReadStatus::Ok: return file.data;
    case FileReadStatus::Missing: throw MivoraError(QCoreApplication::translate("TrackImport", "%1 does not exist.").arg(Native(path)));
    case FileReadStatus::NotRegular:
        throw MivoraError(QCoreApplication::translate("TrackImport", "%1 is not a regular file.").arg(Native(path)));
    case FileReadStatus::TooLarge:
        throw MivoraError(QCoreApplication::translate("TrackImport", "%1 is too large for a CUE sheet or playlist.").arg(Native(path)));
    case FileReadStatus::Unreadable: break;
    }
    throw MivoraError(QCoreApplication::translate("TrackImport", "%1 cannot be read: %2").arg(Native(path), file.systemError));
}

struct AudioTags
{
    TImportedTrack track;
    QString album;
    QString albumArtist;
};

AudioTags ReadAudioTags(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        throw MivoraError(QCoreApplication::translate("TrackImport", "%1 does not exist.").arg(Native(path)));
    // TagLib would block on a FIFO and read a device: regular files only.
    if (!info.isFile())
        throw MivoraError(QCoreApplication::translate("TrackImport", "%1 is not a regular file.").arg(Native(path)));
    if (!IsAudio(path))
        throw MivoraError(QCoreApplication::translate("TrackImport", "%1 is not an audio file, CUE sheet or playlist that Mivora knows.")
                              .arg(Native(path)));
    const AudioFileTags tags = OpenAudio(path);
    // TagLib accepts a file with the right extension and no audio in it; a sample rate
    // shows that it found the audio's header.
    if (!tags.opened || !tags.hasTag || !tags.valid || !tags.hasProperties || tags.sampleRate <= 0)
        throw MivoraError(QCoreApplication::translate("TrackImport", "%1 is not an audio file that Mivora can read.").arg(Native(path)));

    AudioTags result;
    result.track.title = OneLine(tags.title);
    if (result.track.title.isEmpty())
        result.track.title = OneLine(info.completeBaseName());
    result.track.performer = OneLine(tags.artist);
    result.track.number = tags.track <= unsigned(INT_MAX) ? int(tags.track) : 0;
    result.album = OneLine(tags.album);
    result.track.disc = LeadingNumber(tags.discNumber);
    result.albumArtist = OneLine(tags.albumArtist);
    if (tags.lengthMs > 0)
        result.track.seconds = (tags.lengthMs + 500) / 1000;
    return result;
}

// The length of an audio file in milliseconds, or -1; for a CUE sheet's last track.
int AudioLengthMs(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || !IsAudio(path))
        return -1;
    const AudioFileTags tags = OpenAudio(path);
    if (!tags.opened || !tags.hasProperties)
        return -1;
    return tags.lengthMs > 0 ? tags.lengthMs : -1;
}

// The value every track shares, or empty.
QString Shared(const QStringList &values)
{
    if (values.isEmpty() || values.first().isEmpty())
        return {};
    for (const QString &v : values) {
        if (v != values.first())
            return {};
    }
    return values.first();
}

// Uses the performer shared by all tracks, unless the source named an author. Has to run once the
// list is complete, and in ParseM3u after SplitSharedArtist, which sets performers itself.
void FillAuthorFromTracks(TImportedList &list)
{
    if (!list.author.isEmpty())
        return;
    QStringList performers;
    for (const TImportedTrack &t : list.tracks)
        performers << t.performer;
    list.author = Shared(performers);
}

// A playlist entry as a local path, or empty for a remote address.
QString LocalEntryPath(const QString &entry, const QString &folder)
{
    if (entry.contains(QLatin1String("://"))) {
        const QUrl url(entry);
        return url.isLocalFile() ? url.toLocalFile() : QString();
    }
    QString path = entry;
    // Playlists written on Windows separate folders with backslashes; where the slash is the
    // separator, Disc 1\02.mp3 would otherwise be taken as one file name.
    if (QDir::separator() == QLatin1Char('/'))
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (folder.isEmpty())
        return QString();
    return QDir(folder).absoluteFilePath(path);
}

// The name of an entry without folders and extension, for a track without tags. An
// address gives the last part of its path, decoded and without the query, or its host.
QString EntryBaseName(const QString &entry)
{
    QString name;
    if (entry.contains(QLatin1String("://"))) {
        const QUrl url(entry);
        QString path = url.path(QUrl::FullyEncoded);
        while (path.endsWith(QLatin1Char('/')))
            path.chop(1);
        // Split before decoding: an encoded "/" belongs to the name.
        name = QUrl::fromPercentEncoding(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1).toUtf8());
        if (OneLine(name).isEmpty())
            name = url.host();
        else if (const qsizetype dot = name.lastIndexOf(QLatin1Char('.')); dot > 0)
            name.truncate(dot);
    } else {
        name = entry;
        name.replace(QLatin1Char('\\'), QLatin1Char('/'));
        while (name.endsWith(QLatin1Char('/')))
            name.chop(1);
        name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
        if (const qsizetype dot = name.lastIndexOf(QLatin1Char('.')); dot > 0)
            name.truncate(dot);
    }
    name = OneLine(name);
    // Never an empty line, which the wizard would drop: the entry as it stands.
    return name.isEmpty() ? OneLine(entry) : name;
}

// A playlist entry without a title of its own: its tags when the file is there and
// readable, else its name.
TImportedTrack EntryTrack(const QString &entry, const QString &folder)
{
    const QString path = LocalEntryPath(entry, folder);
    if (!path.isEmpty() && QFileInfo(path).isFile() && IsAudio(path)) {
        try {
            return ReadAudioTags(path).track;
        } catch (const MivoraError &) {
            // A damaged entry still names a track.
        }
    }
    TImportedTrack t;
    t.title = EntryBaseName(entry);
    return t;
}

// "Artist - Title" titles that all begin with the same artist: the artist becomes the
// list's author and the titles lose the prefix.
void SplitSharedArtist(TImportedList &list, const QList<int> &fromExtinf)
{
    // Applies only when there are at least two tracks and each has its title from an #EXTINF line;
    // one entry without such a title leaves the whole list alone.
    if (fromExtinf.size() < 2 || fromExtinf.size() != list.tracks.size())
        return;
    const QString separator = QStringLiteral(" - ");
    QString artist;
    for (int i : fromExtinf) {
        const QString &title = list.tracks[i].title;
        const int at = title.indexOf(separator);
        if (at <= 0)
            return;
        const QString prefix = title.left(at);
        if (artist.isEmpty())
            artist = prefix;
        else if (prefix != artist)
            return;
    }
    // Up to here the titles were only read. They change once all have passed, so a list is not
    // left half split. "X - One" and "X - Two" become One and Two with the author X.
    if (!list.author.isEmpty() && list.author != artist)
        return;
    for (int i : fromExtinf) {
        TImportedTrack &t = list.tracks[i];
        t.title = t.title.mid(artist.size() + separator.size()).trimmed();
        t.performer = artist;
    }
    list.author = artist;
}

// A CUE sheet line: its keyword and the rest, without the blanks around them.
struct CueLine
{
    QStringView keyword;
    QStringView rest;
};

CueLine SplitCueLine(QStringView line)
{
    line = line.trimmed();
    qsizetype i = 0;
    while (i < line.size() && !line[i].isSpace())
        ++i;
    return {line.left(i), line.mid(i).trimmed()};
}

bool Is(QStringView word, const char *keyword)
{
    return word.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

// A value: a quoted one runs from the first quote to the line's last one, so that quotes
// inside it stay; what follows is left in *after. An unquoted one is the whole rest.
QStringView CueValue(QStringView rest, QStringView *after = nullptr)
{
    if (after)
        *after = {};
    if (!rest.startsWith(u'"'))
        return rest;
    const qsizetype last = rest.lastIndexOf(u'"');
    if (last <= 0)
        return rest.mid(1); // no closing quote
    if (after)
        *after = rest.mid(last + 1).trimmed();
    return rest.mid(1, last - 1);
}

// The blank-separated words of the rest of a line.
QStringView Word(QStringView rest, int index)
{
    qsizetype i = 0;
    for (int w = 0;; ++w) {
        while (i < rest.size() && rest[i].isSpace())
            ++i;
        const qsizetype from = i;
        while (i < rest.size() && !rest[i].isSpace())
            ++i;
        if (from == i)
            return {};
        if (w == index)
            return rest.mid(from, i - from);
    }
}

// mm:ss:ff, 75 frames a second; -1 when malformed or out of range.
qint64 CueFrames(QStringView time)
{
    qint64 parts[3] = {0, 0, 0};
    int part = 0, digits = 0;
    for (const QChar c : time) {
        if (c == u':') {
            if (digits == 0 || ++part > 2)
                return -1;
            digits = 0;
        } else if (IsDigit(c) && digits < (part == 0 ? 6 : 2)) {
            parts[part] = parts[part] * 10 + (c.unicode() - u'0');
            ++digits;
        } else {
            return -1;
        }
    }
    if (part != 2 || digits == 0 || parts[1] >= 60 || parts[2] >= 75)
        return -1;
    return (parts[0] * 60 + parts[1]) * 75 + parts[2];
}

QString TwoOrMoreDigits(int value, int width)
{
    QString digits = QString::number(value);
    if (digits.size() < width)
        digits.prepend(QString(width - digits.size(), QLatin1Char('0')));
    return digits;
}
} // namespace

namespace {
// How far into a file (after its ID3v2 tag) and back from its end (before its trailing
// tags) the audio must begin and end: real files have no more junk than that.
constexpr qint64 SignatureWindow = 64 * 1024;

enum class AudioFormat { Unknown, Mpeg, Flac, Ogg, Wav, Aiff, Mp4, Ape, WavPack, Musepack, Asf, TrueAudio, Mod, S3m, It, Xm };

// TagLib picks its reader by the extension alone.
AudioFormat FormatOfExtension(const QString &extension)
{
    static const QHash<QString, AudioFormat> formats{
        {"mp3", AudioFormat::Mpeg},      {"flac", AudioFormat::Flac},     {"ogg", AudioFormat::Ogg},
        {"oga", AudioFormat::Ogg},       {"opus", AudioFormat::Ogg},      {"spx", AudioFormat::Ogg},
        {"wav", AudioFormat::Wav},       {"aif", AudioFormat::Aiff},      {"aiff", AudioFormat::Aiff},
        {"afc", AudioFormat::Aiff},      {"aifc", AudioFormat::Aiff},     {"m4a", AudioFormat::Mp4},
        {"m4r", AudioFormat::Mp4},       {"m4b", AudioFormat::Mp4},       {"m4p", AudioFormat::Mp4},
        {"3g2", AudioFormat::Mp4},       {"mp4", AudioFormat::Mp4},       {"m4v", AudioFormat::Mp4},
        {"ape", AudioFormat::Ape},       {"wv", AudioFormat::WavPack},    {"mpc", AudioFormat::Musepack},
        {"wma", AudioFormat::Asf},       {"asf", AudioFormat::Asf},       {"tta", AudioFormat::TrueAudio},
        {"mod", AudioFormat::Mod},       {"module", AudioFormat::Mod},    {"nst", AudioFormat::Mod},
        {"wow", AudioFormat::Mod},       {"s3m", AudioFormat::S3m},       {"it", AudioFormat::It},
        {"xm", AudioFormat::Xm},
    };
    return formats.value(extension.toLower(), AudioFormat::Unknown);
}

QByteArray ReadAt(QIODevice &file, qint64 offset, qint64 length)
{
    length = std::min(length, file.size() - offset);
    if (offset < 0 || length <= 0 || !file.seek(offset))
        return {};
    return file.read(length);
}

quint32 BigEndian32(const QByteArray &b, qsizetype at)
{
    return quint32(quint8(b[at])) << 24 | quint32(quint8(b[at + 1])) << 16 | quint32(quint8(b[at + 2])) << 8
        | quint32(quint8(b[at + 3]));
}

quint32 LittleEndian32(const QByteArray &b, qsizetype at)
{
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16
        | quint32(quint8(b[at + 3])) << 24;
}

// Where the audio starts: after an ID3v2 tag at the start, or 0; -1 for a damaged tag.
qint64 AfterId3v2(QIODevice &file)
{
    const QByteArray h = ReadAt(file, 0, 10);
    if (h.size() < 10 || !h.startsWith("ID3"))
        return 0;
    quint32 size = 0;
    for (int i = 6; i < 10; ++i) {
        if (quint8(h[i]) & 0x80)
            return -1;
        size = size << 7 | quint8(h[i]);
    }
    const bool footer = quint8(h[5]) & 0x10;
    return 10 + qint64(size) + (footer ? 10 : 0);
}

// The length of the MPEG audio frame whose header this is, as TagLib reckons it, or 0
// when it is no header.
int MpegFrameLength(quint32 h)
{
    if ((h & 0xFFE00000u) != 0xFFE00000u)
        return 0;
    const int version = (h >> 19) & 3; // 0 MPEG 2.5, 1 reserved, 2 MPEG 2, 3 MPEG 1
    const int layer = (h >> 17) & 3;   // 1 III, 2 II, 3 I
    const int rateIndex = (h >> 12) & 15;
    const int sampleIndex = (h >> 10) & 3;
    if (version == 1 || layer == 0 || rateIndex == 0 || rateIndex == 15 || sampleIndex == 3)
        return 0;
    static const int rates[2][3][14] = {
        {{32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
         {32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
         {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
        {{32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
         {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
         {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
    static const int sampleRates[3][3] = {{11025, 12000, 8000}, {22050, 24000, 16000}, {44100, 48000, 32000}};
    const bool mpeg1 = version == 3;
    const int layerRow = 3 - layer; // 0 I, 1 II, 2 III
    const int kbps = rates[mpeg1 ? 0 : 1][layerRow][rateIndex - 1];
    const int sampleRate = sampleRates[version == 0 ? 0 : version - 1][sampleIndex];
    const int samples = layerRow == 0 ? 384 : (layerRow == 2 && !mpeg1 ? 576 : 1152);
    const bool padded = (h >> 9) & 1;
    return samples * kbps * 125 / sampleRate + (padded ? (layerRow == 0 ? 4 : 1) : 0);
}

// A frame header at 'at' followed by one of the same stream: what TagLib takes for a
// frame when it looks for the first and the last one.
bool MpegFramePairAt(const QByteArray &b, qsizetype at)
{
    if (at + 4 > b.size())
        return false;
    const quint32 h = BigEndian32(b, at);
    const int length = MpegFrameLength(h);
    if (length <= 0 || at + length + 4 > b.size())
        return false;
    const quint32 next = BigEndian32(b, at + length);
    constexpr quint32 sameStream = 0xFFFE0C00u;
    return MpegFrameLength(next) > 0 && (h & sameStream) == (next & sameStream);
}

// The end of the audio: before an ID3v1 tag and an APE tag at the end of the file.
qint64 BeforeTrailingTags(QIODevice &file)
{
    qint64 end = file.size();
    if (ReadAt(file, end - 128, 3) == "TAG")
        end -= 128;
    const QByteArray ape = ReadAt(file, end - 32, 32);
    if (ape.size() == 32 && ape.startsWith("APETAGEX")) {
        const quint32 size = LittleEndian32(ape, 12);
        const bool header = LittleEndian32(ape, 20) & 0x80000000u;
        end -= qint64(size) + (header ? 32 : 0);
    }
    return end;
}

// Frames near the start, and near the end: TagLib searches both ways for them.
bool LooksLikeMpeg(QIODevice &file, qint64 start)
{
    constexpr qint64 longestFrame = 2881 + 4;
    const QByteArray head = ReadAt(file, start, SignatureWindow + longestFrame);
    bool first = false;
    for (qsizetype i = head.indexOf('\xFF'); i >= 0 && i < SignatureWindow; i = head.indexOf('\xFF', i + 1)) {
        if (MpegFramePairAt(head, i)) {
            first = true;
            break;
        }
    }
    if (!first)
        return false;
    const qint64 end = BeforeTrailingTags(file);
    const qint64 from = std::max(start, end - SignatureWindow - longestFrame);
    const QByteArray tail = ReadAt(file, from, end - from);
    for (qsizetype i = tail.lastIndexOf('\xFF'); i >= 0; i = i > 0 ? tail.lastIndexOf('\xFF', i - 1) : -1) {
        if (MpegFramePairAt(tail, i))
            return true;
    }
    return false;
}

bool IsModSignature(const QByteArray &tag)
{
    static const QList<QByteArray> known{"M.K.", "M!K!", "M&K!", "N.T.", "FLT4", "FLT8", "CD81", "OKTA", "OCTA"};
    if (tag.size() != 4)
        return false;
    if (known.contains(tag))
        return true;
    const auto digit = [&](int i) { return tag[i] >= '0' && tag[i] <= '9'; };
    return (digit(0) && tag.mid(1) == "CHN") || (digit(0) && digit(1) && (tag.mid(2) == "CH" || tag.mid(2) == "CN"))
        || (tag.startsWith("TDZ") && digit(3));
}
} // namespace

bool HasAudioSignature(QIODevice &file, const QString &extension)
{
    const AudioFormat format = FormatOfExtension(extension);
    if (format == AudioFormat::Unknown || file.size() < 4)
        return false;
    const QByteArray head = ReadAt(file, 0, 64);
    switch (format) {
    case AudioFormat::Mpeg:
    case AudioFormat::Flac:
    case AudioFormat::Ape:
    case AudioFormat::Musepack:
    case AudioFormat::TrueAudio: {
        // These readers skip an ID3v2 tag at the start.
        const qint64 start = AfterId3v2(file);
        if (start < 0 || start >= file.size())
            return false;
        if (format == AudioFormat::Mpeg)
            return LooksLikeMpeg(file, start);
        const QByteArray at = ReadAt(file, start, 8);
        switch (format) {
        case AudioFormat::Flac: return at.startsWith("fLaC");
        case AudioFormat::Ape: return at.startsWith("MAC ");
        case AudioFormat::TrueAudio: return at.startsWith("TTA1");
        default: // Musepack: SV8 ("MPCK" and a packet key) or SV7
            return (at.startsWith("MPCK") && at.size() >= 6 && std::isupper(quint8(at[4])) && std::isupper(quint8(at[5])))
                || (at.startsWith("MP+") && at.size() >= 4 && ((quint8(at[3]) & 0x0F) == 7 || (quint8(at[3]) & 0x0F) == 8));
        }
    }
    case AudioFormat::Ogg: {
        if (!head.startsWith(QByteArray("OggS\0", 5)))
            return false;
        // The length comes from the last page, which TagLib searches for from the end.
        const qint64 from = std::max<qint64>(0, file.size() - SignatureWindow);
        return ReadAt(file, from, file.size() - from).contains("OggS");
    }
    case AudioFormat::Wav: return head.size() >= 12 && head.startsWith("RIFF") && head.mid(8, 4) == "WAVE";
    case AudioFormat::Aiff:
        return head.size() >= 12 && head.startsWith("FORM") && (head.mid(8, 4) == "AIFF" || head.mid(8, 4) == "AIFC");
    case AudioFormat::Mp4: {
        static const QList<QByteArray> atoms{"ftyp", "moov", "mdat", "free", "skip", "wide"};
        return head.size() >= 8 && atoms.contains(head.mid(4, 4));
    }
    case AudioFormat::WavPack: return head.startsWith("wvpk");
    case AudioFormat::Asf: return head.startsWith(QByteArray::fromHex("3026B2758E66CF11A6D900AA0062CE6C"));
    case AudioFormat::It: return head.startsWith("IMPM");
    case AudioFormat::Xm: return head.startsWith("Extended Module: ");
    case AudioFormat::S3m: return head.size() >= 48 && head.mid(44, 4) == "SCRM";
    case AudioFormat::Mod: return IsModSignature(ReadAt(file, 1080, 4));
    case AudioFormat::Unknown: break;
    }
    return false;
}

// A byte order mark decides the encoding at once; without one the bytes are taken as UTF-8 if they
// are valid, else as Windows-1252. That order matters, because nearly any bytes can be read as
// Windows-1252, whereas accented text written in it is rarely valid UTF-8.
QString DecodePlainText(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        return decoder(bytes.mid(2));
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return FromWindows1252(bytes);
}

TImportedList ParseCueSheet(const QByteArray &bytes, const QString &name, const QString &folder)
{
    struct CueTrack
    {
        TImportedTrack track;
        int file = -1;        // the file in force at its start
        qint64 start = -1;    // in frames; -1 for a malformed time
        bool indexed = false; // an INDEX 01, or else an INDEX 00, was given
        bool atIndex01 = false;
        bool audio = true;
    };
    TImportedList list;
    QList<CueTrack> tracks;
    QStringList files;
    int disc = 0;
    // After a FILE line and before the next TRACK, TITLE and PERFORMER head that file, not
    // the track before it.
    bool fileHeading = false;
    const QString text = DecodePlainText(bytes);
    for (const QStringView line : SplitLines(text)) {
        const CueLine cue = SplitCueLine(line);
        if (cue.keyword.isEmpty())
            continue;
        CueTrack *current = tracks.isEmpty() ? nullptr : &tracks.last();
        const bool title = Is(cue.keyword, "TITLE");
        if (title || Is(cue.keyword, "PERFORMER")) {
            const QString value = OneLine(CueValue(cue.rest).toString());
            if (!current) {
                // The first heading is the album's.
                QString &field = title ? list.title : list.author;
                if (field.isEmpty())
                    field = value;
            } else if (!fileHeading) {
                (title ? current->track.title : current->track.performer) = value;
            }
        } else if (Is(cue.keyword, "FILE")) {
            QStringView type;
            QStringView file = CueValue(cue.rest, &type);
            // Unquoted, the name is all but the last word, the file's type.
            if (!cue.rest.startsWith(u'"')) {
                const qsizetype blank = file.lastIndexOf(u' ');
                if (blank > 0)
                    file = file.left(blank).trimmed();
            }
            files << file.toString();
            fileHeading = true;
        } else if (Is(cue.keyword, "TRACK")) {
            CueTrack t;
            t.track.number = LeadingNumber(Word(cue.rest, 0));
            t.audio = Is(Word(cue.rest, 1), "AUDIO");
            tracks.append(t);
            fileHeading = false;
            if (tracks.size() > MaxTracks)
                throw MivoraError(QCoreApplication::translate("TrackImport", "%1 lists more than %2 tracks.").arg(name).arg(MaxTracks));
        } else if (Is(cue.keyword, "INDEX") && current) {
            const QStringView number = Word(cue.rest, 0);
            const bool one = !number.isEmpty() && LeadingNumber(number) == 1;
            const bool zero = !number.isEmpty() && LeadingNumber(number) == 0 && IsDigit(number[0]);
            // A track starts at its INDEX 01, in the file in force there; without one, at
            // its INDEX 00.
            if (one || (zero && !current->atIndex01)) {
                current->indexed = true;
                current->atIndex01 = one;
                current->file = int(files.size()) - 1;
                current->start = CueFrames(Word(cue.rest, 1));
            }
        } else if (Is(cue.keyword, "REM") && Is(Word(cue.rest, 0), "DISCNUMBER")) {
            disc = LeadingNumber(Word(cue.rest, 1));
        }
    }
    if (tracks.isEmpty())
        throw MivoraError(QCoreApplication::translate("TrackImport", "%1 is not a CUE sheet: it lists no tracks.").arg(name));
    // A track without any index has no place on the disc.
    tracks.removeIf([](const CueTrack &t) { return !t.indexed; });

    // A track lasts until the next one starts in the same file (the gap before a track
    // counts with the track before it), else until its file ends, when the file is at
    // hand. A malformed start leaves both tracks around it without a length.
    QHash<int, int> fileLengthMs;
    for (int i = 0; i < tracks.size(); ++i) {
        CueTrack &t = tracks[i];
        if (t.start < 0)
            continue;
        if (i + 1 < tracks.size() && tracks[i + 1].file == t.file) {
            if (tracks[i + 1].start >= t.start)
                t.track.seconds = int(std::min<qint64>((tracks[i + 1].start - t.start) / 75, INT_MAX));
        } else if (!folder.isEmpty() && t.file >= 0) {
            if (!fileLengthMs.contains(t.file))
                fileLengthMs.insert(t.file, AudioLengthMs(LocalEntryPath(files[t.file], folder)));
            const qint64 ms = fileLengthMs.value(t.file);
            if (ms >= 0 && ms * 75 / 1000 >= t.start)
                t.track.seconds = int((ms * 75 / 1000 - t.start) / 75);
        }
    }
    for (CueTrack &t : tracks) {
        if (!t.audio)
            continue;
        if (t.track.title.isEmpty())
            t.track.title = QStringLiteral("Track %1").arg(TwoOrMoreDigits(t.track.number, 2));
        t.track.disc = disc;
        list.tracks.append(t.track);
    }
    if (list.tracks.isEmpty())
        throw MivoraError(QCoreApplication::translate("TrackImport", "%1 lists no audio tracks.").arg(name));
    FillAuthorFromTracks(list);
    return list;
}

TImportedList ParseM3u(const QByteArray &bytes, const QString &name, const QString &folder)
{
    TImportedList list;
    QList<int> fromExtinf;
    bool pending = false;
    TImportedTrack extinf;
    const QString text = DecodePlainText(bytes);
    for (const QStringView raw : SplitLines(text)) {
        const QStringView view = raw.trimmed();
        if (view.isEmpty())
            continue;
        if (view.startsWith(u'#')) {
            if (view.startsWith(QLatin1String("#EXTINF:"), Qt::CaseInsensitive)) {
                // "#EXTINF:seconds[ attributes],title"; an attribute's quoted value may
                // hold a comma.
                const QStringView rest = view.mid(8);
                qsizetype comma = -1;
                bool quoted = false;
                for (qsizetype i = 0; i < rest.size() && comma < 0; ++i) {
                    if (rest[i] == u'"')
                        quoted = !quoted;
                    else if (rest[i] == u',' && !quoted)
                        comma = i;
                }
                extinf = TImportedTrack();
                const QStringView head = comma < 0 ? rest : rest.left(comma);
                bool ok = false;
                const double seconds = Word(head, 0).toDouble(&ok);
                if (ok && seconds > 0 && seconds < INT_MAX)
                    extinf.seconds = int(seconds + 0.5);
                extinf.title = comma < 0 ? QString() : OneLine(rest.mid(comma + 1).toString());
                pending = !extinf.title.isEmpty() || extinf.seconds > 0;
            } else if (view.startsWith(QLatin1String("#PLAYLIST:"), Qt::CaseInsensitive)) {
                list.title = OneLine(view.mid(10).toString());
            } else if (view.startsWith(QLatin1String("#EXTALB:"), Qt::CaseInsensitive)) {
                if (list.title.isEmpty())
                    list.title = OneLine(view.mid(8).toString());
            } else if (view.startsWith(QLatin1String("#EXTART:"), Qt::CaseInsensitive)) {
                list.author = OneLine(view.mid(8).toString());
            }
            continue;
        }
        const QString line = view.toString();
        TImportedTrack track;
        if (pending && !extinf.title.isEmpty()) {
            track = extinf;
            fromExtinf << int(list.tracks.size());
            if (track.seconds < 0) {
                const int ms = AudioLengthMs(LocalEntryPath(line, folder));
                if (ms > 0)
                    track.seconds = (ms + 500) / 1000;
            }
        } else {
            track = EntryTrack(line, folder);
            if (pending && track.seconds < 0)
                track.seconds = extinf.seconds;
        }
        pending = false;
        list.tracks.append(track);
        CheckTrackCount(list, name);
    }
    if (list.tracks.isEmpty())
        throw MivoraError(QCoreApplication::translate("TrackImport", "%1 lists no tracks.").arg(name));
    SplitSharedArtist(list, fromExtinf);
    FillAuthorFromTracks(list);
    return list;
}

TImportedList ParsePls(const QByteArray &bytes, const QString &name, const QString &folder)
{
    struct Entry
    {
        QString file;
        QString title;
        int seconds = -1;
    };
    QMap<int, Entry> entries;
    bool inPlaylist = false;
    bool sawSection = false;
    const QString text = DecodePlainText(bytes);
    for (const QStringView raw : SplitLines(text)) {
        const QStringView line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            inPlaylist = Is(line, "[playlist]");
            sawSection = sawSection || inPlaylist;
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (!inPlaylist || eq <= 0)
            continue;
        // "File1", "Title1", "Length1": the key and one to six digits.
        const QStringView key = line.left(eq).trimmed();
        qsizetype digitsAt = key.size();
        while (digitsAt > 0 && IsDigit(key[digitsAt - 1]))
            --digitsAt;
        const QStringView which = key.left(digitsAt);
        const qsizetype digits = key.size() - digitsAt;
        if (digits < 1 || digits > 6 || !(Is(which, "File") || Is(which, "Title") || Is(which, "Length")))
            continue;
        const QStringView value = line.mid(eq + 1).trimmed();
        const int index = LeadingNumber(key.mid(digitsAt));
        if (!entries.contains(index) && entries.size() >= MaxTracks)
            throw MivoraError(QCoreApplication::translate("TrackImport", "%1 lists more than %2 tracks.").arg(name).arg(MaxTracks));
        Entry &e = entries[index];
        if (Is(which, "File")) {
            e.file = value.toString();
        } else if (Is(which, "Title")) {
            e.title = OneLine(value.toString());
        } else {
            bool ok = false;
            const int seconds = value.toInt(&ok);
            e.seconds = ok && seconds > 0 ? seconds : -1;
        }
    }
    if (!sawSection)
        throw MivoraError(QCoreApplication::translate("TrackImport", "%1 is not a PLS playlist.").arg(name));
    TImportedList list;
    for (const Entry &e : std::as_const(entries)) {
        if (e.file.isEmpty() && e.title.isEmpty())
            continue;
        TImportedTrack track;
        if (!e.title.isEmpty()) {
            track.title = e.title;
        } else {
            track = EntryTrack(e.file, folder);
        }
        if (e.seconds > 0)
            track.seconds = e.seconds;
        list.tracks.append(track);
    }
    if (list.tracks.isEmpty())
        throw MivoraError(QCoreApplication::translate("TrackImport", "%1 lists no tracks.").arg(name));
    FillAuthorFromTracks(list);
    return list;
}

TImportedList ReadAudioFiles(const QStringList &paths)
{
    if (paths.size() > MaxTracks)
        throw MivoraError(QCoreApplication::translate("TrackImport", "More than %1 audio files were chosen.").arg(MaxTracks));
    QList<AudioTags> all;
    for (const QString &path : paths)
        all.append(ReadAudioTags(path));
    // By disc, then track number; files without a number after the numbered ones of their
    // disc, in the order they came.
    std::stable_sort(all.begin(), all.end(), [](const AudioTags &a, const AudioTags &b) {
        const int discA = std::max(a.track.disc, 1), discB = std::max(b.track.disc, 1);
        if (discA != discB)
            return discA < discB;
        const int numA = a.track.number > 0 ? a.track.number : INT_MAX;
        const int numB = b.track.number > 0 ? b.track.number : INT_MAX;
        return numA < numB;
    });
    TImportedList list;
    QStringList albums, albumArtists;
    for (const AudioTags &t : all) {
        list.tracks.append(t.track);
        albums << t.album;
        albumArtists << t.albumArtist;
    }
    list.title = Shared(albums);
    list.author = Shared(albumArtists);
    FillAuthorFromTracks(list);
    return list;
}

TImportedList ReadTrackSource(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        throw MivoraError(QCoreApplication::translate("TrackImport", "%1 does not exist.").arg(Native(path)));
    if (info.isDir()) {
        QDir dir(path);
        const QStringList cues = dir.entryList({QStringLiteral("*.cue")}, QDir::Files);
        // An album ripped to one image file comes with its CUE sheet: that has the tracks.
        if (cues.size() == 1)
            return ReadTrackSource(dir.filePath(cues.first()));
        QCollator collator;
        collator.setNumericMode(true);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        const auto audioIn = [&](const QDir &d) {
            CheckCancelled();
            QStringList names;
            for (const QString &n : d.entryList(QDir::Files | QDir::Readable))
                if (IsAudio(n))
                    names << n;
            std::sort(names.begin(), names.end(), collator);
            QStringList result;
            for (const QString &n : names)
                result << d.filePath(n);
            return result;
        };
        QStringList files = audioIn(dir);
        if (files.isEmpty()) {
            // One folder a disc.
            QStringList subfolders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
            std::sort(subfolders.begin(), subfolders.end(), collator);
            for (const QString &sub : subfolders) {
                files += audioIn(QDir(dir.filePath(sub)));
                if (files.size() > MaxTracks)
                    break;
            }
        }
        if (files.isEmpty())
            throw MivoraError(QCoreApplication::translate("TrackImport", "%1 holds no audio files.").arg(Native(path)));
        if (files.size() > MaxTracks)
            throw MivoraError(QCoreApplication::translate("TrackImport", "%1 holds more than %2 audio files.").arg(Native(path)).arg(MaxTracks));
        return ReadAudioFiles(files);
    }
    const QString extension = Extension(path);
    if (IsTextList(extension)) {
        const QByteArray bytes = ReadTextList(path);
        const QString folder = info.absolutePath();
        const QString name = Native(path);
        if (extension == QLatin1String("cue"))
            return ParseCueSheet(bytes, name, folder);
        if (extension == QLatin1String("pls"))
            return ParsePls(bytes, name, folder);
        return ParseM3u(bytes, name, folder);
    }
    return ReadAudioFiles({path});
}

// 3725 seconds give 1:02:05 and 215 seconds give 3:35; a negative length, meaning unknown, gives
// an empty text.
QString FormatTrackLength(int seconds)
{
    if (seconds < 0)
        return {};
    const int h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    if (h > 0)
        return QStringLiteral("%1:%2:%3").arg(h).arg(TwoOrMoreDigits(m, 2), TwoOrMoreDigits(s, 2));
    return QStringLiteral("%1:%2").arg(m).arg(TwoOrMoreDigits(s, 2));
}

// Numbers come from the position in the list, not from the tags. With both options on, the third
// track, named Song, by B on an album by A and 215 seconds long, becomes "03. B - Song (3:35)"; a
// performer equal to the author is left out.
QStringList TrackLinesOf(const TImportedList &list, const TTrackImportOptions &options)
{
    // At least two digits, and as many as the track count has, so a list of 100 tracks starts at
    // 001 and its numbers line up.
    const int width = std::max(2, int(QString::number(list.tracks.size()).size()));
    QStringList lines;
    for (int i = 0; i < list.tracks.size(); ++i) {
        const TImportedTrack &t = list.tracks[i];
        QString line = t.title;
        if (!t.performer.isEmpty() && t.performer != list.author)
            line = t.performer + QStringLiteral(" - ") + line;
        if (options.numberTracks)
            line = TwoOrMoreDigits(i + 1, width) + QStringLiteral(". ") + line;
        if (options.appendLengths && t.seconds >= 0)
            line += QStringLiteral(" (") + FormatTrackLength(t.seconds) + QLatin1Char(')');
        lines << line;
    }
    return lines;
}

TTrackImportResult ImportTracks(const QStringList &paths, const TTrackImportOptions &options)
{
    if (paths.isEmpty())
        throw MivoraError(QCoreApplication::translate("TrackImport", "No file was chosen to import tracks from."));
    TImportedList list;
    if (paths.size() == 1) {
        list = ReadTrackSource(paths.first());
    } else {
        for (const QString &p : paths) {
            if (QFileInfo(p).isDir() || IsTextList(Extension(p)))
                throw MivoraError(QCoreApplication::translate("TrackImport", "Choose one CUE sheet, playlist or folder, or any number of audio files."));
        }
        list = ReadAudioFiles(paths);
    }
    if (list.tracks.isEmpty())
        throw MivoraError(QCoreApplication::translate("TrackImport", "%1 lists no tracks.").arg(Native(paths.first())));
    return {list.title, list.author, TrackLinesOf(list, options)};
}

QString TrackImportFileFilter()
{
    QStringList audio;
    for (const QString &e : AudioExtensions())
        audio << QStringLiteral("*.") + e;
    const QString lists = QStringLiteral("*.cue *.m3u *.m3u8 *.pls");
    return QCoreApplication::translate("TrackImport", "Track lists (%1 %2);;CUE sheets (*.cue);;Playlists (*.m3u *.m3u8 *.pls);;"
                          "Audio files (%2);;All files (*)")
        .arg(lists, audio.join(QLatin1Char(' ')));
}

int runTrackImportCommand(const QStringList &arguments, std::FILE *out, std::FILE *err)
{
    TTrackImportOptions options;
    QStringList paths;
    bool wrong = arguments.value(0) != QLatin1String("--tracks-from");
    for (int i = 1; i < arguments.size() && !wrong; ++i) {
        const QString &a = arguments[i];
        if (a == QLatin1String("--number"))
            options.numberTracks = true;
        else if (a == QLatin1String("--lengths"))
            options.appendLengths = true;
        else if (a.startsWith(QLatin1String("--")))
            wrong = true;
        else
            paths << a;
    }
    if (wrong || paths.isEmpty()) {
        std::fprintf(err, "%s\n", Usage);
        return 2;
    }
    QString message;
    try {
        const TTrackImportResult result = ImportTracks(paths, options);
        QByteArray text;
        for (const QString &line : result.lines)
            text += line.toUtf8() + '\n';
        if (std::fwrite(text.constData(), 1, size_t(text.size()), out) == size_t(text.size())
            && std::fflush(out) == 0)
            return 0;
        message = QCoreApplication::translate("TrackImport", "cannot write to standard output: %1")
                      .arg(QString::fromLocal8Bit(std::strerror(errno)));
    } catch (const MivoraError &e) {
        message = e.message();
    } catch (const std::exception &e) {
        message = QString::fromLocal8Bit(e.what());
    }
    std::fprintf(err, "mivora: %s\n", OneLine(message).toUtf8().constData());
    std::fflush(err);
    return 1;
}

bool runTrackImportCommandLine(int argc, char **argv, int &exitCode)
{
    if (argc < 2 || std::strcmp(argv[1], "--tracks-from") != 0)
        return false;
    // Only for the messages' language.
    QCoreApplication app(argc, argv);
    const Translations translations;
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QFile::decodeName(argv[i]);
    exitCode = runTrackImportCommand(arguments, stdout, stderr);
    return true;
}

TrackImportCancelScope::TrackImportCancelScope(const std::atomic_bool *flag)
{
    cancelFlag = flag;
}

TrackImportCancelScope::~TrackImportCancelScope()
{
    cancelFlag = nullptr;
}

// Its own pool: a cancelled job may still finish its last file while the next one runs.
QThreadPool &TrackImportPool()
{
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool(QCoreApplication::instance());
        p->setMaxThreadCount(4);
        return p;
    }();
    return *pool;
}

struct TTrackImportJob::Shared
{
    std::atomic_bool cancelled = false;
    QMutex mutex; // guards job, which the job's destructor clears
    TTrackImportJob *job = nullptr;
    bool ok = false;
    TTrackImportResult result;
    QString error;
};

TTrackImportJob::TTrackImportJob(QObject *parent) : QObject(parent) {}

TTrackImportJob::~TTrackImportJob()
{
    if (m_shared) {
        m_shared->cancelled = true;
        const QMutexLocker lock(&m_shared->mutex);
        m_shared->job = nullptr;
    }
}

void TTrackImportJob::start(const QStringList &paths, const TTrackImportOptions &options)
{
    cancel();
    m_shared = std::make_shared<Shared>();
    m_shared->job = this;
    m_state = State::Running;
    m_result = {};
    m_error.clear();
    std::shared_ptr<Shared> shared = m_shared;
    TrackImportPool().start([shared, paths, options] {
        bool cancelled = false;
        try {
            const TrackImportCancelScope scope(&shared->cancelled);
            shared->result = ImportTracks(paths, options);
            shared->ok = true;
        } catch (const MivoraError &e) {
            shared->error = e.message();
        } catch (const TrackImportCancelled &) {
            cancelled = true;
        } catch (const std::exception &e) {
            shared->error = QString::fromLocal8Bit(e.what());
        }
        if (cancelled)
            return;
        const QMutexLocker lock(&shared->mutex);
        if (shared->job)
            QMetaObject::invokeMethod(shared->job, &TTrackImportJob::deliver, Qt::QueuedConnection);
    });
}

void TTrackImportJob::cancel()
{
    if (!m_shared || m_state != State::Running)
        return;
    m_shared->cancelled = true;
    {
        const QMutexLocker lock(&m_shared->mutex);
        m_shared->job = nullptr;
    }
    m_shared.reset();
    m_state = State::Cancelled;
    emit finished();
}

void TTrackImportJob::deliver()
{
    // A call posted by a job that was cancelled or replaced since.
    if (m_state != State::Running || !m_shared)
        return;
    const std::shared_ptr<Shared> shared = std::move(m_shared);
    if (shared->ok) {
        m_result = shared->result;
        m_state = State::Done;
    } else {
        m_error = shared->error;
        m_state = State::Failed;
    }
    emit finished();
}

namespace {
// Shorter imports end before the note could be read.
constexpr int NoteAfterMs = 250;
} // namespace

std::optional<TTrackImportResult> ImportTracksWithNote(QWidget *parent, const QStringList &paths,
                                                       const TTrackImportOptions &options)
{
    TTrackImportJob job;
    QEventLoop loop;
    QObject::connect(&job, &TTrackImportJob::finished, &loop, &QEventLoop::quit);
    QTimer later;
    later.setSingleShot(true);
    QObject::connect(&later, &QTimer::timeout, &loop, &QEventLoop::quit);
    job.start(paths, options);
    later.start(NoteAfterMs);
    // Painting and timers go on; clicks and keys wait for the moment before the note.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (job.state() == TTrackImportJob::State::Running) {
        QProgressDialog note(QCoreApplication::translate("TrackImport", "Reading the tracks..."), QCoreApplication::translate("TrackImport", "Cancel"), 0, 0, parent);
        note.setWindowTitle(QCoreApplication::translate("TrackImport", "Import"));
        note.setAccessibleName(QCoreApplication::translate("TrackImport", "Reading the tracks"));
        note.setWindowModality(Qt::ApplicationModal);
        // Over the wizard's pages, which stay on top.
        note.setWindowFlag(Qt::WindowStaysOnTopHint);
        note.setAutoClose(false);
        note.setAutoReset(false);
        note.setMinimumDuration(0);
        QObject::connect(&note, &QProgressDialog::canceled, &job, &TTrackImportJob::cancel);
        note.show();
        if (job.state() == TTrackImportJob::State::Running)
            loop.exec();
        note.hide();
    }
    switch (job.state()) {
    case TTrackImportJob::State::Done: return job.result();
    case TTrackImportJob::State::Failed: throw MivoraError(job.error());
    default: return std::nullopt;
    }
}
