#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "TestRegistry.h"
#include "app/MainWindow.h"
#include "common/PreferenceStore.h"
#include "document/CoverFile.h"
#include "editor/EditorContext.h"
#include "editor/ElementRecords.h"
#include "editor/Recovery.h"
#include "editor/UndoStack.h"
#include "elements/TextLabel.h"
#include "ui/CommandGuard.h"
#include "ui/Dialogs.h"

class TestRecovery : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<TfrmMivora> w;

    // Usable only between init() and cleanup(), since w is null outside them.
    EditorContext &ed() { return w->editor(); }
    QString folder() { return m_dir.filePath(QStringLiteral("state")); }

    // Fills slot 0 only. The position is given in both units, which have to agree: 1 cm is 1 /
    // 2.54, about 0.39 inches.
    static CoverDocument coverWith(const QString &text)
    {
        CoverDocument doc;
        TextSlotRecord &t = doc.TextSlots[0];
        t.Text = text;
        t.XPosCm = 1;
        t.YPosCm = 2;
        t.XPosInches = 1 / 2.54f;
        t.YPosInches = 2 / 2.54f;
        t.RealFontSize = 12;
        t.FontName = QStringLiteral("Arial");
        t.zoom = 0.75f;
        return doc;
    }

    void edit(const QString &text)
    {
        RunGuarded(w.get(), [&] {
            if (TextLabel *e = ed().elements().TextElement(0))
                e->setCaption(text);
            else
                ed().elements().AddText(TextElementFromSlot(coverWith(text).TextSlots[0], ed().covers()));
            ed().elements().setChanged(true);
        });
    }

    // A recovery file left by a copy that is gone: no one holds its lock.
    QString leftBehind(const CoverDocument &doc, const QString &original, const QString &id)
    {
        QDir().mkpath(folder());
        const QString path = QDir(folder()).filePath(QStringLiteral("recovery-%1.mvr").arg(id));
        QFile f(path);
        // An empty path tells the caller that the file could not be made.
        if (!f.open(QIODevice::WriteOnly))
            return {};
        // The time is fixed so that a test can look for it in the question's text. The data is
        // flushed when f goes out of scope.
        f.write(EncodeRecoveryFile(doc, original, QDateTime(QDate(2026, 12, 1), QTime(10, 30))));
        return path;
    }

