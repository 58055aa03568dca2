/*
 * Pins the byte layout of the cover file and the rules for reading, writing and repairing its
 * slots. Two builders lay out a text slot and an image slot by hand; tests decode those bytes,
 * compare the fields and encode them again, so that reader and writer are held to fixed offsets
 * and not just to one another. Others feed in damaged input such as dirty pads, oversized length
 * bytes and short buffers. The rest cover the Windows-1252 conversion, the folding of angles, and
 * Sanitized, which has to turn a record that fails IsSane into one that passes.
 */
#include <QTest>

#include <cmath>
#include <limits>

#include "CoverTestData.h"
#include "TestRegistry.h"
#include "document/CoverDocument.h"
#include "document/Windows1252.h"

using namespace TestData;

// Qt Test runs the private slots; one named like another plus _data is not a test itself but fills
// the table for its partner, which then runs once per row. Renaming one of a pair breaks that
// link.
class TestCoverRecords : public QObject
{
    Q_OBJECT

    // Every field of a text slot at its offset, pads left zero.
    static QByteArray handBuiltTextSlot()
    {
        // A string is a length byte and a fixed run of characters: the text takes 0 to 255, the
        // font name 276 to 326. The 4-byte values start at multiples of 4, which leaves pads at
        // 327, 333-335, 345-347 and 353-355. The values all differ, so swapped fields show up.
        QByteArray b(364, '\0');
        putStr(b, 0, "Hello");
        putF32(b, 256, 1.5f);
        putF32(b, 260, 2.25f);
        putF32(b, 264, 0.5905512f);
        putF32(b, 268, 0.8858268f);
        putI32(b, 272, 12);
        putStr(b, 276, "Times New Roman");
        putI32(b, 328, 9);
        putU8(b, 332, 0x0B);
        putI32(b, 336, 0x00112233);
        putI32(b, 340, 270);
        putU8(b, 344, 1);
        putI32(b, 348, -2147483643); // a system colour: top bit set
        putU8(b, 352, 3);
        putI32(b, 356, 42);
        putF32(b, 360, 0.75f);
        return b;
    }

    // Four floats come first here, so the file name's length byte sits at 16; its 255 characters
    // end at 271 and the type byte follows at 272. Angle and Order are negative to show that they
    // are read as signed.
    static QByteArray handBuiltImageSlot()
    {
        QByteArray b(312, '\0');
        putF32(b, 0, 0.25f);
        putF32(b, 4, 0.5f);
        putF32(b, 8, 0.0984252f);
        putF32(b, 12, 0.1968504f);
        putStr(b, 16, "/home/a/b.jpg");
        putU8(b, 272, 4);
        putF32(b, 276, 12.2f);
        putF32(b, 280, 12.1f);
        putF32(b, 284, 4.8031497f);
        putF32(b, 288, 4.7637796f);
        putI32(b, 292, -90);
        putU8(b, 296, 3);
        putU8(b, 297, 1);
        putI32(b, 300, 50);
        putI32(b, 304, -3);
        putF32(b, 308, 0.75f);
        return b;
    }

private slots:
    void recordSizes()
    {
        // The slots add up to 101 * 364 + 51 * 312 = 36764 + 15912 = 52676, and a tail of 268
        // bytes with Version and Reserved makes 52944.
        QCOMPARE(TextSlotLayout::Size, 364);
        QCOMPARE(ImageSlotLayout::Size, 312);
        QCOMPARE(CoverDocumentSize, 52944);
        QCOMPARE(EncodeCoverDocument(CoverDocument()).size(), 52944);
        QCOMPARE(EncodeTextSlot(TextSlotRecord()).size(), 364);
        QCOMPARE(EncodeImageSlot(ImageSlotRecord()).size(), 312);
    }

