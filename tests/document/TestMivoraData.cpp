#include <QTest>

#include "CoverTestData.h"
#include "TestRegistry.h"
#include "document/MivoraData.h"

using namespace TestData;

class TestMivoraData : public QObject
{
    Q_OBJECT
private slots:
    // A text, an image and a text: kinds 0, 1, 0, texts at 0 and 2, the image at 1.
    void textImageTextAtTheirPositions()
    {
        TMivoraData block;
        QVERIFY(AppendText(block, sampleText(4)));
        QVERIFY(AppendImage(block, sampleImage(9)));
        TextSlotRecord second = sampleText(11);
        second.Text = QStringLiteral("Second");
        QVERIFY(AppendText(block, second));

        const QByteArray b = EncodeMivoraData(block);
        QCOMPARE(b.size(), 52760);
        QCOMPARE(getU32(b, 0), 3u);
        QCOMPARE(getU32(b, 4), 2u);
        QCOMPARE(getU32(b, 8), 1u);
        QCOMPARE(b.mid(12, 72), QByteArray("\x00\x01\x00", 3) + QByteArray(69, '\0'));

        // The slot arrays follow three 4-byte counts and 72 kind bytes: images at 12 + 72 = 84,
        // texts at 84 + 51 * 312 = 15996. The index k is the position in the block, not a count
        // per kind, so the second text sits in slot 2.
        const auto imageSlot = [&b](int k) { return b.mid(84 + k * 312, 312); };
        const auto textSlot = [&b](int k) { return b.mid(15996 + k * 364, 364); };
        QCOMPARE(textSlot(0), EncodeTextSlot(sampleText(4)));
        QCOMPARE(imageSlot(1), EncodeImageSlot(sampleImage(9)));
        QCOMPARE(textSlot(2), EncodeTextSlot(second));
        // The other kind's array keeps zeros at each position.
        QCOMPARE(imageSlot(0), QByteArray(312, '\0'));
        QCOMPARE(textSlot(1), QByteArray(364, '\0'));
        QCOMPARE(imageSlot(2), QByteArray(312, '\0'));
        QCOMPARE(b.mid(15996 + 3 * 364), QByteArray(52760 - 15996 - 3 * 364, '\0'));
        QCOMPARE(textSlot(100).size(), 364); // the last text slot ends the block

        const TMivoraData back = DecodeMivoraData(b);
        QCOMPARE(back, block);
        const std::vector<BlockEntry> entries = BlockEntries(back);
        QCOMPARE(entries.size(), size_t(3));
        QCOMPARE(entries[0].kind, BlockKindText);
        QCOMPARE(entries[1].kind, BlockKindImage);
        QCOMPARE(entries[1].position, 1);
        QCOMPARE(entries[2].position, 2);
    }

    void shortAndLongBlocks()
    {
        TMivoraData block;
        AppendImage(block, sampleImage(0));
        const QByteArray full = EncodeMivoraData(block);
        // Cut inside the first image slot: the missing bytes read as zero.
        const TMivoraData cut = DecodeMivoraData(full.left(84 + 100));
        QCOMPARE(cut.Count, 1);
        // The 100 bytes kept of the slot include the file name from 16 on, but end before WidthCm
        // at 276.
        QCOMPARE(cut.ImageSlots[0].ImageFileName, sampleImage(0).ImageFileName);
        QCOMPARE(cut.ImageSlots[0].WidthCm, 0.0f);
        QCOMPARE(DecodeMivoraData(QByteArray()), TMivoraData());
        // Bytes after the block are not read.
        QCOMPARE(DecodeMivoraData(full + QByteArray(1000, 'x')), block);
    }

    void roomForElements()
    {
        TMivoraData block;
        for (int k = 0; k < 51; ++k)
            QVERIFY(AppendImage(block, sampleImage(k)));
        // An image needs a position below 51, so images are refused from here on while texts still
        // fit up to the 72 kinds: 51 + 21 = 72. A refused append must leave the block as it was.
        QVERIFY(!AppendImage(block, sampleImage(0))); // no image slot at 51
        QCOMPARE(block.Count, 51);
        for (int k = 51; k < 72; ++k)
            QVERIFY(AppendText(block, sampleText(k)));
        const TMivoraData full = block;
        QVERIFY(!AppendText(block, sampleText(0)));
        QCOMPARE(block, full);
        QCOMPARE(block.ImageCount, 51);
        QCOMPARE(block.TextCount, 21);
    }

