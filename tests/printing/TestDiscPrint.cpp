#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstdio>

#include "PrintTestSupport.h"
#include "TestPictureFixtures.h"
#include "TestRegistry.h"
#include "document/CoverFile.h"
#include "printing/CoverPrintOut.h"
#include "printing/ExportCommandLine.h"
#include "printing/Preflight.h"
#include "render/RingText.h"

using namespace PrintTest;
using namespace PictureFixtures;

Q_DECLARE_METATYPE(RingSide)
Q_DECLARE_METATYPE(DiscText)

namespace {
DiscText RingTextOf(const QString &caption, RingSide side, float radiusMm)
{
    DiscText t;
    t.text = Text(caption, CoverKind::Front, 0, 0, 360, 20);
    t.text.FontName = QStringLiteral("Liberation Sans");
    t.ring = {side, radiusMm, true, 0};
    return t;
}

DiscText RingTextOf(const char *caption, RingSide side, float radiusMm)
{
    return RingTextOf(QString::fromUtf8(caption), side, radiusMm);
}

int ExportQuietly(const QStringList &arguments)
{
    std::FILE *err = std::tmpfile();
    const int code = runExportCommand(arguments, err);
    std::fclose(err);
    return code;
}

// The first inked pixel from (x, y) stepping by (dx, dy), or -1.
int FirstInk(const QImage &page, int x, int y, int dx, int dy)
{
    for (; x >= 0 && y >= 0 && x < page.width() && y < page.height(); x += dx, y += dy) {
        if (qGray(page.pixel(x, y)) < 200)
            return dx ? x : y;
    }
    return -1;
}
} // namespace

