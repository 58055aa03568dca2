/*
 * Checks the arithmetic that turns printer data in pixels and cover positions in inches into pixel
 * rectangles, lines and drawing orders, without painting anything. Most expected pixels start from
 * one shared origin of 0.931 inch, which is 558.6 pixels at 600 dpi and rounds to 559, so a change
 * in the default margins, the offset or the rounding moves many of them together. Qt Test runs
 * each private slot as a test, and a slot whose name ends in _data supplies the rows that the slot
 * of the same name fetches. The expected outlines also rest on the sizes from CoverDimensions().
 */
#include <QTest>

#include "TestRegistry.h"
#include "printing/PrintGeometry.h"

namespace {
// A printer at 600 dpi whose printable area starts 0.25 inch from the paper's edges,
// with the default margins of 1.181 inch.
constexpr int Dpi = 600;
// The paper is A4 landscape at 600 dpi. The origin counts from the printable area, not from the
// paper's edge: 150 / 600 = 0.25 inch is taken off the margin, giving 1.181 - 0.25 = 0.931.
TPageOrigin DefaultOrigin()
{
    const TPageGeometry g = ComputePageGeometry(Dpi, Dpi, QPoint(150, 150), QSize(7016, 4961), QSize(6716, 4661));
    return ComputePageOrigin(1.181f, 1.181f, g);
}

// Position and size keep the record's defaults, so a test that needs them must set them itself. A
// fit of 0 places the picture freely, 1 fits it to the front and 3 spreads it over both covers.
ImageSlotRecord Picture(quint8 cover, qint32 order, quint8 fit = 0)
{
    ImageSlotRecord s;
    s.ImageFileName = QStringLiteral("p.jpg");
    s.Cover = cover;
    s.Order = order;
    s.FitStyle = fit;
    return s;
}
} // namespace

// The class is declared in a .cpp file, so its Q_OBJECT code comes from the .moc include at the
// end; without that include the test doesn't link.
class TestPrintGeometry : public QObject
{
    Q_OBJECT
private slots:
    void pageGeometryAndOrigin()
    {
        // The two resolutions differ so that a mix-up of the axes shows: 150 / 600 and 75 / 300
        // both give 0.25 inch. The printable width is 6600 / 600 = 11 inches, leaving about 0.443
        // unprintable on the right.
        const TPageGeometry g = ComputePageGeometry(600, 300, QPoint(150, 75), QSize(7016, 2480), QSize(6600, 2300));
        QCOMPARE(g.OffsetX, 0.25f);
        QCOMPARE(g.OffsetY, 0.25f);
        QCOMPARE(g.PaperWidth, float(7016 / 600.0L));
        QCOMPARE(g.PaperHeight, float(2480 / 300.0L));
        QVERIFY(qAbs(g.UnprintableRight - float(7016 / 600.0 - 0.25 - 11.0)) < 1e-5f);
        QVERIFY(qAbs(g.UnprintableBottom - float(2480 / 300.0 - 0.25 - 2300 / 300.0)) < 1e-5f);
        const TPageOrigin o = DefaultOrigin();
        QVERIFY(qAbs(o.X0 - 0.931f) < 1e-6f);
        QVERIFY(qAbs(o.Y0 - 0.931f) < 1e-6f);
    }

    void frameLinesAt600Dpi_data()
    {
        QTest::addColumn<int>("kind");
        // The rectangles are built from two corner points because QRect::right() then returns the
        // x given. Built from a width, it would return left + width - 1.
        QTest::addColumn<QRect>("outline"); // left, top, right, bottom as x1 y1 x2 y2
        QTest::addColumn<QList<int>>("lineX");
        QTest::addColumn<int>("lineBottom");
        // The front-and-inside outline from (559, 559) to x = 6322, 5763 pixels further.
        QTest::newRow("front and inside") << 0 << QRect(QPoint(559, 559), QPoint(6322, 3417)) << QList<int>{3440} << 3417;
        QTest::newRow("front") << 1 << QRect(QPoint(559, 559), QPoint(3440, 3417)) << QList<int>{} << 0;
        QTest::newRow("inside") << 2 << QRect(QPoint(559, 559), QPoint(3440, 3417)) << QList<int>{} << 0;
        QTest::newRow("back") << 3 << QRect(QPoint(559, 559), QPoint(4114, 3346)) << QList<int>{700, 3972} << 3346;
    }
    void frameLinesAt600Dpi()
    {
        QFETCH(int, kind);
        QFETCH(QRect, outline);
        QFETCH(QList<int>, lineX);
        QFETCH(int, lineBottom);
        const TPageOrigin o = DefaultOrigin();
        const TFrameLines f = CoverFrameLines(TCoverPrintKind(kind), o.X0, o.Y0, Dpi, Dpi, CoverDimensions());
        QCOMPARE(f.outline, (TEdges{outline.left(), outline.top(), outline.right(), outline.bottom()}));
        // QCOMPARE leaves the test function when it fails, so the loop below can't read past the
        // end of lineX.
        QCOMPARE(int(f.lines.size()), int(lineX.size()));
        for (size_t i = 0; i < f.lines.size(); ++i) {
            QCOMPARE(f.lines[i], QLine(lineX[int(i)], 559, lineX[int(i)], lineBottom));
        }
        if (kind == 0)
            QCOMPARE(f.outline.right - f.outline.left, 5763);
    }

