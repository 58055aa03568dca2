#include <QBuffer>
#include <QFile>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QTemporaryDir>
#include <QTest>

#include "PrintTestSupport.h"
#include "TestPictureFixtures.h"
#include "TestRegistry.h"
#include "common/MivoraError.h"
#include "common/PreferenceStore.h"
#include "printing/CoverPrintOut.h"
#include "render/CoverText.h"

using namespace PrintTest;
using namespace PictureFixtures;

class TestPrintOut : public QObject
{
    Q_OBJECT
private slots:
    // With default options the outlines are drawn. The first loop probes points on the lines and
    // the next one their direct neighbours, so together they show lines one pixel wide at exactly
    // the computed places, with no smoothing into the next pixel.
    void framesLandWhereTheirPixelsAre()
    {
        RasterPrintDevice device = A4At600();
        const TPrintResult result = PrintCover(cpAll, CoverDocument(), QString(), device);
        QCOMPARE(result.pages, 2);
        QCOMPARE(int(device.pages().size()), 2);
        QCOMPARE(device.title(), QStringLiteral("Mivora file"));
        // Page 1: the outline from (559, 559) to x = 6322, the fold at 3440.
        for (QPoint p : {QPoint(559, 559), QPoint(559, 2000), QPoint(6322, 2000), QPoint(3000, 559),
                         QPoint(3000, 3417), QPoint(3440, 2000), QPoint(6322, 3417)})
            QVERIFY2(IsDark(device.pixelAt(0, p.x(), p.y())), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
        for (QPoint p : {QPoint(558, 2000), QPoint(560, 2000), QPoint(6321, 2000), QPoint(6323, 2000),
                         QPoint(3000, 558), QPoint(3000, 3418), QPoint(3439, 2000), QPoint(3441, 2000)})
            QVERIFY2(!IsDark(device.pixelAt(0, p.x(), p.y())), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
        // Page 2: back cover to 4114 x 3346, spines at 700 and 3972.
        for (int x : {559, 700, 3972, 4114})
            QVERIFY(IsDark(device.pixelAt(1, x, 2000)));
        for (int x : {699, 701, 3971, 3973, 4115})
            QVERIFY(!IsDark(device.pixelAt(1, x, 2000)));
        QVERIFY(IsDark(device.pixelAt(1, 2000, 3346)));
        QVERIFY(!IsDark(device.pixelAt(1, 2000, 3347)));
    }

    void eachKindGivesItsPages_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("copies");
        QTest::addColumn<int>("pages");
        // The numbers are cast to TCoverPrintKind, so these rows depend on the order of that enum.
        // Kind 4 prints two pages per copy, hence 2 copies give 4 pages.
        QTest::newRow("all") << 4 << 1 << 2;
        QTest::newRow("front") << 1 << 1 << 1;
        QTest::newRow("back, 3 copies") << 3 << 3 << 3;
        QTest::newRow("all, 2 copies") << 4 << 2 << 4;
    }
    void eachKindGivesItsPages()
    {
        QFETCH(int, kind);
        QFETCH(int, copies);
        QFETCH(int, pages);
        // A4 landscape at only 50 dpi, as just the number of pages and the title matter here.
        RasterPrintDevice device(50, QSize(585, 413), QPoint(0, 0));
        TPrintOptions options;
        options.Copies = copies;
        QCOMPARE(PrintCover(TCoverPrintKind(kind), CoverDocument(), QStringLiteral("/x/Rock.mvf"), device, options).pages, pages);
        QCOMPARE(int(device.pages().size()), pages);
        QCOMPARE(device.title(), QStringLiteral("Rock.mvf"));
    }

    void spreadPictureOnlyOnTheFrontAndInsidePage()
    {
        QTemporaryDir dir;
        CoverDocument doc;
        // The last argument is the fit style: 1 fits the red picture to the front cover, 3 spreads
        // the blue one over both. The spread sits in the later slot, so drawing by slot number
        // would hide the red picture.
        doc.ImageSlots[0] = FittedPicture(WriteJpeg(dir.filePath("red.jpg"), {300, 200}, Qt::red), CoverKind::Front, 1);
        doc.ImageSlots[1] = FittedPicture(WriteJpeg(dir.filePath("blue.jpg"), {300, 200}, Qt::blue), CoverKind::Inside, 3);
        TPrintOptions options;
        options.outlines = false;
        // 100 dpi, no unprintable edge, margins of one inch: X0 = Y0 = 100 pixels.
        options.MarginXInches = options.MarginYInches = 1.0f;
        RasterPrintDevice both(100, QSize(1169, 827), QPoint(0, 0));
        PrintCover(cpFrontInside, doc, QString(), both, options);
        // A cover is about 4.8 inches wide, or 480 pixels. The probes lie near the middle of each
        // cover, and the colour limits are loose because JPEG doesn't keep colours exactly.
        const QColor insideHalf = both.pixelAt(0, 100 + 240, 300);
        const QColor frontHalf = both.pixelAt(0, 100 + 480 + 240, 300);
        QVERIFY(insideHalf.blue() > 200 && insideHalf.red() < 60);  // the spread, under everything
        QVERIFY(frontHalf.red() > 200 && frontHalf.blue() < 60);    // the front picture on top of it

        RasterPrintDevice front(100, QSize(1169, 827), QPoint(0, 0));
        PrintCover(cpFront, doc, QString(), front, options);
        const QColor alone = front.pixelAt(0, 100 + 240, 300);
        QVERIFY(alone.red() > 200 && alone.blue() < 60);
        QCOMPARE(QColor(front.pixelAt(0, 100 + 480 + 100, 300)), QColor(Qt::white)); // no spread right of it
    }

    // The screen shows an element only within its cover; the paper cuts it at the same
    // edges: at the fold, at the outline, and at the back cover's edges. At 100 dpi with
    // margins of one inch the covers start at pixel 100; the fold is at 580, the front and
    // inside covers end at 1061 and 576 down, the back cover at 693 and 565.
    void elementsStopAtTheirCoversEdges_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("cover");
        QTest::addColumn<QRectF>("inches");
        QTest::addColumn<QPoint>("shown");
        QTest::addColumn<QPoint>("cut");
        // Positions count from the corner of the element's own cover. This picture spans 100 + 300
        // = 400 to 800, across the fold at 580. In each row the cut point lies inside the
        // picture's full rectangle, so white there means that the picture was clipped and not
        // merely that it ended earlier.
        QTest::newRow("inside picture over the fold") << int(cpFrontInside) << int(CoverKind::Inside)
                                                      << QRectF(3, 1, 4, 2) << QPoint(570, 250) << QPoint(590, 250);
        QTest::newRow("front picture past the outline") << int(cpFrontInside) << int(CoverKind::Front)
                                                        << QRectF(1, 1, 6, 6) << QPoint(1050, 300) << QPoint(1072, 300);
        QTest::newRow("front picture below the outline") << int(cpFrontInside) << int(CoverKind::Front)
                                                         << QRectF(1, 1, 6, 6) << QPoint(700, 570) << QPoint(700, 586);
        // Printed alone, the front cover starts at pixel 100 instead of at the fold, so the same
        // six-inch picture now spans 200 to 800 and must stop near 580.
        QTest::newRow("front picture alone") << int(cpFront) << int(CoverKind::Front)
                                             << QRectF(1, 1, 6, 6) << QPoint(570, 570) << QPoint(590, 300);
        QTest::newRow("back picture") << int(cpBack) << int(CoverKind::Back) << QRectF(-1, -1, 9, 9)
                                      << QPoint(685, 110) << QPoint(702, 300);
        QTest::newRow("back picture above") << int(cpBack) << int(CoverKind::Back) << QRectF(-1, -1, 9, 9)
                                            << QPoint(300, 110) << QPoint(300, 90);
    }
    void elementsStopAtTheirCoversEdges()
    {
        QFETCH(int, kind);
        QFETCH(int, cover);
        QFETCH(QRectF, inches);
        QFETCH(QPoint, shown);
        QFETCH(QPoint, cut);
        QTemporaryDir dir;
        CoverDocument doc;
        // The assignment returns the slot itself, so the reference is bound to the document's own
        // record and the lines below change what gets printed.
        ImageSlotRecord &picture = doc.ImageSlots[0] =
            FittedPicture(WriteJpeg(dir.filePath("red.jpg"), {90, 90}, Qt::red), quint8(cover), 0);
        picture.XPosInches = float(inches.x());
        picture.YPosInches = float(inches.y());
        picture.WidthInches = float(inches.width());
        picture.HeightInches = float(inches.height());
        TPrintOptions options;
        options.outlines = false;
        options.MarginXInches = options.MarginYInches = 1.0f;
        RasterPrintDevice device(100, QSize(1169, 827), QPoint(0, 0));
        PrintCover(TCoverPrintKind(kind), doc, QString(), device, options);
        const QColor in = device.pixelAt(0, shown.x(), shown.y());
        QVERIFY2(in.red() > 200 && in.green() < 60, qPrintable(in.name()));
        QCOMPARE(QColor(device.pixelAt(0, cut.x(), cut.y())), QColor(Qt::white));
    }