class TestDiscPrint : public QObject
{
    Q_OBJECT
private slots:
    // The cut circles on the PDF page, measured on the page rendered at 600 dpi: 117 and
    // 41 mm across, centred on the paper (A4 landscape: 148.5 x 105 mm).
    void pdfCutCirclesAtTrueSize()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            QSKIP("pdftoppm is not installed");
        QTemporaryDir dir;
        CoverDocument d;
        d.Disc.texts = {RingTextOf(QStringLiteral("Along the top"), RingSide::Top, 47)};
        const QString file = dir.filePath("label.mvf");
        WriteCoverFile(d, file);
        const QString pdf = dir.filePath("label.pdf");
        QCOMPARE(ExportQuietly({QStringLiteral("--export-pdf"), file, pdf, QStringLiteral("--covers"),
                                QStringLiteral("disc")}),
                 0);
        QCOMPARE(QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("600"),
                                                               QStringLiteral("-gray"), pdf, dir.filePath("page")}),
                 0);
        const QImage page = ReadPgm(dir.filePath("page-1.pgm"));
        QVERIFY(!page.isNull());
        QVERIFY(!QFile::exists(dir.filePath("page-2.pgm")));
        const double pxPerMm = 600 / 25.4;
        const double cx = 148.5 * pxPerMm, cy = 105 * pxPerMm;
        const int x = int(cx), y = int(cy);
        // Each circle's line is about one pixel wide: its diameter is from line to line.
        const int outerLeft = FirstInk(page, 0, y, 1, 0), outerRight = FirstInk(page, page.width() - 1, y, -1, 0);
        const int outerTop = FirstInk(page, x, 0, 0, 1), outerBottom = FirstInk(page, x, page.height() - 1, 0, -1);
        const int holeLeft = FirstInk(page, x, y, -1, 0), holeRight = FirstInk(page, x, y, 1, 0);
        const int holeTop = FirstInk(page, x, y, 0, -1), holeBottom = FirstInk(page, x, y, 0, 1);
        const auto mm = [&](int from, int to) { return (to - from) / pxPerMm; };
        const auto near = [](double a, double b) { return std::abs(a - b) <= 0.1; };
        QVERIFY2(near(mm(outerLeft, outerRight), 117), qPrintable(QString::number(mm(outerLeft, outerRight))));
        QVERIFY2(near(mm(outerTop, outerBottom), 117), qPrintable(QString::number(mm(outerTop, outerBottom))));
        QVERIFY2(near(mm(holeLeft, holeRight), 41), qPrintable(QString::number(mm(holeLeft, holeRight))));
        QVERIFY2(near(mm(holeTop, holeBottom), 41), qPrintable(QString::number(mm(holeTop, holeBottom))));
        QVERIFY(near((outerLeft + outerRight) / 2.0 / pxPerMm, cx / pxPerMm));
        QVERIFY(near((outerTop + outerBottom) / 2.0 / pxPerMm, cy / pxPerMm));
        QVERIFY(near((holeLeft + holeRight) / 2.0 / pxPerMm, cx / pxPerMm));
        QVERIFY(near((holeTop + holeBottom) / 2.0 / pxPerMm, cy / pxPerMm));
    }

    // A picture fitted to the label covers the ring only; the hole and the square's
    // corners stay paper. The centre goes where the options put it, and the cut lines
    // only with outlines.
    void labelIsCutToTheRing()
    {
        QTemporaryDir dir;
        CoverDocument d;
        DiscPicture photo;
        photo.picture = FittedPicture(WriteJpeg(dir.filePath("red.jpg"), {400, 400}, Qt::red), CoverKind::Front, 0);
        photo.fitLabel = true;
        d.Disc.pictures = {photo};
        RasterPrintDevice device(100, QSize(850, 1100), QPoint(0, 0), {}, QImage::Format_RGB32);
        TPrintOptions options;
        options.discCentreXInches = 3.0f;
        options.discCentreYInches = 4.0f;
        options.outlines = false;
        QCOMPARE(PrintCover(cpDisc, d, QString(), device, options).pages, 1);
        const QImage &page = device.pages().front();
        const auto isRed = [&](double x, double y) {
            const QColor c = page.pixelColor(int(x), int(y));
            return c.red() > 200 && c.green() < 60;
        };
        const double r = 117 / 25.4 * 100 / 2, h = 41 / 25.4 * 100 / 2;
        QVERIFY(!isRed(300, 400));                    // the hole
        QVERIFY(isRed(300 + (r + h) / 2, 400));       // the ring
        QVERIFY(isRed(300, 400 - (r + h) / 2));
        QVERIFY(!isRed(300 + r * 0.75, 400 + r * 0.75)); // beyond the outer circle, inside the square
        QVERIFY(!isRed(300 + r + 3, 400));
        QVERIFY(!isRed(300 + h - 3, 400));
    }

    // A printer's calibration moves the label's texts as it moves everything else.
    void calibrationMovesTheLabel()
    {
        CoverDocument d;
        d.Disc.texts = {RingTextOf("Calibrated", RingSide::Top, 45), RingTextOf("Below", RingSide::Bottom, 50)};
        TPrintOptions options;
        options.outlines = false;
        options.calibration.offsetXMm = 5.08; // 20 pixels at 100 dpi
        const auto inkBox = [&](bool printer) {
            RasterPrintDevice device(100, QSize(850, 1100), QPoint(0, 0));
            if (printer)
                device.setPrinter(QStringLiteral("Office"));
            PrintCover(cpDisc, d, QString(), device, options);
            QRect box;
            const QImage &page = device.pages().front();
            for (int y = 0; y < page.height(); ++y)
                for (int x = 0; x < page.width(); ++x)
                    if (IsDark(page.pixel(x, y)))
                        box |= QRect(x, y, 1, 1);
            return box;
        };
        const QRect plain = inkBox(false), calibrated = inkBox(true);
        QVERIFY(!plain.isEmpty());
        QVERIFY2(std::abs(calibrated.left() - plain.left() - 20) <= 1, qPrintable(QString::number(calibrated.left() - plain.left())));
        QVERIFY(std::abs(calibrated.right() - plain.right() - 20) <= 1);
        QCOMPARE(calibrated.top(), plain.top());
    }

    // "all" prints the label on a page of its own when it has elements.
    void allAddsTheLabelsPage()
    {
        CoverDocument d;
        RasterPrintDevice plain(50, QSize(585, 413), QPoint(0, 0));
        QCOMPARE(PrintCover(cpAll, d, QString(), plain).pages, 2);
        d.Disc.texts = {RingTextOf(QStringLiteral("x"), RingSide::Top, 40)};
        RasterPrintDevice labelled(50, QSize(585, 413), QPoint(0, 0));
        QCOMPARE(PrintCover(cpAll, d, QString(), labelled).pages, 3);
    }

    // Along the top and along the bottom, the first character is on the left and the
    // last on the right, the glyphs standing outwards at the top and hanging inwards at
    // the bottom, all on the radius asked for.
    void ringTextReadsLeftToRight_data()
    {
        QTest::addColumn<RingSide>("side");
        QTest::newRow("top") << RingSide::Top;
        QTest::newRow("bottom") << RingSide::Bottom;
    }
    void ringTextReadsLeftToRight()
    {
        QFETCH(RingSide, side);
        const DiscText t = RingTextOf(QStringLiteral("Left to right"), side, 45);
        const QPointF centre(3000, 3000);
        const double radius = 45 / 25.4 * 600;
        const std::vector<QPolygonF> cells = RingTextOutline(CoverTextOfSlot(t.text), t.ring, centre,
                                                             TextScale::device(600, 600));
        QCOMPARE(int(cells.size()), 13);
        double lastX = -1;
        for (const QPolygonF &cell : cells) {
            const QPointF middle = cell.boundingRect().center();
            QVERIFY(middle.x() > lastX);
            lastX = middle.x();
            QCOMPARE(middle.y() < centre.y(), side == RingSide::Top);
            double nearest = 1e9, farthest = 0;
            for (const QPointF &p : cell) {
                const double r = std::hypot(p.x() - centre.x(), p.y() - centre.y());
                nearest = std::min(nearest, r);
                farthest = std::max(farthest, r);
            }
            // The ascent lies outwards at the top, inwards at the bottom; the descent
            // (a fifth of a 20 point cell at most) on the other side.
            const double ascentSide = side == RingSide::Top ? farthest - radius : radius - nearest;
            const double descentSide = side == RingSide::Top ? radius - nearest : farthest - radius;
            QVERIFY(ascentSide > 3 * descentSide);
        }
    }

    // The standard label: outer radius 58.5 mm, hole radius 20.5 mm; 20 point texts.
    void labelTextsAgainstItsEdges_data()
    {
        QTest::addColumn<DiscText>("text");
        QTest::addColumn<QString>("problem"); // empty: none
        QTest::newRow("top, inside the ring") << RingTextOf("Title", RingSide::Top, 46) << QString();
        QTest::newRow("top, over the edge") << RingTextOf("Title", RingSide::Top, 56)
                                            << "crosses its outer edge";
        // Along the bottom the glyphs hang inwards from the radius.
        QTest::newRow("bottom, inside the ring") << RingTextOf("Author", RingSide::Bottom, 52) << QString();
        QTest::newRow("bottom, into the hole") << RingTextOf("Author", RingSide::Bottom, 24)
                                               << "reaches into the hole";
        DiscText straight = RingTextOf("Note", RingSide::Straight, 0);
        straight.text.XPosInches = 0.5f; // 12.7 mm from the square's left, 40 mm from the centre
        straight.text.YPosInches = 2.2f;
        QTest::newRow("straight, inside the ring") << straight << QString();
        straight.text.Text = QStringLiteral("Into the hole");
        QTest::newRow("straight, into the hole") << straight << "reaches into the hole";
        straight.text.Text = QStringLiteral("Into the hole and out");
        straight.text.RealFontSize = 48;
        QTest::newRow("straight, over both") << straight << "crosses its outer edge and reaches into the hole";
        straight.text.Text = QStringLiteral("Into the hole");
        straight.text.RealFontSize = 20;
        straight.text.YPosInches = 0.02f;
        QTest::newRow("straight, over the top edge") << straight << "crosses its outer edge";
    }
    void labelTextsAgainstItsEdges()
    {
        QFETCH(DiscText, text);
        QFETCH(QString, problem);
        CoverDocument d;
        d.Disc.texts = {text};
        TPreflightOptions o;
        o.fontInstalled = [](const QString &) { return true; };
        const auto problems = CheckCover(d, o);
        if (problem.isEmpty()) {
            QVERIFY2(problems.empty(), problems.empty() ? "" : qPrintable(problems.front().message));
            return;
        }
        QCOMPARE(int(problems.size()), 1);
        QCOMPARE(problems[0].kind, TPreflightKind::TextCrossesDisc);
        QCOMPARE(problems[0].cover, PreflightDiscLabel);
        QCOMPARE(problems[0].message, QStringLiteral("Text \"%1\" on the CD label %2: it is cut there.")
                                          .arg(text.text.Text, problem));
        QCOMPARE(PreflightLine(problems[0]).left(13), QStringLiteral("label text 0:"));
        // Only jobs that print the label check it.
        o.kind = cpFront;
        QVERIFY(CheckCover(d, o).empty());
    }

    // 117 mm is 4.606 inches: 900 pixels fitted to it are 195 dpi, 1000 are 217.
    void labelPicturesBelow200Dpi_data()
    {
        QTest::addColumn<int>("pixels");
        QTest::addColumn<bool>("fitted");
        QTest::addColumn<int>("dpi"); // 0: no problem
        QTest::newRow("fitted, too few") << 900 << true << 195;
        QTest::newRow("fitted, enough") << 1000 << true << 0;
        QTest::newRow("one inch, enough") << 300 << false << 0;
        QTest::newRow("one inch, too few") << 150 << false << 150;
    }
    void labelPicturesBelow200Dpi()
    {
        QFETCH(int, pixels);
        QFETCH(bool, fitted);
        QFETCH(int, dpi);
        CoverDocument d;
        DiscPicture p;
        p.picture.ImageFileName = QStringLiteral("/photos/a.jpg");
        p.picture.ImageType = 4;
        p.picture.WidthInches = p.picture.HeightInches = 1;
        p.fitLabel = fitted;
        d.Disc.pictures = {p};
        TPreflightOptions o;
        o.pictureFacts = [pixels](const ImageSlotRecord &) {
            TPictureFacts f;
            f.pixels = QSize(pixels, pixels);
            return f;
        };
        const auto problems = CheckCover(d, o);
        QCOMPARE(int(problems.size()), dpi ? 1 : 0);
        if (dpi) {
            QCOMPARE(problems[0].kind, TPreflightKind::LowResolution);
            QCOMPARE(problems[0].cover, PreflightDiscLabel);
            QVERIFY2(problems[0].message.startsWith(
                         QStringLiteral("Picture \"a.jpg\" on the CD label prints at %1 dpi, below 200 dpi").arg(dpi)),
                     qPrintable(problems[0].message));
        }
    }

    void labelThatDoesNotFitThePaperIsRefused()
    {
        QTemporaryDir dir;
        CoverDocument d;
        d.Disc.texts = {RingTextOf("Label", RingSide::Top, 45)};
        const QString file = dir.filePath("label.mvf");
        WriteCoverFile(d, file);
        const QString pdf = dir.filePath("label.pdf");
        QCOMPARE(ExportQuietly({QStringLiteral("--export-pdf"), file, pdf, QStringLiteral("--covers"),
                                QStringLiteral("disc"), QStringLiteral("--paper"), QStringLiteral("A6")}),
                 1);
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(ExportQuietly({QStringLiteral("--export-pdf"), file, pdf, QStringLiteral("--covers"),
                                QStringLiteral("disc"), QStringLiteral("--paper"), QStringLiteral("A5")}),
                 0);
    }

    void pngOfTheLabel()
    {
        QTemporaryDir dir;
        CoverDocument d;
        d.Disc.texts = {RingTextOf(QStringLiteral("Label"), RingSide::Top, 45)};
        const QString file = dir.filePath("label.mvf");
        WriteCoverFile(d, file);
        const QString png = dir.filePath("label.png");
        QCOMPARE(ExportQuietly({QStringLiteral("--export-png"), file, png, QStringLiteral("--cover"),
                                QStringLiteral("disc"), QStringLiteral("--dpi"), QStringLiteral("100"),
                                QStringLiteral("--outlines")}),
                 0);
        const QImage image(png);
        QCOMPARE(image.size(), QSize(462, 462)); // 117 mm at 100 dpi, and the far line
        QVERIFY(qGray(image.pixel(0, 230)) < 200 || qGray(image.pixel(1, 230)) < 200); // the outer cut
        QVERIFY(qGray(image.pixel(20, 20)) > 250);
        const QString svg = dir.filePath("label.svg");
        QCOMPARE(ExportQuietly({QStringLiteral("--export-svg"), file, svg, QStringLiteral("--cover"),
                                QStringLiteral("disc")}),
                 0);
        QVERIFY(QFileInfo(svg).size() > 0);
    }

    // An SVG keeps a photo as a JPEG, never as a photo-sized PNG: an upright one as the
    // file's own bytes (also where the label needs fewer pixels), a turned one decoded
    // upright at the size the label needs. Either draws as the page does, cut to the ring.
    void svgKeepsPhotosAsJpegs_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("fileBytes");
        QTest::addColumn<QList<QRgb>>("corners"); // top-left, top-right, bottom-left, bottom-right
        const QRgb red = qRgb(230, 20, 20), green = qRgb(20, 200, 20), blue = qRgb(20, 20, 230),
                   white = qRgb(250, 250, 250);
        QTest::newRow("upright") << 1 << true << QList<QRgb>{red, green, blue, white};
        QTest::newRow("turned by its EXIF block") << 6 << false << QList<QRgb>{blue, red, white, green};
    }

    void svgKeepsPhotosAsJpegs()
    {
        QFETCH(int, orientation);
        QFETCH(bool, fileBytes);
        QFETCH(QList<QRgb>, corners);
        QTemporaryDir dir;
        QByteArray jpeg = EncodeJpeg(Quadrants(1200, 1200), JpegKind::Baseline);
        if (orientation != 1)
            jpeg = WithExifOrientation(jpeg, orientation);
        const QString photo = dir.filePath("photo.jpg");
        QVERIFY(WriteFile(photo, jpeg));
        CoverDocument d;
        DiscPicture picture;
        picture.picture.ImageFileName = photo;
        picture.picture.ImageType = 4;
        picture.fitLabel = true;
        d.Disc.pictures = {picture};
        const QString file = dir.filePath("label.mvf");
        WriteCoverFile(d, file);
        const QString svg = dir.filePath("label.svg");
        QCOMPARE(ExportQuietly({QStringLiteral("--export-svg"), file, svg, QStringLiteral("--cover"),
                                QStringLiteral("disc"), QStringLiteral("--dpi"), QStringLiteral("100")}),
                 0);
        QFile out(svg);
        QVERIFY(out.open(QIODevice::ReadOnly));
        const QByteArray text = out.readAll();
        QVERIFY(!text.contains("data:image/png"));
        const QByteArray head = "data:image/jpeg;base64,";
        const qsizetype at = text.indexOf(head);
        QVERIFY(at >= 0);
        const qsizetype start = at + head.size();
        const QByteArray stored = QByteArray::fromBase64(text.mid(start, text.indexOf('"', start) - start));
        QCOMPARE(stored == jpeg, fileBytes);
        const QImage kept = QImage::fromData(stored, "JPEG");
        QCOMPARE(kept.isNull(), false);
        if (!fileBytes)
            QCOMPARE(kept.width(), 461); // the label's 117 mm at 100 dpi, not the photo's 1200

        // Qt's renderer draws no clip path; librsvg does, and shows the ring cut out.
        QImage drawn(462, 462, QImage::Format_RGB32);
        drawn.fill(Qt::white);
        const bool clipped = !QStandardPaths::findExecutable(QStringLiteral("rsvg-convert")).isEmpty();
        if (clipped) {
            const QString png = dir.filePath("drawn.png");
            QCOMPARE(QProcess::execute(QStringLiteral("rsvg-convert"), {QStringLiteral("-w"), QStringLiteral("462"),
                                                                        QStringLiteral("-h"), QStringLiteral("462"),
                                                                        QStringLiteral("-b"), QStringLiteral("white"),
                                                                        QStringLiteral("-o"), png, svg}),
                     0);
            drawn = QImage(png).convertToFormat(QImage::Format_RGB32);
            QCOMPARE(drawn.size(), QSize(462, 462));
            QCOMPARE(drawn.pixel(12, 12), qRgb(255, 255, 255));   // outside the outer circle
            QCOMPARE(drawn.pixel(231, 231), qRgb(255, 255, 255)); // in the hole
        } else {
            QSvgRenderer renderer(svg);
            QVERIFY(renderer.isValid());
            QPainter painter(&drawn);
            renderer.render(&painter);
        }
        const QPoint points[] = {{130, 130}, {330, 130}, {130, 330}, {330, 330}};
        for (int i = 0; i < 4; ++i) {
            const QColor got = drawn.pixel(points[i]), want = corners[i];
            QVERIFY2(std::abs(got.red() - want.red()) < 30 && std::abs(got.green() - want.green()) < 30
                         && std::abs(got.blue() - want.blue()) < 30,
                     qPrintable(QStringLiteral("corner %1 is %2").arg(i).arg(got.name())));
        }
    }
};

MIVORA_TEST(TestDiscPrint)
#include "TestDiscPrint.moc"
