/*
 * Checks the arithmetic behind aligning without any widget: rectangles and panel sizes go in, new
 * positions come out. DirectAlignPosition places one element against its own panel,
 * AlignmentDialogPositions combines a horizontal and a vertical choice for a whole selection, and
 * EqualSpacingTops spreads elements vertically. Results stand in selection order, index for index
 * with the input, whatever order the calculation sorts them into. The tables hold the cases;
 * commands and choices pass through them as int and are cast back where needed.
 */
#include <QTest>

#include "TestRegistry.h"
#include "editor/AlignmentGeometry.h"

namespace {
// Pairs each rectangle with its panel size; a shorter panel list repeats its last entry, so one
// size can serve a whole selection. With sizes 427 x 334 and 346 x 343 and three rectangles, the
// second and third both get 346 x 343. The panel list must not be empty when there are rectangles,
// because last() is evaluated for each of them.
QList<TAlignTarget> Targets(const QList<QRect> &bounds, const QList<QSize> &panels)
{
    QList<TAlignTarget> targets;
    for (int i = 0; i < bounds.size(); ++i)
        targets.append({bounds[i], panels.value(i, panels.last())});
    return targets;
}

// Takes pairs of top and height. The left side grows by one per element, 3, 4, 5, so elements with
// equal tops and heights still differ.
QList<QRect> Column(const QList<QPair<int, int>> &topHeights)
{
    QList<QRect> rects;
    int left = 3;
    for (const auto &th : topHeights)
        rects.append(QRect(left++, th.first, 40, th.second));
    return rects;
}
} // namespace

