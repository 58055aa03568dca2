/*
 * Checks the arithmetic behind rotated text: folding angles, scaling font sizes by a zoom, placing
 * and aligning the rotated box, and taking accelerator marks out of a caption. Most checks are
 * tables, where a _data slot fills named rows and the slot of the same name runs once per row,
 * fetching its columns by name. Angle folding is also compared with a slow loop version kept here
 * as a reference, and the placement at right angles is swept over many extents. The slots share no
 * state, so their order does not matter.
 */
#include <QTest>

#include <climits>

#include "TestRegistry.h"
#include "elements/RotatedText.h"

namespace {
// The folding as the element has always described it, step by step.
int FoldByLoops(int value)
{
    // Negative input ends in 0 to 359: -361 becomes -1 and then 359, while -360 skips the loop and
    // ends at 0.
    if (value < 0) {
        while (value < -360)
            value += 360;
        value += 360;
    }
    // The strict comparison leaves 360 alone, so 720 ends at 360 although -720 ends at 0.
    while (value > 360)
        value -= 360;
    return value;
}
} // namespace

// Q_OBJECT in a .cpp file needs the moc include at the end; without it the class has no
// meta-object code to link.
class TestRotatedText : public QObject
{
    Q_OBJECT
private slots:
    void foldAngle_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("folded");
        QTest::newRow("-90") << -90 << 270;
        QTest::newRow("450") << 450 << 90;
        QTest::newRow("-360") << -360 << 0;
        QTest::newRow("720") << 720 << 360;
        QTest::newRow("360 stays") << 360 << 360;
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("-1") << -1 << 359;
        QTest::newRow("-361") << -361 << 359;
        QTest::newRow("-720") << -720 << 0;
        QTest::newRow("361") << 361 << 1;
        QTest::newRow("1080") << 1080 << 360;
        // 2147483648 is 5965232 * 360 + 128, so the lowest int folds to 360 - 128 = 232, and the
        // highest leaves 127.
        QTest::newRow("int min") << INT_MIN << 232;
        QTest::newRow("int max") << INT_MAX << 127;
    }
    void foldAngle()
    {
        QFETCH(int, value);
        QFETCH(int, folded);
        QCOMPARE(FoldAngle(value), folded);
        QCOMPARE(FoldAngle(value), FoldByLoops(value));
    }

    void foldAngleAgreesWithTheLoopsEverywhereNearTheFolds()
    {
        // The range crosses four multiples of 360 on either side of zero, where an off-by-one
        // would show.
        for (int v = -1500; v <= 1500; ++v)
            QCOMPARE(FoldAngle(v), FoldByLoops(v));
        // The loops take millions of steps out here, so only a few values.
        for (int v = INT_MIN; v < INT_MIN + 3; ++v)
            QCOMPARE(FoldAngle(v), FoldByLoops(v));
        // Counting down from INT_MAX keeps the loop variable in range; counting up to it
        // inclusively would overflow.
        for (int v = INT_MAX; v > INT_MAX - 3; --v)
            QCOMPARE(FoldAngle(v), FoldByLoops(v));
    }

    // Ties go to the even neighbour: 13 * 0.5 = 6.5 gives 6, 15 * 0.5 = 7.5 gives 8. Both zooms
    // are exact in float, so these are true ties.
    void screenFontSizeRoundsHalfToEven_data()
    {
        QTest::addColumn<int>("real");
        QTest::addColumn<float>("zoom");
        QTest::addColumn<int>("screen");
        QTest::newRow("12 at 0.5") << 12 << 0.5f << 6;
        QTest::newRow("13 at 0.5") << 13 << 0.5f << 6;
        QTest::newRow("15 at 0.5") << 15 << 0.5f << 8;
        QTest::newRow("14 at 0.75") << 14 << 0.75f << 10;
        QTest::newRow("12 at 0.75") << 12 << 0.75f << 9;
        QTest::newRow("13 at 0.75") << 13 << 0.75f << 10;
        // 0.25 would round to 0 and is raised to 1, the floor that zero and negative sizes get
        // too.
        QTest::newRow("1 at 0.25 stays visible") << 1 << 0.25f << 1;
        QTest::newRow("0") << 0 << 1.0f << 1;
        QTest::newRow("negative") << -12 << 1.0f << 1;
        QTest::newRow("1000 at 1") << 1000 << 1.0f << 1000;
        // About 1.6 billion before the cap, so the product must be limited before it is used as a
        // size.
        QTest::newRow("int max") << INT_MAX << 0.75f << MaxScreenFontSize;
    }
    void screenFontSizeRoundsHalfToEven()
    {
        QFETCH(int, real);
        QFETCH(float, zoom);
        QFETCH(int, screen);
        QCOMPARE(ScreenFontSize(real, zoom), screen);
    }

    // The inverse divides by the zoom under the same tie rule. It does not undo the rounding: 13
    // at 0.5 shows as 6, and 6 / 0.5 is 12.
    void realFontSizeFromScreen_data()
    {
        QTest::addColumn<int>("screen");
        QTest::addColumn<float>("zoom");
        QTest::addColumn<int>("real");
        QTest::newRow("10 at 0.5") << 10 << 0.5f << 20;
        QTest::newRow("9 at 0.75") << 9 << 0.75f << 12;
        QTest::newRow("10 at 0.75") << 10 << 0.75f << 13;
        QTest::newRow("5 at 2 (2.5 to even)") << 5 << 2.0f << 2;
        QTest::newRow("7 at 2 (3.5 to even)") << 7 << 2.0f << 4;
    }
    void realFontSizeFromScreen()
    {
        QFETCH(int, screen);
        QFETCH(float, zoom);
        QFETCH(int, real);
        QCOMPARE(RealFontSizeFromScreen(screen, zoom), real);
    }

    // The four angles the editor uses, for extents of every size: the start point and
    // the box must come out exact, with no pixel lost to the truncation.
    void editorAnglesPlaceTheTextExactly()
    {
        // Starting at 0 includes a text without width.
        for (int cx = 0; cx <= 400; cx += 7) {
            for (int cy = 1; cy <= 60; ++cy) {
                const auto p90 = CalcRotatedPlacement(90, cx, cy);
                const auto p180 = CalcRotatedPlacement(180, cx, cy);
                const auto p270 = CalcRotatedPlacement(270, cx, cy);
                const auto p360 = CalcRotatedPlacement(360, cx, cy);
                // The members are dx, dy, width and height, so at 90 the text starts cx down in a
                // box cy wide and cx high. The extra parentheses stop the macro from splitting the
                // braces at their commas.
                QCOMPARE(p90, (RotatedPlacement{0, cx, cy, cx}));
                QCOMPARE(p180, (RotatedPlacement{cx, cy, cx, cy}));
                QCOMPARE(p270, (RotatedPlacement{cy, 0, cy, cx}));
                QCOMPARE(p360, (RotatedPlacement{0, 0, cx, cy}));
            }
        }
    }

    void otherAnglesTruncateEachProduct_data()
    {
        QTest::addColumn<int>("angle");
        QTest::addColumn<int>("cx");
        QTest::addColumn<int>("cy");
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("dy");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        // cos 45 * 100 = 70.71, sin 45 * 20 = 14.14
        QTest::newRow("45") << 45 << 100 << 20 << 0 << 70 << 84 << 84;
        // 135: dx = -cos 135 * 100 = 70.71; dy = sin 135 * 100 + cos 45 * 20 = 84.85
        QTest::newRow("135") << 135 << 100 << 20 << 70 << 84 << 84 << 84;
        // 225: dx = 70.71 + 14.14 = 84.85; dy = sin 45 * 20 = 14.14
        QTest::newRow("225") << 225 << 100 << 20 << 84 << 14 << 84 << 84;
        // 315: dx = sin 45 * 20 = 14.14
        QTest::newRow("315") << 315 << 100 << 20 << 14 << 0 << 84 << 84;
        // 30: sin 30 is 0.49999999999999994 in double, so 50 and 10 truncate to 49 and 9;
        // box 86 + 9 by 49 + 17
        QTest::newRow("30") << 30 << 100 << 20 << 0 << 49 << 95 << 66;
        // The width is 99.98 cut to 99 plus 0.35 cut to 0; the height is 1.75 cut to 1 plus 19.997
        // cut to 19.
        QTest::newRow("1") << 1 << 100 << 20 << 0 << 1 << 99 << 20;
        QTest::newRow("0") << 0 << 100 << 20 << 0 << 0 << 100 << 20;
        QTest::newRow("empty text at 90") << 90 << 0 << 20 << 0 << 0 << 20 << 0;
    }
    void otherAnglesTruncateEachProduct()
    {
        QFETCH(int, angle);
        QFETCH(int, cx);
        QFETCH(int, cy);
        QFETCH(int, dx);
        QFETCH(int, dy);
        QFETCH(int, width);
        QFETCH(int, height);
        QCOMPARE(CalcRotatedPlacement(angle, cx, cy), (RotatedPlacement{dx, dy, width, height}));
    }

    void hugeExtentsDoNotOverflow()
    {
        // At 135 degrees the box adds about 0.707 * INT_MAX twice, more than an int holds; a
        // wrapped sum would show up as negative.
        const auto p = CalcRotatedPlacement(135, INT_MAX, INT_MAX);
        QVERIFY(p.dx >= 0 && p.dy >= 0 && p.width >= 0 && p.height >= 0);
    }

    // Halves are cut toward zero: 69 / 2 gives 34 and -5 / 2 gives -2, not -3. A box wider than
    // the control gets a negative shift. The enum travels through the table as an int.
    void alignRotatedBox_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<int>("controlWidth");
        QTest::addColumn<int>("boxWidth");
        QTest::addColumn<int>("shift");
        QTest::newRow("left") << int(BoxAlignment::Left) << 100 << 30 << 0;
        QTest::newRow("centre") << int(BoxAlignment::Center) << 100 << 30 << 35;
        QTest::newRow("centre odd") << int(BoxAlignment::Center) << 100 << 31 << 34;
        QTest::newRow("centre wider box truncates to zero") << int(BoxAlignment::Center) << 10 << 15 << -2;
        QTest::newRow("right") << int(BoxAlignment::Right) << 100 << 30 << 70;
        QTest::newRow("right wider box") << int(BoxAlignment::Right) << 10 << 15 << -5;
    }
    void alignRotatedBox()
    {
        QFETCH(int, alignment);
        QFETCH(int, controlWidth);
        QFETCH(int, boxWidth);
        QFETCH(int, shift);
        QCOMPARE(AlignRotatedBox(BoxAlignment(alignment), controlWidth, boxWidth), shift);
    }

    // The underline is an index into the stripped text, or -1 for none. In "&&&x" the first pair
    // becomes a literal & and the third marks x, at index 1 of "&x".
    void stripAccelerators_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("underline");
        QTest::newRow("none") << "Side A" << "Side A" << -1;
        QTest::newRow("prefix") << "&Side" << "Side" << 0;
        QTest::newRow("inner prefix") << "Si&de" << "Side" << 2;
        QTest::newRow("doubled") << "R&&B" << "R&B" << -1;
        QTest::newRow("first prefix wins") << "&a&b" << "ab" << 0;
        QTest::newRow("doubled then prefix") << "&&&x" << "&x" << 1;
        // A mark with nothing after it is dropped and underlines nothing.
        QTest::newRow("trailing") << "AB&" << "AB" << -1;
        QTest::newRow("prefixed blank") << "& " << " " << 0;
        QTest::newRow("empty") << "" << "" << -1;
    }
    void stripAccelerators()
    {
        QFETCH(QString, caption);
        QFETCH(QString, shown);
        QFETCH(int, underline);
        const AcceleratedText t = StripAccelerators(caption);
        QCOMPARE(t.text, shown);
        QCOMPARE(t.underline, underline);
    }
};

MIVORA_TEST(TestRotatedText)
#include "TestRotatedText.moc"