    // The box has its corner at (1000, 800) and holds a text 300 long and 50 high. At 90 degrees
    // the text runs upwards, so it starts at the bottom, 800 + 300 = 1100; at 270 it starts one
    // text height to the right, 1000 + 50.
    void turnedTextStartPoints_data()
    {
        QTest::addColumn<int>("angle");
        QTest::addColumn<QPoint>("start");
        QTest::newRow("90") << 90 << QPoint(1000, 1100);
        QTest::newRow("180") << 180 << QPoint(1300, 850);
        QTest::newRow("270") << 270 << QPoint(1050, 800);
        QTest::newRow("360") << 360 << QPoint(1000, 800);
        QTest::newRow("0") << 0 << QPoint(1000, 800);
    }
    void turnedTextStartPoints()
    {
        QFETCH(int, angle);
        QFETCH(QPoint, start);
        QCOMPARE(PrintedTextStart(angle, 1000, 800, 300, 50), start);
    }

    void pagesOfEachKind()
    {
        QCOMPARE(PagesOfKind(cpAll), (std::vector<TCoverPrintKind>{cpFrontInside, cpBack}));
        for (TCoverPrintKind k : {cpFrontInside, cpFront, cpInside, cpBack})
            QCOMPARE(PagesOfKind(k), std::vector<TCoverPrintKind>{k});
    }