    void textSlotFieldsAtTheirOffsets()
    {
        const QByteArray bytes = handBuiltTextSlot();
        const TextSlotRecord t = DecodeTextSlot(bytes);
        QCOMPARE(t.Text, QStringLiteral("Hello"));
        QCOMPARE(t.XPosCm, 1.5f);
        QCOMPARE(t.YPosCm, 2.25f);
        QCOMPARE(t.XPosInches, 0.5905512f);
        QCOMPARE(t.YPosInches, 0.8858268f);
        QCOMPARE(t.RealFontSize, 12);
        QCOMPARE(t.FontName, QStringLiteral("Times New Roman"));
        QCOMPARE(t.FontSize, 9);
        QCOMPARE(t.FontStyle, quint8(0x0B));
        QCOMPARE(t.FontColor, 0x00112233);
        QCOMPARE(t.Angle, 270);
        QCOMPARE(t.Transparent, true);
        QCOMPARE(t.BackColor, -2147483643);
        QCOMPARE(t.Cover, quint8(3));
        QCOMPARE(t.ArrayIndex, 42);
        QCOMPARE(t.zoom, 0.75f);
        // The writer puts every field back at the same offset, and nothing else.
        QCOMPARE(EncodeTextSlot(t), bytes);
    }

    void imageSlotFieldsAtTheirOffsets()
    {
        const QByteArray bytes = handBuiltImageSlot();
        const ImageSlotRecord m = DecodeImageSlot(bytes);
        QCOMPARE(m.XPosCm, 0.25f);
        QCOMPARE(m.YPosCm, 0.5f);
        QCOMPARE(m.XPosInches, 0.0984252f);
        QCOMPARE(m.YPosInches, 0.1968504f);
        QCOMPARE(m.ImageFileName, QStringLiteral("/home/a/b.jpg"));
        QCOMPARE(m.ImageType, quint8(4));
        QCOMPARE(m.WidthCm, 12.2f);
        QCOMPARE(m.HeightCm, 12.1f);
        QCOMPARE(m.WidthInches, 4.8031497f);
        QCOMPARE(m.HeightInches, 4.7637796f);
        QCOMPARE(m.Angle, -90);
        QCOMPARE(m.FitStyle, quint8(3));
        QCOMPARE(m.Cover, quint8(1));
        QCOMPARE(m.ArrayIndex, 50);
        QCOMPARE(m.Order, -3);
        QCOMPARE(m.zoom, 0.75f);
        QCOMPARE(EncodeImageSlot(m), bytes);
    }

    void recordPlacesSlotsAndTail()
    {
        QByteArray b(52944, '\0');
        const QByteArray text = handBuiltTextSlot();
        const QByteArray image = handBuiltImageSlot();
        // Each replace puts in as many bytes as it takes out, so later offsets stay right. First
        // and last slots catch a wrong start or stride.
        b.replace(0, 364, text);                 // text slot 0
        b.replace(7 * 364, 364, text);           // text slot 7
        b.replace(100 * 364, 364, text);         // text slot 100, ends at 36764
        b.replace(36764, 312, image);            // image slot 0
        b.replace(36764 + 50 * 312, 312, image); // image slot 50, ends at 52676
        putStr(b, 52676, "0.9");
        // Version takes a length byte and 10 characters, so Reserved starts at 52676 + 11 = 52687,
        // with no pad between them although that is not a multiple of 4.
        putStr(b, 52687, "note");

        const CoverDocument d = DecodeCoverDocument(b);
        for (int i = 0; i < 101; ++i)
            QCOMPARE(d.TextSlots[i].isEmpty(), i != 0 && i != 7 && i != 100);
        for (int j = 0; j < 51; ++j)
            QCOMPARE(d.ImageSlots[j].isEmpty(), j != 0 && j != 50);
        QCOMPARE(d.TextSlots[100].ArrayIndex, 42);
        QCOMPARE(d.ImageSlots[50].ImageFileName, QStringLiteral("/home/a/b.jpg"));
        QCOMPARE(d.Version, QStringLiteral("0.9"));
        QCOMPARE(d.Reserved, QStringLiteral("note"));
        QCOMPARE(EncodeCoverDocument(d), b);
    }

