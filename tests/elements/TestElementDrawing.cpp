#include <QImage>
#include <QPainter>
#include <QTest>

#include <memory>

#include "TestRegistry.h"
#include "common/ScreenMetrics.h"
#include "common/Units.h"
#include "elements/ElementDrawing.h"
#include "elements/PictureElement.h"
#include "elements/TextLabel.h"

namespace {

// A white cover panel as the editor builds them.
std::unique_ptr<QWidget> makePanel()
{
    // The white must match the fill in blankPage, because the background pixels are compared too.
    auto panel = std::make_unique<QWidget>();
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    panel->setPalette(pal);
    panel->setAutoFillBackground(true);
    panel->resize(420, 320);
    return panel;
}

// A white image of the panel's size that says it has deviceDpi dots per inch, as a
// printer or export page would start.
QImage blankPage(const QSize &size, int deviceDpi)
{
    // This format has no alpha, so everything drawn is blended with the white at once, as on the
    // panel.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    // An inch is 0.0254 metres, so 96 dots per inch give 3779.53, rounded to 3780 dots per metre.
    const int dpm = qRound(deviceDpi / 0.0254);
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    return image;
}

// Gives the number of pixels that differ, or -1 for images of unequal size, so that a wrong size
// cannot pass for the 0 the callers expect.
int differingPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return -1;
    // Both are brought to one format first, so that only colours are compared and not how the
    // images store them.
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col)
            n += x.pixel(col, row) != y.pixel(col, row) ? 1 : 0;
    return n;
}

// Some ink that is not the background, so a blank comparison cannot pass.
int inkPixels(const QImage &image)
{
    // An element's own background counts as ink too unless it is pure white.
    const QImage x = image.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col)
            n += x.pixel(col, row) != qRgb(255, 255, 255) ? 1 : 0;
    return n;
}

// A picture with detail in every pixel, so an offset or a rescale shows.
QImage pattern(const QSize &size, bool alpha)
{
    // ARGB32 keeps colours that are not multiplied by alpha, as qRgba gives them.
    QImage image(size, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgba((x * 7) & 255, (y * 5) & 255, ((x ^ y) * 3) & 255, alpha ? (x + y) & 255 : 255));
    return image;
}

} // namespace

// The drawing functions give, on a plain image at the screen's resolution, exactly the
// pixels the element controls show on screen.
class TestElementDrawing : public QObject
{
    Q_OBJECT

private slots:
    void resolutionIsTheExpectedOne()
    {
        // Lets a run started for a certain resolution prove that it got it. Text that is no number
        // becomes 0 and fails the comparison.
        const QByteArray expected = qgetenv("MIVORA_EXPECT_PPI");
        if (expected.isEmpty())
            QSKIP("runs on whatever screen there is");
        QCOMPARE(ScreenMetrics::pixelsPerInch(), expected.toInt());
    }

