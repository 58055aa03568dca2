#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sys/stat.h>

#include "CoverTestData.h"
#include "ExtensionPart.h"
#include "FullDisk.h"
#include "TestRegistry.h"
#include "common/MivoraError.h"
#include "document/CoverCommandLine.h"
#include "document/CoverFile.h"
#include "document/CoverJson.h"

using namespace TestData;

namespace {
// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns everything written to the stream so far. The flush and rewind must come first: C
// requires one of them between writing and reading the same stream, and reading has to begin at
// the start.
QByteArray readStream(std::FILE *f)
{
    std::fflush(f);
    std::rewind(f);
    QByteArray all;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        all.append(buffer, qsizetype(n));
    return all;
}

struct Run
{
    int exitCode;
    QByteArray out;
    QByteArray err;
};

// The temporary streams stand in for stdout and stderr, so a test can require one of them to be
// empty while checking the other. They vanish when closed.
Run runCommand(const QStringList &arguments)
{
    std::FILE *out = std::tmpfile();
    std::FILE *err = std::tmpfile();
    // Braced initialisers are evaluated from left to right, so the command has finished before
    // either stream is read. With ordinary function arguments that order would not be guaranteed.
    Run run{runCoverCommand(arguments, out, err), readStream(out), readStream(err)};
    std::fclose(out);
    std::fclose(err);
    return run;
}

// Sends one float through JSON and back as a field of text slot 0. The slot is filled with sample
// text first because a slot with empty text is not listed, and the value would then be lost.
float throughJson(float value)
{
    CoverDocument d;
    d.TextSlots[0] = sampleText(0);
    d.TextSlots[0].XPosCm = value;
    return CoverDocumentFromJson(CoverDocumentToJson(d)).TextSlots[0].XPosCm;
}
} // namespace