    void newRecordHasVersionAndEmptyReserved()
    {
        const QByteArray b = EncodeCoverDocument(CoverDocument());
        // The literal is split because a hex escape takes in the hex digits that follow it and
        // would swallow the 0 of the version.
        QCOMPARE(b.mid(52676, 4), QByteArray("\x03" "0.9", 4));
        QCOMPARE(b.mid(52680), QByteArray(52944 - 52680, '\0'));
        QCOMPARE(b.left(52676), QByteArray(52676, '\0'));
    }

    // Stale bytes in pads, string tails and empty slots never reach a file.
    void writerZeroesPadsTailsAndEmptySlots()
    {
        QByteArray dirty = handBuiltTextSlot();
        for (int pad : {327, 333, 334, 335, 345, 346, 347, 353, 354, 355})
            dirty[pad] = char(0xAA);
        // Offset 16 lies past Hello at 1 to 5, and 295 past the font name at 277 to 291. The
        // length byte ends each string, so the junk must not enter the record.
        dirty[1 + 5 + 10] = char(0xAA);  // inside the text's tail
        dirty[277 + 15 + 3] = char(0xAA); // inside the font name's tail
        QCOMPARE(EncodeTextSlot(DecodeTextSlot(dirty)), handBuiltTextSlot());

        QByteArray dirtyImage = handBuiltImageSlot();
        for (int pad : {273, 274, 275, 298, 299})
            dirtyImage[pad] = char(0x55);
        QCOMPARE(EncodeImageSlot(DecodeImageSlot(dirtyImage)), handBuiltImageSlot());

        TextSlotRecord emptyText = DecodeTextSlot(handBuiltTextSlot());
        // Only the string is emptied; position, font and colours keep their values. The writer has
        // to go by the string alone, or leftovers of a removed element would land in the file.
        emptyText.Text.clear();
        QCOMPARE(EncodeTextSlot(emptyText), QByteArray(364, '\0'));
        ImageSlotRecord emptyImage = DecodeImageSlot(handBuiltImageSlot());
        emptyImage.ImageFileName.clear();
        QCOMPARE(EncodeImageSlot(emptyImage), QByteArray(312, '\0'));
    }

    void lengthBytesOverCapacityAreCut_data()
    {
        // The offset also selects the member: the test reads FontName for 276 and Version for
        // anything else, so a row for a third field needs its own branch there.
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("capacity");
        QTest::newRow("font name") << 276 << 50;
        QTest::newRow("version") << 52676 << 10;
    }
    void lengthBytesOverCapacityAreCut()
    {
        QFETCH(int, field);
        QFETCH(int, capacity);
        QByteArray b(52944, '\0');
        // Slot 0 must hold a text: the writer puts out an empty slot as zeros, and the font name's
        // length byte would then be 0 instead of 50.
        b.replace(0, 364, handBuiltTextSlot());
        b[field] = char(255);
        // For the font name the run fills 277 to 531, over the rest of slot 0 and into slot 1. A
        // reader that took the length at its word would return 255 characters, not 50.
        for (int i = 1; i <= 255 && field + i < b.size(); ++i)
            b[field + i] = 'x';
        const CoverDocument d = DecodeCoverDocument(b);
        const QString value = field == 276 ? d.TextSlots[0].FontName : d.Version;
        QCOMPARE(value, QString(capacity, QLatin1Char('x')));
        // Written back as the cut string, with a valid length byte.
        QCOMPARE(int(quint8(EncodeCoverDocument(d)[field])), capacity);
    }

    // A length byte can state 255 at most; 300 squeezed into a byte would give 300 - 256 = 44.
    // XPosCm starts right behind the text, at 256, so surplus characters would show up there.
    void textCutTo255Characters()
    {
        TextSlotRecord t = sampleText(0);
        t.Text = QString(300, QLatin1Char('a'));
        const QByteArray b = EncodeTextSlot(t);
        QCOMPARE(quint8(b[0]), quint8(255));
        QCOMPARE(DecodeTextSlot(b).Text, QString(255, QLatin1Char('a')));
        QCOMPARE(b.mid(256, 4), EncodeTextSlot(sampleText(0)).mid(256, 4)); // no spill
    }

