#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include "HostilePictures.h"
#include "PrintTestSupport.h"
#include "TestPictureFixtures.h"
#include "TestRegistry.h"
#include "document/CoverFile.h"
#include "pictures/JpegChildDecoder.h"
#include "pictures/Picture.h"
#include "printing/CoverPrintOut.h"
#include "printing/ExportCommandLine.h"
#include "printing/Preflight.h"

using namespace PrintTest;
using namespace PictureFixtures;

namespace {

// A baseline JPEG of one grey, written a row at a time.
QByteArray PlainJpeg(int width, int height)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 50, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(std::size_t(width) * 3, 120);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    QByteArray out(reinterpret_cast<const char *>(buffer), qsizetype(size));
    std::free(buffer);
    jpeg_destroy_compress(&cinfo);
    return out;
}

enum class Place { Fitted, NaturalSize };

} // namespace

// Whether a picture prints is decided once: the check lists exactly the pictures that the
// PDF and the raster print-out leave out, and --check exits 1 for them.
class TestOnePictureDecision : public QObject
{
    Q_OBJECT

private slots:
    void checkListsWhatThePrintLeavesOut_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("imageType");
        QTest::addColumn<int>("place");
        QTest::addColumn<QString>("reason"); // empty: it prints
        const QByteArray jpeg = EncodeJpeg(TwoHalves(300, 200), JpegKind::Baseline);
        QTest::newRow("a plain photo") << "photo.jpg" << jpeg << 4 << int(Place::Fitted) << QString();
        QTest::newRow("a progressive photo") << "progressive.jpg" << EncodeJpeg(TwoHalves(300, 200), JpegKind::Progressive)
                                             << 4 << int(Place::Fitted) << QString();
        QTest::newRow("a metafile") << "plain.emf" << HostilePictures::EmfWidePen(4, 12, 40) << 3 << int(Place::Fitted)
                                    << QString();
        // Drawn as vectors on paper, but over the drawing budget at its size there.
        QTest::newRow("metafile with a wide pen") << "pen.emf" << HostilePictures::EmfWidePen(3, 1000, 2000) << 3
                                                  << int(Place::Fitted) << "million pixel operations";
        // A PDF would embed these files as they are, which the decoder refuses.
        QTest::newRow("progressive, 1891 scans") << "scans.jpg" << EncodeJpeg(TwoHalves(64, 64), JpegKind::ManyScansColour)
                                                 << 4 << int(Place::Fitted) << "more than 500 scans";
        // Drawn as far as it decodes, the rest grey, on paper as on screen.
        QTest::newRow("cut short") << "cut.jpg" << jpeg.left(jpeg.size() * 2 / 3) << 4 << int(Place::Fitted)
                                   << QString();
        // Over one picture's memory budget at its own size: only the part on its cover
        // is decoded for paper.
        QTest::newRow("photo far larger than its cover") << "large.jpg" << PlainJpeg(6000, 6000) << 4
                                                         << int(Place::NaturalSize) << QString();
    }
    void checkListsWhatThePrintLeavesOut()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(int, imageType);
        QFETCH(int, place);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString file = dir.filePath(name);
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
        out.close();
        CoverDocument doc;
        doc.ImageSlots[0] = FittedPicture(file, CoverKind::Front, 1);
        doc.ImageSlots[0].ImageType = quint8(imageType);
        if (Place(place) == Place::NaturalSize) {
            doc.ImageSlots[0].FitStyle = 0;
            doc.ImageSlots[0].WidthInches = doc.ImageSlots[0].HeightInches = 6000 / 96.0f;
            doc.ImageSlots[0].XPosInches = doc.ImageSlots[0].YPosInches = -20.0f;
        }
        const bool prints = reason.isEmpty();

        QStringList listed;
        bool damaged = false;
        for (const TPreflightProblem &p : CheckCover(doc)) {
            if (p.kind == TPreflightKind::MissingPicture)
                listed << p.message;
            damaged = damaged || p.kind == TPreflightKind::DamagedPicture;
        }
        // A file cut short prints in part, and the check says so.
        QCOMPARE(damaged, name == QLatin1String("cut.jpg"));
        QCOMPARE(listed.isEmpty(), prints);
        if (!prints)
            QVERIFY2(listed.first().contains(reason), qPrintable(listed.first()));

        PdfFileDevice pdf(dir.filePath("out.pdf"), QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
        const QStringList leftOutOfPdf = PrintCover(cpFront, doc, QString(), pdf).skippedPictures;
        RasterPrintDevice raster(100, QSize(1169, 827), QPoint(0, 0));
        const QStringList leftOutOfRaster = PrintCover(cpFront, doc, QString(), raster).skippedPictures;
        QCOMPARE(leftOutOfPdf.isEmpty(), prints);
        QCOMPARE(leftOutOfRaster.isEmpty(), prints);
        if (!prints) {
            QVERIFY2(leftOutOfPdf.first().contains(reason), qPrintable(leftOutOfPdf.first()));
            QCOMPARE(leftOutOfRaster, leftOutOfPdf);
        } else {
            // Drawn: the middle of the front cover is no longer paper white.
            QVERIFY(qGray(raster.pixelAt(0, 25 + 240, 25 + 240)) < 200);
        }

        const QString cover = dir.filePath("cover.mvf");
        WriteCoverFile(doc, cover);
        std::FILE *stdoutFile = std::tmpfile();
        std::FILE *stderrFile = std::tmpfile();
        const int code = runCheckCommand({QStringLiteral("--check"), cover}, stdoutFile, stderrFile);
        std::rewind(stdoutFile);
        QByteArray said;
        char buffer[512];
        while (size_t n = std::fread(buffer, 1, sizeof buffer, stdoutFile))
            said.append(buffer, qsizetype(n));
        std::fclose(stdoutFile);
        std::fclose(stderrFile);
        // A low resolution is told too; a picture left out always makes it fail.
        QCOMPARE(said.contains("It is left out of the print."), !prints);
        if (!prints)
            QCOMPARE(code, 1);
    }

    // An SVG has no cost known before it is drawn: the check draws it as the print-out
    // does, so an SVG that the screen draws at once but that takes the decoding child
    // over its time limit at its size on paper is listed, as the PDF leaves it out.
    void svgCostlierOnPaperIsListedAsThePdfLeavesItOut()
    {
        SetPictureChildTimeLimits(1, 20000);
        QTemporaryDir dir;
        const QString file = dir.filePath("wide.svg");
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(HostilePictures::SvgWidePolyline(200, 10, 3000));
        out.close();
        TPicture screen(96);
        screen.LoadFromFile(file);
        screen.prepare(QSize(346, 343));
        QCOMPARE(screen.decodedSize(), QSize(346, 343));

        CoverDocument doc;
        doc.ImageSlots[0] = FittedPicture(file, CoverKind::Front, 1);
        doc.ImageSlots[0].ImageType = 0;
        QStringList listed;
        for (const TPreflightProblem &p : CheckCover(doc))
            if (p.kind == TPreflightKind::MissingPicture)
                listed << p.message;
        PdfFileDevice pdf(dir.filePath("out.pdf"), QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
        const QStringList leftOut = PrintCover(cpFront, doc, QString(), pdf).skippedPictures;
        SetPictureChildTimeLimits(0, 0);
        QCOMPARE(listed.size(), 1);
        QVERIFY2(listed.first().contains("of processor time"), qPrintable(listed.first()));
        QCOMPARE(leftOut.size(), 1);
        QVERIFY2(listed.first().contains(leftOut.first()), qPrintable(leftOut.first()));
    }
};

MIVORA_TEST(TestOnePictureDecision)
#include "TestOnePictureDecision.moc"
