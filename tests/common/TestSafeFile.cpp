#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include "FullDisk.h"
#include "TestRegistry.h"
#include "common/SafeFile.h"

// Lets the enum travel through QVariant, which the test table's columns and QFETCH rely on.
Q_DECLARE_METATYPE(FileReadStatus)

class TestSafeFile : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QFile small(path("small.bin"));
        QVERIFY(small.open(QIODevice::WriteOnly));
        small.write("0123456789");
        small.close();
        QFile empty(path("empty.bin"));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        // mkfifo takes a path in the file system's encoding, hence encodeName, and returns 0 on
        // success.
        QCOMPARE(::mkfifo(QFile::encodeName(path("fifo")).constData(), 0600), 0);
    }

    void readsOnlyRegularFilesWithinTheCap_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<qint64>("cap");
        QTest::addColumn<FileReadStatus>("status");
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("regular") << path("small.bin") << qint64(100) << FileReadStatus::Ok << QByteArray("0123456789");
        // The cap is inclusive: the ten-byte file passes with a cap of 10. With 9 it is TooLarge
        // and yields no data, not the first nine bytes.
        QTest::newRow("exactly the cap") << path("small.bin") << qint64(10) << FileReadStatus::Ok << QByteArray("0123456789");
        QTest::newRow("over the cap") << path("small.bin") << qint64(9) << FileReadStatus::TooLarge << QByteArray();
        QTest::newRow("empty") << path("empty.bin") << qint64(100) << FileReadStatus::Ok << QByteArray();
        QTest::newRow("missing") << path("nope.bin") << qint64(100) << FileReadStatus::Missing << QByteArray();
        // A path that runs through an ordinary file counts as Missing, like a name that does not
        // exist.
        QTest::newRow("below a file") << path("small.bin/x") << qint64(100) << FileReadStatus::Missing << QByteArray();
        QTest::newRow("directory") << m_dir.path() << qint64(100) << FileReadStatus::NotRegular << QByteArray();
        // A FIFO without a writer would block a plain open for ever.
        QTest::newRow("fifo") << path("fifo") << qint64(100) << FileReadStatus::NotRegular << QByteArray();
        // /dev/zero delivers bytes without end, so it has to be refused by its type, not by its
        // size.
        QTest::newRow("device") << QStringLiteral("/dev/zero") << qint64(100) << FileReadStatus::NotRegular << QByteArray();
    }
    void readsOnlyRegularFilesWithinTheCap()
    {
        QFETCH(QString, file);
        QFETCH(qint64, cap);
        QFETCH(FileReadStatus, status);
        QFETCH(QByteArray, data);
        const FileReadResult result = ReadRegularFile(file, cap);
        QCOMPARE(result.status, status);
        QCOMPARE(result.data, data);
        if (status == FileReadStatus::Missing)
            QVERIFY(!result.systemError.isEmpty());
    }

    // On a full file system every write is refused: the old file stays byte for byte,
    // a new one is not created, no temporary is left, and the system's reason comes back.
    void fullDiskKeepsTheOldFile()
    {
        FullDisk disk;
        if (!disk.isMounted())
            QSKIP(qPrintable(disk.skipReason()));
        const QString old = disk.path(QStringLiteral("old.bin"));
        const QByteArray before(3000, 'o');
        QCOMPARE(WriteFileAtomically(old, before), QString());
        QVERIFY(disk.fill());

        QCOMPARE(WriteFileAtomically(old, QByteArray(6000, 'n')), QStringLiteral("No space left on device"));
        QFile file(old);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        QCOMPARE(WriteFileAtomically(disk.path(QStringLiteral("new.bin")), QByteArray(100, 'n')),
                 QStringLiteral("No space left on device"));
        QCOMPARE(QDir(disk.path(QString())).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{QStringLiteral(".filler"), QStringLiteral("old.bin")}));
    }
};

MIVORA_TEST(TestSafeFile)
#include "TestSafeFile.moc"
