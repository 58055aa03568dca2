#include <QTest>

#include "TestRegistry.h"
#include "editor/CoverRuler.h"

class TestCoverRuler : public QObject
{
    Q_OBJECT
private slots:
    void ticks_data()
    {
        QTest::addColumn<double>("origin");
        QTest::addColumn<double>("perUnit");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("inches");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("firstPixel");
        QTest::addColumn<int>("firstNumber");
        // 40 pixels a centimetre: tenths (4 px apart), 0 at pixel 10, ticks left of it too.
        QTest::newRow("cm tenths") << 10.0 << 40.0 << 100 << false << 25 << 2 << 0;
        // 20 pixels a centimetre: halves only.
        QTest::newRow("cm halves") << 10.0 << 20.0 << 100 << false << 10 << 0 << 0;
        // 64 pixels an inch: eighths.
        QTest::newRow("inch eighths") << 0.0 << 64.0 << 65 << true << 9 << 0 << 0;
        // 12 pixels an inch: halves (a quarter would be 3 pixels).
        QTest::newRow("inch halves") << 0.0 << 12.0 << 25 << true << 5 << 0 << 0;
        // Scrolled: the cover's 0 left of the ruler; the first whole unit is 1.
        QTest::newRow("scrolled") << -30.0 << 40.0 << 20 << false << 5 << 2 << 0;
        QTest::newRow("no scale") << 0.0 << 0.0 << 100 << false << 0 << 0 << 0;
    }
    void ticks()
    {
        QFETCH(double, origin);
        QFETCH(double, perUnit);
        QFETCH(int, length);
        QFETCH(bool, inches);
        QFETCH(int, count);
        QFETCH(int, firstPixel);
        QFETCH(int, firstNumber);
        const std::vector<RulerTick> t = RulerTicks(origin, perUnit, length, inches);
        QCOMPARE(int(t.size()), count);
        if (t.empty())
            return;
        QCOMPARE(t.front().pixel, firstPixel);
        QCOMPARE(t.front().number, firstNumber);
        for (const RulerTick &tick : t)
            QVERIFY(tick.pixel >= 0 && tick.pixel < length);
        // The whole units carry their numbers.
        for (const RulerTick &tick : t)
            if (tick.major)
                QCOMPARE(tick.pixel, int(std::lround(origin + tick.number * perUnit)));
    }
};

MIVORA_TEST(TestCoverRuler)
#include "TestCoverRuler.moc"
