#include <QDir>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <memory>

#include "PressCounter.h"
#include "TestRegistry.h"
#include "common/ScreenMetrics.h"
#include "common/Units.h"
#include "elements/TextLabel.h"

namespace {

// Counts the paint events one widget receives.
class PaintCounter : public QObject
{
public:
    // Counting starts here, so a test first lets the pending paints run and only then makes the
    // counter. Qt drops the filter when the counter is destroyed, which lets it be a local
    // declared after the panel.
    explicit PaintCounter(QWidget *watched) { watched->installEventFilter(this); }
    int paints = 0;

protected:
    // The filter sees a paint before the widget handles it. Code run from inside that paint, such
    // as a signal handler, therefore finds it already counted.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning true would swallow the event: the element would then never paint, nor do the
        // work it puts off until its paint.
        return false;
    }
};

// A cover panel with one element on it, as the editor builds them.
struct Panel
{
    Panel()
        : widget(std::make_unique<QWidget>())
    {
        widget->resize(400, 400);
        label = new TextLabel(widget.get());
    }
    std::unique_ptr<QWidget> widget;
    TextLabel *label = nullptr;
};

// The bounding box of the pixels that differ from the background.
QRect inkBounds(const QImage &image, QRgb background)
{
    // Starts as a null rectangle, and uniting with a null one gives the other operand, so the
    // first ink pixel sets the box. An image without ink returns it null, which callers catch with
    // isValid() or contains().
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                box |= QRect(x, y, 1, 1);
    return box;
}

// A pixel of that colour, give or take the antialiasing's blend at a glyph's edge.
bool near(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) <= 40 && qAbs(qGreen(a) - qGreen(b)) <= 40 && qAbs(qBlue(a) - qBlue(b)) <= 40;
}

int countPixels(const QImage &image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += near(image.pixel(x, y), colour) ? 1 : 0;
    return n;
}

// The element's caption measured unturned by the renderer, as its box is made.
QSize unturnedExtent(const TextLabel &l)
{
    TextElementData data = l.data();
    data.Angle = 360;
    const RotatedPlacement p = TextElementTurnedBox(data, ScreenMetrics::pixelsPerInch(), l.zoom());
    return QSize(p.width, p.height);
}

QPointF centroid(const QImage &image, QRgb colour)
{
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (near(image.pixel(x, y), colour)) {
                sx += x;
                sy += y;
                ++n;
            }
    return n ? QPointF(sx / n, sy / n) : QPointF(-1, -1);
}

