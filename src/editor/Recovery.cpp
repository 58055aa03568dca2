#include "editor/Recovery.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QLockFile>

#include <algorithm>

#include "common/SafeFile.h"
#include "document/CoverFile.h"
#include "editor/EditorContext.h"
#include "editor/ElementRecords.h"
#include "editor/UndoStack.h"
#include "ui/Dialogs.h"

namespace {

const QByteArray Magic = QByteArrayLiteral("MivoraRecovery 1\n");
constexpr qint64 MaxRecoveryBytes = MaxCoverFileBytes + 64 * 1024;

QString dataPath(const QString &folder, const QString &id)
{
    return QDir(folder).filePath(QStringLiteral("recovery-%1.mvr").arg(id));
}

QString lockPath(const QString &folder, const QString &id)
{
    return QDir(folder).filePath(QStringLiteral("recovery-%1.lock").arg(id));
}

QString idOf(const QString &dataFileName)
{
    // recovery-<id>.mvr
    return dataFileName.mid(9, dataFileName.size() - 9 - 4);
}

} // namespace

QString RecoveryFolder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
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

bool DecodeRecoveryFile(const QByteArray &bytes, RecoveredCovers &out)
{
    if (!bytes.startsWith(Magic))
        return false;
    const qsizetype end = bytes.indexOf('\n', Magic.size());
    if (end < 0)
        return false;
    QJsonParseError error;
    const QJsonDocument header = QJsonDocument::fromJson(bytes.mid(Magic.size(), end - Magic.size()), &error);
    if (error.error != QJsonParseError::NoError || !header.isObject())
        return false;
    const CoverReadResult cover = ReadCoverBytes(QByteArrayView(bytes).sliced(end + 1));
    if (cover.status != CoverReadStatus::Record)
        return false;
    out.originalFile = header[QStringLiteral("file")].toString();
    out.written = QDateTime::fromString(header[QStringLiteral("time")].toString(), Qt::ISODateWithMs).toLocalTime();
    out.document = cover.document;
    return true;
}

// --- the keeper --------------------------------------------------------------------------

RecoveryKeeper::RecoveryKeeper(EditorContext &editor, const QString &folder, const QString &id, QObject *parent)
    : QObject(parent), m_editor(editor), m_folder(folder), m_id(id)
{
    setObjectName(QStringLiteral("RecoveryKeeper"));
    QDir().mkpath(m_folder);
    QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_lock = std::make_unique<QLockFile>(lockPath(m_folder, m_id));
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
    const QByteArray bytes = EncodeRecoveryFile(FillDocument(m_editor), m_editor.elements().CurrentFileName(),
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

RecoveredList::RecoveredList(const QString &folder)
{
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("recovery-*.mvr")},
                                                         QDir::Files, QDir::Time | QDir::Reversed);
    for (const QFileInfo &info : files) {
        const QString id = idOf(info.fileName());
        auto lock = std::make_shared<QLockFile>(lockPath(folder, id));
        lock->setStaleLockTime(0);
        // A live copy holds its lock (so does another copy offering this file now).
        if (!lock->tryLock(0))
            continue;
        const FileReadResult read = ReadRegularFile(info.filePath(), MaxRecoveryBytes);
        RecoveredCovers covers;
        if (read.status != FileReadStatus::Ok || !DecodeRecoveryFile(read.data, covers)) {
            // Not ours to keep: a file we never wrote whole. Leave it for the user.
            lock->unlock();
            continue;
        }
        covers.path = info.filePath();
        m_covers.append(covers);
        m_locks.append(lock);
    }
}

RecoveredList::~RecoveredList()
{
    for (const auto &lock : m_locks)
        lock->unlock();
}

void RecoveredList::discard(const RecoveredCovers &covers)
{
    QFile::remove(covers.path);
    for (qsizetype i = 0; i < m_covers.size(); ++i) {
        if (m_covers[i].path == covers.path) {
            m_locks[i]->unlock(); // removes the lock file
            m_locks.removeAt(i);
            m_covers.removeAt(i);
            return;
        }
    }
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
    const QList<RecoveredCovers> found = list.covers();
    for (const RecoveredCovers &covers : found) {
        const QString name = covers.originalFile.isEmpty() ? QStringLiteral("Untitled (a new cover set)")
                                                           : covers.originalFile;
        const QString text =
            QStringLiteral("Mivora was not closed properly. A cover set with unsaved changes was "
                           "recovered:\n\n%1\nSaved automatically on %2.\n\nDo you want to open it?")
                .arg(name, QLocale().toString(covers.written, QLocale::LongFormat));
        const QMessageBox::StandardButton answer =
            Dialogs::current().ask(parent, QStringLiteral("Mivora"), text,
                                   QMessageBox::Yes | QMessageBox::No, QMessageBox::Question);
        if (answer == QMessageBox::Yes) {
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
    const QString id = QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid()).arg(
        QDateTime::currentMSecsSinceEpoch());
    new RecoveryKeeper(editor, RecoveryFolder(), id, &editor);
}

void WriteRecoveryNow(EditorContext &editor)
{
    if (RecoveryKeeper *keeper = RecoveryKeeperOf(editor))
        keeper->writeNow();
}
