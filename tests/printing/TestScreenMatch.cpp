#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include "PrintTestSupport.h"
#include "TestRegistry.h"
#include "common/ScreenMetrics.h"
#include "document/CoverFile.h"
#include "pictures/Picture.h"
#include "elements/PictureElement.h"
#include "elements/TextLabel.h"
#include "printing/CoverPrintOut.h"
#include "printing/ExportCommandLine.h"

using namespace PrintTest;

namespace {
// At 96 pixels per inch and the cover zoom of 0.75 the screen shows 72 pixels an inch;
// a PDF rendered at 72 dpi shows the cover at the same scale.
constexpr int ScreenPpi = 96;
constexpr int Scale = 72;

QRect Box(const QImage &image, const std::function<bool(QRgb)> &match)
{
    // Starts as a null rectangle: uniting it with the first matching pixel gives that pixel, and
    // an image without a match returns an empty box.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (match(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}
// The limits leave room for JPEG loss and smoothed edges. The photo's red of 220 is too bright for
// Black, and white fails both tests.
bool Black(QRgb c) { return qRed(c) < 90 && qGreen(c) < 90 && qBlue(c) < 90; }
bool Red(QRgb c) { return qRed(c) > 160 && qGreen(c) < 90 && qBlue(c) < 90; }
} // namespace

class TestScreenMatch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { ScreenMetrics::setPixelsPerInchOverride(ScreenPpi); }
    // Other test classes can run later in the same process, so the override must not outlast this
    // one.
    void cleanupTestCase() { ScreenMetrics::setPixelsPerInchOverride(0); }

