#include <QTest>

#include <cmath>

#include "TestRegistry.h"
#include "common/Units.h"
#include "document/CoverDocument.h"
#include "editor/FitGeometry.h"

namespace {
// value rounded to the given number of decimals, as the fit table states it
double Digits(float value, int decimals)
{
    // Widening a float shows its error: 13.85f is slightly off as a double and would not equal the
    // literal. Rounded to 1385 and divided by 100 it does.
    const double scale = std::pow(10.0, decimals);
    return std::round(double(value) * scale) / scale;
}
} // namespace

class TestFitGeometry : public QObject
{
    Q_OBJECT
private slots:
    // Fits that write pixel bounds: the panel's pixels exactly, true sizes within one
    // screen pixel of the cover size in both units.
    void pixelFits_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("ppi");
        QTest::addColumn<int>("cover");
        QTest::addColumn<QRect>("pixels");
        QTest::addColumn<double>("widthCm");
        QTest::addColumn<double>("heightCm");
        QTest::addColumn<double>("widthIn");
        QTest::addColumn<double>("heightIn");
        // 4.8031 in * 72 = 345.8, rounded to 346 pixels; 4.7638 in * 72 = 343.0 gives 343.
        QTest::newRow("front 96") << int(fsFront) << 1 << 96 << int(CoverKind::Front) << QRect(0, 0, 346, 343)
                                  << 12.2 << 12.1 << 4.8031 << 4.7638;
        QTest::newRow("inside 96") << int(fsInside) << 1 << 96 << int(CoverKind::Inside) << QRect(0, 0, 346, 343)
                                   << 12.2 << 12.1 << 4.8031 << 4.7638;
        QTest::newRow("whole back 96") << int(fsAllBack) << 1 << 96 << int(CoverKind::Back) << QRect(0, 0, 427, 334)
                                       << 15.05 << 11.8 << 5.9252 << 4.6457;
        // The factor is 90 here: 4.8031 * 90 = 432.3 gives 432, and 4.7638 * 90 = 428.7 gives 429.
        QTest::newRow("front 120") << int(fsFront) << 1 << 120 << int(CoverKind::Front) << QRect(0, 0, 432, 429)
                                   << 12.2 << 12.1 << 4.8031 << 4.7638;
        QTest::newRow("whole back 120") << int(fsAllBack) << 1 << 120 << int(CoverKind::Back) << QRect(0, 0, 533, 418)
                                        << 15.05 << 11.8 << 5.9252 << 4.6457;
        // For this fit the side picks the cover: 1 gives the front, 2 the inside.
        QTest::newRow("front & inside, front side") << int(fsFrontInside) << 1 << 96 << int(CoverKind::Front)
                                                    << QRect(0, 0, 346, 343) << 12.2 << 12.1 << 4.8031 << 4.7638;
        QTest::newRow("front & inside, inside side") << int(fsFrontInside) << 2 << 120 << int(CoverKind::Inside)
                                                     << QRect(0, 0, 432, 429) << 12.2 << 12.1 << 4.8031 << 4.7638;
    }
    void pixelFits()
    {
        QFETCH(int, style);
        QFETCH(int, side);
        QFETCH(int, ppi);
        QFETCH(int, cover);
        QFETCH(QRect, pixels);
        QFETCH(double, widthCm);
        QFETCH(double, heightCm);
        QFETCH(double, widthIn);
        QFETCH(double, heightIn);
        const TFitGeometry g = FitGeometry(TFitStyle(style), ppi, DefaultCoverZoom, CoverDimensions(), side);
        QCOMPARE(int(g.FitStyle), style);
        QCOMPARE(int(g.Cover), cover);
        QVERIFY(g.setsPixels);
        QCOMPARE(g.pixels, pixels);
        QCOMPARE(g.XPosInches, 0.0f);
        QCOMPARE(g.YPosCm, 0.0f);
        // One screen pixel in inches of cover, 1 / 72 = 0.0139 at 96. The sizes come from whole
        // pixels and may be off by less than that: 346 / 72 = 4.8056 against 4.8031.
        const double pixelIn = 1.0 / (ppi * DefaultCoverZoom);
        QVERIFY2(std::abs(g.WidthInches - widthIn) <= pixelIn, qPrintable(QString::number(g.WidthInches)));
        QVERIFY2(std::abs(g.HeightInches - heightIn) <= pixelIn, qPrintable(QString::number(g.HeightInches)));
        QVERIFY2(std::abs(g.WidthCm - widthCm) <= pixelIn * 2.54, qPrintable(QString::number(g.WidthCm)));
        QVERIFY2(std::abs(g.HeightCm - heightCm) <= pixelIn * 2.54, qPrintable(QString::number(g.HeightCm)));
        // The picture re-derives exactly these values from its pixels.
        QCOMPARE(g.WidthInches, ScreenPixelsToInches(pixels.width(), ppi, DefaultCoverZoom));
        QCOMPARE(g.WidthCm, InchesToCm(g.WidthInches));
    }

    // "back cover" writes the inch values; they hold to the stated digits exactly.
    void backCoverBetweenTheSpines_data()
    {
        QTest::addColumn<int>("ppi");
        QTest::addColumn<QRect>("pixels");
        // The spine of 0.2362 in ends at x = 17.0, and 5.4528 in * 72 = 392.6 gives 393 pixels.
        QTest::newRow("96") << 96 << QRect(17, 0, 393, 334);
        QTest::newRow("120") << 120 << QRect(21, 0, 491, 418);
    }
    void backCoverBetweenTheSpines()
    {
        QFETCH(int, ppi);
        QFETCH(QRect, pixels);
        const TFitGeometry g = FitGeometry(fsBack, ppi, DefaultCoverZoom);
        QCOMPARE(int(g.Cover), int(CoverKind::Back));
        // The pixels are for information here. A width taken back from 393 of them would be 5.4583
        // in, not the 5.4528 checked below.
        QVERIFY(!g.setsPixels);
        QCOMPARE(g.pixels, pixels);
        QCOMPARE(Digits(g.XPosCm, 2), 0.6);
        QCOMPARE(g.YPosCm, 0.0f);
        // The whole back, 15.05 cm, less 0.6 cm on either side.
        QCOMPARE(Digits(g.WidthCm, 2), 13.85);
        QCOMPARE(Digits(g.HeightCm, 2), 11.8);
        QCOMPARE(Digits(g.XPosInches, 4), 0.2362);
        QCOMPARE(g.YPosInches, 0.0f);
        QCOMPARE(Digits(g.WidthInches, 4), 5.4528);
        QCOMPARE(Digits(g.HeightInches, 4), 4.6457);
        QCOMPARE(g.XPosInches, CoverDimensions().LeftSpineWidth);
    }

    void frontInsideSpread_data()
    {
        QTest::addColumn<int>("ppi");
        QTest::addColumn<int>("side");
        QTest::addColumn<QSize>("spread");
        QTest::addColumn<QRect>("half");
        // The inside lies on the left of the spread and the front on the right, so side 1 starts
        // at 346 and side 2 at 0.
        QTest::newRow("96 front half") << 96 << 1 << QSize(692, 343) << QRect(346, 0, 346, 343);
        QTest::newRow("96 inside half") << 96 << 2 << QSize(692, 343) << QRect(0, 0, 346, 343);
        // An odd spread width: the front half takes the extra column.
        QTest::newRow("120 front half") << 120 << 1 << QSize(865, 429) << QRect(432, 0, 433, 429);
        // The spread is rounded as a whole: 9.6063 in * 90 = 864.6 gives 865, not twice 432.
        QTest::newRow("120 inside half") << 120 << 2 << QSize(865, 429) << QRect(0, 0, 432, 429);
    }
    void frontInsideSpread()
    {
        QFETCH(int, ppi);
        QFETCH(int, side);
        QFETCH(QSize, spread);
        QFETCH(QRect, half);
        const TFrontInsideSpread s = FrontInsideSpread(side, ppi, DefaultCoverZoom);
        QCOMPARE(s.spread, spread);
        QCOMPARE(s.half, half);
        QCOMPARE(Digits(s.WidthCm, 1), 24.4);
        QCOMPARE(Digits(s.HeightCm, 1), 12.1);
        QCOMPARE(Digits(s.WidthInches, 4), 9.6063);
        QCOMPARE(Digits(s.HeightInches, 4), 4.7638);
    }

    void noneRestoresTheNaturalSizeInPlace()
    {
        const TFitGeometry back = FitGeometry(fsBack, 96, DefaultCoverZoom);
        // Starting from a back fit gives the call a cover and an offset to keep, while the size
        // returns to 300 x 150 pixels; 300 / 72 = 4.1667 in.
        const TFitGeometry g = FitToNoneGeometry(back, QSize(300, 150), 96, DefaultCoverZoom);
        QCOMPARE(int(g.FitStyle), int(fsNone));
        QCOMPARE(int(g.Cover), int(CoverKind::Back));
        QCOMPARE(g.pixels, QRect(17, 0, 300, 150));
        QCOMPARE(g.XPosCm, back.XPosCm);
        // Carried over, not worked out from the pixels: 17 / 72 would give 0.2361 instead of
        // 0.2362.
        QCOMPARE(g.XPosInches, back.XPosInches);
        QCOMPARE(Digits(g.WidthInches, 4), 4.1667);
        QCOMPARE(Digits(g.HeightInches, 4), 2.0833);
        QCOMPARE(Digits(g.WidthCm, 2), 10.58);
        QCOMPARE(Digits(g.HeightCm, 2), 5.29);
    }

    void fitBoxAndStackingNumber()
    {
        // The position in this list is the index in the fit box. Index 6 lies past the last fit
        // and gives none, as does -1, which QComboBox reports when no item is current.
        const QList<TFitStyle> byIndex{fsNone, fsFront, fsInside, fsFrontInside, fsBack, fsAllBack, fsNone};
        for (int i = 0; i < byIndex.size(); ++i)
            QCOMPARE(int(PanelFitStyle(i)), int(byIndex[i]));
        QCOMPARE(int(PanelFitStyle(-1)), int(fsNone));
        QCOMPARE(FitOrder(fsNone, 4), 4);
        // The spread gets -3 and the fits to a single cover get 0; the 4 passed in comes through
        // only without a fit.
        QCOMPARE(FitOrder(fsFrontInside, 4), -3);
        for (TFitStyle s : {fsFront, fsInside, fsBack, fsAllBack})
            QCOMPARE(FitOrder(s, 4), 0);
    }

    // The fits that keep proportions, in cm of the covers (front and inside 12.2 x 12.1,
    // back 15.05 x 11.8 with 0.6 spines): centred, cut by the edges or inside them.
    void proportionalFits_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QSizeF>("natural");
        QTest::addColumn<int>("cover");
        QTest::addColumn<QRectF>("cm");
        QTest::newRow("fill front, landscape") << 6 << QSizeF(3000, 2000) << int(CoverKind::Front)
                                              << QRectF(-2.975, 0, 18.15, 12.1);
        QTest::newRow("inside front, landscape") << 10 << QSizeF(3000, 2000) << int(CoverKind::Front)
                                                << QRectF(0, 1.98333, 12.2, 8.13333);
        QTest::newRow("inside the inside, square") << 11 << QSizeF(500, 500) << int(CoverKind::Inside)
                                                  << QRectF(0.05, 0, 12.1, 12.1);
        QTest::newRow("fill back between the spines, portrait") << 8 << QSizeF(1000, 2000) << int(CoverKind::Back)
                                                               << QRectF(0.6, -7.95, 13.85, 27.7);
        QTest::newRow("inside back with spines, portrait") << 13 << QSizeF(1000, 2000) << int(CoverKind::Back)
                                                          << QRectF(4.575, 0, 5.9, 11.8);
        QTest::newRow("fill back with spines, wide") << 9 << QSizeF(4000, 1000) << int(CoverKind::Back)
                                                    << QRectF(-16.075, 0, 47.2, 11.8);
    }
    void proportionalFits()
    {
        QFETCH(int, item);
        QFETCH(QSizeF, natural);
        QFETCH(int, cover);
        QFETCH(QRectF, cm);
        const TProportionalFitItem fit = ProportionalFitItem(item);
        QVERIFY(fit.valid);
        const TFitGeometry g = ProportionalFitGeometry(fit.area, fit.fill, natural, 96, 0.75f);
        QCOMPARE(g.FitStyle, fsNone); // stored as a plain picture
        QCOMPARE(int(g.Cover), cover);
        QCOMPARE(g.setsPixels, false);
        const float got[] = {g.XPosCm, g.YPosCm, g.WidthCm, g.HeightCm};
        const double want[] = {cm.x(), cm.y(), cm.width(), cm.height()};
        for (int i = 0; i < 4; ++i)
            QVERIFY2(std::abs(got[i] - want[i]) < 2e-3, qPrintable(QStringLiteral("%1: %2").arg(i).arg(got[i])));
        QVERIFY(std::abs(g.WidthInches * 2.54 - cm.width()) < 2e-3);
        QVERIFY(std::abs(g.XPosInches * 2.54 - cm.x()) < 2e-3);
        // The proportions are the picture's.
        QVERIFY(std::abs(g.WidthCm / g.HeightCm - natural.width() / natural.height()) < 1e-3);
    }

    void proportionalFitItemsFollowTheStretchingOnes()
    {
        QCOMPARE(ProportionalFitCaptions().size(), 8);
        QCOMPARE(ProportionalFitCaptions().first(), QStringLiteral("Fill the front cover, keep proportions"));
        QCOMPARE(ProportionalFitCaptions().last(), QStringLiteral("Inside the back cover with spines, keep proportions"));
        for (int item : {-1, 0, 5, 14})
            QVERIFY(!ProportionalFitItem(item).valid);
        // No picture size (a picture not found): no geometry.
        QCOMPARE(ProportionalFitGeometry(fsFront, true, QSizeF(), 96, 0.75f).WidthInches, 0.0f);
    }

    void newPicturesShrinkIntoTheCover_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QPointF>("place");
        QTest::addColumn<QRectF>("result");
        QTest::newRow("fits: kept as it is") << QSizeF(2, 1) << QPointF(4, 4) << QRectF(4, 4, 2, 1);
        QTest::newRow("photo at 72 dpi") << QSizeF(3000.0 / 72, 2000.0 / 72) << QPointF(0, 0)
                                         << QRectF(0, 0, 4.8, 3.2);
        QTest::newRow("too tall, moved in") << QSizeF(2, 10) << QPointF(3, 2) << QRectF(3, 0, 0.96, 4.8);
        QTest::newRow("too wide, moved in") << QSizeF(10, 2) << QPointF(3, 2) << QRectF(0, 2, 4.8, 0.96);
    }
    void newPicturesShrinkIntoTheCover()
    {
        QFETCH(QSizeF, size);
        QFETCH(QPointF, place);
        QFETCH(QRectF, result);
        const QRectF r = ShrinkIntoCover(size, place, QSizeF(4.8, 4.8));
        QVERIFY2(std::abs(r.x() - result.x()) < 1e-6 && std::abs(r.y() - result.y()) < 1e-6
                     && std::abs(r.width() - result.width()) < 1e-6 && std::abs(r.height() - result.height()) < 1e-6,
                 qPrintable(QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())));
    }
};

MIVORA_TEST(TestFitGeometry)
#include "TestFitGeometry.moc"
