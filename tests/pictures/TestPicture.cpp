#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "HostilePictures.h"
#include "TestPictureFixtures.h"
#include "TestRegistry.h"
#include "common/MivoraError.h"
#include "pictures/BitmapReader.h"
#include "pictures/JpegChildDecoder.h"
#include "pictures/JpegDecoder.h"
#include "pictures/Picture.h"
#include "pictures/PictureFile.h"
#include "pictures/PictureLoading.h"

using namespace PictureFixtures;

namespace {
// A placeable WMF with an empty record list: its header, the metafile header, EOF.
QByteArray PlaceableWmf(qint16 left, qint16 top, qint16 right, qint16 bottom, quint16 inch)
{
    // The result is 46 bytes: 11 words of placeable header with its checksum, 9 words of metafile
    // header and a 3-word EOF record.
    QByteArray out;
    // WMF words are little-endian, so the low byte goes first whatever the byte order of the host.
    const auto word = [&out](quint16 v) {
        out.append(char(v & 0xFF));
        out.append(char(v >> 8));
    };
    // The two leading words are the placeable key 0x9AC6CDD7, low word first. Coordinates are
    // signed in the file; the casts to quint16 keep their bit patterns.
    const quint16 head[10] = {0xCDD7, 0x9AC6, 0, quint16(left), quint16(top), quint16(right),
                              quint16(bottom), inch, 0, 0};
    // The placeable header ends with the XOR of its first ten words. Computing it here keeps it
    // right for every frame and inch value, so a refusal is about the value under test and not
    // about a wrong checksum.
    quint16 checksum = 0;
    for (quint16 w : head) {
        word(w);
        checksum ^= w;
    }
    word(checksum);
    // The total of 12 is the 9 words of this header plus the 3 of the EOF record; the placeable
    // header is not counted. A record added below would need both the total and the largest record
    // size adjusted.
    const quint16 meta[9] = {1, 9, 0x300, 12, 0, 0, 3, 0, 0}; // 12 words in all, largest record 3
    for (quint16 w : meta)
        word(w);
    // A record starts with its length in words as a 32-bit value, low word first, followed by its
    // function number. EOF is length 3, function 0.
    word(3), word(0), word(0); // EOF record
    return out;
}
} // namespace

