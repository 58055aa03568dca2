/*
 * Tests the JPEG decoder from choosing a reduction to reading files. JpegScaleDenominator picks 1,
 * 2, 4 or 8, ReadJpegInfo reports what the header says, and DecodeJpeg returns the image reduced
 * by that denominator. Most inputs are encoded on the spot from small images with known colours
 * and then, for the failing cases, cut short, overwritten or given a false size. One test decodes
 * with libjpeg directly to get reference pixels, and the last repeats the work from a file on
 * disk.
 */
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include "TestPictureFixtures.h"
#include "TestRegistry.h"
#include "common/MivoraError.h"
#include "pictures/JpegDecoder.h"
#include "pictures/Picture.h"

using namespace PictureFixtures;

// Lets the enum be a column of test data; the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(PictureFixtures::JpegKind)

namespace {
// Compares each channel by itself, since JPEG is lossy and does not give back the exact colours.
// Alpha is ignored.
bool Near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
           && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}
} // namespace

class TestJpegDecoder : public QObject
{
    Q_OBJECT
private slots:
    void scaleIsTheSmallestNotBelowTheNeed_data()
    {
        QTest::addColumn<QSize>("natural");
        QTest::addColumn<QSize>("needed");
        QTest::addColumn<int>("denominator");
        // 6000 / 8 = 750 and 4000 / 8 = 500 still cover 346 x 343, so the strongest reduction is
        // enough.
        QTest::newRow("front cover from 6000x4000") << QSize(6000, 4000) << QSize(346, 343) << 8;
        QTest::newRow("exactly an eighth") << QSize(800, 800) << QSize(100, 100) << 8;
        // An eighth gives 100 pixels, one short of 101, so the next step is taken: 800 / 4 = 200.
        QTest::newRow("one pixel over an eighth") << QSize(800, 800) << QSize(101, 100) << 4;
        // Reduced sizes are rounded up: 801 / 8 = 100.125 becomes 101, which is just enough.
        QTest::newRow("eighth rounds up (801 -> 101)") << QSize(801, 801) << QSize(101, 101) << 8;
        QTest::newRow("half") << QSize(800, 600) << QSize(400, 250) << 2;
        // A quarter would leave ample width (200 for 10) but only 150 of the 300 rows needed; both
        // sides must be covered.
        QTest::newRow("height decides") << QSize(800, 600) << QSize(10, 300) << 2;
        QTest::newRow("natural size") << QSize(800, 600) << QSize(800, 600) << 1;
        // The decoder only reduces, so a need beyond the natural size gets the full picture.
        QTest::newRow("larger than natural") << QSize(800, 600) << QSize(1600, 1200) << 1;
    }
    void scaleIsTheSmallestNotBelowTheNeed()
    {
        QFETCH(QSize, natural);
        QFETCH(QSize, needed);
        QFETCH(int, denominator);
        QCOMPARE(JpegScaleDenominator(natural.width(), natural.height(), needed.width(), needed.height()),
                 denominator);
    }

