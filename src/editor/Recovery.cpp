#include "editor/Recovery.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QLockFile>
#include <QSysInfo>
#include <QThreadPool>

#include <algorithm>
#include <cerrno>
#include <csignal>

#include "common/SafeFile.h"
#include "document/CoverFile.h"
#include "editor/EditorContext.h"
#include "editor/ElementRecords.h"
#include "editor/UndoStack.h"
#include "ui/Dialogs.h"

namespace {

const QByteArray Magic = QByteArrayLiteral("MivoraRecovery 1\n");
constexpr qint64 MaxRecoveryBytes = MaxCoverFileBytes + 64 * 1024;
// What listing reads of a file: the header line (a path and a time) and the record's
// stream, which level 1 never makes longer than deflateBound(52944), about 53 KB.
constexpr qint64 RecoveryHeadBytes = 256 * 1024;
const QString AsideSuffix = QStringLiteral(".unreadable");

QString dataPath(const QString &folder, const QString &id)
{
    return QDir(folder).filePath(QStringLiteral("recovery-%1.mvr").arg(id));
}

QString lockPath(const QString &folder, const QString &id)
{
    return QDir(folder).filePath(QStringLiteral("recovery-%1.lock").arg(id));
}

// The 9 is the length of "recovery-" and the 4 that of ".mvr": "recovery-42-7.mvr" has 17
// characters, so 4 are taken from index 9, giving "42-7".
QString idOf(const QString &dataFileName)
{
    // recovery-<id>.mvr
    return dataFileName.mid(9, dataFileName.size() - 9 - 4);
}

} // namespace

QString RecoveryFolder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative value is ignored like an empty one; otherwise the folder would depend on the
    // directory the program was started from.
    if (state.isEmpty() || !QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/Mivora");
}

QByteArray EncodeRecoveryFile(const CoverDocument &document, const QString &originalFile,
                              const QDateTime &written)
{
    QJsonObject header;
    header[QStringLiteral("file")] = originalFile;
    header[QStringLiteral("time")] = written.toUTC().toString(Qt::ISODateWithMs);
    QByteArray bytes = Magic;
    bytes += QJsonDocument(header).toJson(QJsonDocument::Compact);
    bytes += '\n';
    bytes += EncodeCoverFile(document);
    return bytes;
}

namespace {
// The header's fields, and where the cover file's bytes start; -1 when it is no header.
qsizetype DecodeRecoveryHeader(const QByteArray &bytes, RecoveredCovers &out)
{
    if (!bytes.startsWith(Magic))
        return -1;
    const qsizetype end = bytes.indexOf('\n', Magic.size());
    if (end < 0)
        return -1;
    QJsonParseError error;
    const QJsonDocument header = QJsonDocument::fromJson(bytes.mid(Magic.size(), end - Magic.size()), &error);
    if (error.error != QJsonParseError::NoError || !header.isObject())
        return -1;
    out.originalFile = header[QStringLiteral("file")].toString();
    out.written = QDateTime::fromString(header[QStringLiteral("time")].toString(), Qt::ISODateWithMs).toLocalTime();
    return end + 1;
}
} // namespace

bool DecodeRecoveryFile(const QByteArray &bytes, RecoveredCovers &out)
{
    RecoveredCovers got;
    const qsizetype body = DecodeRecoveryHeader(bytes, got);
    if (body < 0)
        return false;
    const CoverReadResult cover = ReadCoverBytes(QByteArrayView(bytes).sliced(body));
    if (cover.status != CoverReadStatus::Record)
        return false;
    out.originalFile = got.originalFile;
    out.written = got.written;
    out.document = cover.document;
    return true;
}

bool ReadRecoveredCovers(RecoveredCovers &covers)
{
    const FileReadResult read = ReadRegularFile(covers.path, MaxRecoveryBytes);
    return read.status == FileReadStatus::Ok && DecodeRecoveryFile(read.data, covers);
}

// --- the keeper --------------------------------------------------------------------------

RecoveryKeeper::RecoveryKeeper(EditorContext &editor, const QString &folder, const QString &id, QObject *parent)
    : QObject(parent), m_editor(editor), m_folder(folder), m_id(id)
{
    setObjectName(QStringLiteral("RecoveryKeeper"));
    QDir().mkpath(m_folder);
    QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_lock = std::make_unique<QLockFile>(lockPath(m_folder, m_id));
    // Zero turns off expiry by age. With the default of 30 seconds, another copy could take over
    // the lock of one that is still running; a lock whose process has died can still be taken.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0))
        qWarning("Cannot lock the recovery file %s", qPrintable(filePath()));

    m_timer.setInterval(IntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &RecoveryKeeper::writeNow);
    m_timer.start();
    ElementStore &store = editor.elements();
    connect(&store, &ElementStore::changedStateChanged, this, [this](bool changed) {
        if (!changed)
            remove();
    });
    connect(&editor, &EditorContext::closing, this, &RecoveryKeeper::remove);
}