    void shortBufferReadsAsZero()
    {
        QByteArray b = handBuiltTextSlot().left(100); // the text survives, the rest is gone
        const CoverDocument d = DecodeCoverDocument(b);
        QCOMPARE(d.TextSlots[0].Text, QStringLiteral("Hello"));
        QCOMPARE(d.TextSlots[0].XPosCm, 0.0f);
        QVERIFY(d.Version.isEmpty());
        // A length byte that runs past the end of the buffer.
        QByteArray cut("\x09" "abc", 4);
        // The length says 9 but 3 characters exist: the string keeps its stated length and is
        // filled with 6 NULs. The explicit 9 stops fromLatin1 from ending at the first NUL.
        QCOMPARE(DecodeTextSlot(cut).Text, QString::fromLatin1("abc\0\0\0\0\0\0", 9));
        QVERIFY(DecodeImageSlot(QByteArray()).isEmpty());
    }

    // The IsEmpty functions look at raw bytes, isEmpty() at a decoded record, and both must agree.
    // For an image the deciding byte is at 16, since offset 0 belongs to XPosCm.
    void emptinessIsTheLengthByte()
    {
        QByteArray text = handBuiltTextSlot();
        QVERIFY(!IsEmptyTextSlot(text));
        text[0] = 0;
        QVERIFY(IsEmptyTextSlot(text));
        QVERIFY(DecodeTextSlot(text).isEmpty());

        QByteArray image = handBuiltImageSlot();
        QVERIFY(!IsEmptyImageSlot(image));
        image[0] = 0; // not the emptiness byte
        QVERIFY(!IsEmptyImageSlot(image));
        image[16] = 0;
        QVERIFY(IsEmptyImageSlot(image));
        QVERIFY(DecodeImageSlot(image).isEmpty());
    }

    void clearDocumentSlotsTouchesOnlyTextAndFileName()
    {
        CoverDocument d = sampleDocument();
        d.Reserved = QStringLiteral("r");
        const CoverDocument before = d;
        ClearDocumentSlots(d);
        for (int i = 0; i < 101; ++i) {
            QVERIFY(d.TextSlots[i].isEmpty());
            // The old slot with one string cleared is the expected result, so a clear that also
            // reset font, position or zoom would fail here.
            TextSlotRecord expected = before.TextSlots[i];
            expected.Text.clear();
            QCOMPARE(d.TextSlots[i], expected);
        }
        for (int j = 0; j < 51; ++j) {
            QVERIFY(d.ImageSlots[j].isEmpty());
            ImageSlotRecord expected = before.ImageSlots[j];
            expected.ImageFileName.clear();
            QCOMPARE(d.ImageSlots[j], expected);
        }
        QCOMPARE(d.Version, before.Version);
        QCOMPARE(d.Reserved, before.Reserved);
        // With its slots emptied the record writes like a new one.
        d.Reserved.clear();
        QCOMPARE(EncodeCoverDocument(d), EncodeCoverDocument(CoverDocument()));
    }