class TestAlignmentGeometry : public QObject
{
    Q_OBJECT
private slots:
    void directCommands_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QRect>("bounds");
        QTest::addColumn<QSize>("panel");
        QTest::addColumn<QPoint>("expected");
        const QSize front(346, 343);
        const QRect r(20, 30, 100, 41);
        QTest::newRow("left") << int(TAlignCommand::acLeft) << r << front << QPoint(0, 30);
        // (346 - 100) / 2 = 123; the top stays at 30, since a horizontal command leaves the other
        // coordinate alone.
        QTest::newRow("center") << int(TAlignCommand::acCenter) << r << front << QPoint(123, 30);
        QTest::newRow("right") << int(TAlignCommand::acRight) << r << front << QPoint(246, 30);
        QTest::newRow("top") << int(TAlignCommand::acTop) << r << front << QPoint(20, 0);
        QTest::newRow("middle, odd difference") << int(TAlignCommand::acMiddle) << r << front << QPoint(20, 151);
        // 343 - 41 = 302, the top at which the lower edge meets the panel's.
        QTest::newRow("bottom") << int(TAlignCommand::acBottom) << r << front << QPoint(20, 302);
        // Too wide for the panel: the negative difference is halved toward zero.
        QTest::newRow("center, 10 wider") << int(TAlignCommand::acCenter) << QRect(7, 8, 356, 5) << front << QPoint(-5, 8);
        // (346 - 357) / 2 is -5.5 and becomes -5 in integer division; rounding down would give -6.
        QTest::newRow("center, 11 wider") << int(TAlignCommand::acCenter) << QRect(7, 8, 357, 5) << front << QPoint(-5, 8);
        QTest::newRow("middle, 11 taller") << int(TAlignCommand::acMiddle) << QRect(7, 8, 5, 354) << front << QPoint(7, -5);
        // Not held at the left edge: 346 - 356 = -10 keeps the right edges together.
        QTest::newRow("right, wider") << int(TAlignCommand::acRight) << QRect(7, 8, 356, 5) << front << QPoint(-10, 8);
    }
    void directCommands()
    {
        QFETCH(int, command);
        QFETCH(QRect, bounds);
        QFETCH(QSize, panel);
        QFETCH(QPoint, expected);
        QCOMPARE(DirectAlignPosition(TAlignCommand(command), {bounds, panel}), expected);
    }

    void directCommandsUseEachElementsOwnPanel()
    {
        // The same width on two panels: 346 - 100 = 246 but 427 - 100 = 327, so one shared panel
        // size would fail here.
        const QList<TAlignTarget> targets{{QRect(5, 5, 100, 10), QSize(346, 343)},
                                          {QRect(9, 9, 100, 10), QSize(427, 334)}};
        QCOMPARE(DirectAlignPositions(TAlignCommand::acRight, targets),
                 (QList<QPoint>{{246, 5}, {327, 9}}));
    }

    void dialog_data()
    {
        // The mode is a column of its own and not derived from the number of rectangles, so that
        // the two can disagree, as when the selection shrinks while the dialog is open.
        QTest::addColumn<bool>("several");
        QTest::addColumn<int>("horizontal");
        QTest::addColumn<int>("vertical");
        QTest::addColumn<QList<QRect>>("bounds");
        QTest::addColumn<QList<QSize>>("panels");
        QTest::addColumn<QList<QPoint>>("expected");

        const QList<QSize> front{QSize(346, 343)};
        // The reference (selected first) is not the leftmost, topmost or widest.
        const QList<QRect> three{QRect(30, 40, 21, 11), QRect(5, 10, 40, 20), QRect(60, 90, 9, 4)};
        QTest::newRow("left sides take the first selected")
            << true << int(haLeft) << int(vaNoChange) << three << front
            << QList<QPoint>{{30, 40}, {30, 10}, {30, 90}};
        // Each half is cut on its own: the reference's centre is 30 + 21 / 2 = 40, the second goes
        // to 40 - 40 / 2 = 20 and the third to 40 - 9 / 2 = 36. Halving the difference of the
        // widths instead, 30 + (21 - 40) / 2, would give 21 for the second.
        QTest::newRow("centers, halves truncated separately")
            << true << int(haCenter) << int(vaNoChange) << three << front
            << QList<QPoint>{{30, 40}, {20, 10}, {36, 90}};
        // The reference ends at 30 + 21 = 51, so the others start at 51 - 40 = 11 and 51 - 9 = 42.
        QTest::newRow("right sides")
            << true << int(haRight) << int(vaNoChange) << three << front
            << QList<QPoint>{{30, 40}, {11, 10}, {42, 90}};
        QTest::newRow("tops")
            << true << int(haNoChange) << int(vaTop) << three << front
            << QList<QPoint>{{30, 40}, {5, 40}, {60, 40}};
        // Centre at 40 + 11 / 2 = 45; 45 - 20 / 2 = 35 and 45 - 4 / 2 = 43.
        QTest::newRow("vertical centers")
            << true << int(haNoChange) << int(vaMiddle) << three << front
            << QList<QPoint>{{30, 40}, {5, 35}, {60, 43}};
        // The lower edge is 40 + 11 = 51; 51 - 20 = 31 and 51 - 4 = 47.
        QTest::newRow("bottoms")
            << true << int(haNoChange) << int(vaBottom) << three << front
            << QList<QPoint>{{30, 40}, {5, 31}, {60, 47}};
        // Only the first panel counts, even for elements on another one: (427 - 40) / 2 = 193 and
        // (334 - 20) / 2 = 157 for the second. Its own panel would give 153 and 161.
        QTest::newRow("centre in the reference element's cover, both ways")
            << true << int(haCenterInCover) << int(vaCenterInCover) << three
            << QList<QSize>{QSize(427, 334), QSize(346, 343)}
            << QList<QPoint>{{203, 161}, {193, 157}, {209, 165}};

        const QList<QRect> one{QRect(20, 30, 100, 41)};
        QTest::newRow("one: left and top") << false << int(haLeft) << int(vaTop) << one << front
                                           << QList<QPoint>{{0, 0}};
        QTest::newRow("one: center and middle") << false << int(haCenter) << int(vaMiddle) << one << front
                                                << QList<QPoint>{{123, 151}};
        QTest::newRow("one: right and bottom, as the direct commands")
            << false << int(haRight) << int(vaBottom) << one << front << QList<QPoint>{{246, 302}};
        QTest::newRow("one: positions the mode lacks move nothing")
            << false << int(haCenterInCover) << int(vaSpaceEqually) << one << front
            << QList<QPoint>{{20, 30}};
        // The mode stays "several", so the only element is its own reference and keeps its place;
        // in single mode haRight would move it to 246.
        QTest::newRow("several mode, selection shrank to one")
            << true << int(haRight) << int(vaSpaceEqually) << one << front << QList<QPoint>{{20, 30}};
        QTest::newRow("empty selection") << true << int(haLeft) << int(vaTop) << QList<QRect>{} << front
                                         << QList<QPoint>{};

        // By top the heights are 20, 10 and 30, with 60 free pixels and a step of 30, so the
        // middle one lands at 10 + 20 + 30 = 60. The left sides still come from the first
        // selected, 9, although it is the lowest of the three.
        QTest::newRow("space equally, left untouched, combined with left sides")
            << true << int(haLeft) << int(vaSpaceEqually)
            << QList<QRect>{QRect(9, 100, 5, 30), QRect(1, 10, 5, 20), QRect(4, 50, 5, 10)} << front
            << QList<QPoint>{{9, 100}, {9, 10}, {9, 60}};
    }
    void dialog()
    {
        QFETCH(bool, several);
        QFETCH(int, horizontal);
        QFETCH(int, vertical);
        QFETCH(QList<QRect>, bounds);
        QFETCH(QList<QSize>, panels);
        QFETCH(QList<QPoint>, expected);
        const TAlignMode mode = several ? TAlignMode::amSeveral : TAlignMode::amSingle;
        QCOMPARE(AlignmentDialogPositions(mode, horizontal, vertical, Targets(bounds, panels)), expected);
    }

    void equalSpacing_data()
    {
        QTest::addColumn<QList<QRect>>("bounds");
        QTest::addColumn<QList<int>>("tops");
        // S is the free space between the first and the last top: 100 - 10 less the heights 20 and
        // 10 gives 60. Shared by two gaps that is 30, and the second top becomes 10 + 20 + 30 =
        // 60.
        QTest::newRow("10/20, 50/10, 100/30: S 60, step 30")
            << Column({{10, 20}, {50, 10}, {100, 30}}) << QList<int>{10, 60, 100};
        QTest::newRow("selection order is not top order")
            << Column({{50, 10}, {100, 30}, {10, 20}}) << QList<int>{60, 100, 10};
        // 15 - 0 - 10 - 10 = -5: the elements overlap too much to be spread, and all keep their
        // tops.
        QTest::newRow("S < 0 moves nothing")
            << Column({{0, 10}, {12, 10}, {15, 10}}) << QList<int>{0, 12, 15};
        // 27 - 10 - 5 - 5 = 7, and 7 / 3 = 2 in whole pixels. The tops run 0, 12, 19, 26; the
        // remainder of 1 is not handed out, so the last moves from 27 to 26.
        QTest::newRow("S 7 over four: step 2, the last rises by 1")
            << Column({{0, 10}, {11, 5}, {18, 5}, {27, 99}}) << QList<int>{0, 12, 19, 26};
        // S = 40 - 5 - 20 = 15 and the step is 7: 10 + 5 + 7 = 22, then 22 + 20 + 7 = 49. The sort
        // must be stable, since the next row has the same elements in the other order and expects
        // 37 in place of 22.
        QTest::newRow("equal tops keep selection order, A first")
            << Column({{10, 5}, {10, 20}, {50, 5}}) << QList<int>{10, 22, 49};
        QTest::newRow("equal tops keep selection order, B first")
            << Column({{10, 20}, {10, 5}, {50, 5}}) << QList<int>{10, 37, 49};
        // 31 - 10 - 20 = 1 and 1 / 2 = 0, so each starts where the one above ends. A step of 0
        // still moves elements, unlike a negative S.
        QTest::newRow("S 1 over three: step 0 packs them")
            << Column({{0, 10}, {30, 20}, {31, 3}}) << QList<int>{0, 10, 30};
        QTest::newRow("one element stays") << Column({{7, 3}}) << QList<int>{7};
    }
    void equalSpacing()
    {
        QFETCH(QList<QRect>, bounds);
        QFETCH(QList<int>, tops);
        QCOMPARE(EqualSpacingTops(bounds), tops);
    }

    void equalSpacingTakesAnyNumberOfElements()
    {
        // More elements than the old 51-entry working list, in reverse top order.
        QList<QRect> bounds;
        // The tops are the squares 0 to 3481 and the heights repeat 1, 2, 3; prepending puts the
        // lowest element first.
        for (int i = 0; i < 60; ++i)
            bounds.prepend(QRect(0, i * i, 10, 1 + i % 3));
        const QList<int> tops = EqualSpacingTops(bounds);
        QList<QRect> placed;
        // tops[i] belongs to bounds[i], so each rectangle is shifted by its own difference and
        // keeps its height.
        for (int i = 0; i < bounds.size(); ++i)
            placed.append(bounds[i].translated(0, tops[i] - bounds[i].top()));
        std::sort(placed.begin(), placed.end(), [](const QRect &a, const QRect &b) { return a.top() < b.top(); });
        QCOMPARE(placed.first().top(), 0);
        // The first gap sets the measure for the rest. Here S is 3481 - 117 = 3364 and 3364 / 59 =
        // 57, so the last top ends at 3480.
        const int step = placed[1].top() - (placed[0].top() + placed[0].height());
        QVERIFY(step > 0);
        for (int k = 1; k < placed.size(); ++k)
            QCOMPARE(placed[k].top() - (placed[k - 1].top() + placed[k - 1].height()), step);
        QVERIFY(placed.last().top() <= 59 * 59);
        QVERIFY(59 * 59 - placed.last().top() < 59); // at most the remainder of S / (n - 1)
    }

    void dialogItemsPerMode()
    {
        // An empty selection counts as single.
        QCOMPARE(AlignModeFor(0), TAlignMode::amSingle);
        QCOMPARE(AlignModeFor(1), TAlignMode::amSingle);
        QCOMPARE(AlignModeFor(2), TAlignMode::amSeveral);
        QCOMPARE(HorizontalAlignItems(TAlignMode::amSingle),
                 (QStringList{"&No change", "&Left", "&Center", "&Right"}));
        QCOMPARE(VerticalAlignItems(TAlignMode::amSingle),
                 (QStringList{"&No change", "&Top", "&Middle", "&Bottom"}));
        // The first four places mean the same in both modes and the extra positions come after
        // them, so an index from 0 to 3 never changes its meaning. Reordering the texts would
        // break the ha and va constants used as indexes.
        QCOMPARE(HorizontalAlignItems(TAlignMode::amSeveral),
                 (QStringList{"&No change", "&Left sides", "&Centers", "&Right sides", "Center in the c&over"}));
        QCOMPARE(VerticalAlignItems(TAlignMode::amSeveral),
                 (QStringList{"&No change", "&Tops", "C&enters", "&Bottoms", "Center &in the cover",
                              "&Space equally"}));
    }
};

MIVORA_TEST(TestAlignmentGeometry)
#include "TestAlignmentGeometry.moc"