class TestCoverJson : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // Only builds the name inside the temporary directory; nothing is created there.
    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    // Qt Test runs this once before the other tests and skips them all if it fails.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Compares whole outputs byte for byte, so field order, spacing, line breaks and number
    // formatting are all fixed by this test.
    void describesNonEmptySlotsInSlotOrder()
    {
        CoverDocument d;
        d.ImageSlots[0] = sampleImage(0);
        d.TextSlots[7] = sampleText(7);
        d.TextSlots[7].Text = QStringLiteral("Tr\u00e4ck \"1\"\t\u20ac");
        // This is 14 above the lowest 32-bit value, and it must be printed with its sign, not as
        // unsigned.
        d.TextSlots[7].FontColor = -2147483634;
        d.TextSlots[9] = sampleText(9);
        d.TextSlots[9].Text.clear(); // empty: not listed
        // The literal is split after \xa4 because the following "c" is a hexadecimal digit and
        // would be taken into the escape. Floats appear in a short form that still identifies
        // them: 12.2f is written as 12.2, and 1.5 cm gives 0.5905512 inches.
        const QByteArray expected =
            "{\"version\": \"0.9\",\n"
            " \"texts\": [\n"
            "  {\"slot\": 7, \"Text\": \"Tr\xc3\xa4" "ck \\\"1\\\"\\u0009\xe2\x82\xac\", \"XPosCm\": 1.5, "
            "\"YPosCm\": 2, \"XPosInches\": 0.5905512, \"YPosInches\": 0.7874016, \"RealFontSize\": 12, "
            "\"FontName\": \"Arial\", \"FontSize\": 9, \"FontStyle\": 1, \"FontColor\": -2147483634, "
            "\"Angle\": 360, \"Transparent\": true, \"BackColor\": 16777215, \"Cover\": 0, "
            "\"ArrayIndex\": 7, \"zoom\": 0.75}],\n"
            " \"images\": [\n"
            "  {\"slot\": 0, \"XPosCm\": 0, \"YPosCm\": 0, \"XPosInches\": 0, \"YPosInches\": 0, "
            "\"ImageFileName\": \"/home/a/b.jpg\", \"ImageType\": 4, \"WidthCm\": 12.2, "
            "\"HeightCm\": 12.1, \"WidthInches\": 4.8031497, \"HeightInches\": 4.7637796, "
            "\"Angle\": 0, \"FitStyle\": 1, \"Cover\": 0, \"ArrayIndex\": 0, \"Order\": 0, "
            "\"zoom\": 0.75}]}\n";
        QCOMPARE(CoverDocumentToJson(d), expected);
        // A document without filled slots still writes both arrays, and a new document carries
        // version 0.9.
        QCOMPARE(CoverDocumentToJson(CoverDocument()),
                 QByteArray("{\"version\": \"0.9\",\n \"texts\": [],\n \"images\": []}\n"));
    }

    void floatsReadBackBitExact_data()
    {
        QTest::addColumn<float>("value");
        QTest::newRow("12.2") << 12.2f;
        QTest::newRow("0.1") << 0.1f;
        QTest::newRow("negative zero") << -0.0f;
        QTest::newRow("smallest subnormal") << std::numeric_limits<float>::denorm_min();
        QTest::newRow("smallest normal") << std::numeric_limits<float>::min();
        QTest::newRow("largest") << std::numeric_limits<float>::max();
        QTest::newRow("-largest") << -std::numeric_limits<float>::max();
        // Above 2^24 neighbouring floats are 2 apart. Seven significant digits would turn 16777218
        // into 16777220, a different float, so this row needs eight.
        QTest::newRow("2^24 + 2") << 16777218.0f;
        QTest::newRow("1e20") << 1e20f;
    }
    void floatsReadBackBitExact()
    {
        QFETCH(float, value);
        // Bits are compared because QCOMPARE on floats accepts close values, and because -0 and 0
        // compare equal.
        QCOMPARE(std::bit_cast<quint32>(throughJson(value)), std::bit_cast<quint32>(value));
    }

    void randomFloatsReadBackBitExact()
    {
        // The fixed seed gives the same values on each run, so a failure can be repeated.
        QRandomGenerator random(1234);
        for (int i = 0; i < 20000; ++i) {
            const float value = std::bit_cast<float>(random.generate());
            // Infinities and NaNs, about 1 bit pattern in 256, are written as null and cannot come
            // back bit for bit.
            if (!std::isfinite(value))
                continue;
            const float back = throughJson(value);
            QVERIFY2(std::bit_cast<quint32>(back) == std::bit_cast<quint32>(value),
                     qPrintable(QString::number(double(value), 'g', 17)));
        }
    }

    // JSON has no notation for infinity or NaN, so both become null, and null reads back as NaN.
    // An infinity therefore does not survive the trip.
    void nonFiniteFloatsAreNull()
    {
        CoverDocument d;
        d.TextSlots[0] = sampleText(0);
        d.TextSlots[0].XPosCm = std::numeric_limits<float>::infinity();
        d.TextSlots[0].zoom = std::numeric_limits<float>::quiet_NaN();
        const QByteArray json = CoverDocumentToJson(d);
        QVERIFY(json.contains("\"XPosCm\": null"));
        QVERIFY(json.contains("\"zoom\": null"));
        const TextSlotRecord back = CoverDocumentFromJson(json).TextSlots[0];
        // NaN is unequal to itself, so isnan is needed here.
        QVERIFY(std::isnan(back.XPosCm));
        QVERIFY(std::isnan(back.zoom));
    }

    void missingFieldsAreZero()
    {
        const CoverDocument d = CoverDocumentFromJson(
            R"({"texts": [{"slot": 3, "Text": "a"}], "images": [{"slot": 50, "ImageFileName": "p.jpg"}]})");
        QVERIFY(d.Version.isEmpty());
        CoverDocument expected;
        // A new document starts with version 0.9, while a description without a version reads as
        // an empty one.
        expected.Version.clear();
        expected.TextSlots[3].Text = QStringLiteral("a");
        expected.ImageSlots[50].ImageFileName = QStringLiteral("p.jpg");
        // Comparing the encoded form checks all encoded fields of all slots at once, including
        // those the description left out.
        QCOMPARE(EncodeCoverDocument(d), EncodeCoverDocument(expected));
        // Colours may be given unsigned; they are stored as the same 32 bits.
        const CoverDocument c = CoverDocumentFromJson(
            R"({"texts": [{"Text": "a", "FontColor": 4294967295, "BackColor": -2147483648}]})");
        // 4294967295 has all 32 bits set, which is -1 when signed. The entry names no slot and
        // lands in slot 0.
        QCOMPARE(c.TextSlots[0].FontColor, -1);
        QCOMPARE(c.TextSlots[0].BackColor, std::numeric_limits<qint32>::min());
    }

    void badDescriptionsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("message");
        QTest::newRow("not json") << QByteArray("{\"texts\": [") << "not valid JSON at offset";
        QTest::newRow("array") << QByteArray("[]") << "must be an object";
        QTest::newRow("unknown top field") << QByteArray(R"({"text": []})") << "unknown field \"text\"";
        QTest::newRow("texts not an array") << QByteArray(R"({"texts": {}})") << "\"texts\" must be an array";
        QTest::newRow("entry not an object") << QByteArray(R"({"texts": [1]})") << "texts[0]: must be an object";
        QTest::newRow("text slot 101") << QByteArray(R"({"texts": [{"slot": 101, "Text": "a"}]})")
                                       << "texts[0]: \"slot\" must be a slot number from 0 to 100";
        QTest::newRow("image slot 51") << QByteArray(R"({"images": [{"slot": 51, "ImageFileName": "a"}]})")
                                       << "images[0]: \"slot\" must be a slot number from 0 to 50";
        QTest::newRow("slot -1") << QByteArray(R"({"texts": [{"slot": -1, "Text": "a"}]})") << "from 0 to 100";
        QTest::newRow("slot 1.5") << QByteArray(R"({"texts": [{"slot": 1.5, "Text": "a"}]})") << "from 0 to 100";
        QTest::newRow("slot twice") << QByteArray(R"({"texts": [{"slot": 4, "Text": "a"}, {"slot": 4, "Text": "b"}]})")
                                    << "texts[1]: slot 4 is given twice";
        QTest::newRow("unknown slot field") << QByteArray(R"({"texts": [{"Text": "a", "Colour": 1}]})")
                                            << "texts[0]: unknown field \"Colour\"";
        QTest::newRow("empty text") << QByteArray(R"({"texts": [{"slot": 2}]})") << "\"Text\" is empty";
        QTest::newRow("empty file name") << QByteArray(R"({"images": [{"ImageFileName": ""}]})")
                                         << "\"ImageFileName\" is empty";
        QTest::newRow("version too long") << QByteArray(R"({"version": "0.9.0.0.0.0"})") << "\"version\" is longer than 10";
        QTest::newRow("style 256") << QByteArray(R"({"texts": [{"Text": "a", "FontStyle": 256}]})")
                                   << "\"FontStyle\" must be a whole number from 0 to 255";
        QTest::newRow("angle beyond 32 bits") << QByteArray(R"({"texts": [{"Text": "a", "Angle": 2147483648}]})")
                                              << "\"Angle\" must be a whole number";
        QTest::newRow("colour beyond 32 bits") << QByteArray(R"({"texts": [{"Text": "a", "FontColor": 4294967296}]})")
                                               << "\"FontColor\" must be a whole number";
        QTest::newRow("string for a number") << QByteArray(R"({"images": [{"ImageFileName": "a", "Order": "1"}]})")
                                             << "\"Order\" must be a whole number";
        QTest::newRow("float too large") << QByteArray(R"({"texts": [{"Text": "a", "zoom": 1e39}]})")
                                         << "\"zoom\" must be a 32-bit floating-point number or null";
        QTest::newRow("number for a flag") << QByteArray(R"({"texts": [{"Text": "a", "Transparent": 1}]})")
                                           << "\"Transparent\" must be true or false";
        QTest::newRow("duplicate key") << QByteArray(R"({"texts": [], "texts": []})") << "a key is given twice";
        QTest::newRow("trailing text") << QByteArray(R"({} x)") << "unexpected text after the end";
        QTest::newRow("invalid UTF-8") << QByteArray("{\"version\": \"\xff\"}") << "invalid UTF-8";
        QTest::newRow("lone surrogate") << QByteArray(R"({"version": "\ud800"})") << "a lone surrogate";
        QTest::newRow("raw newline in a string") << QByteArray("{\"version\": \"a\nb\"}") << "a control character";
        QTest::newRow("deep nesting") << QByteArray(100000, '[') << "nested too deeply";
        QTest::newRow("leading zero") << QByteArray(R"({"texts": [{"Text": "a", "Angle": 01}]})") << "not valid JSON";
        QTest::newRow("float underflow") << QByteArray(R"({"texts": [{"Text": "a", "zoom": 1e-60}]})")
                                         << "\"zoom\" must be a 32-bit";
        QTest::newRow("number for a string") << QByteArray(R"({"texts": [{"Text": 5}]})") << "\"Text\" must be a string";
        QTest::newRow("text over its bound") << "{\"texts\": [{\"Text\": \"" + QByteArray(32768, 'a') + "\"}]}"
                                             << "texts[0]: \"Text\" is longer than 32767 characters";
        QTest::newRow("path over its bound")
            << "{\"images\": [{\"ImageFileName\": \"" + QByteArray(4097, 'p') + "\"}]}"
            << "images[0]: \"ImageFileName\" is longer than 4096 characters";
    }
    void badDescriptionsAreRefused()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, message);
        try {
            CoverDocumentFromJson(json);
            QFAIL("accepted");
        } catch (const MivoraError &e) {
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
            QVERIFY(!e.message().contains(QLatin1Char('\n')));
        }
    }

    // Texts, font names and file names beyond the record are kept whole on both sides.
    void longAndForeignStringsAreKeptWhole()
    {
        const QString caption(300, QLatin1Char('c'));
        const QString font = QStringLiteral("\u6e90\u30ce\u89d2\u30b4\u30b7\u30c3\u30af") + QString(50, QLatin1Char('f'));
        const QString picture = QStringLiteral("/home/\u30e6\u30fc\u30b6\u30fc/\u8868\u7d19.jpg");
        // The strings contain no quotes, backslashes or control characters, so they can be pasted
        // into the JSON without escaping.
        const QByteArray json = "{\"texts\": [{\"slot\": 4, \"Text\": \"" + caption.toUtf8() + "\", \"FontName\": \""
                                + font.toUtf8() + "\"}], \"images\": [{\"ImageFileName\": \"" + picture.toUtf8() + "\"}]}";
        const CoverDocument d = CoverDocumentFromJson(json);
        QCOMPARE(d.TextSlots[4].Text, caption);
        QCOMPARE(d.TextSlots[4].FontName, font);
        QCOMPARE(d.ImageSlots[0].ImageFileName, picture);
        const QByteArray described = CoverDocumentToJson(d);
        QVERIFY(described.contains("\"Text\": \"" + caption.toUtf8() + '"'));
        QVERIFY(described.contains("\"ImageFileName\": \"" + picture.toUtf8() + '"'));

        // Through the command line: the file holds them whole, --to-json prints them so.
        QFile input(path("whole.json"));
        QVERIFY(input.open(QIODevice::WriteOnly));
        input.write(json);
        input.close();
        const QString cover = path("whole.mvf");
        QCOMPARE(runCommand({"--from-json", input.fileName(), cover}).exitCode, 0);
        const CoverReadResult read = ReadCoverFile(cover);
        QCOMPARE(read.extension.status, CoverExtensionStatus::Read);
        QCOMPARE(read.document, d);
        const Run toJson = runCommand({"--to-json", cover});
        QCOMPARE(toJson.exitCode, 0);
        // The command must print the same bytes as the direct conversion of the document.
        QCOMPARE(toJson.out, described);
    }

    // Goes from cover file to JSON and back to a cover file, and requires identical bytes at the
    // end. Both commands must also stay silent on the streams they do not need.
    void commandLineGivesBackTheSameBytes()
    {
        CoverDocument d = sampleDocument();
        d.TextSlots[7].XPosCm = 0.1f;
        // Slot 100 is the last text slot, as 50 is the last image slot. The text mixes control
        // characters with codes above 0x7f, and fromLatin1 maps each byte to the code point of the
        // same number.
        d.TextSlots[100].Text = QString::fromLatin1("\x01\x7f\xa0 all bytes \x81\x8d");
        d.ImageSlots[50].WidthInches = std::numeric_limits<float>::denorm_min();
        // Differs from the 0.9 of a new document, so a conversion that fell back to the default
        // would be noticed.
        d.Version = QStringLiteral("0.8");
        d.Reserved = QStringLiteral("kept");
        const QString original = path("original.mvf");
        WriteCoverFile(d, original);

        const Run toJson = runCommand({"--to-json", original});
        QCOMPARE(toJson.exitCode, 0);
        QVERIFY(toJson.err.isEmpty());
        QFile json(path("cover.json"));
        QVERIFY(json.open(QIODevice::WriteOnly));
        json.write(toJson.out);
        json.close();

        const QString copy = path("copy.mvf");
        const Run fromJson = runCommand({"--from-json", json.fileName(), copy});
        QCOMPARE(fromJson.exitCode, 0);
        QVERIFY(fromJson.out.isEmpty());
        QVERIFY(fromJson.err.isEmpty());
        QCOMPARE(readAll(copy), readAll(original));
    }

    // Creates its input files here because the rows need their paths. Exit code 2 stands for wrong
    // usage, and 1 for a file that cannot be read, understood or saved.
    void commandLineRefusesWithOneLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        const QString good = path("good.mvf");
        WriteCoverFile(sampleDocument(), good);
        QFile garbage(path("garbage.mvf"));
        garbage.open(QIODevice::WriteOnly);
        // The line break inside the content would break the one-line check if a message quoted it
        // unchanged.
        garbage.write("garbage\nmore");
        garbage.close();
        QFile shortFile(path("short.mvf"));
        shortFile.open(QIODevice::WriteOnly);
        // The data decompresses properly but yields only 100 bytes, so the refusal has to come
        // from the length check.
        shortFile.write(zlibCompress(QByteArray(100, 'a')));
        shortFile.close();
        QFile badJson(path("bad.json"));
        badJson.open(QIODevice::WriteOnly);
        badJson.write(R"({"texts": [{"slot": 200, "Text": "x"}]})");
        badJson.close();
        QFile okJson(path("ok.json"));
        okJson.open(QIODevice::WriteOnly);
        okJson.write(R"({"texts": [{"Text": "x"}]})");
        okJson.close();
        // Opening a FIFO for reading normally blocks until a writer appears, and none does here.
        // The command has to notice the file type instead of waiting.
        const QString fifo = path("fifo");
        ::mkfifo(QFile::encodeName(fifo).constData(), 0600);
        QDir().mkpath(path("folder.mvf"));

        QTest::newRow("no file") << QStringList{"--to-json"} << 2 << "usage: mivora --to-json";
        QTest::newRow("too many") << QStringList{"--to-json", good, good} << 2 << "usage:";
        QTest::newRow("from-json without output") << QStringList{"--from-json", okJson.fileName()} << 2 << "usage:";
        QTest::newRow("missing") << QStringList{"--to-json", path("nope.mvf")} << 1 << "does not exist";
        QTest::newRow("garbage") << QStringList{"--to-json", garbage.fileName()} << 1 << "is not a cover file";
        QTest::newRow("short") << QStringList{"--to-json", shortFile.fileName()} << 1 << "holds 100 of the 52944 bytes";
        QTest::newRow("fifo") << QStringList{"--to-json", fifo} << 1 << "not a regular file";
        QTest::newRow("json fifo") << QStringList{"--from-json", fifo, path("x.mvf")} << 1 << "not a regular file";
        QTest::newRow("json missing") << QStringList{"--from-json", path("no.json"), path("x.mvf")} << 1 << "does not exist";
        QTest::newRow("cover as json") << QStringList{"--from-json", good, path("x.mvf")} << 1 << "not valid JSON";
        QTest::newRow("unknown slot") << QStringList{"--from-json", badJson.fileName(), path("x.mvf")} << 1
                                      << "bad.json: texts[0]: \"slot\" must be a slot number from 0 to 100";
        // The JSON is valid, so only saving can fail: a folder already occupies the output path.
        QTest::newRow("output is a folder") << QStringList{"--from-json", okJson.fileName(), path("folder.mvf")} << 1
                                            << "Cannot save";
    }
    void commandLineRefusesWithOneLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const Run run = runCommand(arguments);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY(run.out.isEmpty());
        QVERIFY2(run.err.contains(message.toUtf8()), run.err.constData());
        QVERIFY(run.err.endsWith('\n'));
        // Together with the check before it, this proves that the line break at the end is the
        // only one.
        QCOMPARE(run.err.count('\n'), 1);
        // The refused conversions name x.mvf as their output, and none may leave it behind. No
        // other test may create a file of that name in the shared directory.
        QVERIFY(!QFile::exists(path("x.mvf")));
    }

    // A stream that inflates to nothing opens as an empty cover set in the window, so
    // the command line describes one too.
    void emptyStreamGivesAnEmptyCoverSet()
    {
        const QString nothing = path(QStringLiteral("nothing.mvf"));
        QFile file(nothing);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(zlibCompress(QByteArray()));
        file.close();
        const Run run = runCommand({QStringLiteral("--to-json"), nothing});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.err.isEmpty(), run.err.constData());
        QCOMPARE(run.out, CoverDocumentToJson(CoverDocument()));
        QCOMPARE(CoverDocumentFromJson(run.out), CoverDocument());
    }

    // A text over its bound: one line says so, and the cover is described with the text's
    // beginning, exit 0.
    void overlongTextIsToldOnceAndDescribed()
    {
        CoverDocument d = sampleDocument();
        d.TextSlots[7].Text = QString(2000000, u'x');
        const QByteArray record = EncodeCoverDocument(d);
        const QString huge = path(QStringLiteral("huge.mvf"));
        QFile file(huge);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(CompressRecord(record)
                   + ExtensionPart::framePart(ExtensionPart::payloadOf(
                       {ExtensionPart::wholeStringOf(record, 7 * 364, d.TextSlots[7].Text.toUtf8())})));
        file.close();
        const Run run = runCommand({QStringLiteral("--to-json"), huge});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err.count('\n'), 1);
        QVERIFY2(run.err.startsWith("mivora: " + huge.toLocal8Bit() + ": the text"), run.err.constData());
        d.TextSlots[7].Text.truncate(32767);
        QCOMPARE(CoverDocumentFromJson(run.out), d);
    }

    // --from-json onto a full disk: exit 1 with the one line, the old cover untouched.
    void fromJsonOntoAFullDiskFails()
    {
        FullDisk disk;
        if (!disk.isMounted())
            QSKIP(qPrintable(disk.skipReason()));
        const QString target = disk.path(QStringLiteral("c.mvf"));
        WriteCoverFile(sampleDocument(), target);
        const QByteArray before = readAll(target);
        const QString json = path(QStringLiteral("full-disk.json"));
        QFile file(json);
        QVERIFY(file.open(QIODevice::WriteOnly));
        CoverDocument changed = sampleDocument();
        changed.TextSlots[7].Text = QStringLiteral("Changed");
        file.write(CoverDocumentToJson(changed));
        file.close();
        QVERIFY(disk.fill());

        const Run run = runCommand({QStringLiteral("--from-json"), json, target});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(QString::fromLocal8Bit(run.err),
                 QStringLiteral("mivora: Cannot save %1: No space left on device.\n").arg(target));
        QCOMPARE(readAll(target), before);
    }

    // Arguments that do not ask for a conversion must be declined with false, leaving the exit
    // code untouched. The starting value 42 differs from the codes 0, 1 and 2 used by the command,
    // so a stray write would show.
    void otherArgumentsAreNotOurs()
    {
        int exitCode = 42;
        char program[] = "mivora";
        char file[] = "cover.mvf";
        char *argv[] = {program, file, nullptr};
        QVERIFY(!runCoverCommandLine(2, argv, exitCode));
        // The count of 1 means only the program name was given, even though the array still holds
        // a second entry.
        QVERIFY(!runCoverCommandLine(1, argv, exitCode));
        QCOMPARE(exitCode, 42);
    }
};

// The moc output is included below because a class with Q_OBJECT defined in a .cpp file needs its
// generated code in the same translation unit.
MIVORA_TEST(TestCoverJson)
#include "TestCoverJson.moc"