    void textStopsAtTheFold()
    {
        CoverDocument doc;
        // The text starts at 100 + 350 = 450 and its font is 72 * 100 / 72 = 100 pixels high,
        // hence the rows 200 to 299 below. Ten capital W at that size would run far past the fold
        // at 580 if nothing cut them.
        doc.TextSlots[0] = Text(QStringLiteral("WWWWWWWWWW"), CoverKind::Inside, 3.5f, 1.0f, 0, 72);
        TPrintOptions options;
        options.outlines = false;
        options.MarginXInches = options.MarginYInches = 1.0f;
        RasterPrintDevice device(100, QSize(1169, 827), QPoint(0, 0));
        PrintCover(cpFrontInside, doc, QString(), device, options);
        int leftOfFold = 0, rightOfFold = 0;
        for (int y = 200; y < 300; ++y)
            for (int x = 450; x < 800; ++x)
                if (IsDark(device.pixelAt(0, x, y)))
                    ++(x <= 580 ? leftOfFold : rightOfFold);
        // Guards the next check, which would also pass if no text had been drawn at all.
        QVERIFY(leftOfFold > 100);
        QCOMPARE(rightOfFold, 0);
    }

    // The print-out chooses the loader as the screen does, by the first bytes, and turns a
    // photo as its EXIF says, also where the PDF would otherwise carry the file's bytes.
    void picturesPrintByWhatTheyAre_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QColor>("top");
        QTest::addColumn<QColor>("bottom");
        QImage upright(300, 200, QImage::Format_RGB32);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x)
                upright.setPixel(x, y, y < 100 ? qRgb(230, 20, 20) : qRgb(20, 20, 230));
        QByteArray png;
        {
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            upright.save(&buffer, "PNG");
        }
        QTest::newRow("png saved as .jpg") << "png.jpg" << png << QColor(230, 20, 20) << QColor(20, 20, 230);
        // Stored on its side (red on the left), to be turned a quarter clockwise.
        const QImage side = upright.transformed(QTransform().rotate(-90));
        QTest::newRow("phone photo") << "phone.jpg" << WithExifOrientation(EncodeJpeg(side, JpegKind::Baseline), 6)
                                     << QColor(230, 20, 20) << QColor(20, 20, 230);
    }
    void picturesPrintByWhatTheyAre()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QColor, top);
        QFETCH(QColor, bottom);
        QTemporaryDir dir;
        const QString file = dir.filePath(name);
        QVERIFY(WriteFile(file, bytes));
        CoverDocument doc;
        doc.ImageSlots[0] = FittedPicture(file, CoverKind::Front, 1);
        TPrintOptions options;
        options.outlines = false;
        options.MarginXInches = options.MarginYInches = 1.0f;
        RasterPrintDevice device(100, QSize(1169, 827), QPoint(0, 0));
        const TPrintResult result = PrintCover(cpFrontInside, doc, QString(), device, options);
        QVERIFY2(result.skippedPictures.isEmpty(), qPrintable(result.skippedPictures.join('\n')));
        const auto near = [](QColor a, QColor b) {
            return std::abs(a.red() - b.red()) < 30 && std::abs(a.green() - b.green()) < 30
                   && std::abs(a.blue() - b.blue()) < 30;
        };
        QVERIFY2(near(device.pixelAt(0, 820, 150), top), qPrintable(QColor(device.pixelAt(0, 820, 150)).name()));
        QVERIFY2(near(device.pixelAt(0, 820, 520), bottom), qPrintable(QColor(device.pixelAt(0, 820, 520)).name()));
        // A PDF carries a JPEG's own bytes only when they are stored upright.
        if (bytes.startsWith("\xFF\xD8")) {
            const QString out = dir.filePath("out.pdf");
            PdfFileDevice pdfDevice(out, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
            PrintCover(cpFront, doc, QString(), pdfDevice);
            QFile pdf(out);
            QVERIFY(pdf.open(QIODevice::ReadOnly));
            QCOMPARE(pdf.readAll().count(bytes.mid(bytes.indexOf("\xFF\xDA"))), 0);
        }
    }

    void missingPictureIsLeftOutAndListed()
    {
        CoverDocument doc;
        doc.ImageSlots[0] = FittedPicture(QStringLiteral("/nonexistent/photo.jpg"), CoverKind::Front, 1);
        doc.TextSlots[0] = Text(QStringLiteral("Title"), CoverKind::Front, 0.5f, 0.5f, 0);
        RasterPrintDevice device(100, QSize(1169, 827), QPoint(0, 0));
        const TPrintResult result = PrintCover(cpFront, doc, QString(), device);
        QCOMPARE(result.pages, 1);
        // A picture that can't be read must not end the job: the page is still printed, and the
        // entry must contain the path so that the user can be told which file was left out.
        QCOMPARE(result.skippedPictures.size(), 1);
        QVERIFY(result.skippedPictures[0].contains(QStringLiteral("/nonexistent/photo.jpg")));
    }

    void textsStartWhereTheirBoxesSay_data()
    {
        QTest::addColumn<int>("angle");
        QTest::newRow("0") << 0;
        QTest::newRow("90") << 90;
        QTest::newRow("180") << 180;
        QTest::newRow("270") << 270;
        QTest::newRow("360") << 360;
    }
    void textsStartWhereTheirBoxesSay()
    {
        QFETCH(int, angle);
        CoverDocument doc;
        // Front alone at 300 dpi, no margins beyond the page: the box starts at 1 inch.
        doc.TextSlots[3] = Text(QStringLiteral("HHHHHHHH"), CoverKind::Front, 1.0f, 1.0f, angle, 20);
        TPrintOptions options;
        options.outlines = false;
        options.MarginXInches = options.MarginYInches = 0;
        RasterPrintDevice device(300, QSize(3508, 2480), QPoint(0, 0), {}, QImage::Format_Grayscale8);
        PrintCover(cpFront, doc, QString(), device, options);
        const QRect box = CoverTextBox(CoverTextOfSlot(doc.TextSlots[3]), QPoint(300, 300), TextScale::device(300, 300));
        const bool turned = angle == 90 || angle == 270;
        // 20 points at 300 dpi: a line about 83 pixels tall.
        QVERIFY(qAbs((turned ? box.width() : box.height()) - 96) < 20);
        const QRect ink = InkBox(device, 0, QRect(0, 0, 1500, 1500));
        QVERIFY(!ink.isEmpty());
        QVERIFY2(box.adjusted(-2, -2, 2, 2).contains(ink),
                 qPrintable(QStringLiteral("ink %1,%2 %3x%4").arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())));
        // The capitals fill most of the box along the text.
        QVERIFY((turned ? ink.height() : ink.width()) > (turned ? box.height() : box.width()) * 8 / 10);
    }

    void opaqueTextFillsItsCell()
    {
        CoverDocument doc;
        TextSlotRecord t = Text(QStringLiteral("ab"), CoverKind::Back, 1.0f, 1.0f, 90, 20);
        t.Transparent = false;
        t.BackColor = 0x0000FF; // red, as stored (0x00BBGGRR)
        doc.TextSlots[0] = t;
        TPrintOptions options;
        options.outlines = false;
        options.MarginXInches = options.MarginYInches = 0;
        RasterPrintDevice device(100, QSize(1169, 827), QPoint(0, 0));
        PrintCover(cpBack, doc, QString(), device, options);
        // Just inside the box's top-left corner (a turned cell): the background.
        QCOMPARE(QColor(device.pixelAt(0, 101, 101)), QColor(Qt::red));
    }

    void calibrationMovesPrinterJobsOnly()
    {
        TPrintOptions options;
        // 1.5 / 25.4 * 600 = 35.4 pixels.
        options.calibration.offsetXMm = 1.5; // 35 pixels at 600 dpi
        RasterPrintDevice file = A4At600();
        PrintCover(cpFront, CoverDocument(), QString(), file, options);
        QVERIFY(IsDark(file.pixelAt(0, 559, 2000)));

        RasterPrintDevice printer = A4At600();
        // Naming a printer is the only difference between the two runs. Without it the device
        // counts as a file and the offset is ignored, so the line stays at 559.
        printer.setPrinter(QStringLiteral("Office"));
        PrintCover(cpFront, CoverDocument(), QString(), printer, options);
        QVERIFY(!IsDark(printer.pixelAt(0, 559, 2000)));
        // Either pixel is accepted, since the result may differ by one depending on whether the
        // offset is rounded alone or together with the margin.
        QVERIFY(IsDark(printer.pixelAt(0, 559 + 35, 2000)) || IsDark(printer.pixelAt(0, 559 + 36, 2000)));
    }

    void cropMarksAndBleed()
    {
        QTemporaryDir dir;
        CoverDocument doc;
        doc.ImageSlots[0] = FittedPicture(WriteJpeg(dir.filePath("red.jpg"), {300, 200}, Qt::red), CoverKind::Front, 1);
        TPrintOptions options;
        options.MarginXInches = options.MarginYInches = 1.0f;
        options.outlines = false;
        options.cropMarks = true;
        options.bleedMm = 3; // 12 pixels at 100 dpi
        RasterPrintDevice device(100, QSize(1169, 827), QPoint(0, 0));
        PrintCover(cpFront, doc, QString(), device, options);
        // The cut line is at 100 and the bleed reaches 12 pixels further, to 88. So 90 must still
        // be red and 86 white again. The crop mark begins only 5 mm out, about 20 pixels, leaving
        // a gap between it and the picture.
        const QColor bled = device.pixelAt(0, 100 - 10, 300);
        QVERIFY(bled.red() > 200 && bled.green() < 60); // the picture reaches beyond the cut
        QCOMPARE(QColor(device.pixelAt(0, 100 - 14, 300)), QColor(Qt::white));
        // A mark left of the top-left corner, starting 3 + 2 mm off the cut line.
        QVERIFY(IsDark(device.pixelAt(0, 100 - 20 - 5, 100)));
        QVERIFY(!IsDark(device.pixelAt(0, 100 - 20 + 2, 99)));
    }

    void failedPdfSaysWhy()
    {
        PdfFileDevice device(QStringLiteral("/nonexistent-folder/out.pdf"),
                             QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
        try {
            // The folder doesn't exist, so the file can't be created. The error has to leave
            // PrintCover as a MivoraError and name the path; QFAIL is reached only if nothing was
            // thrown.
            PrintCover(cpFront, CoverDocument(), QString(), device);
            QFAIL("no error");
        } catch (const MivoraError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("/nonexistent-folder/out.pdf")), qPrintable(e.message()));
        }
    }

    void pdfCarriesTheJpegBytes()
    {
        QTemporaryDir dir;
        const QString photo = WriteJpeg(dir.filePath("photo.jpg"), {3000, 2000}, QColor(30, 160, 80));
        CoverDocument doc;
        doc.ImageSlots[0] = FittedPicture(photo, CoverKind::Front, 1);
        // Both slots use the same file, with different fits, so the photo is drawn twice while its
        // data may be stored only once.
        doc.ImageSlots[1] = FittedPicture(photo, CoverKind::Inside, 2);
        const QString out = dir.filePath("out.pdf");
        PdfFileDevice device(out, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
        PrintCover(cpFrontInside, doc, QString(), device);
        QFile pdfFile(out), jpegFile(photo);
        QVERIFY(pdfFile.open(QIODevice::ReadOnly) && jpegFile.open(QIODevice::ReadOnly));
        const QByteArray pdf = pdfFile.readAll();
        const QByteArray jpeg = jpegFile.readAll();
        // Finding the file's bytes unchanged shows that the photo was neither decoded and
        // compressed again nor scaled down.
        QCOMPARE(pdf.count(jpeg), 1); // once, though drawn twice
        QVERIFY(pdf.contains("/Width 3000\n/Height 2000\n"));
        QVERIFY(pdf.endsWith("%%EOF\n"));
        // The number after startxref is the byte offset of the cross-reference table, and
        // "startxref" with its line end is 10 characters long. Putting JPEG data into the file
        // shifts what follows, so an offset that wasn't worked out again would point to the wrong
        // place.
        const qsizetype sx = pdf.lastIndexOf("startxref\n");
        const qint64 xref = pdf.mid(sx + 10).split('\n').value(0).toLongLong();
        QVERIFY(pdf.mid(xref).startsWith("xref\n"));
    }

    void pdfNotLaidOutAsExpectedIsRefused()
    {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        // The PDF text has a header but no objects, so there is nothing the replacement could be
        // applied to. That must raise an error instead of writing a damaged file.
        const std::vector<PdfJpegReplacement> one{{5, 3, 10, 10, 4, [] { return QByteArray("abcd"); }}};
        QVERIFY_THROWS_EXCEPTION(MivoraError, WritePdfWithJpegs("%PDF-1.4\nnothing here", one, out));
    }

    void photoChangedBeforeTheEndIsAnError()
    {
        QTemporaryDir dir;
        const QString photo = WriteJpeg(dir.filePath("photo.jpg"), {3000, 2000}, Qt::gray);
        CoverDocument doc;
        doc.ImageSlots[0] = FittedPicture(photo, CoverKind::Front, 1);
        PdfFileDevice device(dir.filePath("out.pdf"), QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
        // Runs the job step by step because PrintCover would also finish it, leaving no moment to
        // change the photo after the page is drawn.
        device.begin(QStringLiteral("t"));
        TPrintOptions options;
        TPrintPage page{device, device.painter(), doc, options, CoverDimensions(), {}};
        DrawCoverPage(page, cpFront, 1, 1);
        // Same path, but width and height are swapped, so what was recorded while drawing no
        // longer matches the file.
        WriteJpeg(photo, {2000, 3000}, Qt::gray);
        QVERIFY_THROWS_EXCEPTION(MivoraError, device.end());
        // A failed end must not leave a PDF behind that looks finished.
        QVERIFY(!QFile::exists(dir.filePath("out.pdf")));
    }
};

MIVORA_TEST(TestPrintOut)
#include "TestPrintOut.moc"
