/*
 * Checks the cover measurements in inches, the pixel placement derived from them and the number
 * format of the length boxes. Placement takes the resolution, the zoom, a cover size and the sheet
 * size, and yields a panel rectangle and its shadow. For the back cover, the resulting panel width
 * then feeds the spine line calculation.
 */
#include <QTest>

#include "TestRegistry.h"
#include "common/CoverGeometry.h"

class TestCoverGeometry : public QObject
{
    Q_OBJECT
private slots:
    void dimensionsAreTheStoredInchValues()
    {
        const TCoverDimensions &d = CoverDimensions();
        // Plain == is used on purpose here: QCOMPARE on floats accepts small differences, while
        // these values must match to the last bit.
        QVERIFY(d.FrontCoverWidth == 4.8031497f);
        QVERIFY(d.FrontCoverHeight == 4.7637796f);
        QVERIFY(d.InsideCoverWidth == 4.8031497f);
        QVERIFY(d.InsideCoverHeight == 4.7637796f);
        QVERIFY(d.BackCoverWidth == 5.9251971f);
        QVERIFY(d.BackCoverHeight == 4.6456695f);
        QVERIFY(d.LeftSpineWidth == 0.23622048f);
        QVERIFY(d.RightSpineWidth == 0.23622048f);
    }

    void panelSizeAndPlace_data()
    {
        QTest::addColumn<int>("ppi");
        QTest::addColumn<bool>("back");
        QTest::addColumn<QSize>("sheet");
        QTest::addColumn<QRect>("panel");
        QTest::addColumn<int>("leftLine");
        QTest::addColumn<int>("rightLine");
        // left = (TW - W) div 2, top = (TH - H - 15) div 2
        QTest::newRow("front 96") << 96 << false << QSize(437, 356) << QRect(45, -1, 346, 343) << 0 << 0;
        // The expected sizes work out to 72 pixels per inch at 96 ppi: 5.925 inches give 427 and
        // 4.646 give 334. Left is (437 - 427) / 2 = 5, top is (356 - 334 - 15) / 2 = 3 after
        // truncation. A spine of 0.236 inches is 17 pixels, so the right line lies at 427 - 17 =
        // 410.
        QTest::newRow("back 96") << 96 << true << QSize(437, 356) << QRect(5, 3, 427, 334) << 17 << 410;
        QTest::newRow("front 120") << 120 << false << QSize(560, 480) << QRect(64, 18, 432, 429) << 0 << 0;
        QTest::newRow("back 120") << 120 << true << QSize(560, 480) << QRect(13, 23, 533, 418) << 21 << 512;
        // Truncation toward zero when the sheet is smaller than the panel.
        QTest::newRow("back 120 small sheet") << 120 << true << QSize(442, 356) << QRect(-45, -38, 533, 418) << 21 << 512;
    }
    void panelSizeAndPlace()
    {
        QFETCH(int, ppi);
        QFETCH(bool, back);
        QFETCH(QSize, sheet);
        QFETCH(QRect, panel);
        QFETCH(int, leftLine);
        QFETCH(int, rightLine);
        const TCoverDimensions &d = CoverDimensions();
        const float w = back ? d.BackCoverWidth : d.FrontCoverWidth;
        const float h = back ? d.BackCoverHeight : d.FrontCoverHeight;
        const TCoverPanelPlacement place = SizeCoverPanel(ppi, DefaultCoverZoom, w, h, sheet);
        QCOMPARE(place.panel, panel);
        // The shadow has the panel's size and lies 4 pixels right and down at both resolutions, so
        // it does not scale.
        QCOMPARE(place.shadow, panel.translated(4, 4));
        // Front rows carry 0 for both lines as a filler, since spine lines are checked for the
        // back cover alone.
        if (back) {
            const TSpineLines lines = SpineLinePositions(ppi, DefaultCoverZoom, place.panel.width(),
                                                         d.LeftSpineWidth, d.RightSpineWidth);
            QCOMPARE(lines.left, leftLine);
            QCOMPARE(lines.right, rightLine);
        }
    }

    void lengthSpinFormatPerUnit()
    {
        // True selects inches: the step matches the last decimal shown, 0.01 with two decimals
        // against 0.1 with one.
        QCOMPARE(LengthSpinFormat(true).decimals, 2);
        QCOMPARE(LengthSpinFormat(true).step, 0.01);
        QCOMPARE(LengthSpinFormat(false).decimals, 1);
        QCOMPARE(LengthSpinFormat(false).step, 0.1);
    }
};

MIVORA_TEST(TestCoverGeometry)
#include "TestCoverGeometry.moc"
