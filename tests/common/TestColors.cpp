/*
 * Checks the conversions between stored colour numbers, QColor and text. Plain colours carry their
 * channels in the number itself, while system colours are looked up in a palette handed to the
 * conversion. The table-driven tests pass stored values as qint64 and cast them back to TColor
 * before comparing.
 */
#include <QPalette>
#include <QTest>

#include "TestRegistry.h"
#include "common/Colors.h"

// Covers plain colours in both directions, the palette lookup with its fallback to black, and the
// decimal text form with its rejected inputs.
class TestColors : public QObject
{
    Q_OBJECT
private slots:
    void plainColoursAreBlueGreenRed_data()
    {
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<QColor>("color");
        // Red sits in the low byte, green in the second and blue in the third, the reverse of the
        // usual RRGGBB reading. So 0x00336699 is red 0x99, green 0x66, blue 0x33.
        QTest::newRow("black") << qint64(0) << QColor(0, 0, 0);
        QTest::newRow("white") << qint64(0x00FFFFFF) << QColor(255, 255, 255);
        QTest::newRow("red is the low byte") << qint64(0x000000FF) << QColor(255, 0, 0);
        QTest::newRow("blue is the third byte") << qint64(0x00FF0000) << QColor(0, 0, 255);
        QTest::newRow("mixed") << qint64(0x00336699) << QColor(0x99, 0x66, 0x33);
    }
    void plainColoursAreBlueGreenRed()
    {
        QFETCH(qint64, stored);
        QFETCH(QColor, color);
        QCOMPARE(ColorToQColor(TColor(stored)), color);
        QCOMPARE(QColorToColor(color), TColor(stored));
    }

    void theTopByteOfAPlainColourIsIgnoredAndAlphaIsDropped()
    {
        // A top byte of 0x02 does not make a system colour: the result is the same as for
        // 0x00336699. On the way back alpha 10 vanishes and the top byte is 0, so alpha does not
        // survive a round trip.
        QCOMPARE(ColorToQColor(TColor(0x02336699)), QColor(0x99, 0x66, 0x33));
        QCOMPARE(QColorToColor(QColor(0x99, 0x66, 0x33, 10)), TColor(0x00336699));
        // A colour built from HSV must be stored by its RGB channels; hue 0 at full saturation and
        // value is pure red.
        QCOMPARE(QColorToColor(QColor::fromHsv(0, 255, 255)), RgbToColor(255, 0, 0));
    }

    void systemColoursComeFromThePaletteGiven_data()
    {
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("role");
        QTest::newRow("window text") << qint64(clWindowText) << int(QPalette::Active) << int(QPalette::Text);
        QTest::newRow("button face") << qint64(clBtnFace) << int(QPalette::Active) << int(QPalette::Button);
        QTest::newRow("button shadow") << qint64(clBtnShadow) << int(QPalette::Active) << int(QPalette::Dark);
        QTest::newRow("button highlight") << qint64(clBtnHighlight) << int(QPalette::Active) << int(QPalette::Light);
        // The one row that reads the Disabled group; it shares the Text role with window text, so
        // only the group tells the two apart.
        QTest::newRow("grey text") << qint64(clGrayText) << int(QPalette::Disabled) << int(QPalette::Text);
        QTest::newRow("window") << qint64(clWindow) << int(QPalette::Active) << int(QPalette::Base);
        QTest::newRow("highlight") << qint64(clHighlight) << int(QPalette::Active) << int(QPalette::Highlight);
        QTest::newRow("info background") << qint64(clInfoBk) << int(QPalette::Active) << int(QPalette::ToolTipBase);
        // The low byte of 0x80000110 is 0x10; the extra 0x100 bit is ignored, and the row expects
        // the same Dark role as the button shadow.
        QTest::newRow("only the low byte names it") << qint64(TColor(0x80000110u)) << int(QPalette::Active) << int(QPalette::Dark);
    }
    void systemColoursComeFromThePaletteGiven()
    {
        QFETCH(qint64, stored);
        QFETCH(int, group);
        QFETCH(int, role);
        // Every role a different colour, so a wrong mapping cannot pass by chance.
        QPalette palette;
        // Red encodes the role and green the group: Active Text (role 6, group 0) becomes (16, 0,
        // 7) and Disabled Text (16, 20, 7). Blue stays at 7, so the black fallback cannot match an
        // entry either.
        for (int g = 0; g < int(QPalette::NColorGroups); ++g)
            for (int r = 0; r < int(QPalette::NColorRoles); ++r)
                palette.setColor(QPalette::ColorGroup(g), QPalette::ColorRole(r), QColor(10 + r, 20 * g, 7));
        const TColor color = TColor(stored);
        QVERIFY(IsSystemColor(color));
        QCOMPARE(ColorToQColor(color, palette),
                 palette.color(QPalette::ColorGroup(group), QPalette::ColorRole(role)));
    }

    void anUnknownSystemColourPaintsBlack()
    {
        QPalette palette(Qt::red);
        // Indexes without a palette role give black instead of failing, whatever palette is
        // passed; the source lookup itself reports them as having no value.
        QCOMPARE(ColorToQColor(SystemColor(25), palette), QColor(0, 0, 0));
        QCOMPARE(ColorToQColor(SystemColor(200), palette), QColor(0, 0, 0));
        QVERIFY(!PaletteSourceOfSystemColor(31));
    }

    void textFormIsSignedDecimal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("stored");
        QTest::newRow("white") << "16777215" << true << qint64(0x00FFFFFF);
        // System colours have the top bit set, so as signed 32-bit text they are negative:
        // 0x80000008 is written -2147483640.
        QTest::newRow("window text") << "-2147483640" << true << qint64(clWindowText);
        QTest::newRow("int min") << "-2147483648" << true << qint64(TColor(0x80000000u));
        // This is the same bit pattern as the window text row, but written unsigned it exceeds the
        // signed 32-bit maximum of 2147483647 and is refused.
        QTest::newRow("unsigned form") << "2147483656" << false << qint64(0);
        QTest::newRow("empty") << "" << false << qint64(0);
        QTest::newRow("hex") << "0xFF" << false << qint64(0);
        QTest::newRow("word") << "red" << false << qint64(0);
        QTest::newRow("fraction") << "1.5" << false << qint64(0);
    }
    void textFormIsSignedDecimal()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(qint64, stored);
        const std::optional<TColor> color = ColorFromText(text);
        QCOMPARE(color.has_value(), valid);
        // Only accepted texts are dereferenced, and each must come back unchanged from
        // ColorToText(). The stored value of a rejected row is just a filler.
        if (valid) {
            QCOMPARE(*color, TColor(stored));
            QCOMPARE(ColorToText(*color), text);
        }
    }
};

MIVORA_TEST(TestColors)
#include "TestColors.moc"
