#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdio>
#include <memory>
#include <optional>

class QIODevice;
class QThreadPool;
class QWidget;

// Track lists for the wizard from what already lies on disk: a CUE sheet, an M3U/M3U8
// or PLS playlist, a folder of audio files or a selection of them (tags read with
// TagLib). Every reader either returns a whole list or throws MivoraError with the
// message for the user; nothing is ever returned half read.

struct TTrackImportOptions
{
    bool numberTracks = false;  // "01. Title"
    bool appendLengths = false; // "Title (3:45)" where the length is known
};

struct TImportedTrack
{
    QString title;
    QString performer; // empty when unknown
    int disc = 0;      // 0 when unknown
    int number = 0;    // 0 when unknown
    int seconds = -1;  // negative when unknown
};

struct TImportedList
{
    QString title;  // album or disc title; empty when unknown
    QString author; // album performer; empty when unknown or not shared
    QList<TImportedTrack> tracks;
};

// What the wizard fills: the title and author fields (when they are empty) and the
// track box, one line a track.
struct TTrackImportResult
{
    QString title;
    QString author;
    QStringList lines;
};

// --- readers (throw MivoraError) ---------------------------------------------------

// A CUE sheet, playlist or audio file by its extension, or a folder of audio files.
TImportedList ReadTrackSource(const QString &path);
// Several audio files, sorted by disc and track number.
TImportedList ReadAudioFiles(const QStringList &paths);

// Parsers of the text formats. name is the file's name for messages; folder is where
// relative entries (a CUE sheet's FILE, a playlist's files) are looked up, or empty to
// look nothing up.
TImportedList ParseCueSheet(const QByteArray &bytes, const QString &name, const QString &folder = {});
TImportedList ParseM3u(const QByteArray &bytes, const QString &name, const QString &folder = {});
TImportedList ParsePls(const QByteArray &bytes, const QString &name, const QString &folder = {});

// Text of unknown encoding: a byte-order mark (UTF-8, UTF-16) decides; else valid UTF-8
// is taken as UTF-8 and anything else as Windows-1252.
QString DecodePlainText(const QByteArray &bytes);

// Whether a file's first and last bytes are those of the audio format that TagLib reads
// for the extension (after an ID3v2 tag where the format allows one). TagLib would
// search the whole of a file that is not, a gigabyte in a minute, so nothing else
// reaches it.
bool HasAudioSignature(QIODevice &file, const QString &extension);

// Stops the readers on this thread, between two files, once *flag is set: they then
// throw TrackImportCancelled. One scope a thread at a time.
struct TrackImportCancelled
{
};
class TrackImportCancelScope
{
public:
    explicit TrackImportCancelScope(const std::atomic_bool *flag);
    ~TrackImportCancelScope();
    TrackImportCancelScope(const TrackImportCancelScope &) = delete;
    TrackImportCancelScope &operator=(const TrackImportCancelScope &) = delete;
};

// --- lines -------------------------------------------------------------------------

// "3:45", "1:02:03"; empty for an unknown length.
QString FormatTrackLength(int seconds);

// One line a track: "Performer - Title" where the track's performer is not the
// list's author, numbered "01. " and with " (3:45)" appended as the options ask.
QStringList TrackLinesOf(const TImportedList &list, const TTrackImportOptions &options);

// A reader and the lines in one go: one path is read as ReadTrackSource does, several
// as audio files.
TTrackImportResult ImportTracks(const QStringList &paths, const TTrackImportOptions &options);

// ImportTracks on a worker thread. finished() comes on the thread that called start(),
// once, after the result, the error or the cancel. After cancel() no result is given,
// whatever the worker still does; the worker stops at the next file.
class TTrackImportJob : public QObject
{
    Q_OBJECT
public:
    enum class State { Idle, Running, Done, Failed, Cancelled };
    explicit TTrackImportJob(QObject *parent = nullptr);
    ~TTrackImportJob() override;

    void start(const QStringList &paths, const TTrackImportOptions &options);
    void cancel();
    State state() const { return m_state; }
    const TTrackImportResult &result() const { return m_result; }
    const QString &error() const { return m_error; }

signals:
    void finished();

private:
    struct Shared;
    void deliver();
    std::shared_ptr<Shared> m_shared;
    State m_state = State::Idle;
    TTrackImportResult m_result;
    QString m_error;
};

// The threads the jobs run on; a cancelled job may still be finishing its file there.
QThreadPool &TrackImportPool();

// The wizard's import: the job with the window painting; after a moment a note with
// Cancel comes up. Empty when the user cancelled; throws MivoraError for a failure.
std::optional<TTrackImportResult> ImportTracksWithNote(QWidget *parent, const QStringList &paths,
                                                       const TTrackImportOptions &options);

// The file name filter of the import dialog.
QString TrackImportFileFilter();

// --- command line ------------------------------------------------------------------

// "--tracks-from FILE_OR_FOLDER... [--number] [--lengths]": prints the track lines,
// without a display. Returns true when argv asked for it; exitCode then holds 0, 1 for
// a failed import (one line on standard error) or 2 for a wrong call.
bool runTrackImportCommandLine(int argc, char **argv, int &exitCode);
int runTrackImportCommand(const QStringList &arguments, std::FILE *out, std::FILE *err);
