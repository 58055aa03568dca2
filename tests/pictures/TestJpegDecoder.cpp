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
#include "pictures/PictureFile.h"

using namespace PictureFixtures;

// Lets the enum be a column of test data; the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(PictureFixtures::JpegKind)

namespace {
// Detail in every block, so that damage shows.
QImage Noise(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, (y * 23) % 256));
    return image;
}

// The file with its frame header (SOF0) made another kind of frame and precision.
QByteArray WithFrame(QByteArray jpeg, int marker, int precision)
{
    const qsizetype at = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    jpeg[at + 1] = char(marker);
    jpeg[at + 4] = char(precision);
    return jpeg;
}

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
        QTest::newRow("empty") << QByteArray() << "cannot be read as a JPEG picture (Empty input file)" << 1;
        QTest::newRow("garbage") << QByteArray("GIF89a not a jpeg at all")
                                 << "cannot be read as a JPEG picture (Not a JPEG file" << 1;
        QTest::newRow("ends before its pixels") << good.left(good.size() / 2)
                                                << "is damaged (Premature end of JPEG file)" << 1;
        QTest::newRow("12 bits per sample") << WithFrame(good, 0xC0, 12)
                                            << "it is a JPEG with 12 bits per colour sample" << 1;
        QTest::newRow("lossless") << WithFrame(good, 0xC3, 8) << "it is a lossless JPEG, a kind of JPEG that cannot be read" << 1;
        QTest::newRow("hierarchical") << WithFrame(good, 0xC5, 8) << "it is a hierarchical JPEG" << 1;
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
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x)
                photo.setPixel(x, y, qRgb((x * 7 + y) % 256, (y * 5) % 256, (x * y) % 256));
        const QByteArray bytes = EncodeJpeg(photo, JpegKind::Progressive);

        jpeg_decompress_struct cinfo;
        jpeg_error_mgr err;
        cinfo.err = jpeg_std_error(&err);
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char *>(bytes.constData()),
                     (unsigned long)bytes.size());
        jpeg_read_header(&cinfo, TRUE);
        cinfo.out_color_space = JCS_EXT_BGRX;
        cinfo.scale_num = 1;
        cinfo.scale_denom = 8;
        jpeg_start_decompress(&cinfo);
        QImage reference(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGB32);
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW row[1] = {reference.scanLine(int(cinfo.output_scanline))};
            jpeg_read_scanlines(&cinfo, row, 1);
        }
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);

        const QImage got = DecodeJpeg(bytes, QStringLiteral("p.jpg"), 8);
        QCOMPARE(got.size(), QSize(30, 20));
        for (int y = 0; y < got.height(); ++y)
            for (int x = 0; x < got.width(); ++x)
                QCOMPARE(got.pixel(x, y), reference.pixel(x, y));
        // Damage in the last scan does not matter for the eighth, but does for the rest.
        const QByteArray cut = bytes.left(bytes.size() - 40);
        QCOMPARE(DecodeJpeg(cut, QStringLiteral("p.jpg"), 8), got);
        QVERIFY(PictureDamage(DecodeJpeg(cut, QStringLiteral("p.jpg"), 8)).isEmpty());
        QVERIFY(PictureDamage(DecodeJpeg(cut, QStringLiteral("p.jpg"), 4)).contains("is cut short"));
    }

    void streamsFromAFileLikeFromMemory()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.jpeg"));
        const QByteArray bytes = EncodeJpeg(TwoHalves(333, 101), JpegKind::Progressive);
        QVERIFY(WriteFile(path, bytes));
        const JpegInfo info = ReadJpegInfo(path);
        QCOMPARE(QSize(info.width, info.height), QSize(333, 101));
        QCOMPARE(DecodeJpeg(path, 4), DecodeJpeg(bytes, path, 4));
        QCOMPARE(DecodeJpeg(path, 4).size(), QSize(84, 26));
        // A truncated file gives its damage through the file source too.
        QVERIFY(WriteFile(path, bytes.left(bytes.size() / 2)));
        QCOMPARE(PictureDamage(DecodeJpeg(path, 1)),
                 QStringLiteral("The picture file %1 is cut short (Premature end of JPEG file): the part "
                                "missing is drawn grey.").arg(path));
    }

    // libjpeg decodes past what it only warns about, as its own tools do: the picture is
    // drawn, and it says what is wrong with it.
    void damagedFilesAreDrawnWithWhatIsWrong_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("intactRows");
        const QByteArray good = EncodeJpeg(Noise(160, 96), JpegKind::Baseline);
        QByteArray stray = good;
        stray.insert(stray.size() - 2, QByteArray(6, '\0'));
        QTest::newRow("stray bytes before a marker")
            << stray << "has a small fault (Corrupt JPEG data: 2 extraneous bytes before marker 0xd9) that does not show" << 96;
        QTest::newRow("cut short") << good.left(good.size() * 2 / 3)
                                   << "is cut short (Premature end of JPEG file): the part missing is drawn grey" << 16;
        QByteArray corrupt = good;
        for (qsizetype i = corrupt.size() / 2; i < corrupt.size() / 2 + 40; ++i)
            corrupt[i] = char(0xFF);
        // libjpeg stops at the bogus marker the run makes: the rows before it are kept.
        QTest::newRow("corrupt data") << corrupt
                                      << "is damaged (Unsupported marker type 0x9d): only part of it could be "
                                         "decoded, the rest is drawn grey" << 16;
        const QByteArray progressive = EncodeJpeg(Noise(160, 96), JpegKind::Progressive);
        QTest::newRow("progressive, cut short") << progressive.left(progressive.size() * 2 / 3)
                                                << "is cut short (Premature end of JPEG file)" << 0;
    }
    void damagedFilesAreDrawnWithWhatIsWrong()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, damage);
        QFETCH(int, intactRows);
        const QString name = QStringLiteral("camera.jpg");
        const JpegInfo info = ReadJpegInfo(bytes, name);
        QCOMPARE(QSize(info.width, info.height), QSize(160, 96));
        const QImage image = DecodeJpeg(bytes, name, 1);
        QCOMPARE(image.size(), QSize(160, 96));
        QVERIFY2(PictureDamage(image).startsWith(QStringLiteral("The picture file camera.jpg ")), qPrintable(PictureDamage(image)));
        QVERIFY2(PictureDamage(image).contains(damage), qPrintable(PictureDamage(image)));
        // The rows before the damage are the picture's own.
        const bool progressive = ReadJpegInfo(bytes, name).progressive;
        const QImage clean = DecodeJpeg(EncodeJpeg(Noise(160, 96), progressive ? JpegKind::Progressive : JpegKind::Baseline), name, 1);
        QVERIFY(PictureDamage(clean).isEmpty());
        QCOMPARE(image.copy(0, 0, 160, intactRows), clean.copy(0, 0, 160, intactRows));
        QCOMPARE(image == clean, intactRows == 96);
    }

    // A phone stores its portrait photo on its side and says so in EXIF: sizes, whole
    // decodes and parts come upright.
    void exifOrientationTurnsThePicture_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("littleEndian");
        QTest::addColumn<QRgb>("topLeft");
        QTest::addColumn<QRgb>("topRight");
        const QRgb red = qRgb(230, 20, 20), green = qRgb(20, 200, 20), blue = qRgb(20, 20, 230),
                   white = qRgb(250, 250, 250);
        QTest::newRow("1 upright") << 1 << false << red << green;
        QTest::newRow("2 mirrored") << 2 << true << green << red;
        QTest::newRow("3 half round") << 3 << false << white << blue;
        QTest::newRow("4 upside down mirrored") << 4 << true << blue << white;
        QTest::newRow("5 transposed") << 5 << false << red << blue;
        QTest::newRow("6 a quarter clockwise") << 6 << true << blue << red;
        QTest::newRow("7 transversed") << 7 << false << white << green;
        QTest::newRow("8 a quarter anticlockwise") << 8 << true << green << white;
    }
    void exifOrientationTurnsThePicture()
    {
        QFETCH(int, orientation);
        QFETCH(bool, littleEndian);
        QFETCH(QRgb, topLeft);
        QFETCH(QRgb, topRight);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("phone.jpg"));
        QVERIFY(WriteFile(path, WithExifOrientation(EncodeJpeg(Quadrants(128, 64), JpegKind::Baseline),
                                                    orientation, littleEndian)));
        const QSize upright = orientation >= 5 ? QSize(64, 128) : QSize(128, 64);
        const JpegInfo info = ReadJpegInfo(path);
        QCOMPARE(info.orientation, orientation);
        // An XMP block (also APP1) before the EXIF one is passed over.
        const QByteArray xmp = QByteArray("http://ns.adobe.com/xap/1.0/\0<x:xmpmeta/>", 42);
        QByteArray both = WithExifOrientation(EncodeJpeg(Quadrants(16, 8), JpegKind::Baseline), orientation, littleEndian);
        both.insert(2, QByteArray("\xFF\xE1", 2) + char(0) + char(xmp.size() + 2) + xmp);
        QCOMPARE(ReadJpegInfo(both, path).orientation, orientation);
        QCOMPARE(QSize(info.width, info.height), upright);
        const QImage whole = DecodeJpeg(path, 1);
        QCOMPARE(whole.size(), upright);
        QVERIFY(Near(whole.pixel(4, 4), topLeft, 12));
        QVERIFY(Near(whole.pixel(whole.width() - 5, 4), topRight, 12));
        QCOMPARE(DecodeJpeg(path, 2).size(), upright / 2);
        QVERIFY(Near(DecodeJpeg(path, 8).pixel(0, 0), topLeft, 16));
        // A part is the same part of the whole decode (blocks at the edges included).
        for (const QRect &part : {QRect(8, 16, 24, 40), QRect(upright.width() - 20, 3, 20, 30)})
            QCOMPARE(DecodeJpegRegion(path, 1, part), whole.copy(part));
        // The picture element's natural size (Insert, "Back to the original size") and
        // what it shows and prints.
        TPicture picture(96);
        picture.LoadFromFile(path);
        QCOMPARE(picture.naturalSize(), upright);
        picture.prepare(upright / 4);
        QVERIFY(Near(picture.shownPixmap().toImage().pixel(1, 1), topLeft, 24));
        QCOMPARE(picture.ImageForSize(upright), whole);
    }
};

MIVORA_TEST(TestJpegDecoder)
#include "TestJpegDecoder.moc"