    void jobTitle_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("title");
        QTest::newRow("never saved") << QString() << QStringLiteral("Mivora file");
        QTest::newRow("in a folder") << QStringLiteral("/home/me/covers/Rock.mvf") << QStringLiteral("Rock.mvf");
        QTest::newRow("bare") << QStringLiteral("Rock.mvf") << QStringLiteral("Rock.mvf");
    }
    void jobTitle()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, title);
        QCOMPARE(PrintJobTitle(fileName), title);
    }

    // Pixels are points * dpi / 72, with halves rounded up: 3 * 300 / 72 = 12.5 gives 13. Zero
    // points must still give a height of 1.
    void fontHeightIsMulDiv_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("pixels");
        QTest::newRow("12 at 600") << 12 << 600 << 100;
        QTest::newRow("10 at 300") << 10 << 300 << 42;  // 41.67
        QTest::newRow("9 at 600") << 9 << 600 << 75;
        QTest::newRow("3 at 300 (12.5 up)") << 3 << 300 << 13;
        QTest::newRow("0 is one pixel") << 0 << 600 << 1;
    }
    void fontHeightIsMulDiv()
    {
        QFETCH(int, points);
        QFETCH(int, dpi);
        QFETCH(int, pixels);
        QCOMPARE(PrinterFontPixelHeight(points, dpi), pixels);
    }

    void picturesByRankThenTextsBySlot()
    {
        CoverDocument doc;
        doc.ImageSlots[0] = Picture(CoverKind::Front, 2);
        doc.ImageSlots[1] = Picture(CoverKind::Front, 1);
        doc.ImageSlots[2] = Picture(CoverKind::Front, 0, 1); // fitted to the front
        doc.ImageSlots[3] = Picture(CoverKind::Inside, 1);
        doc.ImageSlots[4] = Picture(CoverKind::Inside, -3, 3); // spread over both covers
        doc.ImageSlots[5] = Picture(CoverKind::Back, 1);
        doc.TextSlots[7].Text = QStringLiteral("front");
        doc.TextSlots[7].Cover = CoverKind::Front;
        doc.TextSlots[2].Text = QStringLiteral("inside");
        doc.TextSlots[2].Cover = CoverKind::Inside;
        doc.TextSlots[3].Text = QStringLiteral("back");
        doc.TextSlots[3].Cover = CoverKind::Back;
        const TCoverDimensions &d = CoverDimensions();
        const float X0 = 0.931f;
        // Added in long double and narrowed once, because the expected items below are compared
        // with this float exactly, without a tolerance.
        const float front = float(static_cast<long double>(X0) + d.InsideCoverWidth);

        // Rank means the place in each cover's sorted list, not the Order number. The front list
        // is 2, 1, 0 and the inside list without the spread is 3, so slot 3 follows slot 2 and
        // precedes slot 1, although slots 1 and 3 both have Order 1.
        const TPagePrintOrder both = ComputePagePrintOrder(doc, cpFrontInside, X0, d);
        // The spread first; then rank by rank, front before inside.
        QCOMPARE(both.pictures, (std::vector<TPrintItem>{{4, X0}, {2, front}, {3, X0}, {1, front}, {0, front}}));
        QCOMPARE(both.texts, (std::vector<TPrintItem>{{2, X0}, {7, front}}));

        const TPagePrintOrder alone = ComputePagePrintOrder(doc, cpFront, X0, d);
        QCOMPARE(alone.pictures, (std::vector<TPrintItem>{{2, X0}, {1, X0}, {0, X0}}));
        QCOMPARE(alone.texts, (std::vector<TPrintItem>{{7, X0}}));

        const TPagePrintOrder back = ComputePagePrintOrder(doc, cpBack, X0, d);
        QCOMPARE(back.pictures, (std::vector<TPrintItem>{{5, X0}}));
        QCOMPARE(back.texts, (std::vector<TPrintItem>{{3, X0}}));
    }

    void negativeRanksStayWhereTheyAre()
    {
        CoverDocument doc;
        doc.ImageSlots[0].Order = 5;
        doc.ImageSlots[1].Order = -3;
        doc.ImageSlots[2].Order = 1;
        std::vector<int> list{0, 1, 2};
        // The slots go from 0, 1, 2 to 1, 0, 2 and then to 1, 2, 0 as the 5 moves right past -3
        // and 1.
        SortByPrintOrder(list, doc);
        // 5 > -3 swaps (5 is not negative); -3 never moves right past 1.
        QCOMPARE(list, (std::vector<int>{1, 2, 0}));
    }

    void pictureDestinations()
    {
        const TCoverDimensions &d = CoverDimensions();
        ImageSlotRecord spread = Picture(CoverKind::Front, -3, 3);
        spread.XPosInches = 2; // ignored: a spread always covers both covers
        // Its width is converted on its own, so it may end a pixel off the outline.
        QCOMPARE(PictureDestination(spread, 0.931f, 0.931f, Dpi, Dpi, d), (TEdges{559, 559, 559 + 5764, 559 + 2858}));
        ImageSlotRecord free = Picture(CoverKind::Front, 1);
        free.XPosInches = 1.0f;
        free.YPosInches = 0.5f;
        free.WidthInches = 2.0f;
        free.HeightInches = 1.0f;
        // Left is (0.931 + 1) * 600 = 1158.6, rounded to 1159, and top is (0.931 + 0.5) * 600 =
        // 858.6, rounded to 859. The size adds 1200 and 600 pixels.
        QCOMPARE(PictureDestination(free, 0.931f, 0.931f, Dpi, Dpi, d), (TEdges{1159, 859, 2359, 1459}));
    }

    void coversBeyondThePrintableArea()
    {
        const TCoverDimensions &d = CoverDimensions();
        // Letter landscape, 0.25 inch unprintable all round: 10.5 x 8 printable inches.
        const TOverflow cut = CoversOverflow(cpFrontInside, {0.931f, 0.931f}, 10.5f, 8.0f, d);
        QVERIFY(!cut.fits());
        QVERIFY(qAbs(cut.right - 0.0373f) < 1e-3f);
        QCOMPARE(cut.bottom, 0.0f);
        QVERIFY(CoversOverflow(cpBack, {0.931f, 0.931f}, 10.5f, 8.0f, d).fits());
        // A4 landscape with the same edges fits.
        QVERIFY(CoversOverflow(cpAll, {0.931f, 0.931f}, 11.19f, 7.77f, d).fits());
        // All: the worse of both pages.
        QVERIFY(!CoversOverflow(cpAll, {0.931f, 4.0f}, 10.5f, 8.0f, d).fits());
    }

    void bleedExtendsOnlyCutEdges()
    {
        const TEdges outline{559, 559, 6322, 3417};
        // The inside cover's picture on the front-and-inside page: its right edge is the fold.
        const TEdges inside{559, 559, 3440, 3417};
        // 71 pixels are 3 mm at 600 dpi. Left, top and bottom lie on the outline and move out, as
        // in 559 - 71 = 488 and 3417 + 71 = 3488. The right edge at 3440 stays, or the picture
        // would run over the fold into the front cover.
        QCOMPARE(BleedEdges(inside, outline, 71, 71), (TEdges{488, 488, 3440, 3488}));
        const TEdges free{1000, 1000, 2000, 2000};
        QCOMPARE(BleedEdges(free, outline, 71, 71), free);
    }

    void cropMarksStayOffTheCutLine()
    {
        TFrameLines f;
        f.outline = {100, 100, 1000, 800};
        f.lines = {QLine(400, 100, 400, 800)};
        const auto marks = CropMarks(f, 10, 10, 50, 50);
        // Two marks for each of the four corners, and one above and one below the fold line at
        // 400.
        QCOMPARE(int(marks.size()), 4 + 4 + 2);
        for (const QLine &l : marks) {
            const QRect box = QRect(l.p1(), l.p2()).normalized();
            // No mark touches the outline's inside or its edges.
            QVERIFY(!box.intersects(QRect(QPoint(95, 95), QPoint(1005, 805))));
        }
        // The mark above the fold ends a gap of 10 before the outline, at 100 - 10 = 90, and is 50
        // long, so it starts at 40. QLine equality also compares the direction, so the end points
        // must come in this order.
        QVERIFY(std::find(marks.begin(), marks.end(), QLine(400, 40, 400, 90)) != marks.end());
    }
};

MIVORA_TEST(TestPrintGeometry)
#include "TestPrintGeometry.moc"
