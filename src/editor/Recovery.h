#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

#include "document/CoverDocument.h"

class EditorContext;
class QLockFile;
class QWidget;

// Recovery after a crash. While the cover set has unsaved changes it is written every
// 30 seconds (and at once when asked, before a risky step such as printing) to a file
// of its own in the user's state folder; a clean save, New or the end of the run
// removes it. Each running copy has its own file, named by its process id, and holds a
// lock beside it for its whole run, so a live copy's file is never offered to another.

// $XDG_STATE_HOME/Mivora, or ~/.local/state/Mivora.
QString RecoveryFolder();

// What a recovery file holds.
struct RecoveredCovers
{
    QString path;         // the recovery file
    QString originalFile; // the cover file it was opened from; empty for a new one
    QDateTime written;    // when it was written (local time)
    CoverDocument document; // once read whole (ReadRecoveredCovers)
};

// The bytes of a recovery file, and back; Read returns false for anything else.
QByteArray EncodeRecoveryFile(const CoverDocument &document, const QString &originalFile,
                              const QDateTime &written);
bool DecodeRecoveryFile(const QByteArray &bytes, RecoveredCovers &out);
// Reads the whole file at covers.path into covers.document; false when it cannot.
bool ReadRecoveredCovers(RecoveredCovers &covers);

// Writes the recovery file of one running copy.
class RecoveryKeeper : public QObject
{
    Q_OBJECT
public:
    static constexpr int IntervalMs = 30 * 1000;

    // `id` names the files (the process id unless a test gives one).
    RecoveryKeeper(EditorContext &editor, const QString &folder, const QString &id,
                   QObject *parent = nullptr);
    ~RecoveryKeeper() override;

    QString filePath() const;
    // The interval of the writes (IntervalMs unless a test shortens it).
    void setIntervalMs(int ms) { m_timer.setInterval(ms); }
    // Writes the cover set now when it has unsaved changes, else removes the file.
    // A failure to write is reported as a warning only: it must never stop an edit.
    void writeNow();
    // Removes the file (the cover set was saved, cleared or the run ends).
    void remove();

private:
    EditorContext &m_editor;
    QString m_folder;
    QString m_id;
    QTimer m_timer;
    std::unique_ptr<QLockFile> m_lock;
};

// The recovery files left by copies that are no longer running, oldest first. Listing
// reads only the start of each file (its header and the record's stream), so it costs
// about the same however large or damaged the files are, and takes no lock; a file that
// cannot be read is renamed to NAME.unreadable, out of the list for good.
class RecoveredList
{
public:
    explicit RecoveredList(const QString &folder);
    ~RecoveredList();
    RecoveredList(const RecoveredList &) = delete;
    RecoveredList &operator=(const RecoveredList &) = delete;

    const QList<RecoveredCovers> &covers() const { return m_covers; }
    // The files moved aside by this listing, under their new names.
    const QStringList &movedAside() const { return m_movedAside; }
    // Takes a listed file's lock before it is offered, so that two starting copies never
    // both offer it; false when another copy holds it or the file has gone. Held until
    // discard, moveAside or the end of the list.
    bool claim(const RecoveredCovers &covers);
    // Removes a listed file with its lock.
    void discard(const RecoveredCovers &covers);
    // Renames a listed file that turned out unreadable as a whole, and drops its lock;
    // gives the new name, or nothing when it could not be renamed.
    QString moveAside(const RecoveredCovers &covers);

private:
    void release(const RecoveredCovers &covers);

    QString m_folder;
    QList<RecoveredCovers> m_covers;
    QHash<QString, std::shared_ptr<QLockFile>> m_locks; // by file, the claimed ones
    QStringList m_movedAside;
};

// Removes the locks of copies that are gone (killed runs leave theirs behind) and whose
// recovery file is gone too; a live copy's lock stays, and so does the lock of a file
// still to be offered (claiming it takes the lock over). OfferRecoveredCovers runs it on
// a worker thread.
void RemoveStaleRecoveryLocks(const QString &folder);

// The one message about recovery files moved aside, or empty.
QString DescribeMovedAside(const QStringList &movedAside);

// Opens a recovered cover set in the editor: as changed, under its original file name
// (compared with that file as it is on disk, when it can be read).
void OpenRecoveredCovers(EditorContext &editor, const RecoveredCovers &covers);

// At start: offers each recovered cover set (original name and time); taking one opens
// it as changed, declining removes it. Shown over `parent` through the dialog seam.
void OfferRecoveredCovers(EditorContext &editor, QWidget *parent, const QString &folder = RecoveryFolder());

// The keeper of the editor (made by ConnectRecovery), or nullptr.
RecoveryKeeper *RecoveryKeeperOf(EditorContext &editor);
// Makes the editor's keeper for this process. Run once with the main window.
void ConnectRecovery(EditorContext &editor);
// Writes the recovery file at once; for the print commands to call before printing.
void WriteRecoveryNow(EditorContext &editor);
