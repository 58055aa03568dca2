#include <QTest>

#include "TestRegistry.h"
#include "editor/SnapGeometry.h"

Q_DECLARE_METATYPE(THandleZone)

class TestSnapGeometry : public QObject
{
    Q_OBJECT
private slots:
    // A 200 x 100 panel with a spine line at 17 and another element at (120, 60, 30 x 20):
    // x lines 0 100 200 17 120 135 150, y lines 0 50 100 60 70 80.
    void snapRect_data()
    {
        QTest::addColumn<QRect>("dragged");
        QTest::addColumn<THandleZone>("mode");
        QTest::addColumn<int>("threshold");
        QTest::addColumn<QRect>("snapped");
        QTest::addColumn<int>("guideX");
        QTest::addColumn<int>("guideY");
        const int none = SnapOutcome::NoGuide;
        QTest::newRow("left edge onto the spine line") << QRect(20, 30, 10, 8) << hzMove << 6 << QRect(17, 30, 10, 8) << 17 << none;
        QTest::newRow("right edge onto the cover edge") << QRect(186, 30, 10, 8) << hzMove << 6 << QRect(190, 30, 10, 8) << 200 << none;
        QTest::newRow("centre onto the centre line") << QRect(93, 20, 10, 8) << hzMove << 6 << QRect(95, 20, 10, 8) << 100 << none;
        QTest::newRow("both axes") << QRect(92, 40, 10, 8) << hzMove << 6 << QRect(90, 42, 10, 8) << 100 << 50;
        QTest::newRow("nearest of two lines") << QRect(116, 30, 16, 8) << hzMove << 6 << QRect(119, 30, 16, 8) << 135 << none;
        QTest::newRow("just outside the threshold") << QRect(24, 24, 10, 8) << hzMove << 6 << QRect(24, 24, 10, 8) << none << none;
        QTest::newRow("at the threshold") << QRect(23, 30, 10, 8) << hzMove << 6 << QRect(17, 30, 10, 8) << 17 << none;
        QTest::newRow("top onto the other element's bottom") << QRect(40, 78, 10, 8) << hzMove << 6 << QRect(40, 80, 10, 8) << none << 80;
        QTest::newRow("already on a line") << QRect(0, 0, 10, 8) << hzMove << 6 << QRect(0, 0, 10, 8) << 0 << 0;
        QTest::newRow("threshold 0") << QRect(1, 1, 10, 8) << hzMove << 0 << QRect(1, 1, 10, 8) << none << none;
        QTest::newRow("resize right moves the right edge only") << QRect(40, 30, 57, 8) << hzRight << 6 << QRect(40, 30, 60, 8) << 100 << none;
        QTest::newRow("resize left moves the left edge only") << QRect(19, 30, 40, 8) << hzLeft << 6 << QRect(17, 30, 42, 8) << 17 << none;
        QTest::newRow("resize corner moves both") << QRect(40, 30, 57, 48) << hzBottomRight << 6 << QRect(40, 30, 60, 50) << 100 << 80;
        QTest::newRow("resize bottom ignores x lines") << QRect(18, 30, 10, 18) << hzBottom << 6 << QRect(18, 30, 10, 20) << none << 50;
    }
    void snapRect()
    {
        QFETCH(QRect, dragged);
        QFETCH(THandleZone, mode);
        QFETCH(int, threshold);
        QFETCH(QRect, snapped);
        QFETCH(int, guideX);
        QFETCH(int, guideY);
        const SnapLines lines = CoverSnapLines(QSize(200, 100), {17}, {QRect(120, 60, 30, 20)});
        const SnapOutcome out = SnapRect(dragged, mode, lines, threshold);
        QCOMPARE(out.rect, snapped);
        QCOMPARE(out.guideX, guideX);
        QCOMPARE(out.guideY, guideY);
    }

    // A grid every 7.5 pixels (lines 0 8 15 23 30 ...: each rounded, none summed).
    void snapToGrid_data()
    {
        QTest::addColumn<QRect>("dragged");
        QTest::addColumn<THandleZone>("mode");
        QTest::addColumn<bool>("onX");
        QTest::addColumn<bool>("onY");
        QTest::addColumn<QRect>("snapped");
        QTest::newRow("move by the top left corner") << QRect(17, 28, 10, 9) << hzMove << true << true << QRect(15, 30, 10, 9);
        QTest::newRow("move, x only (y has a guide)") << QRect(17, 28, 10, 9) << hzMove << true << false << QRect(15, 28, 10, 9);
        QTest::newRow("half way goes up") << QRect(19, 0, 5, 5) << hzMove << true << true << QRect(23, 0, 5, 5);
        QTest::newRow("far from 0 the lines do not drift") << QRect(7498, 0, 5, 5) << hzMove << true << true << QRect(7500, 0, 5, 5);
        QTest::newRow("resize right edge") << QRect(15, 15, 12, 10) << hzRight << true << true << QRect(15, 15, 15, 10);
        QTest::newRow("resize top left") << QRect(14, 17, 20, 20) << hzTopLeft << true << true << QRect(15, 15, 19, 22);
        QTest::newRow("never below a pixel") << QRect(15, 15, 2, 2) << hzBottomRight << true << true << QRect(15, 15, 1, 1);
        QTest::newRow("no axis asked") << QRect(17, 28, 10, 9) << hzMove << false << false << QRect(17, 28, 10, 9);
    }
    void snapToGrid()
    {
        QFETCH(QRect, dragged);
        QFETCH(THandleZone, mode);
        QFETCH(bool, onX);
        QFETCH(bool, onY);
        QFETCH(QRect, snapped);
        QCOMPARE(SnapRectToGrid(dragged, mode, 7.5, onX, onY), snapped);
    }
    void gridLines()
    {
        QCOMPARE(GridLines(31, 7.5), (std::vector<int>{0, 8, 15, 23, 30}));
        QCOMPARE(GridLines(30, 7.5).back(), 30);
        QVERIFY(GridLines(100, 0.5).empty()); // too fine to draw or snap to
        QCOMPARE(SnapRectToGrid(QRect(3, 3, 4, 4), hzMove, 0.0, true, true), QRect(3, 3, 4, 4));
    }
};

MIVORA_TEST(TestSnapGeometry)
#include "TestSnapGeometry.moc"