    void pdfShowsPhotosAndTextsWhereTheScreenDoes_data()
    {
        QTest::addColumn<int>("angle");
        QTest::newRow("upright") << 360;
        QTest::newRow("90") << 90;
        QTest::newRow("270") << 270;
    }
    void pdfShowsPhotosAndTextsWhereTheScreenDoes()
    {
        QFETCH(int, angle);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            QSKIP("pdftoppm is not installed");
        QTemporaryDir dir;
        const QString photo = WriteJpeg(dir.filePath("red.jpg"), {400, 300}, QColor(220, 0, 0));

        // The screen: a picture and a text on the front cover panel.
        QWidget panel;
        panel.resize(346, 343);
        panel.setAutoFillBackground(true);
        QPalette pal = panel.palette();
        pal.setColor(QPalette::Window, Qt::white);
        panel.setPalette(pal);
        auto *picture = new PictureElement(&panel);
        picture->setZoom(0.75f);
        picture->Picture()->LoadFromFile(photo);
        picture->setImageFileName(photo);
        picture->setStretch(true);
        picture->setXPosInches(0.5f);
        picture->setYPosInches(0.25f);
        picture->setWidthInches(2.0f);
        picture->setHeightInches(1.5f);
        auto *text = new TextLabel(&panel);
        text->setZoom(0.75f);
        text->setRealFontSize(24);
        text->setCaption(QStringLiteral("Mivora"));
        text->setAngle(angle);
        text->setFontColor(Qt::black);
        text->setTransparent(true);
        text->setXPosInches(1.0f);
        text->setYPosInches(2.5f);
        panel.show();
        picture->PreparePicture();
        // A turned text takes its turned box at its first paint; the second shows it whole.
        panel.grab();
        const QImage screen = panel.grab().toImage();

        // The same values as the cover record holds them.
        CoverDocument doc;
        ImageSlotRecord &p = doc.ImageSlots[0];
        p.ImageFileName = photo;
        p.ImageType = 4;
        p.XPosInches = picture->XPosInches();
        p.YPosInches = picture->YPosInches();
        p.WidthInches = picture->WidthInches();
        p.HeightInches = picture->HeightInches();
        p.Order = 1;
        doc.TextSlots[0] = Text(text->Caption(), CoverKind::Front, text->XPosInches(), text->YPosInches(), text->Angle(),
                                text->RealFontSize());
        const QString mvf = dir.filePath("set.mvf");
        WriteCoverFile(doc, mvf);
        const QString pdf = dir.filePath("set.pdf");
        std::FILE *err = std::tmpfile();
        QCOMPARE(runExportCommand({QStringLiteral("--export-pdf"), mvf, pdf, QStringLiteral("--covers"),
                                   QStringLiteral("front"), QStringLiteral("--margins"), QStringLiteral("0"),
                                   QStringLiteral("--no-outlines")},
                                  err),
                 0);
        std::fclose(err);
        QCOMPARE(QProcess::execute(QStringLiteral("pdftoppm"),
                                   {QStringLiteral("-r"), QString::number(Scale), QStringLiteral("-png"),
                                    QStringLiteral("-singlefile"), pdf, dir.filePath("page")}),
                 0);
        const QImage printed = QImage(dir.filePath("page.png")).copy(0, 0, 346, 343);

        const QRect screenPhoto = Box(screen, Red);
        const QRect printedPhoto = Box(printed, Red);
        QCOMPARE(screenPhoto, QRect(36, 18, 144, 108));
        QVERIFY2(qAbs(printedPhoto.left() - screenPhoto.left()) <= 1 && qAbs(printedPhoto.right() - screenPhoto.right()) <= 1
                     && qAbs(printedPhoto.top() - screenPhoto.top()) <= 1
                     && qAbs(printedPhoto.bottom() - screenPhoto.bottom()) <= 1,
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(printedPhoto.x()).arg(printedPhoto.y()).arg(printedPhoto.width()).arg(printedPhoto.height())));
        // The text's ink, both below the photo: within two screen pixels (0.7 mm).
        const QRect screenInk = Box(screen.copy(0, 140, 346, 203), Black).translated(0, 140);
        const QRect printedInk = Box(printed.copy(0, 140, 346, 203), Black).translated(0, 140);
        QVERIFY(!screenInk.isEmpty() && !printedInk.isEmpty());
        const QString both = QStringLiteral("screen %1,%2 %3x%4, printed %5,%6 %7x%8")
                                 .arg(screenInk.x()).arg(screenInk.y()).arg(screenInk.width()).arg(screenInk.height())
                                 .arg(printedInk.x()).arg(printedInk.y()).arg(printedInk.width()).arg(printedInk.height());
        QVERIFY2(qAbs(screenInk.left() - printedInk.left()) <= 2 && qAbs(screenInk.top() - printedInk.top()) <= 2, qPrintable(both));
        QVERIFY2(qAbs(screenInk.width() - printedInk.width()) <= 3 && qAbs(screenInk.height() - printedInk.height()) <= 3,
                 qPrintable(both));
    }

    // The screen draws the layout the paper prints, scaled: at a zoom that makes the
    // screen 600 pixels an inch, every text's ink lies where the 600 dpi page has it.
    void textInkIsTheSameOnScreenAndPaper_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("angle");
        const struct
        {
            const char *name;
            QString caption;
            QList<int> sizes;
        } texts[] = {
            {"ampersand", QStringLiteral("Rock & Roll"), {6, 9, 14, 24, 40}},
            {"blanks", QStringLiteral("  Side  A  "), {6, 11, 20, 40}},
            {"non-Latin", QStringLiteral("Zażółć Ωμέγα Жук"), {7, 10, 16, 30}},
            {"large", QStringLiteral("Ą & Я"), {72}},
        };
        for (const auto &t : texts)
            for (int points : t.sizes)
                for (int angle : {90, 180, 270, 360})
                    QTest::addRow("%s, %d pt, %d", t.name, points, angle) << t.caption << points << angle;
    }
    void textInkIsTheSameOnScreenAndPaper()
    {
        QFETCH(QString, caption);
        QFETCH(int, points);
        QFETCH(int, angle);
        constexpr int Dpi = 600;
        const float zoom = float(Dpi) / ScreenPpi; // 6.25: exact in a float
        const auto dark = [](QRgb c) { return qGray(c) < 128; };

        QWidget panel;
        panel.resize(3000, 3000);
        auto *text = new TextLabel(&panel);
        text->setZoom(zoom);
        text->setRealFontSize(points);
        text->setCaption(caption);
        text->setAngle(angle);
        text->setFontColor(Qt::black);
        text->setColor(Qt::white);
        text->setTransparent(false);
        text->setXPosInches(0.25f);
        text->setYPosInches(0.25f);
        panel.grab(); // a turned text takes its turned box at its first paint
        const QImage screen = text->grab().toImage();
        const QRect screenInk = Box(screen, dark);

        CoverDocument doc;
        doc.TextSlots[0] = Text(caption, CoverKind::Front, text->XPosInches(), text->YPosInches(), text->Angle(),
                                text->RealFontSize());
        TPrintOptions options;
        options.outlines = false;
        options.MarginXInches = options.MarginYInches = 0;
        RasterPrintDevice paper(Dpi, QSize(3000, 3000), QPoint(0, 0), {}, QImage::Format_Grayscale8);
        PrintCover(cpFront, doc, QString(), paper, options);
        // Both measured from the text's own corner: on screen the element's, on paper 0.25 inch in.
        const QRect printedInk = InkBox(paper, 0, QRect(0, 0, 3000, 3000)).translated(-Dpi / 4, -Dpi / 4);

        QVERIFY(screenInk.width() > 10 && screenInk.height() > 10);
        const QString both = QStringLiteral("screen %1,%2 %3x%4, paper %5,%6 %7x%8")
                                 .arg(screenInk.x()).arg(screenInk.y()).arg(screenInk.width()).arg(screenInk.height())
                                 .arg(printedInk.x()).arg(printedInk.y()).arg(printedInk.width()).arg(printedInk.height());
        QVERIFY2(qAbs(screenInk.left() - printedInk.left()) <= 1 && qAbs(screenInk.right() - printedInk.right()) <= 1
                     && qAbs(screenInk.top() - printedInk.top()) <= 1
                     && qAbs(screenInk.bottom() - printedInk.bottom()) <= 1,
                 qPrintable(both));
    }
};

MIVORA_TEST(TestScreenMatch)
#include "TestScreenMatch.moc"
