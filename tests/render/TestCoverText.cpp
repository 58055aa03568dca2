#include <QImage>
#include <QPainter>
#include <QTest>

#include "TestRegistry.h"
#include "document/CoverDocument.h"
#include "render/CoverText.h"
#include "render/TextGeometry.h"

namespace {
QRect InkBox(const QImage &image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
    return box;
}

// The text drawn at a scale on a white image of its own box (and a margin).
QImage Drawn(const CoverTextLook &look, const TextScale &scale)
{
    const QRect box = CoverTextBox(look, QPoint(4, 4), scale);
    QImage image(box.size() + QSize(8, 8), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawCoverText(painter, look, box, scale);
    return image;
}
} // namespace

class TestCoverText : public QObject
{
    Q_OBJECT
private slots:
    // Without truncation, the start point is the turned text's own corner.
    void turnedStartPoints_data()
    {
        QTest::addColumn<int>("angle");
        QTest::addColumn<QPointF>("start");
        QTest::addColumn<QSizeF>("box");
        QTest::newRow("90") << 90 << QPointF(0, 300.5) << QSizeF(50.25, 300.5);
        QTest::newRow("180") << 180 << QPointF(300.5, 50.25) << QSizeF(300.5, 50.25);
        QTest::newRow("270") << 270 << QPointF(50.25, 0) << QSizeF(50.25, 300.5);
        QTest::newRow("360") << 360 << QPointF(0, 0) << QSizeF(300.5, 50.25);
    }
    void turnedStartPoints()
    {
        QFETCH(int, angle);
        QFETCH(QPointF, start);
        QFETCH(QSizeF, box);
        const RotatedPlacementF p = CalcRotatedPlacementF(angle, 300.5, 50.25);
        QCOMPARE(QPointF(p.dx, p.dy), start);
        QCOMPARE(QSizeF(p.width, p.height), box);
        // On whole pixels it is the element's own arithmetic.
        const RotatedPlacement q = CalcRotatedPlacement(angle, 300, 50);
        const RotatedPlacementF f = CalcRotatedPlacementF(angle, 300, 50);
        QCOMPARE(QRect(q.dx, q.dy, q.width, q.height), QRectF(f.dx, f.dy, f.width, f.height).toRect());
    }

    // One layout on every target: the ink at twice the resolution is twice as large and
    // lies twice as far in, within a pixel of rasterising.
    void inkScalesWithTheResolution_data()
    {
        QTest::addColumn<int>("angle");
        QTest::addColumn<int>("points");
        for (int angle : {0, 90, 180, 270, 360})
            for (int points : {7, 13, 30})
                QTest::addRow("%d, %d pt", angle, points) << angle << points;
    }
    void inkScalesWithTheResolution()
    {
        QFETCH(int, angle);
        QFETCH(int, points);
        CoverTextLook look;
        look.caption = QStringLiteral("Wax & Żurek fly");
        look.pointSize = points;
        look.angle = angle;
        const QRect low = InkBox(Drawn(look, TextScale::device(300, 300))).translated(-4, -4);
        const QRect high = InkBox(Drawn(look, TextScale::device(600, 600))).translated(-4, -4);
        QVERIFY(!low.isEmpty());
        const auto near = [](int a, int b) { return qAbs(2 * a - b) <= 2; };
        QVERIFY2(near(low.left(), high.left()) && near(low.top(), high.top())
                     && near(low.right() + 1, high.right() + 1) && near(low.bottom() + 1, high.bottom() + 1),
                 qPrintable(QStringLiteral("300 dpi %1,%2 %3x%4, 600 dpi %5,%6 %7x%8")
                                .arg(low.x()).arg(low.y()).arg(low.width()).arg(low.height())
                                .arg(high.x()).arg(high.y()).arg(high.width()).arg(high.height())));
    }

    // A stored text prints as it always did: one line, "&" a character, upright at 0 too.
    void storedTextsDrawAsOneLine()
    {
        TextSlotRecord slot;
        slot.Text = QStringLiteral("R&B");
        slot.RealFontSize = 20;
        slot.FontStyle = 1 | 8;
        slot.FontColor = 0x0000FF; // red, as stored
        slot.Transparent = true;
        const CoverTextLook look = CoverTextOfSlot(slot);
        QCOMPARE(look.angle, 360);
        QVERIFY(!look.showAccelChar);
        QVERIFY(look.bold && !look.italic && !look.underline && look.strikeOut);
        QCOMPARE(look.family, QStringLiteral("Arial"));
        QCOMPARE(look.color, QColor(Qt::red));
        CoverTextLook prefixed = look;
        prefixed.angle = 0;
        prefixed.showAccelChar = true;
        // The "&" takes room on paper; as a label prefix it would not.
        const TextScale scale = TextScale::device(600, 600);
        QVERIFY(CoverTextBox(look, {}, scale).width() > CoverTextBox(prefixed, {}, scale).width());
        // A size from a damaged file reaches the font engine kept within 1 to 1000 points.
        CoverTextLook huge = look;
        huge.pointSize = 1 << 30;
        CoverTextLook largest = look;
        largest.pointSize = 1000;
        QCOMPARE(CoverTextBox(huge, {}, TextScale::screen(96, 0.75f)), CoverTextBox(largest, {}, TextScale::screen(96, 0.75f)));
    }
};

MIVORA_TEST(TestCoverText)
#include "TestCoverText.moc"