RecoveryKeeper::~RecoveryKeeper()
{
    // The data file goes before the lock is released, so another starting copy cannot list it in
    // between. As a child of the editor the keeper is destroyed after the editor's own members, so
    // remove() must not use m_editor.
    remove();
    if (m_lock)
        m_lock->unlock();
}

QString RecoveryKeeper::filePath() const
{
    return dataPath(m_folder, m_id);
}

void RecoveryKeeper::writeNow()
{
    if (!m_editor.elements().isChanged()) {
        remove();
        return;
    }
    const QByteArray bytes = EncodeRecoveryFile(m_editor.model().document(), m_editor.elements().CurrentFileName(),
                                                QDateTime::currentDateTime());
    const QString error = WriteFileAtomically(filePath(), bytes);
    if (!error.isEmpty())
        qWarning("Cannot write the recovery file %s: %s", qPrintable(filePath()), qPrintable(error));
}

void RecoveryKeeper::remove()
{
    QFile::remove(filePath());
}

// --- after a crash -----------------------------------------------------------------------

namespace {
enum class LockOwner { None, Gone, Alive };

// Whose lock it is, read without taking it: taking a lock writes and syncs a file of its
// own, tens of milliseconds each on a busy disk.
LockOwner OwnerOfLock(const QString &path)
{
    if (!QFileInfo::exists(path))
        return LockOwner::None;
    QLockFile lock(path);
    qint64 pid = 0;
    QString host, program;
    if (!lock.getLockInfo(&pid, &host, &program) || pid <= 0)
        return LockOwner::Alive; // not ours to judge: left alone
    if (!host.isEmpty() && host != QSysInfo::machineHostName())
        return LockOwner::Alive;
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH ? LockOwner::Gone : LockOwner::Alive;
}
} // namespace

RecoveredList::RecoveredList(const QString &folder) : m_folder(folder)
{
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("recovery-*.mvr")},
                                                         QDir::Files, QDir::Time | QDir::Reversed);
    for (const QFileInfo &info : files) {
        // A live copy holds its lock (so does another copy offering this file now).
        if (OwnerOfLock(lockPath(folder, idOf(info.fileName()))) == LockOwner::Alive)
            continue;
        RecoveredCovers covers;
        covers.path = info.filePath();
        // The start is enough to tell a file we wrote: the header and a whole record.
        const FileReadResult head = ReadRegularFileHead(info.filePath(), MaxRecoveryBytes, RecoveryHeadBytes);
        const qsizetype body = head.status == FileReadStatus::Ok ? DecodeRecoveryHeader(head.data, covers) : -1;
        if (body < 0 || ReadCoverBytes(QByteArrayView(head.data).sliced(body)).status != CoverReadStatus::Record) {
            // Never offered, and never read again at the next start. No lock is needed:
            // of two copies starting at once, one rename wins and only that one tells.
            const QString aside = info.filePath() + AsideSuffix;
            if (QFile::rename(info.filePath(), aside))
                m_movedAside.append(aside);
            continue;
        }
        m_covers.append(covers);
    }
}

RecoveredList::~RecoveredList()
{
    for (const auto &lock : std::as_const(m_locks))
        lock->unlock();
}

bool RecoveredList::claim(const RecoveredCovers &covers)
{
    if (m_locks.contains(covers.path))
        return true;
    // Taken one at a time, when it is offered: taking a lock syncs a file of its own.
    auto lock = std::make_shared<QLockFile>(lockPath(m_folder, idOf(QFileInfo(covers.path).fileName())));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return false;
    // Another copy may have taken it (and removed it) since the listing.
    if (!QFileInfo::exists(covers.path)) {
        lock->unlock();
        return false;
    }
    m_locks.insert(covers.path, lock);
    return true;
}

void RecoveredList::release(const RecoveredCovers &covers)
{
    if (const auto lock = m_locks.take(covers.path))
        lock->unlock(); // removes the lock file
    m_covers.removeIf([&covers](const RecoveredCovers &c) { return c.path == covers.path; });
}

void RecoveredList::discard(const RecoveredCovers &covers)
{
    QFile::remove(covers.path);
    release(covers);
}

QString RecoveredList::moveAside(const RecoveredCovers &covers)
{
    QString aside = covers.path + AsideSuffix;
    QFile::remove(aside);
    if (QFile::rename(covers.path, aside))
        m_movedAside.append(aside);
    else
        aside.clear();
    release(covers);
    return aside;
}

