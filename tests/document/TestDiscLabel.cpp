#include <QFile>
#include <QTest>

#include <zlib.h>

#include "CoverTestData.h"
#include "TestRegistry.h"
#include "common/MivoraError.h"
#include "document/CoverExtension.h"
#include "document/CoverFile.h"
#include "document/CoverJson.h"
#include "document/DiscLabel.h"

using namespace TestData;

Q_DECLARE_METATYPE(DiscPartStatus)

namespace {

DiscLabel sampleLabel()
{
    DiscLabel disc;
    DiscText title;
    title.text = sampleText(0);
    title.text.Text = QStringLiteral("Lato na \u017caglach"); // not in Windows-1252
    title.ring = {RingSide::Top, 46.5f, true, 0.0f};
    DiscText author;
    author.text = sampleText(1);
    author.text.Text = QString(300, QLatin1Char('a')); // longer than the record's field
    author.ring = {RingSide::Bottom, 50.0f, false, 215.25f};
    DiscText note;
    note.text = sampleText(2);
    disc.texts = {title, author, note};
    DiscPicture photo;
    photo.picture = sampleImage(0);
    photo.fitLabel = true;
    DiscPicture logo;
    logo.picture = sampleImage(1);
    logo.picture.ImageFileName = QStringLiteral("/home/\u30e6/logo.png");
    disc.pictures = {photo, logo};
    return disc;
}

QByteArray inflateRecordOnly(const QByteArray &file)
{
    QByteArray out(CoverDocumentSize, '\0');
    uLongf size = uLongf(out.size());
    uLong used = uLong(file.size());
    if (uncompress2(reinterpret_cast<Bytef *>(out.data()), &size,
                    reinterpret_cast<const Bytef *>(file.constData()), &used) != Z_OK)
        return QByteArray();
    out.truncate(qsizetype(size));
    return out;
}

qsizetype streamLength(const QByteArray &file)
{
    return ExpandBytes(file, CoverDocumentSize).streamLength;
}

} // namespace

class TestDiscLabel : public QObject
{
    Q_OBJECT

private slots:
    // With and without the whole-string part before it: the label comes back whole,
    // saving what was opened gives the same bytes, and the record alone is the
    // covers' record, unchanged.
    void labelSavesAndOpensBesideTheRecord_data()
    {
        QTest::addColumn<bool>("foreign");
        QTest::newRow("western covers") << false;
        QTest::newRow("covers with whole strings") << true;
    }
    void labelSavesAndOpensBesideTheRecord()
    {
        QFETCH(bool, foreign);
        CoverDocument d = sampleDocument();
        if (foreign)
            d.TextSlots[4].Text = QStringLiteral("\u0393\u03b5\u03b9\u03ac");
        const QByteArray without = EncodeCoverFile(d);
        d.Disc = sampleLabel();
        const QByteArray bytes = EncodeCoverFile(d);
        QVERIFY(bytes.startsWith(without)); // the label only adds bytes at the end
        const CoverReadResult read = ReadCoverBytes(bytes);
        QCOMPARE(read.status, CoverReadStatus::Record);
        QCOMPARE(read.disc, DiscPartStatus::Read);
        QCOMPARE(read.extension.status, foreign ? CoverExtensionStatus::Read : CoverExtensionStatus::Absent);
        QCOMPARE(read.document, d);
        QCOMPARE(EncodeCoverFile(read.document), bytes);

        // What a reader of the record (and of the whole-string part) alone sees.
        CoverDocument covers = d;
        covers.Disc = {};
        const QByteArray record = inflateRecordOnly(bytes);
        QCOMPARE(record, EncodeCoverDocument(covers));
        CoverDocument old = DecodeCoverDocument(record);
        ApplyCoverExtension(old, record, QByteArrayView(bytes).sliced(streamLength(bytes)));
        QCOMPARE(old, covers);
    }

    void coversWithoutLabelWriteNoPart()
    {
        const CoverDocument d = sampleDocument();
        QVERIFY(EncodeDiscPart(d).isEmpty());
        QCOMPARE(EncodeCoverFile(d), CompressRecord(EncodeCoverDocument(d)));
        QCOMPARE(ReadCoverBytes(EncodeCoverFile(d)).disc, DiscPartStatus::Absent);
    }