    void windows1252_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("readBack");
        QTest::newRow("ascii") << QStringLiteral("Arial 12") << QByteArray("Arial 12") << QStringLiteral("Arial 12");
        QTest::newRow("latin-1") << QStringLiteral("caf\u00e9 \u00ff") << QByteArray("caf\xe9 \xff") << QStringLiteral("caf\u00e9 \u00ff");
        QTest::newRow("0x80-0x9f") << QStringLiteral("\u20ac\u201e\u2122\u0178\u017e")
                                   << QByteArray("\x80\x84\x99\x9f\x9e") << QStringLiteral("\u20ac\u201e\u2122\u0178\u017e");
        QTest::newRow("undefined bytes keep their value")
            << QStringLiteral("\u0081\u008d\u008f\u0090\u009d") << QByteArray("\x81\x8d\x8f\x90\x9d")
            << QStringLiteral("\u0081\u008d\u008f\u0090\u009d");
        QTest::newRow("no byte becomes ?") << QStringLiteral("\u0100\u4e2d\u20ad") << QByteArray("???") << QStringLiteral("???");
        // Byte 0x80 is the euro sign, so U+0080 has no byte left, unlike U+0081, whose byte
        // Windows-1252 leaves undefined.
        QTest::newRow("C1 with a Windows character") << QStringLiteral("\u0080") << QByteArray("?") << QStringLiteral("?");
        QTest::newRow("one ? per code point") << QStringLiteral("a\U0001F3B5b") << QByteArray("a?b") << QStringLiteral("a?b");
        QTest::newRow("nul") << QString::fromLatin1("a\0b", 3) << QByteArray("a\0b", 3) << QString::fromLatin1("a\0b", 3);
    }
    void windows1252()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, readBack);
        QCOMPARE(ToWindows1252(text), bytes);
        QCOMPARE(FromWindows1252(bytes), readBack);
    }

    void everyByteSurvivesUnicode()
    {
        QByteArray all(256, '\0');
        for (int i = 0; i < 256; ++i)
            all[i] = char(i);
        QCOMPARE(ToWindows1252(FromWindows1252(all)), all);
    }

    // Angles from 0 to 360 stay, and 360 is not reduced to 0. Others move by whole turns: from
    // below 0 they land in 0 to 359 (-360 gives 0), from above 360 in 1 to 360 (720 gives 360, 361
    // gives 1). The int limits catch arithmetic that overflows, such as negating int min.
    void foldTextAngle_data()
    {
        QTest::addColumn<int>("angle");
        QTest::addColumn<int>("folded");
        QTest::newRow("-90") << -90 << 270;
        QTest::newRow("450") << 450 << 90;
        QTest::newRow("-360") << -360 << 0;
        QTest::newRow("720") << 720 << 360;
        QTest::newRow("360") << 360 << 360;
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("-1") << -1 << 359;
        QTest::newRow("361") << 361 << 1;
        QTest::newRow("int min") << std::numeric_limits<int>::min() << 232; // -2147483648 = -5965233 * 360 + 232
        QTest::newRow("int max") << std::numeric_limits<int>::max() << 127; // 2147483647 = 5965232 * 360 + 127
    }
    void foldTextAngle()
    {
        QFETCH(int, angle);
        QFETCH(int, folded);
        QCOMPARE(FoldTextAngle(angle), folded);
    }

    // Stored values travel as double so that one column serves floats, integers and bytes. The
    // repair depends on the field: a NaN or infinite position becomes 0, a NaN or zero zoom 0.75,
    // a number that is too large its upper limit, and a bad Cover or ArrayIndex 0.
    void insaneTextSlotsAreMadeSane_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("stored");
        QTest::addColumn<double>("sane");
        const double nan = std::nan("");
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("NaN position") << "XPosCm" << nan << 0.0;
        QTest::newRow("infinite inches") << "YPosInches" << -inf << 0.0;
        QTest::newRow("absurd position") << "XPosInches" << 1e30 << 1000.0;
        QTest::newRow("NaN zoom") << "zoom" << nan << 0.75;
        QTest::newRow("zero zoom") << "zoom" << 0.0 << 0.75;
        QTest::newRow("huge zoom") << "zoom" << 1e9 << 16.0;
        QTest::newRow("font size 0") << "RealFontSize" << 0.0 << 1.0;
        QTest::newRow("font size huge") << "RealFontSize" << 2e9 << 1000.0;
        QTest::newRow("negative screen size") << "FontSize" << -5.0 << 0.0;
        QTest::newRow("style bits") << "FontStyle" << 255.0 << 15.0;
        QTest::newRow("angle -90") << "Angle" << -90.0 << 270.0;
        QTest::newRow("cover 2") << "Cover" << 2.0 << 0.0;
        QTest::newRow("cover 200") << "Cover" << 200.0 << 0.0;
        QTest::newRow("array index 101") << "ArrayIndex" << 101.0 << 0.0;
    }
    void insaneTextSlotsAreMadeSane()
    {
        QFETCH(QString, field);
        QFETCH(double, stored);
        QFETCH(double, sane);
        TextSlotRecord t = sampleText(3);
        QVERIFY(IsSane(t));
        // Both lambdas treat a name they don't list as ArrayIndex, so a row for a new field needs
        // a branch in each; otherwise it would test ArrayIndex without notice.
        auto at = [&field](TextSlotRecord &s) -> double {
            if (field == "XPosCm") return s.XPosCm;
            if (field == "YPosInches") return s.YPosInches;
            if (field == "XPosInches") return s.XPosInches;
            if (field == "zoom") return s.zoom;
            if (field == "RealFontSize") return s.RealFontSize;
            if (field == "FontSize") return s.FontSize;
            if (field == "FontStyle") return s.FontStyle;
            if (field == "Angle") return s.Angle;
            if (field == "Cover") return s.Cover;
            return s.ArrayIndex;
        };
        auto set = [&field](TextSlotRecord &s, double v) {
            if (field == "XPosCm") s.XPosCm = float(v);
            else if (field == "YPosInches") s.YPosInches = float(v);
            else if (field == "XPosInches") s.XPosInches = float(v);
            else if (field == "zoom") s.zoom = float(v);
            else if (field == "RealFontSize") s.RealFontSize = qint32(v);
            else if (field == "FontSize") s.FontSize = qint32(v);
            else if (field == "FontStyle") s.FontStyle = quint8(v);
            else if (field == "Angle") s.Angle = qint32(v);
            else if (field == "Cover") s.Cover = quint8(v);
            else s.ArrayIndex = qint32(v);
        };
        set(t, stored);
        QVERIFY(!IsSane(t));
        TextSlotRecord fixed = Sanitized(t);
        QVERIFY(IsSane(fixed));
        QCOMPARE(at(fixed), sane);
        // Nothing else is touched.
        set(fixed, at(t));
        // With the bad value put back, the repaired record must match the broken one. Bytes are
        // compared because a NaN is unequal even to itself.
        QCOMPARE(EncodeTextSlot(fixed), EncodeTextSlot(t));
    }

    // Together with the edges below this shows the limits: ImageType up to 4, FitStyle up to 5,
    // ArrayIndex up to 50. Those three fall back to 0, while Order moves to the nearest limit, -4
    // to -3. Cover is no plain range: 2 is refused and 3 accepted.
    void insaneImageSlotsAreMadeSane()
    {
        ImageSlotRecord m = sampleImage(5);
        QVERIFY(IsSane(m));
        m.ImageType = 5;
        m.FitStyle = 6;
        m.Cover = 2;
        m.WidthCm = -1.0f;
        m.HeightInches = std::numeric_limits<float>::infinity();
        m.zoom = std::numeric_limits<float>::quiet_NaN();
        m.Order = -4;
        m.ArrayIndex = 51;
        QVERIFY(!IsSane(m));
        const ImageSlotRecord fixed = Sanitized(m);
        QVERIFY(IsSane(fixed));
        QCOMPARE(fixed.ImageType, quint8(0));
        QCOMPARE(fixed.FitStyle, quint8(0));
        QCOMPARE(fixed.Cover, quint8(0));
        QCOMPARE(fixed.WidthCm, 0.0f);
        QCOMPARE(fixed.HeightInches, 0.0f);
        QCOMPARE(fixed.zoom, 0.75f);
        QCOMPARE(fixed.Order, -3);
        QCOMPARE(fixed.ArrayIndex, 0);
        QCOMPARE(fixed.HeightCm, m.HeightCm);
        QCOMPARE(fixed.ImageFileName, m.ImageFileName);
        // Sane values stay as they are, the edges included.
        ImageSlotRecord edges = sampleImage(50);
        edges.ImageType = 4;
        edges.FitStyle = 5;
        edges.Cover = 3;
        edges.Order = 1000;
        QVERIFY(IsSane(edges));
        QCOMPARE(Sanitized(edges), edges);
    }
};

// The .moc include has to come after the class, because the code moc generates for a Q_OBJECT
// class in a .cpp file needs its full definition.
MIVORA_TEST(TestCoverRecords)
#include "TestCoverRecords.moc"