    void entriesOfHostileBlocks_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QByteArray>("kinds");
        QTest::addColumn<QList<int>>("positions");
        QTest::newRow("count beyond 72") << 1000 << QByteArray(72, '\0') << [] {
            QList<int> all;
            for (int k = 0; k < 72; ++k)
                all << k;
            return all;
        }();
        QTest::newRow("negative count") << -5 << QByteArray(72, '\0') << QList<int>();
        // Skipping leaves a gap: the image after the unknown kind keeps position 2.
        QTest::newRow("unknown kind skipped") << 3 << QByteArray("\x00\x07\x01", 3) << QList<int>{0, 2};
        // Positions 51 and 52 are marked as images but have no image slot, so the list ends at 50.
        QTest::newRow("image past its slots") << 53 << QByteArray(72, '\x01') << [] {
            QList<int> images;
            for (int k = 0; k < 51; ++k)
                images << k;
            return images;
        }();
        QTest::newRow("kinds from count on ignored") << 1 << QByteArray("\x01\x01", 2) << QList<int>{0};
    }
    void entriesOfHostileBlocks()
    {
        QFETCH(int, count);
        QFETCH(QByteArray, kinds);
        QFETCH(QList<int>, positions);
        QByteArray b(52760, '\0');
        putI32(b, 0, count);
        // The image and text counts at 4 and 8 stay zero, as do the slots, so the entries can come
        // only from the total count and the kind bytes.
        b.replace(12, kinds.size(), kinds);
        QList<int> got;
        for (const BlockEntry &e : BlockEntries(DecodeMivoraData(b)))
            got << e.position;
        QCOMPARE(got, positions);
    }

    // The clipboard carries the block, then (only when needed) the whole strings at the
    // block's own offsets; a damaged or stale part leaves the record's rendering.
    void wholeStringsFollowTheBlock_data()
    {
        QTest::addColumn<int>("damage");
        QTest::newRow("whole") << 0;
        QTest::newRow("checksum wrong") << 1;
        QTest::newRow("cut short") << 2;
        QTest::newRow("block rewritten by a reader of the block alone") << 3;
    }
    void wholeStringsFollowTheBlock()
    {
        QFETCH(int, damage);
        TMivoraData block;
        TextSlotRecord text = sampleText(3);
        text.Text = QStringLiteral("Русский текст, ").repeated(20); // 300 characters
        text.FontName = QStringLiteral("Ελληνικά");
        QVERIFY(AppendText(block, text));
        ImageSlotRecord picture = sampleImage(5);
        picture.ImageFileName = QStringLiteral("/photos/żółw.jpg");
        QVERIFY(AppendImage(block, picture));

        QByteArray bytes = EncodeElementClipboard(block);
        QCOMPARE(bytes.first(MivoraDataSize), EncodeMivoraData(block));
        QCOMPARE(bytes.mid(MivoraDataSize, 8), QByteArray("MivoraXS"));
        TMivoraData expected = block;
        switch (damage) {
        case 1: bytes[bytes.size() - 1] = char(bytes.at(bytes.size() - 1) ^ 1); break;
        case 2: bytes.chop(3); break;
        case 3: {
            // The first text's stored caption changed: its entry no longer applies; the
            // font name's and the picture's still do.
            bytes[MivoraDataLayout::TextSlots + 1] = 'X';
            expected.TextSlots[0].Text = DecodeMivoraData(bytes).TextSlots[0].Text;
            break;
        }
        default: break;
        }
        if (damage == 1 || damage == 2)
            expected = DecodeMivoraData(bytes);
        const TMivoraData read = DecodeElementClipboard(bytes);
        QCOMPARE(read.TextSlots[0].Text, expected.TextSlots[0].Text);
        QCOMPARE(read.TextSlots[0].FontName, expected.TextSlots[0].FontName);
        QCOMPARE(read.ImageSlots[1].ImageFileName, expected.ImageSlots[1].ImageFileName);
        QCOMPARE(read, expected);
        if (damage == 0)
            QCOMPARE(read, block);

        // A Western block has nothing after it.
        QCOMPARE(EncodeElementClipboard(DecodeMivoraData(EncodeMivoraData(TMivoraData{}))).size(), MivoraDataSize);
    }
};

MIVORA_TEST(TestMivoraData)
#include "TestMivoraData.moc"