private slots:
    void init()
    {
        PreferenceStore::setFileOverride(m_dir.filePath(QStringLiteral("p.ini")));
        QDir(folder()).removeRecursively();
        w = std::make_unique<TfrmMivora>();
    }
    void cleanup()
    {
        // The window goes first, while the override still points at the test's settings file.
        w.reset();
        PreferenceStore::setFileOverride(QString());
    }

    void writtenWhileChangedAndRemovedOnCleanSaveOrClose()
    {
        auto keeper = std::make_unique<RecoveryKeeper>(ed(), folder(), QStringLiteral("1"));
        QCOMPARE(RecoveryKeeper::IntervalMs, 30000);
        keeper->writeNow();
        QVERIFY(!QFile::exists(keeper->filePath()));

        ed().elements().setCurrentFileName(m_dir.filePath(QStringLiteral("mine.mvf")));
        edit(QStringLiteral("First"));
        QVERIFY(ed().elements().isChanged());
        keeper->writeNow();
        QVERIFY(QFile::exists(keeper->filePath()));
        QFile f(keeper->filePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        RecoveredCovers got;
        QVERIFY(DecodeRecoveryFile(f.readAll(), got));
        QCOMPARE(got.originalFile, m_dir.filePath(QStringLiteral("mine.mvf")));
        QCOMPARE(got.document, ed().model().document());
        QVERIFY(qAbs(got.written.secsTo(QDateTime::currentDateTime())) < 60);

        // The timer writes it while changed.
        QFile::remove(keeper->filePath());
        keeper->setIntervalMs(10);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(keeper->filePath()), 2000);
        keeper->setIntervalMs(RecoveryKeeper::IntervalMs);

        // A clean save (the state becomes unchanged) removes it.
        ed().elements().setChanged(false);
        QVERIFY(!QFile::exists(keeper->filePath()));
        // So does the end of the run.
        edit(QStringLiteral("Second"));
        keeper->writeNow();
        QVERIFY(QFile::exists(keeper->filePath()));
        emit ed().closing();
        QVERIFY(!QFile::exists(keeper->filePath()));
    }

    void aLiveCopysFileIsNeverOffered()
    {
        RecoveryKeeper live(ed(), folder(), QStringLiteral("live"));
        edit(QStringLiteral("Live"));
        live.writeNow();
        QVERIFY(QFile::exists(live.filePath()));
        const QString dead = leftBehind(coverWith(QStringLiteral("Dead")), QString(), QStringLiteral("dead"));
        RecoveredList list(folder());
        QCOMPARE(list.covers().size(), 1);
        QCOMPARE(list.covers().first().path, dead);
        // While one start offers it, a second start does not offer it too.
        RecoveredList both(folder());
        QVERIFY(list.claim(list.covers().first()));
        QVERIFY(!both.claim(both.covers().first()));
        RecoveredList second(folder());
        QVERIFY(second.covers().isEmpty());
    }

    void damagedFilesAreNotOffered_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray whole = EncodeRecoveryFile(coverWith(QStringLiteral("x")), QString(), QDateTime::currentDateTime());
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("other file") << QByteArray("hello\n{}\n");
        QTest::newRow("cut short") << whole.left(whole.size() / 2);
        QTest::newRow("bad header") << QByteArray("MivoraRecovery 1\n{nope\n") + whole.mid(whole.indexOf("}\n") + 2);
    }
    // Never offered: moved aside once, named in one message, and not read again.
    void damagedFilesAreNotOffered()
    {
        QFETCH(QByteArray, bytes);
        RecoveredCovers got;
        QVERIFY(!DecodeRecoveryFile(bytes, got));
        QDir().mkpath(folder());
        const QString damaged = QDir(folder()).filePath(QStringLiteral("recovery-9.mvr"));
        QFile f(damaged);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        ScriptedDialogs dialogs;
        OfferRecoveredCovers(ed(), w.get(), folder());
        QCOMPARE(dialogs.calls.size(), 1);
        QVERIFY2(dialogs.calls[0].contains(damaged + QStringLiteral(".unreadable")), qPrintable(dialogs.calls[0]));
        QVERIFY(!QFile::exists(damaged));
        QFile aside(damaged + QStringLiteral(".unreadable"));
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), bytes);
        OfferRecoveredCovers(ed(), w.get(), folder());
        QCOMPARE(dialogs.calls.size(), 1);
        QCOMPARE(ed().elements().TextCount(), 0);
    }

    // Locks of killed copies go at the next start; a live copy's lock and other files stay.
    void staleLocksAreRemoved()
    {
        QProcess gone;
        gone.start(QStringLiteral("/bin/true"));
        QVERIFY(gone.waitForStarted(10000));
        const qint64 pid = gone.processId();
        QVERIFY(gone.waitForFinished(10000));
        QDir().mkpath(folder());
        const QDir dir(folder());
        for (const char *id : {"1-1", "2-2", "3-3"}) {
            QFile lock(dir.filePath(QStringLiteral("recovery-%1.lock").arg(QLatin1String(id))));
            QVERIFY(lock.open(QIODevice::WriteOnly));
            // As QLockFile writes it: pid, program, host, machine and boot.
            lock.write(QByteArray::number(pid) + "\nmivora\n" + QSysInfo::machineHostName().toUtf8() + "\n"
                       + QSysInfo::machineUniqueId() + "\n" + QSysInfo::bootUniqueId() + "\n");
        }
        QFile other(dir.filePath(QStringLiteral("other.lock")));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        RecoveryKeeper live(ed(), folder(), QStringLiteral("live"));

        RemoveStaleRecoveryLocks(folder());
        QCOMPARE(dir.entryList(QDir::Files), (QStringList{QStringLiteral("other.lock"), QStringLiteral("recovery-live.lock")}));
    }

    void takingOpensAsChangedDecliningRemoves()
    {
        // The original file on disk holds an older state.
        const QString original = m_dir.filePath(QStringLiteral("album.mvf"));
        WriteCoverFile(coverWith(QStringLiteral("Saved title")), original);
        const QString declined = leftBehind(coverWith(QStringLiteral("Declined")), QString(), QStringLiteral("100"));
        const QString taken = leftBehind(coverWith(QStringLiteral("Recovered title")), original, QStringLiteral("200"));
        {
            QFile older(declined);
            QVERIFY(older.open(QIODevice::ReadWrite));
            // The scripted answers are used in order, so the No has to meet this file. Setting it
            // back 60 seconds makes it clearly the older of the two.
            QVERIFY(older.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
        }

        ScriptedDialogs dialogs;
        dialogs.answers = {QMessageBox::No, QMessageBox::Yes};
        OfferRecoveredCovers(ed(), w.get(), folder());
        QCOMPARE(dialogs.calls.size(), 2);
        // This file was written with an empty original name, which the question shows as Untitled.
        QVERIFY2(dialogs.calls[0].contains(QLatin1String("Untitled")), qPrintable(dialogs.calls[0]));
        QVERIFY2(dialogs.calls[1].contains(original), qPrintable(dialogs.calls[1]));
        QVERIFY(dialogs.calls[1].contains(QLocale().toString(QDateTime(QDate(2026, 12, 1), QTime(10, 30)), QLocale::LongFormat)));
        QVERIFY(!QFile::exists(declined));
        QVERIFY(!QFile::exists(taken));

        QCOMPARE(ed().elements().TextElement(0)->Caption(), QStringLiteral("Recovered title"));
        QCOMPARE(ed().elements().CurrentFileName(), original);
        QVERIFY(ed().elements().isChanged());
        // Compared with the file on disk: going back to its text makes it unchanged.
        edit(QStringLiteral("Saved title"));
        // edit() itself sets the changed state to true, so a false here can only come from the
        // comparison.
        QVERIFY(!ed().elements().isChanged());
        // The history starts at the recovered set.
        QCOMPARE(UndoHistoryOf(ed())->undoCount(), 1);
        QCOMPARE(UndoHistoryOf(ed())->undoName(), QStringLiteral("Typing"));
        QVERIFY(RecoveredList(folder()).covers().isEmpty());
    }
};

MIVORA_TEST(TestRecovery)
#include "TestRecovery.moc"
