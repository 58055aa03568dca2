#include <QTest>

#include "TestRegistry.h"
#include "common/Units.h"
#include "common/ViewZoom.h"

#include <cmath>

class TestViewZoomSteps : public QObject
{
    Q_OBJECT
private slots:
    void steps_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<double>("in");
        QTest::addColumn<double>("out");
        QTest::newRow("100 %") << 1.0 << 1.25 << 0.75;
        QTest::newRow("lowest") << 0.25 << 1.0 / 3.0 << 0.25;
        QTest::newRow("highest") << 8.0 << 8.0 << 6.0;
        QTest::newRow("between steps") << 1.1 << 1.25 << 1.0;
        QTest::newRow("just above a step") << 2.0000001 << 3.0 << 1.5;
        QTest::newRow("below the range") << 0.01 << 1.0 / 3.0 << 0.25;
        QTest::newRow("above the range") << 50.0 << 8.0 << 6.0;
        QTest::newRow("not a number") << qQNaN() << 1.25 << 0.75;
        QTest::newRow("zero") << 0.0 << 1.25 << 0.75;
    }
    void steps()
    {
        QFETCH(double, zoom);
        QFETCH(double, in);
        QFETCH(double, out);
        QCOMPARE(NextViewZoomStep(zoom), in);
        QCOMPARE(PreviousViewZoomStep(zoom), out);
    }

    void stepsWalkTheWholeRange()
    {
        double zoom = MinViewZoom;
        int count = 1;
        while (zoom < MaxViewZoom) {
            const double next = NextViewZoomStep(zoom);
            QVERIFY(next > zoom);
            QCOMPARE(PreviousViewZoomStep(next), zoom);
            zoom = next;
            ++count;
        }
        QCOMPARE(count, int(ViewZoomSteps().size()));
        QCOMPARE(ViewZoomPercent(1.0 / 3.0), 33);
        QCOMPARE(ViewZoomPercent(8.0), 800);
    }

    // A position's pixel at each step and back: the true-size value is never moved by
    // the view, and the pixel is the record's scale times the view's.
    void pixelPlaceAtEachStep_data()
    {
        QTest::addColumn<int>("ppi");
        QTest::addColumn<float>("inches");
        for (int ppi : {96, 120, 192})
            for (float inches : {0.0f, 0.5f, 1.2345678f, 4.8031497f, -0.3f})
                QTest::addRow("%d ppi, %g in", ppi, double(inches)) << ppi << inches;
    }
    void pixelPlaceAtEachStep()
    {
        QFETCH(int, ppi);
        QFETCH(float, inches);
        for (double zoom : ViewZoomSteps()) {
            const int pixel = ViewPixelOfInches(inches, ppi, 0.75f, zoom);
            // Halves to even, as every pixel of the program rounds.
            QCOMPARE(pixel, int(std::nearbyint(double(ppi) * 0.75 * zoom * double(inches))));
            // Back from the pixel and out again gives the same pixel.
            QCOMPARE(ViewPixelOfInches(ViewInchesOfPixel(pixel, ppi, 0.75f, zoom), ppi, 0.75f, zoom), pixel);
            // Back within half a pixel of the true place.
            QVERIFY(std::abs(ViewInchesOfPixel(pixel, ppi, 0.75f, zoom) - inches) <= 0.5 / (ppi * 0.75 * zoom) + 1e-6);
        }
        QCOMPARE(ViewPixelOfInches(inches, ppi, 0.75f, 1.0), InchesToScreenPixels(inches, ppi, 0.75f));
    }

    void fitAndActualSize_data()
    {
        QTest::addColumn<QSize>("room");
        QTest::addColumn<double>("fit");
        // A 4 x 2 inch cover at 96 ppi and 0.75 is 288 x 144 pixels at 100 %.
        QTest::newRow("exact") << QSize(288 + 16, 144 + 16) << 1.0;
        QTest::newRow("height bound") << QSize(2000, 304) << 2.0;
        QTest::newRow("width bound") << QSize(160, 2000) << 0.5;
        QTest::newRow("tiny room") << QSize(10, 10) << MinViewZoom;
        QTest::newRow("huge room") << QSize(100000, 100000) << MaxViewZoom;
    }
    void fitAndActualSize()
    {
        QFETCH(QSize, room);
        QFETCH(double, fit);
        QCOMPARE(FitViewZoom(QSizeF(4, 2), 96, 0.75f, room, 8), fit);
        // 10 cm on the cover as 10 cm on a 144 dpi monitor shown at 96 logical ppi.
        QCOMPARE(ActualSizeViewZoom(144, 96, 0.75f), 2.0);
        QCOMPARE(ActualSizeViewZoom(0, 96, 0.75f), 1.0);
    }

    void statusLengths_data()
    {
        QTest::addColumn<double>("inches");
        QTest::addColumn<bool>("inchUnit");
        QTest::addColumn<QString>("text");
        QTest::newRow("cm") << 1.0 << false << QStringLiteral("2.54 cm");
        QTest::newRow("in") << 1.0 / 3 << true << QStringLiteral("0.333 in");
        QTest::newRow("zero cm") << 0.0 << false << QStringLiteral("0.00 cm");
        QTest::newRow("off the left") << -0.25 << true << QStringLiteral("-0.250 in");
    }
    void statusLengths()
    {
        QFETCH(double, inches);
        QFETCH(bool, inchUnit);
        QFETCH(QString, text);
        QCOMPARE(StatusLengthText(inches, inchUnit), text);
    }
};

MIVORA_TEST(TestViewZoomSteps)
#include "TestViewZoom.moc"
