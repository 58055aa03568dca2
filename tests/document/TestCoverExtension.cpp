#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <zlib.h>

#include "CoverTestData.h"
#include "ExtensionPart.h"
#include "TestRegistry.h"
#include "document/CoverExtension.h"
#include "document/CoverFile.h"
#include "document/Windows1252.h"

using namespace TestData;
using namespace ExtensionPart;

Q_DECLARE_METATYPE(CoverExtensionStatus)

namespace {
const QString PolishTitle = QStringLiteral("Za\u017c\u00f3\u0142\u0107 g\u0119\u015bl\u0105 ja\u017a\u0144");
const QString JapanesePath = QStringLiteral("/home/\u30e6\u30fc\u30b6\u30fc/\u5199\u771f/\u8868\u7d19.jpg");

// A Polish title in slot 0, a 300-character caption in slot 3, a Japanese picture path
// in image slot 2, with a Western text and picture beside them.
CoverDocument foreignDocument()
{
    CoverDocument d = sampleDocument();
    d.TextSlots[0] = sampleText(0);
    d.TextSlots[0].Text = PolishTitle;
    d.TextSlots[3] = sampleText(3);
    QString caption;
    // The running alphabet makes a cut at the wrong place visible, which a single repeated letter
    // would not.
    for (int i = 0; i < 300; ++i)
        caption += QChar(u'a' + i % 26);
    d.TextSlots[3].Text = caption;
    d.ImageSlots[2] = sampleImage(2);
    d.ImageSlots[2].ImageFileName = JapanesePath;
    return d;
}

// What a program that knows only the record reads: zlib's own one-shot inflate, which
// stops at the end of the stream.
QByteArray inflateRecordOnly(const QByteArray &file)
{
    QByteArray out(CoverDocumentSize, '\0');
    uLongf size = uLongf(out.size());
    // uncompress2 reads the input length through this pointer and writes back how much it
    // consumed, so bytes behind the stream are no error. A stream longer than the record would
    // overfill the buffer and give an empty result.
    uLong used = uLong(file.size());
    if (uncompress2(reinterpret_cast<Bytef *>(out.data()), &size,
                    reinterpret_cast<const Bytef *>(file.constData()), &used) != Z_OK)
        return QByteArray();
    out.truncate(qsizetype(size));
    return out;
}
} // namespace

