#include <QTest>

#include "TestRegistry.h"
#include "elements/HandleGeometry.h"

using namespace HandleGeometry;

Q_DECLARE_METATYPE(THandleZone)

class TestHandleGeometry : public QObject
{
    Q_OBJECT
private slots:
    void handleReachesTwoBeforeAndThreeBeyondItsTargets_data()
    {
        QTest::addColumn<QRect>("handle");
        QTest::addColumn<QRect>("target");
        QTest::addColumn<QRect>("expected");
        // Derived from the target (100, 50, 40, 20): 2 pixels less at left and top, and 2 + 3 = 5
        // more in width and height.
        const QRect first(98, 48, 45, 25);
        QTest::newRow("first target") << QRect() << QRect(100, 50, 40, 20) << first;
        // The second target reaches to 200 + 10 + 3 = 213 and 80 + 10 + 3 = 93, so the union
        // measures 213 - 98 = 115 by 93 - 48 = 45.
        QTest::newRow("second to the right and below")
            << first << QRect(200, 80, 10, 10) << QRect(98, 48, 115, 45);
        QTest::newRow("second inside changes nothing")
            << first << QRect(110, 55, 5, 5) << first;
        QTest::newRow("second to the left and above")
            << first << QRect(10, 5, 10, 10) << QRect(8, 3, 135, 70);
    }
    void handleReachesTwoBeforeAndThreeBeyondItsTargets()
    {
        QFETCH(QRect, handle);
        QFETCH(QRect, target);
        QFETCH(QRect, expected);
        // A null handle stands for the first target, which has nothing to be united with yet.
        const QRect result =
            handle.isNull() ? HandleBoundsFor(target) : UnionHandleBounds(handle, target);
        QCOMPARE(result, expected);
    }