    void decodesEveryKindWithItsColours_data()
    {
        QTest::addColumn<JpegKind>("kind");
        QTest::addColumn<bool>("progressive");
        QTest::addColumn<QRgb>("left");
        QTest::addColumn<QRgb>("right");
        const QRgb red = qRgb(220, 20, 30), blue = qRgb(20, 40, 210);
        QTest::newRow("baseline") << JpegKind::Baseline << false << red << blue;
        QTest::newRow("progressive") << JpegKind::Progressive << true << red << blue;
        // A grey file keeps only the brightness, 90 for the red and 59 for the blue, with all
        // three channels equal.
        const int gl = qGray(red), gr = qGray(blue);
        QTest::newRow("greyscale") << JpegKind::Grey << false << qRgb(gl, gl, gl) << qRgb(gr, gr, gr);
        QTest::newRow("cmyk") << JpegKind::Cmyk << false << red << blue;
    }
    void decodesEveryKindWithItsColours()
    {
        QFETCH(JpegKind, kind);
        QFETCH(bool, progressive);
        QFETCH(QRgb, left);
        QFETCH(QRgb, right);
        const QByteArray bytes = EncodeJpeg(TwoHalves(160, 96), kind);
        const JpegInfo info = ReadJpegInfo(bytes, QStringLiteral("x.jpg"));
        QCOMPARE(QSize(info.width, info.height), QSize(160, 96));
        QCOMPARE(info.progressive, progressive);
        QCOMPARE(info.cmyk, kind == JpegKind::Cmyk);
        // 160 and 96 are both multiples of 8, so the plain division below is exact for each
        // denominator.
        for (int d : {1, 2, 8}) {
            const QImage image = DecodeJpeg(bytes, QStringLiteral("x.jpg"), d);
            // Grey and CMYK files must come out in this format as well, so callers need not handle
            // several.
            QCOMPARE(image.format(), QImage::Format_RGB32);
            QCOMPARE(image.size(), QSize(160 / d, 96 / d));
            const int y = image.height() / 2;
            // Sampled at 1/8 and 7/8 of the width, away from the middle, where compression and
            // reduction mix the two colours. At d = 8 the image is 20 pixels wide and these are
            // columns 2 and 17.
            QVERIFY2(Near(image.pixel(image.width() / 8, y), left, 12),
                     qPrintable(QString::number(image.pixel(image.width() / 8, y), 16)));
            QVERIFY(Near(image.pixel(image.width() * 7 / 8, y), right, 12));
        }
    }