    // A damaged or foreign part is ignored as a whole; the covers read as ever.
    void partsAreCheckedBeforeUse_data()
    {
        QTest::addColumn<int>("at"); // byte of the part to change, from its start
        QTest::addColumn<int>("cut"); // bytes to drop at the end
        QTest::addColumn<DiscPartStatus>("status");
        QTest::newRow("intact") << -1 << 0 << DiscPartStatus::Read;
        QTest::newRow("cut short") << -1 << 7 << DiscPartStatus::Damaged;
        QTest::newRow("header only") << -1 << 100000 << DiscPartStatus::Damaged;
        QTest::newRow("later version") << 8 << 0 << DiscPartStatus::UnknownVersion;
        QTest::newRow("payload byte") << 40 << 0 << DiscPartStatus::Damaged;
        QTest::newRow("checksum") << 15 << 0 << DiscPartStatus::Damaged;
        QTest::newRow("magic") << 7 << 0 << DiscPartStatus::Absent;
    }
    void partsAreCheckedBeforeUse()
    {
        QFETCH(int, at);
        QFETCH(int, cut);
        QFETCH(DiscPartStatus, status);
        CoverDocument d = sampleDocument();
        d.Disc = sampleLabel();
        const QByteArray covers = EncodeCoverFile(sampleDocument());
        QByteArray part = EncodeDiscPart(d);
        if (at >= 0)
            part[at] = char(part[at] ^ 0x01);
        if (cut > 0)
            part.chop(qMin<qsizetype>(cut, part.size() - 18));
        const CoverReadResult read = ReadCoverBytes(covers + part);
        QCOMPARE(read.status, CoverReadStatus::Record);
        QCOMPARE(read.disc, status);
        QCOMPARE(read.document.Disc.isEmpty(), status != DiscPartStatus::Read);
        QCOMPARE(read.document.TextSlots, d.TextSlots);
    }

    // A well-framed part (right checksum) whose counts or strings are not ours.
    void malformedPayloadsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("payload");
        const auto u32 = [](quint32 v) {
            QByteArray b(4, '\0');
            putU32(b, 0, v);
            return b;
        };
        QTest::newRow("too many texts") << u32(MaxDiscTexts + 1) + u32(0);
        QTest::newRow("too many pictures") << u32(0) + u32(MaxDiscPictures + 1);
        QTest::newRow("text cut short") << u32(1) + u32(0) + QByteArray(100, 'x');
        QByteArray badUtf8 = u32(0) + u32(1) + QByteArray(ImageSlotLayout::Size, '\0') + u32(2) + "\xc3\x28" + '\0';
        QTest::newRow("picture path not UTF-8") << badUtf8;
        QByteArray noPath = u32(0) + u32(1) + QByteArray(ImageSlotLayout::Size, '\0') + u32(0) + '\0';
        QTest::newRow("picture without path") << noPath;
        QTest::newRow("huge string length") << u32(0) + u32(1) + QByteArray(ImageSlotLayout::Size, '\0') + u32(0xFFFFFFF0u);
    }
    void malformedPayloadsAreRefused()
    {
        QFETCH(QByteArray, payload);
        QByteArray part("MivoraDL");
        part += QByteArray("\x01\x00", 2);
        QByteArray n(8, '\0');
        putU32(n, 0, quint32(payload.size()));
        putU32(n, 4, quint32(crc32(0, reinterpret_cast<const Bytef *>(payload.constData()), uInt(payload.size()))));
        part += n + payload;
        CoverDocument d;
        QCOMPARE(ApplyDiscPart(d, part), DiscPartStatus::Damaged);
        QVERIFY(d.Disc.isEmpty());
    }

    void labelRoundTripsThroughJson()
    {
        CoverDocument d = sampleDocument();
        d.Disc = sampleLabel();
        const QByteArray json = CoverDocumentToJson(d);
        QVERIFY(json.contains("\"disc\": {\"texts\": ["));
        QVERIFY(json.contains("\"Ring\": \"bottom\""));
        QCOMPARE(CoverDocumentFromJson(json), d);
        // And the file written from it is the file it came from.
        QCOMPARE(EncodeCoverFile(CoverDocumentFromJson(json)), EncodeCoverFile(d));
        QVERIFY(!CoverDocumentToJson(sampleDocument()).contains("\"disc\""));
    }

    void wrongLabelJsonIsRefused_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("message");
        QTest::newRow("not an object") << QByteArray(R"({"disc": []})") << "disc: must be an object";
        QTest::newRow("unknown ring") << QByteArray(R"({"disc": {"texts": [{"Text": "a", "Ring": "left"}]}})")
                                      << R"(disc.texts[0]: "Ring" must be "straight", "top" or "bottom")";
        QTest::newRow("unknown field") << QByteArray(R"({"disc": {"texts": [{"Text": "a", "slot": 1}]}})")
                                       << R"(disc.texts[0]: unknown field "slot")";
        QTest::newRow("picture without file")
            << QByteArray(R"({"disc": {"pictures": [{"FitLabel": true}]}})")
            << R"(disc.pictures[0]: "ImageFileName" is empty, and an image slot without a file is not stored)";
        QTest::newRow("unknown member") << QByteArray(R"({"disc": {"shapes": []}})") << R"(disc: unknown field "shapes")";
    }
    void wrongLabelJsonIsRefused()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, message);
        try {
            CoverDocumentFromJson(json);
            QFAIL("accepted");
        } catch (const MivoraError &e) {
            QCOMPARE(e.message(), message);
        }
    }
};

MIVORA_TEST(TestDiscLabel)
#include "TestDiscLabel.moc"