    // Here the margin is 2 pixels on all sides, so the first target covers 98 to 141 across and 48
    // to 71 down. The handle bounds reach one pixel further at right and bottom.
    void pointOnTargetsCoversTwoPixelsAroundEach_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("on");
        // Targets (100, 50, 40, 20) and (200, 50, 10, 10).
        QTest::newRow("top-left of the margin") << QPoint(98, 48) << true;
        QTest::newRow("left of the margin") << QPoint(97, 48) << false;
        QTest::newRow("last column inside") << QPoint(141, 71) << true;
        QTest::newRow("right edge excluded") << QPoint(142, 71) << false;
        QTest::newRow("bottom edge excluded") << QPoint(141, 72) << false;
        QTest::newRow("between the two") << QPoint(170, 55) << false;
        QTest::newRow("second target") << QPoint(205, 55) << true;
    }
    void pointOnTargetsCoversTwoPixelsAroundEach()
    {
        QFETCH(QPoint, point);
        QFETCH(bool, on);
        QCOMPARE(PointOnTargets(point, {QRect(100, 50, 40, 20), QRect(200, 50, 10, 10)}), on);
    }

    // A corner takes points less than 5 pixels away on both axes, even outside the handle; a side
    // takes points near its edge within 2.5 pixels of the middle, that limit included. On a small
    // handle these areas overlap and sides beat corners: on 9 x 9 the middle is 4.5, so (4, 1)
    // fits both top-left and top and gives top.
    void zonesAreTestedInOrderAndTheLastMatchWins_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<THandleZone>("zone");
        const QSize s(45, 25);
        QTest::newRow("top-left") << s << QPoint(0, 0) << hzTopLeft;
        QTest::newRow("top-left, outside by 4") << s << QPoint(-4, -4) << hzTopLeft;
        QTest::newRow("5 away is no corner") << s << QPoint(5, 0) << hzMove;
        QTest::newRow("bottom-right") << s << QPoint(45, 25) << hzBottomRight;
        QTest::newRow("top-right") << s << QPoint(44, 1) << hzTopRight;
        QTest::newRow("bottom-left") << s << QPoint(1, 24) << hzBottomLeft;
        QTest::newRow("top middle (22, 1)") << s << QPoint(22, 1) << hzTop;
        QTest::newRow("top, exact half 22.5 + 2.5") << s << QPoint(25, 1) << hzTop;
        QTest::newRow("top, 3.5 from the half") << s << QPoint(19, 1) << hzMove;
        QTest::newRow("bottom middle") << s << QPoint(22, 24) << hzBottom;
        QTest::newRow("left middle") << s << QPoint(1, 12) << hzLeft;
        QTest::newRow("right middle") << s << QPoint(44, 12) << hzRight;
        QTest::newRow("body") << s << QPoint(20, 12) << hzMove;
        QTest::newRow("9 x 9: edge beats corner") << QSize(9, 9) << QPoint(4, 1) << hzTop;
        QTest::newRow("9 x 9: left beats top-left") << QSize(9, 9) << QPoint(1, 4) << hzLeft;
        QTest::newRow("4 x 4: right, the last test") << QSize(4, 4) << QPoint(2, 2) << hzRight;
    }
    void zonesAreTestedInOrderAndTheLastMatchWins()
    {
        QFETCH(QSize, size);
        QFETCH(QPoint, point);
        QFETCH(THandleZone, zone);
        QCOMPARE(int(ZoneAt(point.x(), point.y(), size.width(), size.height())), int(zone));
    }

    void eachZoneHasItsSizingCursor()
    {
        QCOMPARE(ZoneCursor(hzMove), Qt::ArrowCursor);
        QCOMPARE(ZoneCursor(hzTopLeft), Qt::SizeFDiagCursor);
        QCOMPARE(ZoneCursor(hzBottomRight), Qt::SizeFDiagCursor);
        QCOMPARE(ZoneCursor(hzTopRight), Qt::SizeBDiagCursor);
        QCOMPARE(ZoneCursor(hzBottomLeft), Qt::SizeBDiagCursor);
        QCOMPARE(ZoneCursor(hzTop), Qt::SizeVerCursor);
        QCOMPARE(ZoneCursor(hzBottom), Qt::SizeVerCursor);
        QCOMPARE(ZoneCursor(hzLeft), Qt::SizeHorCursor);
        QCOMPARE(ZoneCursor(hzRight), Qt::SizeHorCursor);
    }

    // Truncation makes the snap symmetric about zero: -9 / 8 is -1 and gives -8, where rounding
    // down would give -16. On a grid of 8 everything from -7 to 7 falls to 0.
    void snapTruncatesTowardZero_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("grid");
        QTest::addColumn<int>("expected");
        QTest::newRow("-3 on 8") << -3 << 8 << 0;
        QTest::newRow("-9 on 8") << -9 << 8 << -8;
        QTest::newRow("15 on 8") << 15 << 8 << 8;
        QTest::newRow("16 on 8") << 16 << 8 << 16;
        QTest::newRow("7 on 1") << 7 << 1 << 7;
        QTest::newRow("-7 on 1") << -7 << 1 << -7;
        QTest::newRow("100 on 32") << 100 << 32 << 96;
    }
    void snapTruncatesTowardZero()
    {
        QFETCH(int, value);
        QFETCH(int, grid);
        QFETCH(int, expected);
        QCOMPARE(SnapToGrid(value, grid), expected);
    }

    void dragBoundsKeepTheOffsetsAtEveryGrid_data()
    {
        QTest::addColumn<THandleZone>("mode");
        QTest::addColumn<QRect>("handle");
        QTest::addColumn<QPoint>("delta");
        QTest::addColumn<QSize>("grid");
        QTest::addColumn<QRect>("expected");
        const QRect h(98, 48, 45, 25);
        const QSize g1(1, 1);
        const QSize g8(8, 8);
        QTest::newRow("move by (20, 0)") << hzMove << h << QPoint(20, 0) << g1 << QRect(116, 46, 45, 25);
        QTest::newRow("bottom-right by (10, 10)") << hzBottomRight << h << QPoint(10, 10) << g1 << QRect(98, 48, 52, 32);
        QTest::newRow("top-left by (10, 10)") << hzTopLeft << h << QPoint(10, 10) << g1 << QRect(106, 56, 37, 17);
        QTest::newRow("top-right by (10, 10)") << hzTopRight << h << QPoint(10, 10) << g1 << QRect(98, 56, 52, 17);
        QTest::newRow("bottom-left by (10, 10)") << hzBottomLeft << h << QPoint(10, 10) << g1 << QRect(106, 48, 37, 32);
        QTest::newRow("top by (0, -10)") << hzTop << h << QPoint(0, -10) << g1 << QRect(98, 36, 45, 37);
        QTest::newRow("left by (-10, 0)") << hzLeft << h << QPoint(-10, 0) << g1 << QRect(86, 48, 57, 25);
        QTest::newRow("bottom by (7, 5)") << hzBottom << h << QPoint(7, 5) << g1 << QRect(98, 48, 45, 27);
        QTest::newRow("right by (5, 7)") << hzRight << h << QPoint(5, 7) << g1 << QRect(98, 48, 47, 25);
        // The target inside the margins keeps 5 pixels each way.
        QTest::newRow("right too far left: 10 wide") << hzRight << h << QPoint(-60, 0) << g1 << QRect(98, 48, 10, 25);
        QTest::newRow("bottom too far up: 10 high") << hzBottom << h << QPoint(0, -30) << g1 << QRect(98, 48, 45, 10);
        QTest::newRow("left too far right: 10 wide") << hzLeft << h << QPoint(60, 0) << g1 << QRect(156, 48, 10, 25);
        QTest::newRow("top-left past the far side") << hzTopLeft << h << QPoint(100, 100) << g1 << QRect(196, 146, 10, 10);
        QTest::newRow("grid 8 move lands targets on 8s") << hzMove << h << QPoint(20, 3) << g8 << QRect(110, 46, 45, 25);
        QTest::newRow("grid 8 bottom-right") << hzBottomRight << h << QPoint(10, 10) << g8 << QRect(98, 48, 45, 29);
        QTest::newRow("grid 8, -3 snaps to 0") << hzMove << QRect(0, 0, 20, 20) << QPoint(-3, -3) << g8 << QRect(-2, -2, 20, 20);
        QTest::newRow("grid 8 across, 1 down") << hzMove << h << QPoint(20, 3) << QSize(8, 1) << QRect(110, 49, 45, 25);
    }
    void dragBoundsKeepTheOffsetsAtEveryGrid()
    {
        QFETCH(THandleZone, mode);
        QFETCH(QRect, handle);
        QFETCH(QPoint, delta);
        QFETCH(QSize, grid);
        QFETCH(QRect, expected);
        QCOMPARE(CalcDragBounds(mode, handle, delta.x(), delta.y(), grid.width(), grid.height()),
                 expected);
    }

    // The clamp applies to client plus handle position. On a parent 400 wide the client x runs
    // from -98 to 400 - 98 = 302, both ends allowed.
    void clampKeepsTheParentPointInsideTheParent_data()
    {
        QTest::addColumn<QPoint>("client");
        QTest::addColumn<QPoint>("expected");
        // Handle at (98, 48) on a 400 x 300 parent.
        QTest::newRow("inside") << QPoint(10, 10) << QPoint(10, 10);
        QTest::newRow("beyond right and bottom") << QPoint(900, 900) << QPoint(302, 252);
        QTest::newRow("beyond left and top") << QPoint(-200, -100) << QPoint(-98, -48);
        QTest::newRow("on the far edge") << QPoint(302, 252) << QPoint(302, 252);
    }
    void clampKeepsTheParentPointInsideTheParent()
    {
        QFETCH(QPoint, client);
        QFETCH(QPoint, expected);
        QCOMPARE(ClampToParent(client, QPoint(98, 48), QSize(400, 300)), expected);
    }

    void dragFrameOutlinesWhereTheTargetsWillBe()
    {
        QCOMPARE(DragFrameRect(QRect(116, 46, 45, 25)), QRect(118, 48, 40, 20));
        // DragFrameRect undoes HandleBoundsFor: (7, 9, 1, 2) grows to (5, 7, 6, 7) and comes back
        // unchanged.
        QCOMPARE(DragFrameRect(HandleBoundsFor(QRect(7, 9, 1, 2))), QRect(7, 9, 1, 2));
    }

    // Squares are placed relative to the handle and centred on the target's outermost pixels. The
    // target's last column is 139, so that square starts at 139 - 98 - 2 = 39. The order counts
    // too: corners clockwise from the top left, then top, bottom, left, right.
    void oneTargetHasEightSquares()
    {
        const QList<QRect> squares = HandleSquares(QRect(98, 48, 45, 25), {QRect(100, 50, 40, 20)});
        const QList<QRect> expected = {
            QRect(0, 0, 5, 5), QRect(39, 0, 5, 5), QRect(39, 19, 5, 5), QRect(0, 19, 5, 5),
            QRect(20, 0, 5, 5), QRect(20, 19, 5, 5), QRect(0, 10, 5, 5), QRect(39, 10, 5, 5),
        };
        QCOMPARE(squares, expected);
    }

    // The middles are left out, and the corners come target by target in the order given. The
    // second target's first square lies at 200 - 98 - 2 = 100 and 80 - 48 - 2 = 30.
    void severalTargetsHaveCornerSquaresOnly()
    {
        const QList<QRect> squares = HandleSquares(
            QRect(98, 48, 115, 45), {QRect(100, 50, 40, 20), QRect(200, 80, 10, 10)});
        const QList<QRect> expected = {
            QRect(0, 0, 5, 5), QRect(39, 0, 5, 5), QRect(39, 19, 5, 5), QRect(0, 19, 5, 5),
            QRect(100, 30, 5, 5), QRect(109, 30, 5, 5), QRect(109, 39, 5, 5), QRect(100, 39, 5, 5),
        };
        QCOMPARE(squares, expected);
    }

    // The inner control may not touch an edge of the outer one, nor the point an edge of the inner
    // one; -1 means that no candidate qualifies.
    void innerControlMustLieStrictlyInside_data()
    {
        QTest::addColumn<QList<QRect>>("candidates");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("expected");
        const QRect inner(100, 100, 40, 20);
        QTest::newRow("strictly inside") << QList<QRect>{inner} << QPoint(110, 110) << 0;
        QTest::newRow("point on the inner edge") << QList<QRect>{inner} << QPoint(100, 110) << -1;
        QTest::newRow("touching the outer edge")
            << QList<QRect>{QRect(20, 100, 40, 20)} << QPoint(30, 110) << -1;
        QTest::newRow("as large as the outer")
            << QList<QRect>{QRect(20, 20, 300, 200)} << QPoint(30, 30) << -1;
        // The first candidate lies outside the outer control, and the next two both hold the
        // point, so the earlier of them wins although the later is smaller.
        QTest::newRow("first match in order")
            << QList<QRect>{QRect(400, 400, 5, 5), inner, QRect(105, 105, 10, 10)}
            << QPoint(110, 110) << 1;
    }
    void innerControlMustLieStrictlyInside()
    {
        QFETCH(QList<QRect>, candidates);
        QFETCH(QPoint, point);
        QFETCH(int, expected);
        QCOMPARE(FindInnerControl(point, QRect(20, 20, 300, 200), candidates), expected);
    }
};

MIVORA_TEST(TestHandleGeometry)
#include "TestHandleGeometry.moc"