// Grabbing renders the widget and so runs its paint code, with all that the element puts off until
// then. The RGB32 format makes pixel() report full alpha, which the exact comparisons with qRgb()
// values need.
QImage grabImage(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestRotateLabel : public QObject
{
    Q_OBJECT
private slots:
    // Fixes one inch at 96 pixels at zoom 1, so the expected pixel numbers hold whatever screen
    // the tests run on.
    void initTestCase() { ScreenMetrics::setPixelsPerInchOverride(96); }
    void cleanupTestCase() { ScreenMetrics::setPixelsPerInchOverride(0); }

    void newElementHasItsDefaults()
    {
        Panel p;
        TextLabel &l = *p.label;
        QCOMPARE(l.Angle(), 0);
        QCOMPARE(l.TextStyle(), tsNone);
        QCOMPARE(l.font().family(), QStringLiteral("Arial"));
        QCOMPARE(l.zoom(), 1.0f);
        QCOMPARE(l.RealFontSize(), 12);
        QCOMPARE(l.size(), QSize(65, 17));
        QVERIFY(l.AutoSize());
        QVERIFY(l.ShowAccelChar());
        QCOMPARE(l.XPosCm(), 0.0f);
        QCOMPARE(l.YPosInches(), 0.0f);
        // A window-less control: it paints on its panel's surface.
        p.widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(p.widget.get()));
        QCOMPARE(l.internalWinId(), WId(0));
    }

    // Values outside the circle fold into it, but 0 and 360 stay distinct: -360 gives 0, while 720
    // gives 360 and 360 is kept as it is.
    void angleSetterFolds_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("stored");
        QTest::newRow("-90") << -90 << 270;
        QTest::newRow("450") << 450 << 90;
        QTest::newRow("-360") << -360 << 0;
        QTest::newRow("720") << 720 << 360;
        QTest::newRow("360") << 360 << 360;
        // The lowest int is -2147483648. Its remainder by 360 is -128, and adding 360 gives 232.
        // Negating the value first would overflow.
        QTest::newRow("int min") << int(0x80000000) << 232;
    }
    void angleSetterFolds()
    {
        QFETCH(int, value);
        QFETCH(int, stored);
        Panel p;
        p.label->setAngle(value);
        QCOMPARE(p.label->Angle(), stored);
    }

    // Each row: the property, set first to a value, then to that value again (which must
    // not repaint), then to another one (which must, so the counting is shown to work).
    void sameValueDoesNotRepaint_data()
    {
        QTest::addColumn<QString>("property");
        for (const char *name : {"Angle", "TextStyle", "zoom", "RealFontSize", "XPosCm", "YPosCm",
                                 "XPosInches", "YPosInches", "Caption", "Color", "FontColor",
                                 "Transparent", "Alignment"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void sameValueDoesNotRepaint()
    {
        QFETCH(QString, property);
        Panel p;
        TextLabel &l = *p.label;
        l.setCaption(QStringLiteral("Track 1"));
        const auto set = [&](int which) {
            if (property == "Angle") l.setAngle(which ? 90 : 180);
            else if (property == "TextStyle") l.setTextStyle(which ? tsRaised : tsRecessed);
            else if (property == "zoom") l.setZoom(which ? 0.75f : 0.5f);
            else if (property == "RealFontSize") l.setRealFontSize(which ? 14 : 20);
            else if (property == "XPosCm") l.setXPosCm(which ? 2.54f : 5.08f);
            else if (property == "YPosCm") l.setYPosCm(which ? 2.54f : 5.08f);
            else if (property == "XPosInches") l.setXPosInches(which ? 0.5f : 1.0f);
            else if (property == "YPosInches") l.setYPosInches(which ? 0.5f : 1.0f);
            else if (property == "Caption") l.setCaption(which ? QStringLiteral("A") : QStringLiteral("B"));
            else if (property == "Color") l.setColor(which ? Qt::yellow : Qt::cyan);
            else if (property == "FontColor") l.setFontColor(which ? Qt::red : Qt::blue);
            else if (property == "Transparent") l.setTransparent(which != 0);
            else if (property == "Alignment") l.setAlignment(which ? taCenter : taRightJustify);
            else QFAIL("unknown property");
        };
        set(1);
        p.widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(p.widget.get()));
        QCoreApplication::processEvents();
        PaintCounter counter(&l);
        set(1);
        QCoreApplication::processEvents();
        QCOMPARE(counter.paints, 0);
        set(0);
        QTRY_VERIFY(counter.paints > 0);
    }

    void sameValueDoesNotRederive()
    {
        Panel p;
        TextLabel &l = *p.label;
        l.setZoom(0.75f);
        l.setRealFontSize(14);
        l.setXPosInches(1.0f);
        // Pixels moved by hand are not taken back; a screen font set directly gives its
        // true size at once.
        l.move(l.x() + 10, l.y());
        QFont f = l.font();
        f.setPointSize(20);
        l.setFont(f);
        QCOMPARE(l.RealFontSize(), RealFontSizeFromScreen(20, 0.75f));
        // zoom, RealFontSize and the position keep what they hold, and place nothing anew.
        l.setZoom(0.75f);
        l.setRealFontSize(RealFontSizeFromScreen(20, 0.75f));
        l.setXPosInches(1.0f);
        QCOMPARE(l.XPosInches(), 1.0f);
        QCOMPARE(l.x(), 72 + 10);
        QCOMPARE(l.FontSize(), 20);
    }

    void positionSettersKeepUnitsInStep_data()
    {
        QTest::addColumn<int>("ppi");
        QTest::addColumn<float>("zoom");
        QTest::addColumn<float>("cm");
        QTest::addColumn<float>("inches");
        QTest::addColumn<int>("pixels");
        QTest::newRow("2.54 cm at 96") << 96 << 1.0f << 2.54f << 1.0f << 96;
        QTest::newRow("2.54 cm at 120, 0.75") << 120 << 0.75f << 2.54f << 1.0f << 90;
        QTest::newRow("1.27 cm at 96, 0.75") << 96 << 0.75f << 1.27f << 0.5f << 36;
        // 1/32 inch at 96 x 0.5 is 1.5 pixels, 3/32 is 4.5: halves go to the even pixel
        QTest::newRow("1.5 px to even") << 96 << 0.5f << 0.079375f << 0.03125f << 2;
        QTest::newRow("4.5 px to even") << 96 << 0.5f << 0.238125f << 0.09375f << 4;
    }
    void positionSettersKeepUnitsInStep()
    {
        QFETCH(int, ppi);
        QFETCH(float, zoom);
        QFETCH(float, cm);
        QFETCH(float, inches);
        QFETCH(int, pixels);
        ScreenMetrics::setPixelsPerInchOverride(ppi);
        Panel p;
        TextLabel &l = *p.label;
        l.setZoom(zoom);
        l.setXPosCm(cm);
        l.setYPosInches(inches);
        ScreenMetrics::setPixelsPerInchOverride(96);
        QCOMPARE(l.XPosInches(), inches);
        QCOMPARE(l.XPosCm(), InchesToCm(inches));
        QCOMPARE(l.x(), pixels);
        QCOMPARE(l.YPosInches(), inches);
        QCOMPARE(l.YPosCm(), InchesToCm(inches));
        QCOMPARE(l.y(), pixels);
    }

    void zoomSetsTheScreenFontAndKeepsThePixels_data()
    {
        QTest::addColumn<int>("real");
        QTest::addColumn<float>("zoom");
        QTest::addColumn<int>("screen");
        QTest::newRow("12 at 0.5") << 12 << 0.5f << 6;
        QTest::newRow("13 at 0.5") << 13 << 0.5f << 6;
        QTest::newRow("13 at 0.75") << 13 << 0.75f << 10;
    }
    void zoomSetsTheScreenFontAndKeepsThePixels()
    {
        QFETCH(int, real);
        QFETCH(float, zoom);
        QFETCH(int, screen);
        Panel p;
        TextLabel &l = *p.label;
        l.setRealFontSize(real);
        l.setZoom(zoom);
        QCOMPARE(l.FontSize(), screen);
        QCOMPARE(l.XPosInches(), 0.0f);
        QCOMPARE(l.YPosCm(), 0.0f);
        // A later paint keeps the true size (the rounded screen size is not taken back).
        p.widget->grab();
        QCOMPARE(l.RealFontSize(), real);
        QCOMPARE(l.FontSize(), screen);
    }

    void zoomRederivesThePositionFromThePixels()
    {
        Panel p;
        TextLabel &l = *p.label;
        l.setXPosInches(0.5f);
        l.setYPosCm(2.54f);
        QCOMPARE(l.pos(), QPoint(48, 96));
        l.setZoom(0.5f);
        QCOMPARE(l.pos(), QPoint(48, 96));
        QCOMPARE(l.XPosInches(), 1.0f);
        QCOMPARE(l.XPosCm(), 2.54f);
        QCOMPARE(l.YPosInches(), 2.0f);
        QCOMPARE(l.YPosCm(), InchesToCm(2.0f));
    }

    void brokenZoomIsIgnored_data()
    {
        QTest::addColumn<float>("zoom");
        QTest::newRow("zero") << 0.0f;
        QTest::newRow("negative") << -0.75f;
        QTest::newRow("nan") << std::numeric_limits<float>::quiet_NaN();
        QTest::newRow("infinity") << std::numeric_limits<float>::infinity();
    }
    void brokenZoomIsIgnored()
    {
        QFETCH(float, zoom);
        Panel p;
        TextLabel &l = *p.label;
        l.setXPosInches(1.0f);
        l.setZoom(zoom);
        QCOMPARE(l.zoom(), 1.0f);
        QCOMPARE(l.XPosInches(), 1.0f);
        QCOMPARE(l.x(), 96);
    }

    void screenFontSetDirectlyIsTakenAtOnce()
    {
        Panel p;
        TextLabel &l = *p.label;
        l.setZoom(0.5f);
        QCOMPARE(l.RealFontSize(), 12);
        QFont f = l.font();
        f.setPointSize(10);
        l.setFont(f);
        QCOMPARE(l.RealFontSize(), 20);
        p.widget->grab();
        QCOMPARE(l.RealFontSize(), 20);
        QCOMPARE(l.FontSize(), 10);
    }

    void realFontSizeSetsTheScreenSize()
    {
        Panel p;
        TextLabel &l = *p.label;
        l.setZoom(0.75f);
        l.setRealFontSize(14);
        QCOMPARE(l.FontSize(), 10); // 10.5 to even
        p.widget->grab();
        QCOMPARE(l.RealFontSize(), 14);
    }

    // A place given is reported at once, each axis that changed once; a move in pixels
    // is never taken back into the place, by a paint or otherwise, and reports nothing.
    void placeIsReportedAtOnceAndPixelsAreNotTakenBack()
    {
        Panel p;
        TextLabel &l = *p.label;
        QSignalSpy spy(&l, &TextLabel::OnChangingPos);
        l.setZoom(0.75f);
        l.setXPosCm(1.0f);
        l.setYPosInches(0.3f);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(0).at(0).value<QWidget *>(), static_cast<QWidget *>(&l));
        QCOMPARE(l.XPosCm(), InchesToCm(CmToInches(1.0f)));
        QCOMPARE(l.x(), 28); // 0.3937 in x 72 = 28.35, the inches kept as given
        l.setXPosCm(1.0f);
        QCOMPARE(spy.count(), 2);

        l.move(l.x() + 10, l.y() + 4);
        p.widget->grab();
        QCOMPARE(spy.count(), 2);
        QCOMPARE(l.XPosInches(), CmToInches(1.0f));
        QCOMPARE(l.YPosInches(), 0.3f);
    }

    // The editor's handler may change the element it is told about; that change repaints.
    void changeMadeByTheMoveHandlerRepaints()
    {
        Panel p;
        TextLabel &l = *p.label;
        l.setCaption(QStringLiteral("Moved"));
        p.widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(p.widget.get()));
        QCoreApplication::processEvents();
        PaintCounter counter(&l);
        int paintsAtHandler = -1;
        connect(&l, &TextLabel::OnChangingPos, &l, [&] {
            paintsAtHandler = counter.paints;
            l.setColor(Qt::green);
        });
        l.setXPosInches(0.4f);
        QTRY_VERIFY(paintsAtHandler >= 0);
        QTRY_VERIFY(counter.paints > paintsAtHandler);
    }

    void autoSizeTakesTheTurnedBox_data()
    {
        QTest::addColumn<int>("angle");
        QTest::addColumn<bool>("across");
        QTest::addColumn<int>("length");
        QTest::newRow("90") << 90 << true << 12;
        QTest::newRow("180") << 180 << false << 12;
        QTest::newRow("270") << 270 << true << 12;
        QTest::newRow("360") << 360 << false << 12;
        QTest::newRow("90, 300 characters") << 90 << true << 300;
    }
    void autoSizeTakesTheTurnedBox()
    {
        QFETCH(int, angle);
        QFETCH(bool, across);
        QFETCH(int, length);
        Panel p;
        TextLabel &l = *p.label;
        l.setZoom(0.75f);
        l.setRealFontSize(16);
        const QString caption = QStringLiteral("Side B, ").repeated(length / 8 + 1).left(length);
        l.setCaption(caption);
        l.setAngle(angle);
        const int textWidth = unturnedExtent(l).width();
        const int textHeight = unturnedExtent(l).height();
        if (length > 255) {
            TextLabel shorter(p.widget.get());
            shorter.setZoom(0.75f);
            shorter.setRealFontSize(16);
            shorter.setCaption(caption.left(255));
            QVERIFY(textWidth > unturnedExtent(shorter).width());
        }
        // At once, and a paint keeps it.
        QCOMPARE(l.size(), across ? QSize(textHeight, textWidth) : QSize(textWidth, textHeight));
        p.widget->resize(textWidth + 10, textWidth + 10);
        p.widget->grab();
        QCOMPARE(l.size(), across ? QSize(textHeight, textWidth) : QSize(textWidth, textHeight));
    }

    // Each row names a second caption and prefix setting that must measure the same, which avoids
    // pixel numbers that depend on the installed fonts.
    void uprightAutoSizeMeasuresLikeALabel_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("accel");
        QTest::addColumn<QString>("sameAs");
        QTest::addColumn<bool>("sameAccel");
        QTest::newRow("empty measures a blank") << "" << true << " " << true;
        QTest::newRow("lone & measures a blank") << "&" << true << " " << true;
        QTest::newRow("& without prefixes is a character") << "&" << false << "&" << false;
        QTest::newRow("prefix takes no room") << "Side &A" << true << "Side A" << false;
        QTest::newRow("&& is one &") << "R&&B" << true << "R&B" << false;
    }
    void uprightAutoSizeMeasuresLikeALabel()
    {
        QFETCH(QString, caption);
        QFETCH(bool, accel);
        QFETCH(QString, sameAs);
        QFETCH(bool, sameAccel);
        Panel p, q;
        // With this in place, the row with the empty caption is a real change of caption too.
        p.label->setCaption(QStringLiteral("x")); // an element's caption starts empty
        p.label->setShowAccelChar(accel);
        p.label->setCaption(caption);
        q.label->setShowAccelChar(sameAccel);
        q.label->setCaption(sameAs);
        // Two elements that both shrank to nothing would also have equal sizes, so the width is
        // checked on its own.
        QVERIFY(p.label->width() > 0);
        QCOMPARE(p.label->size(), q.label->size());
    }

    // W has no descender, so in the caption with the prefix the underline is the lowest ink. The
    // equal sizes checked first make the two ink boxes comparable, as both grabs then share one
    // origin.
    void uprightPrefixIsUnderlined()
    {
        Panel p, q;
        for (Panel *each : {&p, &q}) {
            each->label->setRealFontSize(20);
            each->label->setColor(Qt::white);
        }
        p.label->setCaption(QStringLiteral("&WW"));
        q.label->setCaption(QStringLiteral("WW"));
        QCOMPARE(p.label->size(), q.label->size());
        const QRect underlined = inkBounds(grabImage(p.label), qRgb(255, 255, 255));
        const QRect plain = inkBounds(grabImage(q.label), qRgb(255, 255, 255));
        QCOMPARE(underlined.left(), plain.left());
        QVERIFY(underlined.bottom() > plain.bottom()); // the line under the first W
        QVERIFY(underlined.right() == plain.right());
    }

    void uprightAutoSizeBreaksLinesOnlyWhenAsked()
    {
        Panel p;
        TextLabel &l = *p.label;
        l.setRealFontSize(16);
        l.setCaption(QStringLiteral("one two three four"));
        const QSize oneLine = l.size();
        l.setCaption(QStringLiteral("one two\nthree four"));
        QVERIFY(qAbs(l.height() - 2 * unturnedExtent(l).height()) <= 1); // lines, not wrapping
        l.setCaption(QStringLiteral("one two three four"));
        QCOMPARE(l.size(), oneLine);
        l.setAutoSize(false);
        l.resize(oneLine.width() / 2, oneLine.height());
        l.setWordWrap(true);
        l.setAutoSize(true);
        QVERIFY(l.height() >= 2 * oneLine.height());
        QVERIFY(l.width() <= oneLine.width() / 2);
    }

    void rightJustifiedAutoSizeKeepsTheRightEdge()
    {
        Panel p;
        TextLabel &l = *p.label;
        l.setAlignment(taRightJustify);
        l.setCaption(QStringLiteral("A long caption"));
        l.move(200, 10);
        const int right = l.x() + l.width();
        l.setCaption(QStringLiteral("Short"));
        QCOMPARE(l.x() + l.width(), right);
        QVERIFY(l.x() > 200);
    }

    void uprightAutoSizeExpandsTabs()
    {
        Panel p;
        TextLabel &l = *p.label;
        // The tab goes to a stop eight average widths on, whatever stood before it.
        l.setCaption(QStringLiteral("\tb"));
        const int fromTab = l.width();
        l.setCaption(QStringLiteral("a\tb"));
        QCOMPARE(l.width(), fromTab);
        l.setCaption(QStringLiteral("ab"));
        QVERIFY(fromTab > 4 * l.width());
    }

    void fixedSizeElementPlacesItsTextByAlignment_data()
    {
        QTest::addColumn<int>("angle");
        QTest::addColumn<int>("alignment");
        for (int angle : {0, 360, 90}) {
            for (int a : {int(taLeftJustify), int(taCenter), int(taRightJustify)})
                QTest::addRow("%d, %s", angle, a == taLeftJustify ? "left" : a == taCenter ? "centre" : "right")
                    << angle << a;
        }
    }
    void fixedSizeElementPlacesItsTextByAlignment()
    {
        QFETCH(int, angle);
        QFETCH(int, alignment);
        Panel p;
        TextLabel &l = *p.label;
        l.setRealFontSize(20);
        l.setCaption(QStringLiteral("ab"));
        l.setAutoSize(false);
        l.resize(200, 120);
        l.setColor(Qt::white);
        l.setAngle(angle);
        l.setAlignment(TAlignment(alignment));
        p.widget->grab();
        QCOMPARE(l.size(), QSize(200, 120)); // it does not size itself
        const QRect ink = inkBounds(grabImage(&l), qRgb(255, 255, 255));
        QVERIFY(ink.isValid());
        const QSize extent = unturnedExtent(l);
        const int boxWidth = angle == 90 ? extent.height() : extent.width();
        const int shift = alignment == taLeftJustify ? 0
                        : alignment == taCenter      ? (200 - boxWidth) / 2
                                                     : 200 - boxWidth;
        QVERIFY2(ink.left() >= shift && ink.right() < shift + boxWidth,
                 qPrintable(QStringLiteral("ink from %1 to %2, box from %3 to %4")
                                .arg(ink.left()).arg(ink.right()).arg(shift).arg(shift + boxWidth)));
    }

    // A paint takes nothing from the screen font: a new element keeps its default true
    // size, one that was given it keeps that.
    void firstPaintKeepsTheTrueSize()
    {
        Panel fresh, given;
        fresh.widget->grab();
        QCOMPARE(fresh.label->RealFontSize(), 12);
        given.label->setRealFontSize(17);
        given.widget->grab();
        QCOMPARE(given.label->RealFontSize(), 17);
        QCOMPARE(given.label->FontSize(), 17);
    }

    // On a panel on screen the turned element settles on its box by itself.
    void shownTurnedElementSettlesOnItsBox()
    {
        Panel p;
        TextLabel &l = *p.label;
        p.widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(p.widget.get()));
        l.setCaption(QStringLiteral("Spine text"));
        l.setAngle(270);
        QTRY_COMPARE(l.size(), unturnedExtent(l).transposed());
    }

    // Drawn on an unclipped image, turned text must fill the box the control sizes itself
    // to: a clockwise turn or a baseline start would put the ink outside it.
    void turnedTextSitsInItsBox_data()
    {
        QTest::addColumn<int>("angle");
        QTest::newRow("90") << 90;
        QTest::newRow("180") << 180;
        QTest::newRow("270") << 270;
        QTest::newRow("360") << 360;
    }
    void turnedTextSitsInItsBox()
    {
        QFETCH(int, angle);
        Panel p;
        TextLabel &l = *p.label;
        l.setRealFontSize(20);
        l.setCaption(QStringLiteral("Greatest Hits"));
        l.setAngle(angle);
        l.setColor(Qt::white);
        p.widget->grab();
        const QRect box(QPoint(100, 100), l.size());

        QImage free(400, 400, QImage::Format_RGB32);
        free.fill(Qt::white);
        {
            QPainter canvas(&free);
            canvas.setFont(l.font());
            canvas.setPen(Qt::black);
            l.DrawRotatedText(canvas, box, l.Caption(), angle);
        }
        const QRect ink = inkBounds(free, qRgb(255, 255, 255));
        QVERIFY2(box.contains(ink), qPrintable(QStringLiteral("ink %1,%2 %3x%4 outside the box")
                                                   .arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())));
        const bool across = angle == 90 || angle == 270;
        QVERIFY((across ? ink.height() : ink.width()) > 0.9 * unturnedExtent(l).width());

        // The control draws the same pixels: nothing of the text is clipped by its bounds.
        const QImage drawn = grabImage(&l);
        QCOMPARE(drawn, free.copy(box));
    }

    // Reads the text's direction: the first letter of a 90-degree caption is at the bottom.
    void positiveAnglesTurnCounterClockwise()
    {
        Panel p;
        TextLabel &l = *p.label;
        l.setRealFontSize(20);
        l.setColor(Qt::white);
        l.setCaption(QStringLiteral("W......."));
        l.setAngle(90);
        p.widget->grab();
        const QImage image = grabImage(&l);
        const QRect ink = inkBounds(image, qRgb(255, 255, 255));
        const QImage lower = image.copy(0, image.height() / 2, image.width(), image.height() / 2);
        const QImage upper = image.copy(0, 0, image.width(), image.height() / 2);
        QVERIFY(ink.isValid());
        QVERIFY(countPixels(lower, qRgb(255, 255, 255)) < countPixels(upper, qRgb(255, 255, 255)));
    }

    void styleCopiesUseTheButtonShadowAndHighlight_data()
    {
        QTest::addColumn<int>("angle");
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("raised upright") << 0 << int(tsRaised) << true;
        QTest::newRow("recessed upright") << 0 << int(tsRecessed) << true;
        QTest::newRow("raised turned") << 90 << int(tsRaised) << true;
        QTest::newRow("recessed turned") << 270 << int(tsRecessed) << true;
        QTest::newRow("raised disabled") << 0 << int(tsRaised) << false;
        QTest::newRow("flat disabled turned") << 180 << int(tsNone) << false;
    }
    void styleCopiesUseTheButtonShadowAndHighlight()
    {
        QFETCH(int, angle);
        QFETCH(int, style);
        QFETCH(bool, enabled);
        const QRgb shadow = qRgb(255, 0, 0), highlight = qRgb(0, 255, 0), grey = qRgb(0, 0, 255);
        const QRgb text = qRgb(0, 0, 0), back = qRgb(255, 255, 255);
        Panel p;
        TextLabel &l = *p.label;
        QPalette pal = l.palette();
        pal.setColor(QPalette::Dark, shadow);
        pal.setColor(QPalette::Light, highlight);
        pal.setColor(QPalette::Disabled, QPalette::Text, grey);
        l.setPalette(pal);
        QFont f = l.font();
        f.setBold(true);
        l.setFont(f);
        l.setRealFontSize(24);
        l.setColor(back);
        l.setFontColor(text);
        l.setCaption(QStringLiteral("MOON"));
        l.setAngle(angle);
        l.setTextStyle(TTextStyle(style));
        l.setEnabled(enabled);
        p.widget->grab();
        const QImage image = grabImage(&l);

        QCOMPARE(countPixels(image, text) > 0, enabled);
        QCOMPARE(countPixels(image, grey) > 0, !enabled);
        if (style == tsNone) {
            QCOMPARE(countPixels(image, shadow), 0);
            QCOMPARE(countPixels(image, highlight), 0);
            return;
        }
        // The copy in the lower-right colour sits below and right of the other one.
        const QRgb lowerRight = style == tsRaised ? shadow : highlight;
        const QRgb upperLeft = style == tsRaised ? highlight : shadow;
        QVERIFY(countPixels(image, lowerRight) > 20);
        QVERIFY(countPixels(image, upperLeft) > 20);
        const QPointF a = centroid(image, lowerRight), b = centroid(image, upperLeft);
        QVERIFY(a.x() > b.x() + 0.5);
        QVERIFY(a.y() > b.y() + 0.5);
    }

    void onlyAnOpaqueElementFillsItsBackground_data()
    {
        QTest::addColumn<bool>("transparent");
        QTest::newRow("opaque") << false;
        QTest::newRow("transparent") << true;
    }
    void onlyAnOpaqueElementFillsItsBackground()
    {
        QFETCH(bool, transparent);
        Panel p;
        QPalette pal = p.widget->palette();
        pal.setColor(QPalette::Window, Qt::magenta);
        p.widget->setPalette(pal);
        p.widget->setAutoFillBackground(true);
        TextLabel &l = *p.label;
        l.setCaption(QStringLiteral("Liner notes"));
        l.setColor(Qt::yellow);
        l.setTransparent(transparent);
        l.move(20, 30);
        const QImage panel = grabImage(p.widget.get());
        // The bottom-right corner of the cell holds no glyph.
        const QRgb corner = panel.pixel(l.x() + l.width() - 1, l.y() + l.height() - 1);
        QCOMPARE(corner, transparent ? qRgb(255, 0, 255) : qRgb(255, 255, 0));
        QCOMPARE(panel.pixel(l.x() - 1, l.y()), qRgb(255, 0, 255));
    }

    void clicksReachTheElementNotThePanel_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("clicks");
        QTest::newRow("left") << int(Qt::LeftButton) << int(Qt::NoModifier) << 1;
        // A right press is still the element's (for its menu), but no click.
        QTest::newRow("shift right") << int(Qt::RightButton) << int(Qt::ShiftModifier) << 0;
    }
    void clicksReachTheElementNotThePanel()
    {
        QFETCH(int, button);
        QFETCH(int, modifiers);
        QFETCH(int, clicks);
        Panel p;
        TextLabel &l = *p.label;
        l.setCaption(QStringLiteral("Click me"));
        l.move(50, 60);
        p.widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(p.widget.get()));
        PressCounter panelPresses(p.widget.get());
        QSignalSpy down(&l, &TextLabel::OnMouseDown);
        QSignalSpy click(&l, &TextLabel::OnClick);
        const QPoint inLabel(3, 4);
        QTest::mouseClick(p.widget->windowHandle(), Qt::MouseButton(button),
                          Qt::KeyboardModifiers(modifiers), l.mapTo(p.widget.get(), inLabel));
        QCOMPARE(down.count(), 1);
        QCOMPARE(down.at(0).at(0).value<QWidget *>(), static_cast<QWidget *>(&l));
        QCOMPARE(down.at(0).at(1).value<Qt::MouseButton>(), Qt::MouseButton(button));
        QCOMPARE(down.at(0).at(2).value<Qt::KeyboardModifiers>(), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(down.at(0).at(3).toPoint(), inLabel);
        QCOMPARE(click.count(), clicks);
        QCOMPARE(panelPresses.presses, 0);

        // Beside the element, the panel gets the click.
        QTest::mouseClick(p.widget->windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(down.count(), 1);
        QCOMPARE(panelPresses.presses, 1);
    }

    void doubleClickIsAlsoAMouseDown()
    {
        Panel p;
        TextLabel &l = *p.label;
        l.setCaption(QStringLiteral("Twice"));
        p.widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(p.widget.get()));
        QSignalSpy down(&l, &TextLabel::OnMouseDown);
        QSignalSpy dbl(&l, &TextLabel::OnDblClick);
        QTest::mouseDClick(p.widget->windowHandle(), Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(dbl.count(), 1);
        QCOMPARE(down.count(), 2);
    }

    // Renders the four angles, raised and recessed, transparent and opaque, at the
    // workspace's zoom. With MIVORA_RENDER_DIR set, the sheet is written there as
    // rotate-label.png.
    void renderSheet()
    {
        const int angles[] = {360, 90, 180, 270};
        struct Column { TTextStyle style; bool transparent; const char *title; };
        const Column columns[] = {{tsRaised, true, "raised"}, {tsRaised, false, "raised, opaque"},
                                  {tsRecessed, true, "recessed"}, {tsRecessed, false, "recessed, opaque"}};
        QWidget sheet;
        sheet.resize(800, 800);
        QPalette pal = sheet.palette();
        pal.setColor(QPalette::Window, QColor(0xd4, 0xd0, 0xc8));
        sheet.setPalette(pal);
        sheet.setAutoFillBackground(true);
        TextLabel *labels[4][4];
        for (int row = 0; row < 4; ++row) {
            for (int col = 0; col < 4; ++col) {
                auto *l = new TextLabel(&sheet);
                l->setFontColor(QColor(0x20, 0x30, 0x80));
                l->setZoom(0.75f);
                l->setRealFontSize(16);
                l->setCaption(QStringLiteral("Side A %1\u00b0").arg(angles[row]));
                l->setAngle(angles[row]);
                l->setColor(QColor(0xff, 0xf0, 0xa0));
                l->setTransparent(columns[col].transparent);
                l->setTextStyle(columns[col].style);
                labels[row][col] = l;
            }
        }
        sheet.grab(); // turned elements take their boxes at their first paint
        for (int row = 0; row < 4; ++row) {
            for (int col = 0; col < 4; ++col) {
                TextLabel *l = labels[row][col];
                const bool across = l->Angle() == 90 || l->Angle() == 270;
                const QSize turned = unturnedExtent(*l).transposed();
                QCOMPARE(l->size(), across ? turned : turned.transposed());
            }
        }

        // Lay the settled elements out in a grid, one row per angle.
        int cellWidth = 0;
        for (auto &row : labels)
            for (TextLabel *l : row)
                cellWidth = qMax(cellWidth, l->width() + 20);
        const int header = 18;
        int top = header;
        for (auto &row : labels) {
            int rowHeight = 0;
            for (int col = 0; col < 4; ++col) {
                row[col]->move(col * cellWidth + 10, top + 6);
                rowHeight = qMax(rowHeight, row[col]->height() + 12);
            }
            top += rowHeight;
        }
        sheet.resize(4 * cellWidth, top);
        QImage image = grabImage(&sheet);
        {
            // Outline each element's bounds just outside it, to show the box it fills.
            QPainter overlay(&image);
            overlay.setPen(QPen(QColor(200, 40, 40), 1, Qt::DotLine));
            for (auto &row : labels)
                for (TextLabel *l : row)
                    overlay.drawRect(l->geometry().adjusted(-1, -1, 0, 0));
            overlay.setPen(Qt::black);
            QFont small(QStringLiteral("Arial"));
            small.setPointSize(7);
            overlay.setFont(small);
            for (int col = 0; col < 4; ++col)
                overlay.drawText(QRect(col * cellWidth, 2, cellWidth, header - 4), Qt::AlignCenter,
                                 QString::fromLatin1(columns[col].title));
        }
        const QString dir = qEnvironmentVariable("MIVORA_RENDER_DIR");
        if (!dir.isEmpty())
            QVERIFY(image.save(QDir(dir).filePath(QStringLiteral("rotate-label.png"))));
    }
};

MIVORA_TEST(TestRotateLabel)
#include "TestRotateLabel.moc"
