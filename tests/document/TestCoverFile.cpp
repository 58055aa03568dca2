/*
 * Tests saving and reading whole cover files: the compressed format, damaged or unusual input,
 * stored values outside the expected range, and saves that fail or are killed midway. Reading is
 * checked against streams built here and against a fixture written by a separate script, so a
 * mistake shared by encoder and decoder would still show. The tests for interrupted and refused
 * saves start this same program again as a child process, in modes registered before main runs.
 * They then inspect what the child left on disk.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cmath>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include "CoverTestData.h"
#include "TestRegistry.h"
#include "common/ChildMode.h"
#include "common/MivoraError.h"
#include "document/CoverFile.h"

using namespace TestData;

// Needed to store the status in a test table column and fetch it again.
Q_DECLARE_METATYPE(CoverReadStatus)

namespace {
// Lets a test save as another user: "--write-sample-cover PATH" writes the sample cover.
int WriteSampleCover(const QStringList &arguments)
{
    try {
        WriteCoverFile(sampleDocument(), arguments.value(0));
        return 0;
    } catch (const MivoraError &) {
        // 3 marks a save that failed with a MivoraError, so the parent can tell it from a child
        // that did not get as far as saving.
        return 3;
    }
}
// The constant exists for its initialiser, which registers the mode during static initialisation,
// before the program looks at its arguments.
const bool WriteSampleCoverRegistered = registerChildMode("--write-sample-cover", WriteSampleCover);

// The two covers the saver below alternates between; the second needs the part after
// the stream, so the two files differ in length too.
CoverDocument savedCover(int which)
{
    CoverDocument d = sampleDocument();
    if (which == 1) {
        // 300 characters exceed the 255 the record can store, and the path below has letters
        // outside Windows-1252; either one calls for the second part.
        d.TextSlots[7].Text = QString(300, QLatin1Char('k'));
        d.ImageSlots[0].ImageFileName = QStringLiteral("/home/\u0141\u00f3d\u017a/ok\u0142adka.jpg");
    }
    return d;
}

// "--save-covers-forever PATH": saves the two covers in turn to PATH until killed,
// saying "saving" once the first save is done.
int SaveCoversForever(const QStringList &arguments)
{
    const QString target = arguments.value(0);
    try {
        // An unsigned counter may wrap without undefined behaviour, and the two covers keep
        // alternating across the wrap.
        for (unsigned n = 0;; ++n) {
            WriteCoverFile(savedCover(int(n % 2)), target);
            if (n == 0) {
                std::fputs("saving\n", stdout);
                // Standard output is a pipe here and would be buffered; without the flush the
                // parent would wait in vain for its signal.
                std::fflush(stdout);
            }
        }
    } catch (const MivoraError &) {
        return 3;
    }
}
const bool SaveCoversForeverRegistered = registerChildMode("--save-covers-forever", SaveCoversForever);

// A file that cannot be opened gives the same empty result as an empty file, so callers compare
// with content they know.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    // On failure these macros record the error and return from this helper alone; the calling
    // function carries on.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray inflateAll(const QByteArray &stream)
{
    // 1 MiB is ample for a record of 52944 bytes. A larger result is reported as "not zlib" too,
    // because it does not fit the buffer.
    QByteArray out(1 << 20, '\0');
    uLongf size = uLongf(out.size());
    if (uncompress(reinterpret_cast<Bytef *>(out.data()), &size,
                   reinterpret_cast<const Bytef *>(stream.constData()), uLong(stream.size())) != Z_OK)
        return QByteArray("not zlib");
    out.truncate(qsizetype(size));
    return out;
}
} // namespace

class TestCoverFile : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void writtenFileIsOneLevelOneStreamOfOneRecord()
    {
        const CoverDocument document = sampleDocument();
        const QString file = path("sample.mvf");
        WriteCoverFile(document, file);
        const QByteArray bytes = readAll(file);
        // The two header bytes zlib writes for its fastest compression with a 32 KiB window.
        QCOMPARE(bytes.left(2), QByteArray("\x78\x01"));
        const QByteArray record = inflateAll(bytes);
        // The size is written as a number on purpose: comparing with the codec's own constant
        // would not notice a changed layout.
        QCOMPARE(record.size(), 52944);
        QCOMPARE(record, EncodeCoverDocument(document));

        const CoverReadResult read = ReadCoverFile(file);
        QCOMPARE(read.status, CoverReadStatus::Record);
        QCOMPARE(read.document, document);
        QCOMPARE(read.record, record);

        // Same cover, same bytes; saving over an existing file replaces it.
        WriteCoverFile(read.document, file);
        // Opening a cover and saving it unchanged must leave the file identical, byte for byte.
        QCOMPARE(readAll(file), bytes);
        CoverDocument changed = document;
        changed.TextSlots[7].Text = QStringLiteral("Changed");
        WriteCoverFile(changed, file);
        QCOMPARE(ReadCoverFile(file).document, changed);
    }

    void expandStopsAtTheLimit()
    {
        const QByteArray stream = zlibCompress(QByteArray(10000, 'a') + QByteArray(10000, 'b'), 6);
        const InflateResult all = ExpandBytes(stream, 1 << 20);
        QCOMPARE(all.status, InflateStatus::Complete);
        QCOMPARE(all.data.size(), 20000);
        // Reaching the limit counts as Complete although the stream has more to give: 10001 bytes
        // are the whole run of a and the first b.
        const InflateResult first = ExpandBytes(stream, 10001);
        QCOMPARE(first.status, InflateStatus::Complete);
        QCOMPARE(first.data, QByteArray(10000, 'a') + "b");
        // A stream cut just before its checksum is truncated, even at exactly the limit.
        const InflateResult cut = ExpandBytes(QByteArrayView(stream).chopped(4), 20000);
        QCOMPARE(cut.status, InflateStatus::Truncated);
    }

    // The bomb helper itself: a valid stream of exactly that many zeros.
    void zeroBombIsAValidStream()
    {
        // Three MiB under a limit of exactly 3 << 20 bytes must still end as Complete.
        const QByteArray bomb = zeroBomb(3);
        const InflateResult full = ExpandBytes(bomb, 3 << 20);
        QCOMPARE(full.status, InflateStatus::Complete);
        QCOMPARE(full.data, QByteArray(3 << 20, '\0'));
        QByteArray bad = bomb;
        // Damages the last byte of the Adler-32 checksum. The 4 MiB limit lies above the 3 MiB of
        // data, so expansion gets to the end of the stream, where the checksum is compared.
        bad[bad.size() - 1] = char(bad[bad.size() - 1] ^ 1);
        QCOMPARE(ExpandBytes(bad, 4 << 20).status, InflateStatus::Corrupt);
    }

    void badFilesGiveClearOutcomes_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<CoverReadStatus>("status");
        QTest::addColumn<int>("inflated");
        QTest::addColumn<QString>("message");

        const QByteArray record = EncodeCoverDocument(sampleDocument());
        const QByteArray good = CompressRecord(record);
        // Writes the bytes and returns the path, so that a table row can create its file where it
        // names it. The data function runs ahead of its test, so the files exist by then.
        auto make = [this](const char *name, const QByteArray &bytes) {
            writeAll(path(QLatin1String(name)), bytes);
            return path(QLatin1String(name));
        };
        QTest::newRow("garbage") << make("garbage.mvf", "This is no cover file at all")
                                 << CoverReadStatus::NotCoverFile << 0 << "incorrect header check";
        QTest::newRow("empty file") << make("empty.mvf", QByteArray())
                                    << CoverReadStatus::NotCoverFile << 0 << "the file is empty";
        QTest::newRow("truncated stream") << make("truncated.mvf", good.left(good.size() / 2))
                                          << CoverReadStatus::NotCoverFile << 0 << "ends too early";
        // The last four bytes are the stream's Adler-32 checksum; all the data is present, but the
        // stream is unfinished.
        QTest::newRow("checksum missing") << make("nochecksum.mvf", good.chopped(4))
                                          << CoverReadStatus::NotCoverFile << 0 << "ends too early";
        QByteArray flipped = good;
        // The second-last byte belongs to that checksum, so the data expands correctly and only
        // the final comparison fails.
        flipped[flipped.size() - 2] = char(flipped[flipped.size() - 2] ^ 0x10);
        QTest::newRow("bad checksum") << make("badsum.mvf", flipped)
                                      << CoverReadStatus::NotCoverFile << 0 << "incorrect data check";
        // Too few bytes for a record is a status of its own, and the 100 bytes are still handed
        // over.
        QTest::newRow("stream of 100 bytes") << make("short.mvf", zlibCompress(record.left(100)))
                                             << CoverReadStatus::Short << 100 << "";
        // A valid stream with nothing in it is Empty, whereas the file of zero bytes above is no
        // zlib stream and so not a cover file.
        QTest::newRow("stream of 0 bytes") << make("nothing.mvf", zlibCompress(QByteArray()))
                                           << CoverReadStatus::Empty << 0 << "";
        // Only the first 52944 of the 57944 bytes are kept, and the file still counts as a record.
        QTest::newRow("longer than a record") << make("longer.mvf", zlibCompress(record + QByteArray(5000, 'x'), 9))
                                              << CoverReadStatus::Record << 52944 << "";
        QTest::newRow("data after the stream") << make("trailing.mvf", good + "trailing junk")
                                               << CoverReadStatus::Record << 52944 << "";
        // About 1 MB on disk that would expand to 1 GiB. Expansion stops at the size of one
        // record, so the result is 52944 zero bytes.
        QTest::newRow("1 GiB zlib bomb") << make("bomb.mvf", zeroBomb(1024))
                                         << CoverReadStatus::Record << 52944 << "";
        QTest::newRow("missing") << path("nope.mvf") << CoverReadStatus::CannotRead << 0 << "does not exist";
        QTest::newRow("directory") << m_dir.path() << CoverReadStatus::CannotRead << 0 << "not a regular file";
        const QString fifo = path("fifo.mvf");
        ::mkfifo(QFile::encodeName(fifo).constData(), 0600);
        QTest::newRow("fifo") << fifo << CoverReadStatus::CannotRead << 0 << "not a regular file";
        QTest::newRow("/dev/zero") << "/dev/zero" << CoverReadStatus::CannotRead << 0 << "not a regular file";
    }
    void badFilesGiveClearOutcomes()
    {
        QFETCH(QString, file);
        QFETCH(CoverReadStatus, status);
        QFETCH(int, inflated);
        QFETCH(QString, message);
        const CoverReadResult read = ReadCoverFile(file);
        QCOMPARE(read.status, status);
        // Of the messages expected for unreadable paths, only "does not exist" contains "exist";
        // the other rows are a directory, a FIFO and a device.
        if (status == CoverReadStatus::CannotRead)
            QCOMPARE(read.fileStatus, message.contains("exist") ? FileReadStatus::Missing : FileReadStatus::NotRegular);
        QCOMPARE(read.record.size(), inflated);
        QVERIFY2(read.message.contains(message), qPrintable(read.message));
        const QString sentence = DescribeCoverReadFailure(file, read);
        // A description is produced for every outcome but Record, and it has to name the file.
        QCOMPARE(sentence.isEmpty(), status == CoverReadStatus::Record);
        if (!sentence.isEmpty())
            QVERIFY(sentence.contains(file));
    }

    void storedValuesComeBackAsStored()
    {
        QByteArray record = EncodeCoverDocument(sampleDocument());
        // A text slot takes 364 bytes, so slot 7 starts at 2548. Its text fills a length byte and
        // 255 characters, which puts XPosCm at offset 256 within the slot.
        const int slot7 = 7 * 364;
        putF32(record, slot7 + 256, std::numeric_limits<float>::quiet_NaN());
        putF32(record, slot7 + 360, std::numeric_limits<float>::infinity());
        putU8(record, slot7 + 352, 2);                // cover kind 2
        // The length byte claims 200 in a field that holds 50. Reading must stop at 50, or it
        // would run into the fields behind it.
        putStr(record, slot7 + 276, "Arial", 200);    // font name length over capacity
        // Image slots follow the 101 text slots: 101 x 364 = 36764.
        putU8(record, 36764 + 272, 9);                // image type of image slot 0
        putU8(record, 36764 + 296, 6);                // its fit style
        const CoverReadResult read = ReadCoverBytes(CompressRecord(record));
        QCOMPARE(read.status, CoverReadStatus::Record);
        const TextSlotRecord &t = read.document.TextSlots[7];
        QVERIFY(std::isnan(t.XPosCm));
        QVERIFY(std::isinf(t.zoom));
        QCOMPARE(t.Cover, quint8(2));
        QCOMPARE(t.FontName.size(), 50);
        QVERIFY(t.FontName.startsWith(QLatin1String("Arial")));
        QCOMPARE(read.document.ImageSlots[0].ImageType, quint8(9));
        // Reading hands over odd values unchanged. Judging them is left to IsSane and replacing
        // them to Sanitized, so a caller has to ask for that before relying on the numbers.
        QVERIFY(!IsSane(t));
        QVERIFY(!IsSane(read.document.ImageSlots[0]));
        QVERIFY(IsSane(Sanitized(t)));
        QVERIFY(IsSane(Sanitized(read.document.ImageSlots[0])));
    }

    // A file packed by tests/fixtures/make_cover_fixture.py from the byte layout alone.
    void independentlyWrittenFileReadsBack()
    {
        // Needs MIVORA_FIXTURES to name the fixtures folder; if it is unset, the path starts at
        // the root directory and the read fails.
        const QString file = qEnvironmentVariable("MIVORA_FIXTURES") + "/document/independent.mvf";
        const CoverReadResult read = ReadCoverFile(file);
        QCOMPARE(read.status, CoverReadStatus::Record);
        QCOMPARE(read.extension.status, CoverExtensionStatus::Absent);
        const CoverDocument &d = read.document;
        QCOMPARE(d.Version, QStringLiteral("0.9"));
        QVERIFY(d.Reserved.isEmpty());

        struct Text { int slot; const char16_t *text; float x, y; int size; const char *font; int style;
                      qint32 colour; int angle; bool transparent; qint32 back; quint8 cover; };
        // Colours are signed 32-bit values. 0x80000008 has its top bit set, so the cast makes it
        // -2147483640, which is how the record's field is compared.
        const Text texts[] = {
            {0, u"Summer Tracks", 1.5f, 2.25f, 28, "Arial", 1, 0x1010C8, 360, false, 0xFFFFFF, CoverKind::Front},
            {1, u"Caf\u00e9 del Mar \u2013 Vol. 3", 0.625f, 10.5f, 12, "Times New Roman", 6, 0xA04010, 90, true, 0,
             CoverKind::Inside},
            {7, u"Left spine", 0.125f, 1.0f, 9, "Courier New", 8, qint32(0x80000008), 270, true, 0, CoverKind::Back},
            {42, u"Track 1 \u2026 4:05 \u20ac", 2.0f, 3.5f, 10, "Verdana", 3, 0x008000, 180, false, 0xC0FFFF,
             CoverKind::Back},
            {100, u"Right spine", 14.625f, 1.0f, 9, "Arial", 0, 0, 90, true, 0, CoverKind::Back},
        };
        // Counting the filled slots catches stray text in a slot the table does not list.
        int used = 0;
        for (const TextSlotRecord &t : d.TextSlots)
            used += t.isEmpty() ? 0 : 1;
        QCOMPARE(used, 5);
        for (const Text &e : texts) {
            const TextSlotRecord &t = d.TextSlots[size_t(e.slot)];
            QCOMPARE(t.Text, QString::fromUtf16(e.text));
            QCOMPARE(t.XPosCm, e.x);
            QCOMPARE(t.YPosCm, e.y);
            // Divided in double precision and rounded to float once; dividing as floats could
            // differ in the last digit.
            QCOMPARE(t.XPosInches, float(double(e.x) / 2.54));
            QCOMPARE(t.RealFontSize, e.size);
            // The cast cuts the fraction off: 28 gives 21, but 9 x 0.75 = 6.75 gives 6, not 7.
            QCOMPARE(t.FontSize, int(e.size * 0.75));
            QCOMPARE(t.FontName, QString::fromLatin1(e.font));
            QCOMPARE(int(t.FontStyle), e.style);
            QCOMPARE(t.FontColor, e.colour);
            QCOMPARE(t.Angle, e.angle);
            QCOMPARE(t.Transparent, e.transparent);
            QCOMPARE(t.BackColor, e.back);
            QCOMPARE(t.Cover, e.cover);
            QCOMPARE(t.ArrayIndex, e.slot);
            QCOMPARE(t.zoom, 0.75f);
            QVERIFY(IsSane(t));
        }

        struct Image { int slot; const char *path; quint8 type; float x, y, w, h; quint8 fit; quint8 cover; int order; };
        // Order is separate from the slot number: of the two back pictures, slot 0 has order 2 and
        // slot 5 has order 1.
        const Image images[] = {
            {0, "/home/user/covers/back-upper.jpg", 4, 1.0f, 1.5f, 6.5f, 4.25f, 0, CoverKind::Back, 2},
            {3, "/home/user/covers/front.wmf", 2, 0.0f, 0.0f, 12.2f, 12.1f, 1, CoverKind::Front, 0},
            {5, "/home/user/covers/back-lower.bmp", 1, 2.0f, 2.5f, 7.75f, 5.5f, 0, CoverKind::Back, 1},
        };
        used = 0;
        for (const ImageSlotRecord &m : d.ImageSlots)
            used += m.isEmpty() ? 0 : 1;
        QCOMPARE(used, 3);
        for (const Image &e : images) {
            const ImageSlotRecord &m = d.ImageSlots[size_t(e.slot)];
            QCOMPARE(m.ImageFileName, QString::fromLatin1(e.path));
            QCOMPARE(m.ImageType, e.type);
            QCOMPARE(m.XPosCm, e.x);
            QCOMPARE(m.YPosInches, float(double(e.y) / 2.54));
            QCOMPARE(m.WidthCm, e.w);
            QCOMPARE(m.HeightCm, e.h);
            QCOMPARE(m.WidthInches, float(double(e.w) / 2.54));
            QCOMPARE(m.HeightInches, float(double(e.h) / 2.54));
            QCOMPARE(m.FitStyle, e.fit);
            QCOMPARE(m.Cover, e.cover);
            QCOMPARE(m.ArrayIndex, e.slot);
            QCOMPARE(m.Order, e.order);
            QCOMPARE(m.zoom, 0.75f);
            QVERIFY(IsSane(m));
        }
        // Written again by our codec: the same record, byte for byte.
        QCOMPARE(EncodeCoverDocument(d), read.record);
        QCOMPARE(ReadCoverBytes(EncodeCoverFile(d)).record, read.record);
    }

    // A saver killed at any moment leaves the target whole: one of the two covers it
    // was saving, never a partial file and never none (bench_cover_save does 100+).
    void killedSaverLeavesAWholeFile()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString target = dir.filePath("killed.mvf");
        // A complete file has to exist before the first kill; from then on, a missing target is a
        // failure as well.
        WriteCoverFile(savedCover(0), target);
        // The fixed seed repeats the same series of delays in each run, although the point at
        // which the kill lands still depends on the machine.
        QRandomGenerator random(20261223);
        for (int round = 0; round < 20; ++round) {
            QProcess saver;
            saver.start(QCoreApplication::applicationFilePath(), {"--save-covers-forever", target});
            // The child reports only after its first save. Waiting for that makes the kill fall
            // into the later saves instead of the program's start.
            QVERIFY(saver.waitForReadyRead(10000));
            // A pause of 0 to 2999 microseconds spreads the kills over different stages of a save.
            QThread::usleep(random.bounded(3000));
            saver.kill(); // SIGKILL
            QVERIFY(saver.waitForFinished(10000));
            // Confirms that the child died from the signal; had a save failed, it would have ended
            // normally with code 3.
            QCOMPARE(saver.exitStatus(), QProcess::CrashExit);

            const CoverReadResult read = ReadCoverFile(target);
            QCOMPARE(read.status, CoverReadStatus::Record);
            QVERIFY(read.document == savedCover(0) || read.document == savedCover(1));
            // What may remain beside it (see the architecture notes): only the save's
            // own temporary, the name, a dot and six letters.
            static const QRegularExpression temporary(QStringLiteral("^killed\\.mvf\\.[A-Za-z]{6}$"));
            // Hidden files are listed as well, so a leftover whose name starts with a dot would
            // not go unnoticed.
            for (const QString &name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden)) {
                if (name == QLatin1String("killed.mvf"))
                    continue;
                QVERIFY2(temporary.match(name).hasMatch(), qPrintable(name));
                // Removed so that the next round finds only its own leftovers.
                QVERIFY(QFile::remove(dir.filePath(name)));
            }
        }
    }

    void failedSaveIntoADirectoryKeepsIt()
    {
        const QString target = path("taken.mvf");
        // The inner folder gives the directory content, so emptying or replacing it would show in
        // the check at the end.
        QVERIFY(QDir().mkpath(target + "/inside"));
        try {
            WriteCoverFile(sampleDocument(), target);
            // Reached only if the save wrongly succeeds; the macro records the failure and leaves
            // the test.
            QFAIL("saving over a directory must fail");
        } catch (const MivoraError &e) {
            QVERIFY2(e.message().contains(target), qPrintable(e.message()));
        }
        QVERIFY(QFileInfo(target + "/inside").isDir());
        QVERIFY(QDir(m_dir.path()).entryList({"taken.mvf.*"}).isEmpty()); // no stray temporary
    }

    // In a folder the writer may not write to, the save fails and the old file stays as
    // it was. Root may write anywhere, so as root the writer runs as "nobody".
    void failedSaveInAReadOnlyFolderKeepsTheOldFile()
    {
        // QTemporaryDir gives access to its owner alone, so the folder is opened to 0755 below to
        // let "nobody" pass through. The inner folder becomes 0555 while the file is 0666: what
        // has to stop the save is the missing right to create or rename entries in the folder.
        QTemporaryDir shared(QDir::tempPath() + "/mivora-ro-XXXXXX");
        QVERIFY(shared.isValid());
        const QString folder = shared.filePath("covers");
        QVERIFY(QDir().mkdir(folder));
        const QString target = folder + "/old.mvf";
        CoverDocument old = sampleDocument();
        old.TextSlots[7].Text = QStringLiteral("Old");
        WriteCoverFile(old, target);
        const QByteArray before = readAll(target);
        ::chmod(QFile::encodeName(target).constData(), 0666); // the file itself is writable
        ::chmod(QFile::encodeName(folder).constData(), 0555);
        ::chmod(QFile::encodeName(shared.path()).constData(), 0755);

        const auto runWriter = [&target]() -> int {
            // An ordinary user is already bound by the folder's permissions and can save within
            // this process. Root starts this program again through setpriv with the identity of
            // "nobody"; -1 stands for a child that did not finish in time.
            if (::geteuid() != 0)
                return WriteSampleCover({target});
            QProcess writer;
            writer.start(QStandardPaths::findExecutable("setpriv"),
                         {"--reuid=nobody", "--regid=nogroup", "--clear-groups",
                          QCoreApplication::applicationFilePath(), "--write-sample-cover", target});
            return writer.waitForFinished(30000) ? writer.exitCode() : -1;
        };
        if (::geteuid() == 0 && QStandardPaths::findExecutable("setpriv").isEmpty())
            QSKIP("needs setpriv to write as an unprivileged user");

        const int refused = runWriter();
        // Codes other than 0 and 3 do not come from the writer's own result, so nothing was
        // learned about saving and the test is skipped. A 0 goes on to the next line and fails
        // there.
        if (refused != 0 && refused != 3)
            QSKIP("the test program cannot run as nobody here (a build folder nobody may not enter?)");
        QCOMPARE(refused, 3); // the writer reported the failure
        QCOMPARE(readAll(target), before);
        // The same writer succeeds once the folder is writable: the folder was the reason.
        ::chmod(QFile::encodeName(folder).constData(), 0777);
        QCOMPARE(runWriter(), 0);
        QCOMPARE(ReadCoverFile(target).document, sampleDocument());
        // Neither the refused save nor the successful one may leave a temporary file beside the
        // cover.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"old.mvf"});
    }
};

MIVORA_TEST(TestCoverFile)
#include "TestCoverFile.moc"
