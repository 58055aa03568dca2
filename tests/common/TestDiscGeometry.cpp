#include <QTemporaryDir>
#include <QTest>

#include <cmath>

#include "TestRegistry.h"
#include "common/DiscGeometry.h"
#include "common/PreferenceStore.h"

Q_DECLARE_METATYPE(RingSide)

class TestDiscGeometry : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    // Three glyphs of advances 1, 2, 1 on a circle of radius 10 / pi: one unit of arc is
    // 18 degrees, so the run spans 72 degrees.
    void glyphsFollowTheRing_data()
    {
        QTest::addColumn<RingSide>("side");
        QTest::addColumn<bool>("centred");
        QTest::addColumn<float>("start");
        QTest::addColumn<QList<double>>("angles");
        QTest::addColumn<QList<double>>("rotations");
        // Along the top the angle grows (left to right), glyphs stand outwards.
        QTest::newRow("top, centred") << RingSide::Top << true << 0.0f << QList<double>{-27, 0, 27}
                                      << QList<double>{-27, 0, 27};
        // Along the bottom it falls from the left (past 180) to the right, glyphs upright at 180.
        QTest::newRow("bottom, centred") << RingSide::Bottom << true << 0.0f << QList<double>{207, 180, 153}
                                         << QList<double>{27, 0, -27};
        QTest::newRow("top from 90") << RingSide::Top << false << 90.0f << QList<double>{99, 126, 153}
                                     << QList<double>{99, 126, 153};
        QTest::newRow("bottom from 270") << RingSide::Bottom << false << 270.0f << QList<double>{261, 234, 207}
                                         << QList<double>{81, 54, 27};
        QTest::newRow("straight places nothing") << RingSide::Straight << true << 0.0f << QList<double>{}
                                                 << QList<double>{};
    }
    void glyphsFollowTheRing()
    {
        QFETCH(RingSide, side);
        QFETCH(bool, centred);
        QFETCH(float, start);
        QFETCH(QList<double>, angles);
        QFETCH(QList<double>, rotations);
        const RingPath ring{side, 1.0f, centred, start};
        const auto places = PlaceGlyphsOnRing({1, 2, 1}, 10 / M_PI, ring);
        QCOMPARE(qsizetype(places.size()), angles.size());
        for (qsizetype i = 0; i < angles.size(); ++i) {
            QVERIFY2(std::abs(places[size_t(i)].angle - angles[i]) < 1e-9, qPrintable(QString::number(places[size_t(i)].angle)));
            QVERIFY(std::abs(places[size_t(i)].rotation - rotations[i]) < 1e-9);
        }
        QVERIFY(PlaceGlyphsOnRing({1, 2, 1}, 0, ring).empty());
    }

    void pointsOnTheRingRunClockwiseFromTheTop()
    {
        const QPointF c(100, 100);
        const auto near = [](QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()) < 1e-9; };
        QVERIFY(near(PointOnRing(c, 10, 0), QPointF(100, 90)));
        QVERIFY(near(PointOnRing(c, 10, 90), QPointF(110, 100)));
        QVERIFY(near(PointOnRing(c, 10, 180), QPointF(100, 110)));
        QVERIFY(near(PointOnRing(c, 10, 270), QPointF(90, 100)));
    }

    // Outer radius 50, hole 20 around the origin.
    void shapesAgainstTheRing_data()
    {
        QTest::addColumn<QRectF>("shape");
        QTest::addColumn<bool>("outer");
        QTest::addColumn<bool>("hole");
        QTest::newRow("inside the ring") << QRectF(25, -5, 10, 10) << false << false;
        QTest::newRow("corner past the edge") << QRectF(30, 30, 10, 10) << true << false;
        QTest::newRow("edge into the hole") << QRectF(-30, -5, 12, 10) << false << true;
        QTest::newRow("over the hole, no corner in it") << QRectF(-40, -5, 80, 10) << false << true;
        QTest::newRow("around everything") << QRectF(-60, -60, 120, 120) << true << true;
        QTest::newRow("touching the hole") << QRectF(20, -1, 5, 2) << false << false;
    }
    void shapesAgainstTheRing()
    {
        QFETCH(QRectF, shape);
        QFETCH(bool, outer);
        QFETCH(bool, hole);
        const RingCrossing c = CrossesRing(QPolygonF(shape), QPointF(0, 0), 50, 20);
        QCOMPARE(c.outer, outer);
        QCOMPARE(c.hole, hole);
    }

    void picturesCoverTheLabelSquare_data()
    {
        QTest::addColumn<QSizeF>("pixels");
        QTest::addColumn<QRectF>("placed");
        // A 3:2 photo on a square of 6: as high as the square, its sides cut away.
        QTest::newRow("landscape") << QSizeF(6000, 4000) << QRectF(-1.5, 0, 9, 6);
        QTest::newRow("portrait") << QSizeF(100, 200) << QRectF(0, -3, 6, 12);
        QTest::newRow("square") << QSizeF(10, 10) << QRectF(0, 0, 6, 6);
        QTest::newRow("no size") << QSizeF() << QRectF(0, 0, 6, 6);
    }
    void picturesCoverTheLabelSquare()
    {
        QFETCH(QSizeF, pixels);
        QFETCH(QRectF, placed);
        QCOMPARE(FillDiscSquare(pixels, 6), placed);
    }

    void sizesAndPresets_data()
    {
        QTest::addColumn<double>("outer");
        QTest::addColumn<double>("hole");
        QTest::addColumn<bool>("valid");
        QTest::newRow("standard") << 117.0 << 41.0 << true;
        QTest::newRow("hole as large") << 117.0 << 117.0 << false;
        QTest::newRow("no hole") << 117.0 << 0.0 << false;
        QTest::newRow("too large") << 250.0 << 41.0 << false;
        QTest::newRow("not a number") << double(NAN) << 41.0 << false;
    }
    void sizesAndPresets()
    {
        QFETCH(double, outer);
        QFETCH(double, hole);
        QFETCH(bool, valid);
        QCOMPARE(IsValidDiscSize({outer, hole}), valid);
        for (const DiscPreset &p : DiscPresets())
            QVERIFY2(IsValidDiscSize(p.size), qPrintable(p.name));
        QCOMPARE(DiscPresets().front().size, DiscSize());
    }

    void sizeIsAPreference()
    {
        PreferenceStore::setFileOverride(m_dir.filePath("disc.ini"));
        QCOMPARE(ReadDiscSize(), (DiscSize{117.0, 41.0}));
        WriteDiscSize({116.0, 20.0});
        QCOMPARE(ReadDiscSize(), (DiscSize{116.0, 20.0}));
        // A stored pair that makes no ring gives the standard label.
        PreferenceStore::setValue("Preferences/DiscHoleMm", "130");
        QCOMPARE(ReadDiscSize(), DiscSize());
        PreferenceStore::setValue("Preferences/DiscHoleMm", "wide");
        QCOMPARE(ReadDiscSize(), DiscSize());
        PreferenceStore::setFileOverride(QString());
    }

    void storedRingsAreMadeUsable()
    {
        RingPath r{RingSide(7), NAN, false, 725.0f};
        r = SanitizedRing(r);
        QCOMPARE(r.side, RingSide::Straight);
        QCOMPARE(r.radiusMm, 0.0f);
        QCOMPARE(r.startAngle, 5.0f);
        QCOMPARE(SanitizedRing({RingSide::Top, 1e9f, true, INFINITY}).radiusMm, 100.0f);
    }
};

MIVORA_TEST(TestDiscGeometry)
#include "TestDiscGeometry.moc"