    // Every row: the message comes at once, the process goes on.
    void refusesBadFilesWithAClearMessage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("scale");
        const QByteArray good = EncodeJpeg(TwoHalves(64, 64), JpegKind::Baseline);
        // Only 40 bytes in the middle are overwritten, so the file still starts like a good one
        // and the damage is met later.
        QByteArray corrupt = good;
        for (qsizetype i = corrupt.size() / 2; i < corrupt.size() / 2 + 40; ++i)
            corrupt[i] = char(0xFF);
        QTest::newRow("empty") << QByteArray() << "cannot be read as a JPEG picture (Empty input file)" << 1;
        QTest::newRow("garbage") << QByteArray("GIF89a not a jpeg at all")
                                 << "cannot be read as a JPEG picture (Not a JPEG file" << 1;
        QTest::newRow("truncated") << good.left(good.size() * 2 / 3) << "is damaged (Premature end of JPEG file)" << 1;
        QTest::newRow("corrupt") << corrupt << "is damaged (Corrupt JPEG data" << 1;
        // Only the claimed size is huge, the data is that of a 64 x 64 picture. 65500 is also the
        // longest side libjpeg accepts, so the refusal has to come from the decoder's own limit:
        // 65500 x 65500 is 4290 megapixels.
        QTest::newRow("65500 x 65500") << WithClaimedSize(good, 65500, 65500)
                                       << "65500 x 65500 pixels (4290 megapixels); the limit is 200 megapixels" << 1;
        QTest::newRow("many scans") << EncodeJpeg(TwoHalves(16, 16), JpegKind::ManyScans)
                                    << "more than 500 scans" << 1;
        // At 1/8 the DC scans alone would do, but this file completes the DC only in its
        // last scan; cut short, only a limit checked as the scans come in names the scans.
        const QByteArray lateDc = EncodeJpeg(TwoHalves(16, 16), JpegKind::ManyScansLateDc);
        QTest::newRow("many scans before the DC, at 1/8")
            << lateDc.left(lateDc.size() * 9 / 10) << "more than 500 scans" << 8;
    }
    void refusesBadFilesWithAClearMessage()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QFETCH(int, scale);
        QString got;
        try {
            // Either call may be the one that refuses; a row fixes the message, not the step it
            // comes from. If neither throws, got stays empty and the check fails.
            ReadJpegInfo(bytes, QStringLiteral("bad.jpg"));
            DecodeJpeg(bytes, QStringLiteral("bad.jpg"), scale);
        } catch (const MivoraError &e) {
            got = e.message();
        }
        QVERIFY2(got.contains(message), qPrintable(got));
        QVERIFY(got.contains(QStringLiteral("bad.jpg")));
    }

    // At 1/8 a progressive file is decoded only up to the scans the reduced inverse DCT
    // needs; the pixels must be those of a decode that reads every scan.
    void progressiveEighthFromTheDcScansIsExact()
    {
        QImage photo(240, 160, QImage::Format_RGB32);
        // The channels change at different rates and wrap at 256, so the blocks hold plenty of
        // detail and differ from each other; a flat picture would hide a wrong shortcut.
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x)
                photo.setPixel(x, y, qRgb((x * 7 + y) % 256, (y * 5) % 256, (x * y) % 256));
        const QByteArray bytes = EncodeJpeg(photo, JpegKind::Progressive);

        jpeg_decompress_struct cinfo;
        jpeg_error_mgr err;
        // The error handler must be in place before the decompressor is created, as creating it
        // can already report errors. The standard one ends the process, which is acceptable here
        // since the bytes were encoded just above.
        cinfo.err = jpeg_std_error(&err);
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char *>(bytes.constData()),
                     (unsigned long)bytes.size());
        jpeg_read_header(&cinfo, TRUE);
        // Set after jpeg_read_header, which fills in defaults and would overwrite these. The byte
        // order B, G, R, filler is that of Format_RGB32 in memory on a little-endian machine.
        cinfo.out_color_space = JCS_EXT_BGRX;
        cinfo.scale_num = 1;
        cinfo.scale_denom = 8;
        // For a progressive file this call takes in every scan before the first row comes out,
        // which makes the result a full reference.
        jpeg_start_decompress(&cinfo);
        QImage reference(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGB32);
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW row[1] = {reference.scanLine(int(cinfo.output_scanline))};
            jpeg_read_scanlines(&cinfo, row, 1);
        }
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);

        const QImage got = DecodeJpeg(bytes, QStringLiteral("p.jpg"), 8);
        // 240 / 8 = 30 and 160 / 8 = 20: each pixel stands for one 8 x 8 block.
        QCOMPARE(got.size(), QSize(30, 20));
        for (int y = 0; y < got.height(); ++y)
            for (int x = 0; x < got.width(); ++x)
                QCOMPARE(got.pixel(x, y), reference.pixel(x, y));
        // Damage in the last scan does not matter for the eighth, but does for the rest.
        const QByteArray cut = bytes.left(bytes.size() - 40);
        QCOMPARE(DecodeJpeg(cut, QStringLiteral("p.jpg"), 8), got);
        // A quarter needs more than the DC value of each block, so here the missing end has to be
        // reported.
        QVERIFY_THROWS_EXCEPTION(MivoraError, DecodeJpeg(cut, QStringLiteral("p.jpg"), 4));
    }

    void streamsFromAFileLikeFromMemory()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.jpeg"));
        const QByteArray bytes = EncodeJpeg(TwoHalves(333, 101), JpegKind::Progressive);
        QVERIFY(WriteFile(path, bytes));
        const JpegInfo info = ReadJpegInfo(path);
        QCOMPARE(QSize(info.width, info.height), QSize(333, 101));
        // Here the path given with the bytes is only the name used in messages; the pixels must
        // not depend on the source.
        QCOMPARE(DecodeJpeg(path, 4), DecodeJpeg(bytes, path, 4));
        // 333 / 4 = 83.25 and 101 / 4 = 25.25, both rounded up.
        QCOMPARE(DecodeJpeg(path, 4).size(), QSize(84, 26));
        // A truncated file gives its damage through the file source too.
        QVERIFY(WriteFile(path, bytes.left(bytes.size() / 2)));
        // At full size every scan is needed, so the cut cannot go unnoticed as it may at an
        // eighth.
        QVERIFY_THROWS_EXCEPTION(MivoraError, DecodeJpeg(path, 1));
    }
};

MIVORA_TEST(TestJpegDecoder)
#include "TestJpegDecoder.moc"