    void textDrawsAsOnScreen_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("angle");
        // Style and alignment travel as int, which Qt Test can store without the enums being
        // registered, and are cast back in the test.
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<bool>("wordWrap");
        QTest::addColumn<bool>("autoSize");
        QTest::addColumn<bool>("transparent");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<float>("zoom");
        // The ampersand and the tab are characters that text drawing may treat specially.
        QTest::newRow("upright") << "Track &1\tLive" << 0 << int(tsNone) << int(taLeftJustify) << false << true
                                 << false << false << 1.0f;
        QTest::newRow("wrapped, centred, zoomed")
            << "A caption long enough to wrap over lines" << 0 << int(tsNone) << int(taCenter) << true << false
            << false << true << 0.75f;
        // Mixes a bare line feed with a carriage return and line feed, so both kinds of line end
        // are covered.
        QTest::newRow("lines, right, raised") << "one\ntwo lines\r\nthree" << 0 << int(tsRaised)
                                              << int(taRightJustify) << false << false << false << false << 1.0f;
        QTest::newRow("turned, recessed, transparent") << "Turned text" << 45 << int(tsRecessed)
                                                       << int(taLeftJustify) << false << true << true << false
                                                       << 1.0f;
        QTest::newRow("turned, fixed box, centred") << "Spine" << 90 << int(tsNone) << int(taCenter) << false
                                                    << false << false << true << 0.75f;
        QTest::newRow("upside down") << "Back" << 180 << int(tsRaised) << int(taLeftJustify) << false << true
                                     << false << false << 1.0f;
    }

    void textDrawsAsOnScreen()
    {
        QFETCH(QString, caption);
        QFETCH(int, angle);
        QFETCH(int, style);
        QFETCH(int, alignment);
        QFETCH(bool, wordWrap);
        QFETCH(bool, autoSize);
        QFETCH(bool, transparent);
        QFETCH(bool, bold);
        QFETCH(float, zoom);

        auto panel = makePanel();
        auto *label = new TextLabel(panel.get());
        label->setZoom(zoom);
        label->setRealFontSize(16);
        QFont f = label->font();
        f.setBold(bold);
        label->setFont(f);
        label->setAutoSize(autoSize);
        if (!autoSize)
            label->resize(150, 120);
        label->setWordWrap(wordWrap);
        label->setAlignment(TAlignment(alignment));
        label->setTextStyle(TTextStyle(style));
        label->setTransparent(transparent);
        label->setColor(QColor(250, 240, 200));
        label->setFontColor(QColor(20, 40, 160));
        label->setCaption(caption);
        label->setAngle(angle);
        label->move(30, 40);
        panel->grab(); // turned text takes its box at its first paint
        const QImage screen = panel->grab().toImage();

        const int ppi = ScreenMetrics::pixelsPerInch();
        QCOMPARE(label->data().Bold, bold);
        QVERIFY(inkPixels(screen) > 50);
        // Also on an image that keeps another resolution of its own: the text still comes
        // out at ppi.
        for (int deviceDpi : {ppi, ppi == 96 ? 120 : 96}) {
            QImage page = blankPage(screen.size(), deviceDpi);
            {
                QPainter painter(&page);
                DrawTextElement(painter, label->data(), label->geometry(), ppi, zoom, label->colors());
            }
            QCOMPARE(differingPixels(page, screen), 0);
        }
    }

    void textDrawnFromValuesAlone()
    {
        // Built from a record, with no control: the same pixels as a control given it.
        TextElementData data;
        data.Caption = QStringLiteral("From the record");
        data.RealFontSize = 20;
        data.Italic = true;
        data.TextStyle = tsRaised;
        data.Color = QColor(200, 230, 255);
        data.XPosInches = 0.5f;
        data.YPosInches = 0.25f;
        data.XPosCm = 1.27f;
        data.YPosCm = 0.635f;

        auto panel = makePanel();
        auto *label = new TextLabel(panel.get());
        label->setData(data);
        QCOMPARE(label->data().Caption, data.Caption);
        QCOMPARE(label->data().RealFontSize, 20);
        QVERIFY(label->data().Italic);
        QCOMPARE(label->data().XPosInches, 0.5f);
        const QImage screen = panel->grab().toImage();

        const int ppi = ScreenMetrics::pixelsPerInch();
        QImage page = blankPage(screen.size(), ppi);
        {
            QPainter painter(&page);
            const QRect box(ElementOrigin(data, ppi, 1.0f), TextElementUprightSize(data, ppi, 1.0f, 0));
            QCOMPARE(box, label->geometry());
            DrawTextElement(painter, data, box, ppi, 1.0f, label->colors());
        }
        QVERIFY(inkPixels(screen) > 50);
        QCOMPARE(differingPixels(page, screen), 0);
    }

    void recordsCarryEveryValue()
    {
        // What one control holds, applied to another, gives the same record: the way a
        // copy, an undo step or a print-out takes an element.
        QWidget panel;
        TextLabel text(&panel);
        text.setZoom(0.75f);
        text.setRealFontSize(18);
        QFont f = text.font();
        f.setFamily(QStringLiteral("DejaVu Serif"));
        f.setUnderline(true);
        f.setStrikeOut(true);
        text.setFont(f);
        text.setCaption(QStringLiteral("Side A"));
        text.setFontColor(Qt::red);
        text.setColor(Qt::yellow);
        text.setTransparent(true);
        text.setAngle(-90);
        text.setTextStyle(tsRecessed);
        text.setAlignment(taCenter);
        text.setWordWrap(true);
        text.setShowAccelChar(false);
        text.setAutoSize(false);
        text.setXPosCm(2.5f);
        text.setYPosInches(1.25f);
        text.setArrayIndex(7);
        QCOMPARE(text.data().Angle, 270);
        QCOMPARE(text.data().FontFamily, QStringLiteral("DejaVu Serif"));
        QVERIFY(text.data().Underline && text.data().StrikeOut);
        QCOMPARE(text.data().FontSize, ScreenFontSize(18, 0.75f));
        TextLabel textCopy(&panel);
        textCopy.setZoom(0.75f);
        textCopy.setData(text.data());
        QCOMPARE(textCopy.data(), text.data());

        PictureElement picture(&panel);
        picture.setImageFileName(QStringLiteral("/covers/front.JPEG"));
        picture.setFitStyle(fsFrontInside);
        picture.setOrder(3);
        picture.setAngle(90);
        picture.setTransparent(true);
        picture.setWidthCm(12);
        picture.setHeightInches(4.75f);
        picture.setXPosInches(0.5f);
        picture.setArrayIndex(4);
        QCOMPARE(picture.data().ImageType, itJpg);
        QCOMPARE(picture.data().WidthInches, CmToInches(12));
        PictureElement pictureCopy(&panel);
        pictureCopy.setData(picture.data());
        QCOMPARE(pictureCopy.data(), picture.data());
        QCOMPARE(pictureCopy.geometry(), picture.geometry());
    }

    void pictureDrawsAsOnScreen_data()
    {
        QTest::addColumn<bool>("alpha");
        // The picture is 90 x 70, so the first two rows draw it pixel for pixel. The last scales
        // it by about 1.67 across and 1.44 down.
        QTest::addColumn<QSize>("shown");
        QTest::newRow("natural size") << false << QSize(90, 70);
        QTest::newRow("natural size, alpha") << true << QSize(90, 70);
        QTest::newRow("stretched") << false << QSize(150, 101);
    }

    void pictureDrawsAsOnScreen()
    {
        QFETCH(bool, alpha);
        QFETCH(QSize, shown);
        const QImage picture = pattern(QSize(90, 70), alpha);

        auto panel = makePanel();
        auto *element = new PictureElement(panel.get());
        element->Picture()->setImage(picture);
        element->setStretch(true);
        // Placed by its values, as every element is.
        const int screenPpi = ScreenMetrics::pixelsPerInch();
        element->setXPosInches(ScreenPixelsToInches(25, screenPpi, element->zoom()));
        element->setYPosInches(ScreenPixelsToInches(35, screenPpi, element->zoom()));
        element->setWidthInches(ScreenPixelsToInches(shown.width(), screenPpi, element->zoom()));
        element->setHeightInches(ScreenPixelsToInches(shown.height(), screenPpi, element->zoom()));
        QCOMPARE(element->geometry(), QRect(QPoint(25, 35), shown));
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
        const QImage screen = panel->grab().toImage();
        QVERIFY(inkPixels(screen) > 1000);

        const int ppi = ScreenMetrics::pixelsPerInch();
        QImage page = blankPage(screen.size(), ppi);
        {
            QPainter painter(&page);
            if (shown == picture.size())
                DrawImageElement(painter, element->data(), picture, element->geometry()); // the decoded picture
            else
                DrawImageElement(painter, element->data(), element->Picture()->shownPixmap(), element->geometry());
        }
        QCOMPARE(differingPixels(page, screen), 0);
        QCOMPARE(ImageElementRect(element->data(), ppi, element->zoom()), element->geometry());
    }
};

MIVORA_TEST(TestElementDrawing)
#include "TestElementDrawing.moc"