void RemoveStaleRecoveryLocks(const QString &folder)
{
    const QStringList locks = QDir(folder).entryList({QStringLiteral("recovery-*.lock")}, QDir::Files);
    for (const QString &name : locks) {
        // A file still there is the listing's: its lock goes when it is taken or declined.
        const QString id = name.mid(9, name.size() - 9 - 5);
        if (QFileInfo::exists(dataPath(folder, id)))
            continue;
        const QString path = QDir(folder).filePath(name);
        if (OwnerOfLock(path) == LockOwner::Gone)
            QFile::remove(path);
    }
}

QString DescribeMovedAside(const QStringList &movedAside)
{
    if (movedAside.isEmpty())
        return QString();
    if (movedAside.size() == 1)
        return QCoreApplication::translate("Recovery", "A recovery file could not be read and was moved aside, so that it is not "
                              "offered again:\n\n%1")
            .arg(movedAside.first());
    return QCoreApplication::translate("Recovery", "%1 recovery files could not be read and were moved aside, so that they are not "
                          "offered again:\n\n%2")
        .arg(movedAside.size())
        .arg(movedAside.join(u'\n'));
}

void OpenRecoveredCovers(EditorContext &editor, const RecoveredCovers &covers)
{
    ElementStore &store = editor.elements();
    editor.selection().Clear();
    store.RemoveAllElements();
    store.setCurrentFileName(covers.originalFile);
    // "Changed" compares with the file as it is on disk.
    if (!covers.originalFile.isEmpty()) {
        const CoverReadResult original = ReadCoverFile(covers.originalFile);
        if (original.status == CoverReadStatus::Record)
            LoadDocument(editor, original.document, covers.originalFile);
    }
    // The original is loaded only to be the state marked unchanged; the recovered elements then
    // replace it. If this makes the keeper delete its own file, the offered one is not affected,
    // because it has another id.
    store.setChanged(false);
    store.RemoveAllElements();
    LoadDocument(editor, covers.document, covers.originalFile);
    store.setChanged(true);
    if (UndoHistory *history = UndoHistoryOf(editor))
        history->clear();
}

void OfferRecoveredCovers(EditorContext &editor, QWidget *parent, const QString &folder)
{
    RecoveredList list(folder);
    // Housekeeping that no question waits for: a few hundred stale locks take as many
    // changes to the folder.
    QThreadPool::globalInstance()->start([folder] { RemoveStaleRecoveryLocks(folder); });
    const QString aside = DescribeMovedAside(list.movedAside());
    if (!aside.isEmpty())
        Dialogs::current().tell(parent, QStringLiteral("Mivora"), aside, QMessageBox::Warning);
    const QList<RecoveredCovers> found = list.covers();
    for (RecoveredCovers covers : found) {
        if (!list.claim(covers))
            continue; // another starting copy offers it
        const QString name = covers.originalFile.isEmpty() ? QCoreApplication::translate("Recovery", "Untitled (a new cover set)")
                                                           : covers.originalFile;
        const QString text =
            QCoreApplication::translate("Recovery", "Mivora was not closed properly. A cover set with unsaved changes was "
                           "recovered:\n\n%1\nSaved automatically on %2.\n\nDo you want to open it?")
                .arg(name, QLocale().toString(covers.written, QLocale::LongFormat));
        const QMessageBox::StandardButton answer =
            Dialogs::current().ask(parent, QStringLiteral("Mivora"), text,
                                   QMessageBox::Yes | QMessageBox::No, QMessageBox::Question);
        if (answer == QMessageBox::Yes) {
            // Listing read only the start; a file that changed since then is moved aside.
            if (!ReadRecoveredCovers(covers)) {
                const QString moved = list.moveAside(covers);
                Dialogs::current().tell(parent, QStringLiteral("Mivora"),
                                        DescribeMovedAside({moved.isEmpty() ? covers.path : moved}),
                                        QMessageBox::Warning);
                continue;
            }
            OpenRecoveredCovers(editor, covers);
            // Written again by this copy before the old file goes.
            if (RecoveryKeeper *keeper = RecoveryKeeperOf(editor))
                keeper->writeNow();
            list.discard(covers);
            // One cover set at a time: the rest are offered at the next start.
            return;
        }
        if (answer == QMessageBox::No)
            list.discard(covers);
    }
}

RecoveryKeeper *RecoveryKeeperOf(EditorContext &editor)
{
    return editor.findChild<RecoveryKeeper *>(QStringLiteral("RecoveryKeeper"), Qt::FindDirectChildrenOnly);
}

void ConnectRecovery(EditorContext &editor)
{
    // The start time keeps names apart when the system reuses a process id: process 4711 at
    // 1700000000000 ms gets "4711-1700000000000".
    const QString id = QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid()).arg(
        QDateTime::currentMSecsSinceEpoch());
    new RecoveryKeeper(editor, RecoveryFolder(), id, &editor);
}

void WriteRecoveryNow(EditorContext &editor)
{
    if (RecoveryKeeper *keeper = RecoveryKeeperOf(editor))
        keeper->writeNow();
}