class TestCoverExtension : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void fitsRecord_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("capacity");
        QTest::addColumn<bool>("fits");
        QTest::newRow("western") << QStringLiteral("Caf\u00e9 \u20ac 12") << 255 << true;
        QTest::newRow("exactly the capacity") << QString(50, QLatin1Char('f')) << 50 << true;
        QTest::newRow("one beyond") << QString(51, QLatin1Char('f')) << 50 << false;
        QTest::newRow("polish") << PolishTitle << 255 << false;
        // Byte 0x80 means the euro sign in Windows-1252, so U+0080 would come back as another
        // character. Byte 0x81 has no character assigned and is kept as U+0081, so that one fits.
        QTest::newRow("C1 control with a Windows character") << QStringLiteral("\u0080") << 255 << false;
        QTest::newRow("undefined byte kept as itself") << QStringLiteral("\u0081") << 255 << true;
        QTest::newRow("outside the BMP") << QStringLiteral("\U0001F3B5") << 255 << false;
        QTest::newRow("empty") << QString() << 50 << true;
    }
    void fitsRecord()
    {
        QFETCH(QString, text);
        QFETCH(int, capacity);
        QFETCH(bool, fits);
        QCOMPARE(FitsRecord(text, capacity), fits);
    }

    // A plain Western cover is the record's stream alone, as before.
    void westernCoverHasNoSecondPart()
    {
        CoverDocument d = sampleDocument();
        // 255 characters are the most the text field holds, so this is the longest text that still
        // needs no second part.
        d.TextSlots[7].Text = QString(255, QLatin1Char('w'));
        QVERIFY(EncodeCoverExtension(d).isEmpty());
        QCOMPARE(EncodeCoverFile(d), CompressRecord(EncodeCoverDocument(d)));
        const CoverReadResult read = ReadCoverBytes(EncodeCoverFile(d));
        QCOMPARE(read.extension.status, CoverExtensionStatus::Absent);
        QCOMPARE(read.document, d);
    }

    void foreignAndLongStringsSaveAndOpenWhole()
    {
        const CoverDocument d = foreignDocument();
        const QString file = m_dir.filePath("foreign.mvf");
        WriteCoverFile(d, file);
        const CoverReadResult read = ReadCoverFile(file);
        QCOMPARE(read.status, CoverReadStatus::Record);
        QCOMPARE(read.extension.status, CoverExtensionStatus::Read);
        // Three entries: the title in text slot 0, the caption in text slot 3 and the path in
        // image slot 2. The Western strings beside them need none.
        QCOMPARE(read.extension.applied, 3);
        QCOMPARE(read.extension.stale, 0);
        QCOMPARE(read.document, d);
        // Saving what was opened gives the same file.
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // Holds only if the encoder's output depends on nothing but the document, and if reading
        // restores every string exactly.
        QCOMPARE(EncodeCoverFile(read.document), bytes);

        // The record alone, read as before: the Windows-1252 rendering, cut to the field.
        const QByteArray record = inflateRecordOnly(bytes);
        QCOMPARE(record, EncodeCoverDocument(d));
        QCOMPARE(record, read.record);
        const CoverDocument old = DecodeCoverDocument(record);
        // The escaped question marks keep the compiler from taking two in a row for the start of a
        // trigraph.
        QCOMPARE(old.TextSlots[0].Text, QStringLiteral("Za?\u00f3\?\? g\?\?l? ja\?\?"));
        QCOMPARE(old.TextSlots[3].Text, d.TextSlots[3].Text.left(255));
        QCOMPARE(old.ImageSlots[2].ImageFileName, QStringLiteral("/home/\?\?\?\?/\?\?/\?\?.jpg"));
        QCOMPARE(old.TextSlots[7], d.TextSlots[7]);
        // The bytes stored for the title are the code page's bytes of it.
        QCOMPARE(record.mid(0, 1 + 17), '\x11' + ToWindows1252(PolishTitle));
    }

    // Another program rewrote slot 0 from the record alone and kept the bytes after the
    // stream: its text stands, the entries that still match are applied.
    void entriesWhoseStoredBytesChangedAreIgnored()
    {
        const CoverDocument d = foreignDocument();
        const QByteArray file = EncodeCoverFile(d);
        const QByteArray part = EncodeCoverExtension(d);
        // The part is exactly the tail of the file, which allows joining it to a different record
        // below.
        QCOMPARE(file.right(part.size()), part);

        QByteArray record = EncodeCoverDocument(d);
        QByteArray slot0(364, '\0');
        putStr(slot0, 0, "Edited elsewhere");
        // The new text has 16 letters against the title's 17. Replacing 18 bytes covers the length
        // byte, the 16 letters and one zero over the old last character, and the record keeps its
        // size.
        record.replace(0, 1 + 17, slot0.left(1 + 17));
        const CoverReadResult read = ReadCoverBytes(CompressRecord(record) + part);
        QCOMPARE(read.extension.status, CoverExtensionStatus::Read);
        // The slot 0 entry still names the old title's bytes and counts as stale; the caption and
        // picture path still match and are applied.
        QCOMPARE(read.extension.stale, 1);
        QCOMPARE(read.extension.applied, 2);
        QCOMPARE(read.document.TextSlots[0].Text, QStringLiteral("Edited elsewhere"));
        QCOMPARE(read.document.TextSlots[3].Text, d.TextSlots[3].Text);
        QCOMPARE(read.document.ImageSlots[2].ImageFileName, JapanesePath);
    }

    // Hand-framed parts: only a whole, known, intact part is applied, and within it only
    // entries that extend what the record holds.
    void partsAreCheckedBeforeUse_data()
    {
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<CoverExtensionStatus>("status");
        QTest::addColumn<QString>("title"); // text slot 0 afterwards

        // The record holds "Za?ó?? g??l? ja??" in text slot 0.
        const QByteArray stored = ToWindows1252(PolishTitle);
        // Ties the whole title to offset 0 and the question-mark bytes found there. The rows below
        // spoil one aspect each of this entry or of the part around it.
        const QByteArray good = entry(0, stored, PolishTitle.toUtf8());
        const QString recordTitle = FromWindows1252(stored);
        const QByteArray goodPart = framePart(payloadOf({good}));

        QTest::newRow("the right entry") << goodPart << CoverExtensionStatus::Read << PolishTitle;
        QTest::newRow("followed by more bytes") << goodPart + "later" << CoverExtensionStatus::Read << PolishTitle;
        QTest::newRow("nothing after the stream") << QByteArray() << CoverExtensionStatus::Absent << recordTitle;
        // Without the magic the bytes are not taken for a part at all, hence Absent. Once the
        // magic is there, an incomplete header counts as Damaged.
        QTest::newRow("junk after the stream") << QByteArray("junk that is not ours") << CoverExtensionStatus::Absent
                                               << recordTitle;
        QTest::newRow("magic only") << QByteArray("MivoraXS") << CoverExtensionStatus::Damaged << recordTitle;
        QTest::newRow("cut by one byte") << goodPart.chopped(1) << CoverExtensionStatus::Damaged << recordTitle;
        QByteArray flipped = goodPart;
        // Changes the last payload byte after the checksum was computed over the original.
        flipped[flipped.size() - 1] = char(flipped[flipped.size() - 1] ^ 0x20);
        QTest::newRow("checksum wrong") << flipped << CoverExtensionStatus::Damaged << recordTitle;
        // Length and checksum are right here; the version number alone keeps the part from being
        // used.
        QTest::newRow("a later version") << framePart(payloadOf({good}), 2) << CoverExtensionStatus::UnknownVersion
                                         << recordTitle;
        QTest::newRow("length beyond the file") << framePart(payloadOf({good}), 1, 1) << CoverExtensionStatus::Damaged
                                                << recordTitle;
        QTest::newRow("count beyond the entries") << framePart(payloadOf({good}, 2)) << CoverExtensionStatus::Damaged
                                                  << recordTitle;
        // 253 entries are accepted even though they all name the same field; one more and the
        // whole part is refused.
        QTest::newRow("as many entries as string fields") << framePart(payloadOf(QList<QByteArray>(253, good)))
                                                         << CoverExtensionStatus::Read << PolishTitle;
        QTest::newRow("more entries than string fields") << framePart(payloadOf(QList<QByteArray>(254, good)))
                                                        << CoverExtensionStatus::Damaged << recordTitle;
        QTest::newRow("huge count") << framePart(payloadOf({good}, 0xFFFFFFFEll)) << CoverExtensionStatus::Damaged << recordTitle;
        QByteArray overrun = good;
        // Index 4 + 1 + 17 = 22 is the low byte of the UTF-8 length, which grows from 26 to 255.
        // framePart computes the checksum afterwards, so it matches and only the bounds check can
        // notice.
        overrun[4 + 1 + stored.size()] = char(0xFF); // the UTF-8 length runs past the payload
        QTest::newRow("string beyond the payload") << framePart(payloadOf({overrun})) << CoverExtensionStatus::Damaged
                                                   << recordTitle;
        // From here on the part itself is sound and reported as Read; a single unsuitable entry is
        // passed over and the record's own text stays.
        QTest::newRow("other stored bytes")
            << framePart(payloadOf({entry(0, "Something else", "Something else \u0105")})) << CoverExtensionStatus::Read
            << recordTitle;
        QTest::newRow("whole string that does not cut to the stored bytes")
            << framePart(payloadOf({entry(0, stored, QByteArray("Zazolc"))})) << CoverExtensionStatus::Read << recordTitle;
        QTest::newRow("invalid UTF-8") << framePart(payloadOf({entry(0, stored, "\xff\xfe")}))
                                       << CoverExtensionStatus::Read << recordTitle;
        // Offset 1 lies inside the first text field, just behind its length byte, and is not the
        // start of a string.
        QTest::newRow("an offset that is no string field")
            << framePart(payloadOf({entry(1, stored, PolishTitle.toUtf8())})) << CoverExtensionStatus::Read << recordTitle;
        QTest::newRow("the same field twice: the first counts")
            << framePart(payloadOf({good, entry(0, stored, PolishTitle.toUtf8() + "!")})) << CoverExtensionStatus::Read
            << PolishTitle;
    }
    void partsAreCheckedBeforeUse()
    {
        QFETCH(QByteArray, after);
        QFETCH(CoverExtensionStatus, status);
        QFETCH(QString, title);
        CoverDocument d = sampleDocument();
        d.TextSlots[0] = sampleText(0);
        // The record must hold the title's question-mark bytes, or even the right entry would not
        // match.
        d.TextSlots[0].Text = PolishTitle;
        const QByteArray record = EncodeCoverDocument(d);
        const CoverReadResult read = ReadCoverBytes(CompressRecord(record) + after);
        QCOMPARE(read.status, CoverReadStatus::Record);
        QCOMPARE(read.extension.status, status);
        QCOMPARE(read.document.TextSlots[0].Text, title);
        // Nothing else ever changes, and the record stays as stored.
        CoverDocument rest = read.document;
        // With the one field allowed to differ set back, the rest of the document can be compared
        // as a whole.
        rest.TextSlots[0].Text = d.TextSlots[0].Text;
        QCOMPARE(rest, d);
        // Holds for either outcome: the whole title and its question-mark form both encode to the
        // same stored bytes.
        QCOMPARE(EncodeCoverDocument(read.document), record);
    }

    // A hand-framed part with one string over its bound: the string keeps its beginning,
    // the rest of the cover opens, and one sentence names the file and the string.
    void stringsOverTheirBoundKeepTheirBeginning_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("whole");
        QTest::addColumn<int>("kept");
        QTest::addColumn<QString>("said");
        const QString pairs = QString(20000, QChar(0xD83C)).replace(QChar(0xD83C), QStringLiteral("\U0001F3B5"));
        QTest::newRow("text at its bound") << "Text" << QString(32767, u'a') << 32767 << "";
        QTest::newRow("text one over") << "Text" << QString(32768, u'b') << 32767
                                       << "the text \u201cbbbbbbbbbbbbbbbbbbbbbbbb\u2026\u201d is longer than 32767 characters";
        QTest::newRow("a million euro signs") << "Text" << QString(1000000, QChar(0x20AC)) << 32767
                                              << "is longer than 32767 characters; only its beginning is kept.";
        QTest::newRow("pairs cut between their halves") << "Text" << pairs << 32766 << "longer than 32767";
        QTest::newRow("font name") << "FontName" << QString(300, u'F') << 256
                                   << "the font name \u201cFFFFFFFFFFFFFFFFFFFFFFFF\u2026\u201d is longer than 256 characters";
        QTest::newRow("picture path") << "ImageFileName" << "/" + QString(4999, u'p') << 4096
                                      << "the picture path \u201c/ppppppppppppppppppppppp\u2026\u201d is longer than 4096";
    }
    void stringsOverTheirBoundKeepTheirBeginning()
    {
        QFETCH(QString, field);
        QFETCH(QString, whole);
        QFETCH(int, kept);
        QFETCH(QString, said);
        CoverDocument d = foreignDocument();
        const bool picture = field == QLatin1String("ImageFileName");
        QString &target = picture ? d.ImageSlots[2].ImageFileName
                          : field == QLatin1String("Text") ? d.TextSlots[1].Text
                                                           : d.TextSlots[1].FontName;
        if (!picture)
            d.TextSlots[1] = sampleText(1);
        target = whole;
        const qsizetype offset = picture ? 36764 + 2 * 312 + 16 : 364 + (field == QLatin1String("Text") ? 0 : 276);
        const QByteArray record = EncodeCoverDocument(d);
        const QByteArray stored = record.mid(offset + 1, quint8(record[offset]));
        // The Polish title, and this string as a hostile writer put it.
        QList<QByteArray> entries;
        entries << entry(0, ToWindows1252(PolishTitle), PolishTitle.toUtf8());
        entries << entry(offset, stored, whole.toUtf8());
        const CoverReadResult read = ReadCoverBytes(CompressRecord(record) + framePart(payloadOf(entries)));
        QCOMPARE(read.extension.status, CoverExtensionStatus::Read);
        QCOMPARE(read.extension.applied, 2);
        const QString &got = picture ? read.document.ImageSlots[2].ImageFileName
                             : field == QLatin1String("Text") ? read.document.TextSlots[1].Text
                                                              : read.document.TextSlots[1].FontName;
        QCOMPARE(got.size(), kept);
        QVERIFY(whole.startsWith(got));
        QCOMPARE(read.document.TextSlots[0].Text, PolishTitle);
        const QString notice = DescribeCoverReadNotice(QStringLiteral("/covers/huge.mvf"), read);
        QCOMPARE(notice.isEmpty(), said.isEmpty());
        if (!said.isEmpty()) {
            QVERIFY2(notice.startsWith(QStringLiteral("/covers/huge.mvf: ")) && notice.contains(said), qPrintable(notice));
            QVERIFY(!notice.contains(u'\n'));
        }
        // Saved again, what was kept comes back as it is, and nothing more is cut.
        const CoverReadResult again = ReadCoverBytes(EncodeCoverFile(read.document));
        QCOMPARE(again.document, read.document);
        QVERIFY(again.extension.tooLong.empty());
    }

    // A part over its bound is left out unread: every string keeps its record form.
    void partOverItsBoundIsLeftOut()
    {
        CoverDocument d = sampleDocument();
        d.TextSlots[1] = sampleText(1);
        d.TextSlots[1].Text = QString(17 * 1024 * 1024, u'x');
        const QByteArray record = EncodeCoverDocument(d);
        const QByteArray part = framePart(payloadOf({entry(364, QByteArray(255, 'x'), QByteArray(17 * 1024 * 1024, 'x'))}));
        const CoverReadResult read = ReadCoverBytes(CompressRecord(record) + part);
        QCOMPARE(read.status, CoverReadStatus::Record);
        QCOMPARE(read.extension.status, CoverExtensionStatus::TooLarge);
        QCOMPARE(read.document.TextSlots[1].Text, QString(255, u'x'));
        QCOMPARE(read.document.TextSlots[7], d.TextSlots[7]);
        QCOMPARE(DescribeCoverReadNotice(QStringLiteral("big.mvf"), read),
                 QStringLiteral("big.mvf: its long texts, font names and picture paths take 17.0 MB, more than the "
                                "16 MB a cover file may hold; they are left out, and each keeps the shorter form the "
                                "cover record holds."));
    }
};

MIVORA_TEST(TestCoverExtension)
#include "TestCoverExtension.moc"