class TestPicture : public QObject
{
    Q_OBJECT
private:
    // Lives as long as the test object and removes its files with it, so names written by one test
    // stay visible to the following ones.
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        // Runs once before the other tests. A failed check here makes QTest skip them, so none
        // runs against a missing fixture.
        QVERIFY(m_dir.isValid());
        // TwoHalves is red on the left and blue on the right, which lets later tests tell from one
        // pixel which side was decoded. The 800 x 600 size divides evenly by 8 to 100 x 75.
        QVERIFY(WriteFile(path("photo.jpg"), EncodeJpeg(TwoHalves(800, 600), JpegKind::Baseline)));
        QVERIFY(WriteFile(path("photo-progressive.jpg"), EncodeJpeg(TwoHalves(800, 600), JpegKind::Progressive)));
        QVERIFY(TwoHalves(300, 150).save(path("halves.bmp"), "BMP"));
        QVERIFY(TwoHalves(40, 20).save(path("halves.png"), "PNG"));
    }

    void loaderFollowsTheExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        // The directory part has a dot too, so this row fails if the extension is taken from the
        // first dot of the path.
        QTest::newRow("jpg") << "a/b.c/x.jpg" << int(PictureKind::Jpeg);
        QTest::newRow("JPEG") << "X.JPEG" << int(PictureKind::Jpeg);
        QTest::newRow("Bmp") << "x.Bmp" << int(PictureKind::Bmp);
        QTest::newRow("wmf") << "x.wmf" << int(PictureKind::Wmf);
        QTest::newRow("EMF") << "x.EMF" << int(PictureKind::Emf);
        QTest::newRow("png (reader)") << "x.png" << int(PictureKind::Other);
        // The extension is neither one of the program's own kinds nor in the list passed by the
        // test, which gives None.
        QTest::newRow("xyz") << "x.xyz" << int(PictureKind::None);
        // The dot belongs to the directory; the file itself has no extension.
        QTest::newRow("no extension") << "pictures.d/photo" << int(PictureKind::None);
    }
    void loaderFollowsTheExtension()
    {
        QFETCH(QString, name);
        // The enum travels as an int so that the data column and QCOMPARE need no metatype or
        // printing support for PictureKind.
        QFETCH(int, kind);
        // The list stands for the formats the general reader offers. It turns png into Other,
        // while jpg, wmf and emf are recognised although the list lacks them.
        QCOMPARE(int(PictureKindForFileName(name, {"png", "gif", "bmp", "jpeg"})), kind);
    }

    // The first bytes choose the loader; the extension only when they say nothing.
    void loaderFollowsTheFirstBytes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("kind");        // -1: refused already by the choice
        QTest::addColumn<QString>("refusal"); // empty: it loads and draws
        const auto encoded = [](const char *format) {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            TwoHalves(40, 20).save(&buffer, format);
            return bytes;
        };
        const QByteArray jpeg = EncodeJpeg(TwoHalves(40, 20), JpegKind::Baseline);
        QTest::newRow("png saved as .jpg") << "png.jpg" << encoded("PNG") << int(PictureKind::Other) << QString();
        QTest::newRow("jpeg saved as .png") << "jpeg.png" << jpeg << int(PictureKind::Jpeg) << QString();
        QTest::newRow("bmp saved as .JPEG") << "bmp.JPEG" << encoded("BMP") << int(PictureKind::Bmp) << QString();
        QTest::newRow("tiff saved as .bmp") << "tiff.bmp" << encoded("TIFF") << int(PictureKind::Other) << QString();
        QTest::newRow("jpeg without extension") << "photo" << jpeg << int(PictureKind::Jpeg) << QString();
        QTest::newRow("wmf saved as .emf") << "wmf.emf" << PlaceableWmf(0, 0, 1440, 720, 1440)
                                           << int(PictureKind::Wmf) << QString();
        // Nothing to tell by: the extension decides, and its loader says what is wrong.
        QTest::newRow("text as .jpg") << "text.jpg" << QByteArray("hello, not a picture")
                                      << int(PictureKind::Jpeg) << "Not a JPEG file";
        QTest::newRow("BM text as .bmp") << "bm.bmp" << QByteArray("BMW and other cars")
                                         << int(PictureKind::Bmp) << "cannot be read as a BMP picture";
        QTest::newRow("phone's HEIF as .jpg") << "heif.jpg" << QByteArray("\0\0\0\x18" "ftypheic\0\0\0\0mif1heic", 24)
                                              << int(-1) << "is a HEIF picture (the kind phones save), which cannot be read";
        QTest::newRow("text as .xyz") << "text.xyz" << QByteArray("hello") << int(PictureKind::None)
                                      << "Unknown picture file extension (.xyz)";
    }
    void loaderFollowsTheFirstBytes()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(int, kind);
        QFETCH(QString, refusal);
        const QString file = path("sniff-" + name);
        QVERIFY(WriteFile(file, bytes));
        if (kind >= 0)
            QCOMPARE(int(PictureKindForFile(file, QImageReader::supportedImageFormats())), kind);
        TPicture picture(96);
        QString message;
        try {
            picture.LoadFromFile(file);
            picture.prepare(QSize(20, 10));
        } catch (const MivoraError &e) {
            message = e.message();
        }
        if (refusal.isEmpty()) {
            QVERIFY2(message.isEmpty(), qPrintable(message));
            QCOMPARE(int(picture.kind()), kind);
            QCOMPARE(picture.pixmapSize(), QSize(20, 10));
        } else {
            QVERIFY2(message.contains(refusal), qPrintable(message));
        }
    }

    void dialogFilterKeepsTheGivenEntriesAndAddsTheOthers()
    {
        // The input is unsorted, repeats gif in two cases and includes formats that have entries
        // of their own. The result must keep the fixed entries first, and list the rest once, in
        // lower case and sorted: gif, then png.
        const QString filter = PictureDialogFilter({"bmp", "jpeg", "png", "gif", "jpg", "GIF"});
        QCOMPARE(filter, QStringLiteral("All (*.jpg *.jpeg *.bmp *.emf *.wmf *.gif *.png);;"
                                        "JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;"
                                        "Bitmaps (*.bmp);;Enhanced Metafiles (*.emf);;"
                                        "Metafiles (*.wmf);;Other pictures (*.gif *.png)"));
        // With nothing left over beyond the fixed entries, the last group is dropped instead of
        // appearing with an empty pattern.
        QVERIFY(!PictureDialogFilter({"jpg", "bmp"}).contains(QStringLiteral("Other")));
    }

    void loadingGivesTheNaturalSizeOnly_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("natural");
        QTest::newRow("jpeg") << "photo.jpg" << QSize(800, 600);
        QTest::newRow("bmp") << "halves.bmp" << QSize(300, 150);
        QTest::newRow("png") << "halves.png" << QSize(40, 20);
    }
    void loadingGivesTheNaturalSizeOnly()
    {
        QFETCH(QString, name);
        QFETCH(QSize, natural);
        TPicture picture(96);
        picture.LoadFromFile(path(name));
        QCOMPARE(picture.naturalSize(), natural);
        // Loading must not decode for the screen; the natural size has to come from the header
        // alone. FullResolution() below then has to deliver that same size in real pixels.
        QCOMPARE(picture.decodeCount(), 0);
        QCOMPARE(picture.FullResolution().size(), natural);
    }

    // A file loaded again is read again once it changed, in place and with the same
    // name: a picture saved over by another program, or a file put there in its stead.
    void aFileChangedInPlaceIsReadAgain()
    {
        const QString file = path(QStringLiteral("changing.jpg"));
        QVERIFY(QImage(QSize(40, 30), QImage::Format_RGB32).save(file, "JPEG"));
        TPicture first(96);
        first.LoadFromFile(file);
        QCOMPARE(first.naturalSize(), QSize(40, 30));
        QVERIFY(QFile::remove(file));
        QVERIFY(QImage(QSize(64, 16), QImage::Format_RGB32).save(file, "JPEG"));
        TPicture second(96);
        second.LoadFromFile(file);
        QCOMPARE(second.naturalSize(), QSize(64, 16));
        // Now not a picture at all: refused as before, not taken from an earlier load.
        QVERIFY(QFile::remove(file));
        {
            QFile junk(file);
            QVERIFY(junk.open(QIODevice::WriteOnly));
            junk.write("not a picture, only some text");
        }
        TPicture third(96);
        QVERIFY_THROWS_EXCEPTION(MivoraError, third.LoadFromFile(file));
    }

    // The screen keeps the smallest DCT scale that covers the shown size and decodes
    // again only when that scale changes; a size within it is only re-scaled.
    void jpegScreenCacheDecodesOnlyWhenTheScaleChanges()
    {
        TPicture picture(96);
        picture.LoadFromFile(path("photo.jpg"));
        // Each step builds on the cache left by the one before, so the order matters and the
        // decode count is a running total.
        struct Step
        {
            QSize shown;
            QSize decoded;
            int decodes;
        };
        // A scale fits when its result covers the shown size in both directions. For 300 x 200,
        // 1/4 gives 200 x 150 and is too small, so 1/2 with 400 x 300 is taken. For 120 x 90, 1/8
        // gives 100 x 75 and falls short, so 1/4 is taken.
        const Step steps[] = {
            {{100, 75}, {100, 75}, 1},   // 1/8
            {{90, 70}, {100, 75}, 1},    // still 1/8: re-scaled only
            {{100, 75}, {100, 75}, 1},
            {{300, 200}, {400, 300}, 2}, // grows: 1/2
            {{380, 290}, {400, 300}, 2},
            {{1000, 700}, {800, 600}, 3}, // beyond natural: full
            {{120, 90}, {200, 150}, 4},   // shrinks: 1/4 frees the full decode
        };
        for (const Step &step : steps) {
            picture.prepare(step.shown);
            // The pixmap has exactly the shown size, while the decoded copy behind it may be
            // larger.
            QCOMPARE(picture.pixmapSize(), step.shown);
            QCOMPARE(picture.decodedSize(), step.decoded);
            QCOMPARE(picture.decodeCount(), step.decodes);
        }
        // Drawing uses the pixmap as it is.
        QImage canvas(120, 90, QImage::Format_RGB32);
        // White is high in both red and blue, so a pixel that draw() leaves out fails the colour
        // checks below.
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        picture.draw(painter, QRect(0, 0, 120, 90));
        painter.end();
        // Still the total of the last step: drawing at the prepared size must not start a decode.
        QCOMPARE(picture.decodeCount(), 4);
        // The halves meet at x = 60, so x = 10 is well inside the red and x = 110 well inside the
        // blue. Thresholds replace exact colours because JPEG is lossy and the picture was scaled.
        QVERIFY(qRed(canvas.pixel(10, 45)) > 180 && qBlue(canvas.pixel(10, 45)) < 80);
        QVERIFY(qBlue(canvas.pixel(110, 45)) > 180 && qRed(canvas.pixel(110, 45)) < 80);
    }

    // A picture far larger than what is on screen keeps only the visible part with a
    // margin, decoded from the part of the file it needs; the pixels are the same.
    void partShownIsAllThatIsDecoded_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("visible");
        QTest::addColumn<QRect>("kept");
        // The kept part is the visible one widened by 32 pixels on each side: x 350 - 32 = 318, y
        // 100 - 32 = 68, width 100 + 64 = 164, height 80 + 64 = 144.
        QTest::newRow("jpeg at natural size") << "photo.jpg" << QSize(800, 600) << QRect(350, 100, 100, 80)
                                              << QRect(318, 68, 164, 144);
        QTest::newRow("progressive, through the child") << "photo-progressive.jpg" << QSize(800, 600)
                                                        << QRect(350, 100, 100, 80) << QRect(318, 68, 164, 144);
        // The margin is clipped at the picture's edges, so it is added on the right and bottom
        // alone: 120 + 32 = 152 and 90 + 32 = 122.
        QTest::newRow("jpeg at a corner") << "photo.jpg" << QSize(800, 600) << QRect(0, 0, 120, 90)
                                          << QRect(0, 0, 152, 122);
        // The margin is counted in shown pixels, not file pixels: at twice the natural size it is
        // still 32 on each side.
        QTest::newRow("jpeg scaled up") << "photo.jpg" << QSize(1600, 1200) << QRect(700, 500, 200, 100)
                                        << QRect(668, 468, 264, 164);
        // The visible part touches the top edge, so the height gains one margin (200 + 32 = 232)
        // and the width gains two (200 + 64 = 264).
        QTest::newRow("bitmap") << "halves.bmp" << QSize(3000, 1500) << QRect(1400, 0, 200, 200)
                                << QRect(1368, 0, 264, 232);
    }
    void partShownIsAllThatIsDecoded()
    {
        QFETCH(QString, file);
        QFETCH(QSize, size);
        QFETCH(QRect, visible);
        QFETCH(QRect, kept);
        TPicture picture(96);
        picture.LoadFromFile(path(file));
        picture.prepare(size, visible);
        QCOMPARE(picture.shownRect(), kept);
        QCOMPARE(picture.pixmapSize(), kept.size());
        QVERIFY(picture.decodedSize().isEmpty()); // no whole-picture copy is held
        // A scroll of 20 pixels stays inside the 32-pixel margin and needs no new decode; one of
        // 300 leaves the kept part, so prepare() would have to run again.
        QVERIFY(picture.isPreparedFor(size, visible.translated(20, 20)));
        QVERIFY(!picture.isPreparedFor(size, visible.translated(300, 0)));

        // What is drawn matches the whole picture's pixels, left red and right blue.
        QImage canvas(size, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        // The target is the whole picture's rectangle although just a part is held; draw() has to
        // place that part at its own offset.
        picture.draw(painter, QRect(QPoint(0, 0), size));
        painter.end();
        // Two points near opposite corners of the visible part catch a part that is shifted or
        // wrongly scaled. For the first row they are x = 352, which must be red, and x = 447,
        // which must be blue.
        for (const QPoint &p : {visible.topLeft() + QPoint(2, 2), visible.bottomRight() - QPoint(2, 2)}) {
            const QRgb c = canvas.pixel(p);
            // Pixels within 4 of the middle are left unchecked, since scaling and JPEG compression
            // blend the two colours there.
            if (p.x() < size.width() / 2 - 4)
                QVERIFY2(qRed(c) > 180 && qBlue(c) < 80, qPrintable(QString::number(c, 16)));
            else if (p.x() > size.width() / 2 + 4)
                QVERIFY2(qBlue(c) > 180 && qRed(c) < 80, qPrintable(QString::number(c, 16)));
        }
        // Beside the kept part nothing is drawn.
        QCOMPARE(canvas.pixel(kept.right() + 2 < size.width() ? kept.right() + 2 : kept.left() - 2, kept.top()),
                 QColor(Qt::white).rgb());
        // Most of it in view: the whole picture as before.
        picture.prepare(size, QRect(QPoint(0, 0), size));
        // With everything in view the partial copy gives way to a pixmap of the full shown size,
        // so a picture can move from one mode to the other without being loaded again.
        QCOMPARE(picture.pixmapSize(), size);
        QCOMPARE(picture.shownRect(), QRect(QPoint(0, 0), size));
    }

    void jpegRegionMatchesTheWholeDecode()
    {
        // Scale 2 halves 800 x 600 to 400 x 300, and the regions below are given in those scaled
        // coordinates.
        const QImage whole = DecodeJpeg(path("photo.jpg"), 2);
        // The regions cover the top left corner, an odd-sized part across the colour edge at x =
        // 200, and the bottom right corner, where 370 + 30 = 400 and 280 + 20 = 300 end exactly at
        // the picture's edge.
        for (const QRect &r : {QRect(0, 0, 40, 30), QRect(190, 100, 21, 17), QRect(370, 280, 30, 20)}) {
            const QImage part = DecodeJpegRegion(path("photo.jpg"), 2, r);
            QCOMPARE(part.size(), r.size());
            // Keeps the largest difference in one colour channel over the region, so a failure
            // reports how far off the decode is.
            int worst = 0;
            for (int y = 0; y < r.height(); ++y)
                for (int x = 0; x < r.width(); ++x) {
                    const QRgb a = part.pixel(x, y), b = whole.pixel(r.x() + x, r.y() + y);
                    worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                      std::abs(qBlue(a) - qBlue(b))});
                }
            // A difference of up to 2 is accepted, so the region decode need not match the whole
            // one bit for bit.
            QVERIFY2(worst <= 2, qPrintable(QString::number(worst)));
        }
        // A region starting at x = 900 lies wholly outside the 800-pixel width; the answer is a
        // null image, not an exception.
        QVERIFY(DecodeJpegRegion(path("photo.jpg"), 1, QRect(900, 0, 10, 10)).isNull());
        // A progressive file gives the same part.
        const QImage progressive = DecodeJpegRegion(path("photo-progressive.jpg"), 1, QRect(390, 290, 20, 20));
        QCOMPARE(progressive.size(), QSize(20, 20));
        // The region starts at x = 390 and the colours meet at 400, so its column 2 is x = 392 on
        // the red side and column 17 is x = 407 on the blue side.
        QVERIFY(qRed(progressive.pixel(2, 10)) > 180 && qBlue(progressive.pixel(17, 10)) > 180);
    }

    // Progressive files are decoded for the screen by a child process; the picture is
    // the same, and the child's refusal reaches the caller with its message.
    void progressiveJpegComesBackFromTheChildIntact()
    {
        const QString file = path("progressive.jpg");
        const QByteArray bytes = EncodeJpeg(TwoHalves(400, 300), JpegKind::Progressive);
        QVERIFY(WriteFile(file, bytes));
        TPicture picture(96);
        picture.LoadFromFile(file);
        QVERIFY(JpegChildDecodingEnabled());
        picture.prepare(QSize(100, 75));
        QCOMPARE(picture.decodedSize(), QSize(100, 75));
        QImage canvas(100, 75, QImage::Format_RGB32);
        QPainter painter(&canvas);
        picture.draw(painter, canvas.rect());
        painter.end();
        QCOMPARE(canvas, DecodeJpeg(bytes, file, 4));

        // The child's picture must have the size the loaded header gives at that scale.
        QVERIFY(WriteFile(file, EncodeJpeg(TwoHalves(480, 300), JpegKind::Progressive)));
        QString message;
        try {
            picture.prepare(QSize(50, 37));
        } catch (const MivoraError &e) {
            message = e.message();
        }
        QVERIFY2(message.contains(QStringLiteral("gave a picture of 60 x 38 pixels instead of 50 x 38")),
                 qPrintable(message));
        QVERIFY(picture.pixmapSize().isEmpty());

        // Cut short, it is drawn as far as it goes.
        QVERIFY(WriteFile(file, bytes.left(bytes.size() / 2)));
        picture.prepare(QSize(200, 150));
        QCOMPARE(picture.pixmapSize(), QSize(200, 150));
        // Cut before its pixels, it is refused.
        QVERIFY(WriteFile(file, bytes.left(200)));
        message.clear();
        try {
            picture.prepare(QSize(100, 75));
        } catch (const MivoraError &e) {
            message = e.message();
        }
        QCOMPARE(message, QStringLiteral("The picture file %1 is damaged (Premature end of JPEG file).").arg(file));
        QVERIFY(picture.pixmapSize().isEmpty());
    }

    void bitmapIsDecodedAtTheShownSize()
    {
        TPicture picture(96);
        picture.LoadFromFile(path("halves.bmp"));
        // A bitmap has no DCT scales; shrinking decodes straight to the shown size, so the decoded
        // copy is no larger than the pixmap.
        picture.prepare(QSize(100, 50));
        QCOMPARE(picture.decodedSize(), QSize(100, 50));
        picture.prepare(QSize(600, 300)); // grows past its own size: decoded whole once
        QCOMPARE(picture.decodedSize(), QSize(300, 150));
        // One decode for the small size and one for the whole bitmap. The 100 x 50 copy cannot
        // serve 600 x 300, and enlarging beyond 300 x 150 happens from the whole copy.
        QCOMPARE(picture.decodeCount(), 2);
    }

    // A resize asks for the picture at every step; a file that failed is not read again
    // each time, only at another DCT scale or once it is loaded anew.
    void failedDecodeIsNotRepeatedUntilLoadedAgain()
    {
        const QString file = path("damaged-later.jpg");
        const QByteArray good = EncodeJpeg(TwoHalves(800, 600), JpegKind::Baseline);
        QVERIFY(WriteFile(file, good));
        TPicture picture(96);
        picture.LoadFromFile(file);
        const QByteArray damaged = good.left(400); // ends before its pixels
        QVERIFY(WriteFile(file, damaged));
        QVERIFY_THROWS_EXCEPTION(MivoraError, picture.prepare(QSize(100, 75)));
        QVERIFY(QFile::remove(file));
        QVERIFY(QDir().mkdir(file)); // reading it now would say "not a regular file"
        for (const QSize &size : {QSize(100, 75), QSize(95, 70)}) {
            QString message;
            try {
                picture.prepare(size);
            } catch (const MivoraError &e) {
                message = e.message();
            }
            QVERIFY2(message.contains(QStringLiteral("is damaged")), qPrintable(message));
            QVERIFY(picture.pixmapSize().isEmpty());
        }
        QVERIFY(QDir().rmdir(file));
        QVERIFY(WriteFile(file, good));
        picture.prepare(QSize(200, 150)); // another scale: read again
        QCOMPARE(picture.decodeCount(), 1);
        QVERIFY(WriteFile(file, damaged));
        QVERIFY_THROWS_EXCEPTION(MivoraError, picture.prepare(QSize(100, 75)));
        QVERIFY(WriteFile(file, good));
        picture.LoadFromFile(file);
        picture.prepare(QSize(100, 75));
        QCOMPARE(picture.decodeCount(), 2);
    }

    void failedLoadKeepsThePicture()
    {
        TPicture picture(96);
        picture.LoadFromFile(path("halves.png"));
        // A load must finish its checks before it replaces anything; otherwise the name or size of
        // the missing file would show up below.
        QVERIFY_THROWS_EXCEPTION(MivoraError, picture.LoadFromFile(path("missing.jpg")));
        QCOMPARE(picture.fileName(), path("halves.png"));
        QCOMPARE(picture.naturalSize(), QSize(40, 20));
    }

    void printingGetsTheFullJpeg()
    {
        // Takes the file directly, without a TPicture, so no screen scale can reduce what is
        // printed.
        const QImage full = LoadJpegAsBitmap(path("photo.jpg"));
        QCOMPARE(full.size(), QSize(800, 600));
    }

    // Every row gives its message at once; a FIFO would block a plain open for ever.
    // Qt's reader says only "Unknown error" for these; each refusal says what is wrong.
    void refusedBitmapsSayWhatIsWrong_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QString>("problem");
        QByteArray good;
        {
            QBuffer buffer(&good);
            buffer.open(QIODevice::WriteOnly);
            TwoHalves(8, 8).save(&buffer, "BMP");
        }
        const auto with = [&](int at, QByteArray value) {
            QByteArray b = good;
            return b.replace(at, value.size(), value);
        };
        const auto le32 = [](qint32 v) { return QByteArray(reinterpret_cast<const char *>(&v), 4); };
        const auto le16 = [](qint16 v) { return QByteArray(reinterpret_cast<const char *>(&v), 2); };
        QTest::newRow("no mark") << with(0, "XY") << QByteArray("bmp") << "does not start with the bitmap mark";
        QTest::newRow("short") << good.left(20) << QByteArray("bmp") << "shorter than a bitmap header";
        QTest::newRow("header size") << with(14, le32(77)) << QByteArray("bmp") << "unknown size of 77 bytes";
        QTest::newRow("zero width") << with(18, le32(0)) << QByteArray("bmp") << "a size of 0 x 8 pixels";
        QTest::newRow("planes") << with(26, le16(3)) << QByteArray("bmp") << "3 colour planes";
        QTest::newRow("bits") << with(28, le16(7)) << QByteArray("bmp") << "7 bits per pixel";
        QTest::newRow("rle8 at 24 bits") << with(30, le32(1)) << QByteArray("bmp") << "compressed for 8 bits per pixel but has 24";
        QTest::newRow("jpeg inside") << with(30, le32(4)) << QByteArray("bmp") << "holds a JPEG inside";
        QTest::newRow("compression") << with(30, le32(9)) << QByteArray("bmp") << "compression method (9) is unknown";
        QTest::newRow("pixels outside") << with(10, le32(100000)) << QByteArray("bmp") << "start at byte 100000";
        QTest::newRow("no pixels") << good.left(54 + 10) << QByteArray("bmp") << "it is cut short";
        QByteArray png;
        {
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            TwoHalves(8, 8).save(&buffer, "PNG");
        }
        QTest::newRow("png damaged") << png.left(40) << QByteArray("png") << "PNG";
        QTest::newRow("not a png") << QByteArray(64, 'x') << QByteArray("png") << "PNG";
        QByteArray longChunk = png;
        longChunk.replace(33, 4, QByteArray("\x70\x00\x00\x00", 4)); // the chunk after IHDR
        QTest::newRow("png chunk past the end") << longChunk << QByteArray("png")
                                                << "chunk claims 1879048192 bytes, more than the file holds";
        // A damaged chunk type, of bytes that are no letters, among them a '%'.
        QByteArray oddChunk = longChunk;
        oddChunk.replace(37, 4, QByteArray("%1\x00\x7F", 4));
        QTest::newRow("png chunk of no letters") << oddChunk << QByteArray("png")
                                                 << "its 0x2531007F chunk claims 1879048192 bytes, more than the file holds";
    }
    void refusedBitmapsSayWhatIsWrong()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, format);
        QFETCH(QString, problem);
        const QString file = path("refused." + QString::fromLatin1(format));
        QVERIFY(WriteFile(file, bytes));
        TPicture picture(96);
        QString message;
        try {
            picture.LoadFromFile(file);
            picture.prepare(QSize(4, 4));
        } catch (const MivoraError &e) {
            message = e.message();
        }
        QVERIFY2(message.startsWith(QStringLiteral("The picture file %1 cannot be read as a %2 picture: ")
                                        .arg(file, QString::fromLatin1(format).toUpper())),
                 qPrintable(message));
        QVERIFY2(message.contains(problem), qPrintable(message));
        QVERIFY2(!message.contains("Unknown error"), qPrintable(message));
    }

    // A damaged 8-bit bitmap whose pixels name colours past its colour table: Qt's own
    // scaling and painting read such a table unchecked.
    void bitmapPixelsPastTheColourTableDrawSafely()
    {
        const QString file = path("past-table.bmp");
        QVERIFY(WriteFile(file, QByteArray::fromBase64("Qk1eAAAAAAAAADYAAAAoAAAABAAAAAMAAAABAAgAAAAAADYAAAAo"
                                                       "AAAEAAAAAAMAAAAAAAA2AAAAKAAABAAAAAADAAAAAAAAAABCoA==")));
        TPicture picture(96);
        picture.LoadFromFile(file);
        // The odd size forces scaling, and the later prepare at natural size goes through plain
        // painting. The colours of the last drawing are not compared; the test is that both paths
        // run to the end.
        picture.prepare(QSize(37, 23));
        QCOMPARE(picture.pixmapSize(), QSize(37, 23));
        picture.prepare(picture.naturalSize());
        QImage canvas(picture.naturalSize(), QImage::Format_RGB32);
        QPainter painter(&canvas);
        picture.draw(painter, canvas.rect());
    }

    // GIFs whose logical screen is wider than their one frame: the header tells the frame's
    // size, Qt's reader gives back the screen (4096 and 8192 pixels wide).
    void gifWiderThanItsFrameComesBackAtTheSizeAsked_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("frame off the screen") << QByteArray("R0lGOP8AABAXAAAsUCwgAAAEBQAABQAAAAAAAAAAAAAAOw==");
        QTest::newRow("frame at the corner") << QByteArray("R0lGODn/ACAXAAgAACwAAAAAJQAIAAAAADU=");
    }

    void gifWiderThanItsFrameComesBackAtTheSizeAsked()
    {
        QFETCH(QByteArray, bytes);
        QByteArray data = QByteArray::fromBase64(bytes);
        QBuffer first(&data);
        first.open(QIODevice::ReadOnly);
        // The size comes from the header through one device, and the decodes below are held to it,
        // as when a picture is loaded first and prepared later.
        const QSize natural = ReadBitmapSize(first, "gif", QStringLiteral("wide.gif"));
        // An invalid QSize() asks for the natural size. Each pass opens a fresh buffer, because
        // reading moves the device's position.
        for (const QSize &asked : {QSize(37, 23), natural, QSize()}) {
            QBuffer device(&data);
            device.open(QIODevice::ReadOnly);
            const QImage image = DecodeBitmap(device, "gif", QStringLiteral("wide.gif"), natural, asked);
            QCOMPARE(image.size(), asked.isValid() ? asked : natural);
        }
    }

    // An 82-byte RLE bitmap that declares 14000 x 14000 pixels (784 MB decoded) is within
    // the pixel cap but over one picture's memory budget: the child decodes it and hands
    // back only the size shown; the whole picture is refused with the budget named.
    void bitmapOverTheMemoryBudgetComesBackScaledFromTheChild()
    {
        const QString file = path("bomb.bmp");
        QVERIFY(WriteFile(file, HostilePictures::RleBomb(14000, 14000)));
        TPicture picture(96);
        picture.LoadFromFile(file);
        QCOMPARE(picture.naturalSize(), QSize(14000, 14000));
        // Guards the premise: 14000 x 14000 is 196 million pixels, below the cap of 200
        // megapixels, yet at 4 bytes each far above the budget. Were the budget raised past that,
        // the refusal below would no longer be tested.
        QVERIFY(DecodedPictureBytes(14000, 14000) > kMaxDecodedPictureBytes);
        picture.prepare(QSize(70, 70));
        QCOMPARE(picture.decodedSize(), QSize(70, 70));
        // The centre must have the bitmap's exact colour, so a blank picture of the right size
        // does not pass.
        QCOMPARE(QColor(picture.shownPixmap().toImage().pixel(35, 35)), QColor(0x33, 0x66, 0x99));
        try {
            picture.FullResolution();
            QFAIL("no error");
        } catch (const MivoraError &e) {
            QVERIFY2(e.message().contains("the limit for one picture is 128 MB"), qPrintable(e.message()));
        }
        // A scaled copy at any affordable size is still possible after the full one was refused.
        QCOMPARE(picture.ImageForSize(QSize(300, 200)).size(), QSize(300, 200));
        // At its natural size only the part in view comes back from the child.
        picture.prepare(picture.naturalSize(), QRect(0, 0, 100, 100));
        // The part in view plus the 32-pixel margin, clipped at the top left corner: 100 + 32 =
        // 132 each way.
        QCOMPARE(picture.shownRect(), QRect(0, 0, 132, 132));
        QCOMPARE(picture.pixmapSize(), QSize(132, 132));
    }

    // The worker-thread path gives the same picture and the same failures as prepare().
    void preparingOnAWorkerGivesThePictureOrItsMessage()
    {
        TPicture picture(96);
        picture.LoadFromFile(path("photo.jpg"));
        picture.prepareAsync(QSize(100, 75));
        QVERIFY(picture.isPending());
        QVERIFY(picture.shownPixmap().isNull());
        // The spy is connected after the decode has started, so the signal has to arrive through
        // the event loop, which first runs inside wait().
        QSignalSpy prepared(&picture, &TPicture::prepared);
        QVERIFY(prepared.wait(10000));
        QVERIFY(!picture.isPending());
        QCOMPARE(picture.pixmapSize(), QSize(100, 75));
        QCOMPARE(picture.decodedSize(), QSize(100, 75));
        // The 1/8 copy of 100 x 75 covers 90 x 70, so rescaling is enough and no worker is
        // started.
        picture.prepareAsync(QSize(90, 70)); // same DCT scale: made at once
        QVERIFY(!picture.isPending());
        QCOMPARE(picture.pixmapSize(), QSize(90, 70));

        const QString file = path("costly.wmf");
        QVERIFY(WriteFile(file, HostilePictures::WmfWidePolyline(32000, 200)));
        picture.LoadFromFile(file);
        picture.prepareAsync(picture.naturalSize());
        QVERIFY(picture.isPending());
        // Polls while events are processed. A failed decode must end the pending state too, or a
        // view would wait without end.
        QTRY_VERIFY_WITH_TIMEOUT(!picture.isPending(), 20000);
        // There is no caller to throw to once the work is done on a worker, so the text is fetched
        // from the picture afterwards.
        QVERIFY2(picture.failureMessage().contains("million pixel operations"),
                 qPrintable(picture.failureMessage()));
        QVERIFY(picture.shownPixmap().isNull());
        // A picture loaded while a decode runs never receives the old file's pixels.
        picture.LoadFromFile(path("photo.jpg"));
        // The second load follows at once, while the result for the photo is still outstanding.
        // Had that result been accepted, the decoded size would be 100 x 75 and not 40 x 20.
        picture.prepareAsync(QSize(100, 75));
        picture.LoadFromFile(path("halves.png"));
        picture.prepareAsync(QSize(40, 20));
        QTRY_VERIFY_WITH_TIMEOUT(!picture.isPending(), 10000);
        QCOMPARE(picture.decodedSize(), QSize(40, 20));
        // The costly metafile's message has to be gone as well, since later loads succeeded.
        QVERIFY(picture.failureMessage().isEmpty());
    }

    void badPicturesGiveAClearMessage_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("exact");
        const QString missing = path("missing.jpg");
        // With exact set, the whole message must match; the other rows need the given text and the
        // file's path somewhere in it.
        QTest::newRow("missing") << missing << QStringLiteral("Cannot open file %1").arg(missing) << true;
        // This file is not created by the test: the extension alone decides, and the answer is not
        // "Cannot open file".
        QTest::newRow("unknown extension")
            << path("notes.xyz") << QStringLiteral("Unknown picture file extension (.xyz)") << true;
        QTest::newRow("fifo") << path("pipe.jpg") << QStringLiteral("it is not a regular file") << false;
        QTest::newRow("/dev/zero") << path("zero.bmp") << QStringLiteral("it is not a regular file") << false;
        QTest::newRow("directory") << path("folder.jpg") << QStringLiteral("it is not a regular file") << false;
        QTest::newRow("too large") << path("huge.jpg") << QStringLiteral("the limit is 256 MiB") << false;
        QTest::newRow("empty jpeg") << path("empty.jpg") << QStringLiteral("Empty input file") << false;
        QTest::newRow("65500 x 65500")
            << path("claims.jpg") << QStringLiteral("the limit is 200 megapixels") << false;
        // 16000 x 14000 is 224 megapixels and so just over the cap, while 14000 x 14000, with 196,
        // passes it in the memory budget test.
        QTest::newRow("bmp claiming 16000 x 14000")
            << path("claims.bmp") << QStringLiteral("the limit is 200 megapixels") << false;
        QTest::newRow("garbage bmp") << path("garbage.bmp") << QStringLiteral("cannot be read as a BMP picture")
                                     << false;
        // The metafile route: only that it refuses them with a message naming the file.
        QTest::newRow("wmf with Inch = 0") << path("inch0.wmf") << QString() << false;
        QTest::newRow("wmf with a zero-height frame") << path("flat.wmf") << QString() << false;
        QTest::newRow("garbage emf") << path("garbage.emf") << QString() << false;
    }
    void badPicturesGiveAClearMessage()
    {
        // QTest calls this function once per row, but the files are made once: a second mkfifo or
        // mkdir on the same name would fail. The flag is set before the work, so a failed step is
        // not repeated for each row.
        static bool made = false;
        if (!made) {
            made = true;
            QVERIFY(::mkfifo(QFile::encodeName(path("pipe.jpg")).constData(), 0600) == 0);
            // A symbolic link with a picture's extension. The check has to look at the link's
            // target, a character device that can be read without end.
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path("zero.bmp")));
            QVERIFY(QDir().mkdir(path("folder.jpg")));
            const int fd = ::open(QFile::encodeName(path("huge.jpg")).constData(), O_CREAT | O_WRONLY, 0600);
            // One byte over the limit. ftruncate sets the length without writing data, so the file
            // takes hardly any disk space.
            QVERIFY(fd >= 0 && ::ftruncate(fd, kMaxPictureFileBytes + 1) == 0); // sparse
            ::close(fd);
            QVERIFY(WriteFile(path("empty.jpg"), {}));
            QVERIFY(WriteFile(path("claims.jpg"),
                              WithClaimedSize(EncodeJpeg(TwoHalves(16, 16), JpegKind::Baseline), 65500, 65500)));
            QByteArray bmp;
            {
                QBuffer buffer(&bmp);
                buffer.open(QIODevice::WriteOnly);
                QVERIFY(TwoHalves(8, 8).save(&buffer, "BMP"));
            }
            // The file keeps the pixel data of an 8 x 8 bitmap, so the refusal has to come from
            // the declared size.
            const qint32 wide = 16000, high = 14000;
            bmp.replace(18, 4, reinterpret_cast<const char *>(&wide), 4); // little-endian width
            bmp.replace(22, 4, reinterpret_cast<const char *>(&high), 4); // and height
            QVERIFY(WriteFile(path("claims.bmp"), bmp));
            QVERIFY(WriteFile(path("garbage.bmp"), QByteArray("BM this is not a bitmap at all")));
            QVERIFY(WriteFile(path("inch0.wmf"), PlaceableWmf(0, 0, 1000, 500, 0)));
            // Top and bottom are both 100, so the frame has no height although its width and inch
            // value are usable.
            QVERIFY(WriteFile(path("flat.wmf"), PlaceableWmf(0, 100, 1000, 100, 1440)));
            QVERIFY(WriteFile(path("garbage.emf"), QByteArray(200, char(0x5A))));
        }
        QFETCH(QString, file);
        QFETCH(QString, message);
        QFETCH(bool, exact);
        TPicture picture(96);
        QString got;
        try {
            picture.LoadFromFile(file);
            picture.prepare(QSize(50, 50));
        } catch (const MivoraError &e) {
            got = e.message();
        }
        if (exact)
            QCOMPARE(got, message);
        else
            QVERIFY2(got.contains(message) && got.contains(file), qPrintable(got));
        // After a refusal the new TPicture holds no picture.
        QVERIFY(picture.isEmpty());
    }
};

// The .moc include has to come after the class, because Q_OBJECT is used in a source file and
// moc's code needs the full definition.
MIVORA_TEST(TestPicture)
#include "TestPicture.moc"
