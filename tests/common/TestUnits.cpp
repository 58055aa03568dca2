/*
 * Pins the arithmetic that turns centimetres into inches and inches into pixels. The tables give
 * literal expected results for rounding, unit conversion and device pixels; the last test walks
 * through 401 pixel positions and converts each to inches and back. Exact values matter because
 * small rounding differences can move a result to the neighbouring pixel.
 */
#include <QTest>

#include <cmath>
#include <limits>

#include "TestRegistry.h"
#include "common/Units.h"

class TestUnits : public QObject
{
    Q_OBJECT
private slots:
    void roundIsHalfToEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected");
        // Ties go to the even neighbour: 1.5 and 2.5 both give 2, and -3.5 gives -4. Rounding
        // halves away from zero would turn 2.5 into 3.
        QTest::newRow("0.5") << 0.5 << 0;
        QTest::newRow("1.5") << 1.5 << 2;
        QTest::newRow("2.5") << 2.5 << 2;
        QTest::newRow("-2.5") << -2.5 << -2;
        QTest::newRow("-3.5") << -3.5 << -4;
        QTest::newRow("2.4999") << 2.4999 << 2;
        QTest::newRow("6.5 (13 x 0.5)") << 6.5 << 6;
        // Converting a double outside int's range is undefined in C++, so Round has to limit the
        // value before the cast; NaN, which has no nearest integer, gives 0.
        QTest::newRow("huge clamps") << 1e30 << std::numeric_limits<int>::max();
        QTest::newRow("-huge clamps") << -1e30 << std::numeric_limits<int>::min();
        QTest::newRow("nan") << std::nan("") << 0;
    }
    void roundIsHalfToEven()
    {
        QFETCH(double, value);
        QFETCH(int, expected);
        QCOMPARE(Round(value), expected);
    }

    void cmToInchesGivesTheStoredCoverSizes_data()
    {
        QTest::addColumn<float>("cm");
        QTest::addColumn<float>("inches");
        QTest::newRow("12.2") << 12.2f << 4.8031497f;
        QTest::newRow("12.1") << 12.1f << 4.7637796f;
        QTest::newRow("15.05") << 15.05f << 5.9251971f;
        QTest::newRow("11.8") << 11.8f << 4.6456695f;
        QTest::newRow("0.6") << 0.6f << 0.23622048f;
    }
    void cmToInchesGivesTheStoredCoverSizes()
    {
        QFETCH(float, cm);
        QFETCH(float, inches);
        QCOMPARE(CmToInches(cm), inches); // bit-exact for these values
        // QCOMPARE allows floats a small relative tolerance; the plain == is what demands the
        // identical value.
        QVERIFY(CmToInches(cm) == inches);
    }

    void inchesToCm()
    {
        QVERIFY(InchesToCm(1.0f) == 2.54f);
    }

    void devicePixels_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<float>("inches");
        QTest::addColumn<float>("zoom");
        QTest::addColumn<int>("pixels");
        // Inches times dpi times zoom, then rounded: 4.8031497 x 96 x 0.75 is about 345.83, giving
        // 346.
        QTest::newRow("front width 96") << 96 << 4.8031497f << 0.75f << 346;
        QTest::newRow("front height 96") << 96 << 4.7637796f << 0.75f << 343;
        QTest::newRow("back width 120") << 120 << 5.9251971f << 0.75f << 533;
        QTest::newRow("spine 96") << 96 << 0.23622048f << 0.75f << 17;
        QTest::newRow("printer 600") << 600 << 4.8031497f << 1.0f << 2882;
    }
    void devicePixels()
    {
        QFETCH(int, dpi);
        QFETCH(float, inches);
        QFETCH(float, zoom);
        QFETCH(int, pixels);
        QCOMPARE(InchesToScreenPixels(inches, dpi, zoom), pixels);
        // At zoom 1 the printer conversion must agree with the screen one. Mind the argument
        // order: the printer function takes the resolution first.
        if (zoom == 1.0f)
            QCOMPARE(InchesToPrinterPixelsX(dpi, inches), pixels);
    }

    // Every pixel place of a cover gives the float nearest to pixels / ppi / zoom, and a
    // place taken back to pixels lands where it came from.
    void screenPixelsToInchesIsRoundedOnce_data()
    {
        QTest::addColumn<int>("ppi");
        QTest::addColumn<float>("zoom");
        QTest::newRow("96 at 0.75") << 96 << 0.75f;
        QTest::newRow("120 at 0.75") << 120 << 0.75f;
        QTest::newRow("96 at 1") << 96 << 1.0f;
    }
    void screenPixelsToInchesIsRoundedOnce()
    {
        QFETCH(int, ppi);
        QFETCH(float, zoom);
        // The products are 72, 90 and 96, so the expected value below suffers one rounding, when
        // the double quotient becomes a float.
        const double perInch = double(ppi) * double(zoom); // exact for these rows
        for (int pixels = 0; pixels <= 400; ++pixels) {
            const float inches = ScreenPixelsToInches(pixels, ppi, zoom);
            QCOMPARE(inches, float(double(pixels) / perInch));
            QCOMPARE(InchesToScreenPixels(inches, ppi, zoom), pixels);
        }
        // The single-precision chain is off for some of them: the rows would not test much
        // otherwise.
        if (ppi == 96 && zoom == 0.75f) {
            int off = 0;
            // Each inequality adds 1. Dividing by ppi and then by zoom in single precision rounds
            // twice, which for some pixel counts ends on a different float.
            for (int pixels = 0; pixels <= 400; ++pixels)
                off += ScreenPixelsToInches(pixels, ppi, zoom) != float(pixels) / float(ppi) / zoom;
            QVERIFY(off > 0);
        }
    }
};

MIVORA_TEST(TestUnits)
#include "TestUnits.moc"
