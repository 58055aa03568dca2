#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "HostilePictures.h"
#include "TestPictureFixtures.h"
#include "TestRegistry.h"
#include "common/MivoraError.h"
#include "pictures/DecoderMemory.h"
#include "pictures/PictureFile.h"
#include "pictures/PictureVerdict.h"
#include "pictures/Picture.h"
#include "pictures/RowScaling.h"

namespace {

// Four blocks of one colour each, so that a scale by a whole factor gives exact colours.
QImage quadrants(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, x < width / 2 ? (y < height / 2 ? qRgb(200, 0, 0) : qRgb(0, 0, 200))
                                               : (y < height / 2 ? qRgb(0, 160, 0) : qRgb(250, 250, 250)));
    return image;
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// An RLE8 bitmap of width x height (bottom row first): the bottom half runs of colour 1,
// the top half a delta over its first rows, then runs of colour 0.
QByteArray rleHalves(int width, int height)
{
    using HostilePictures::Put16;
    using HostilePictures::Put32;
    QByteArray pixels;
    for (int y = 0; y < height; ++y) {
        for (int left = width; left > 0; left -= 255)
            pixels.append(char(std::min(left, 255))).append(char(y < height / 2 ? 1 : 0));
        pixels.append(char(0)).append(char(0));
    }
    pixels.append(char(0)).append(char(1));
    QByteArray out("BM");
    Put32(out, 14 + 40 + 8 + pixels.size());
    Put32(out, 0);
    Put32(out, 14 + 40 + 8);
    for (qint64 v : {qint64(40), qint64(width), qint64(height)})
        Put32(out, v);
    Put16(out, 1);
    Put16(out, 8);
    for (qint64 v : {qint64(1), qint64(pixels.size()), qint64(2835), qint64(2835), qint64(2), qint64(0)})
        Put32(out, v);
    Put32(out, 0x00cc0000); // colour 0: red (BGR order in the file)
    Put32(out, 0x000000cc); // colour 1: blue
    return out + pixels;
}

} // namespace

// The common memory of the decoding children, and the decoders that keep one child small
// by reading a picture row by row.
class TestDecoderMemory : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void reservationsWaitUntilTheyFit()
    {
        DecoderMemoryLedger ledger(1000);
        auto held = ledger.reserve(700);
        QCOMPARE(ledger.inUse(), 700);
        QCOMPARE(ledger.tryReserve(400).bytes(), 0);
        std::atomic<bool> got{false};
        std::thread waiter([&] {
            auto mine = ledger.reserve(400);
            got = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        QVERIFY(!got.load());
        held.release();
        waiter.join();
        QVERIFY(got.load());
        QCOMPARE(ledger.inUse(), 0);
        QCOMPARE(ledger.peak(), 700);
        // One request larger than the whole ledger runs, alone.
        {
            auto huge = ledger.reserve(5000);
            QCOMPARE(huge.bytes(), 5000);
            QCOMPARE(ledger.tryReserve(1).bytes(), 0);
        }
        QCOMPARE(ledger.inUse(), 0);
    }

    void manyDecodersNeverHoldMoreThanTheLedger()
    {
        DecoderMemoryLedger ledger(1000);
        std::atomic<int> running{0};
        std::atomic<int> most{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < 12; ++i)
            threads.emplace_back([&] {
                auto r = ledger.reserve(300);
                const int now = ++running;
                for (int m = most.load(); now > m && !most.compare_exchange_weak(m, now);)
                    ;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                --running;
            });
        for (std::thread &t : threads)
            t.join();
        QVERIFY(ledger.peak() <= 1000);
        QCOMPARE(most.load(), 3);
        QCOMPARE(ledger.inUse(), 0);
    }

    void costsOfChildDecodes_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QSize>("natural");
        QTest::addColumn<bool>("progressive");
        QTest::addColumn<double>("samples");
        QTest::addColumn<int>("bytesPerPixel");
        QTest::addColumn<bool>("fits");
        // Read row by row: only rows and the target, whatever the size.
        QTest::newRow("png 14000^2") << QByteArray("png") << QSize(14000, 14000) << false << 3.0 << 0 << true;
        QTest::newRow("baseline jpeg 14000^2") << QByteArray("jpeg") << QSize(14000, 14000) << false << 3.0 << 0 << true;
        // Whole-picture buffers, by the samples of its components.
        QTest::newRow("progressive jpeg 14000^2") << QByteArray("jpeg") << QSize(14000, 14000) << true << 1.5 << 0 << false;
        QTest::newRow("progressive jpeg 24 MP 4:4:4") << QByteArray("jpeg") << QSize(6000, 4000) << true << 3.0 << 0 << true;
        QTest::newRow("progressive jpeg 60 MP 4:2:0") << QByteArray("jpeg") << QSize(9000, 6700) << true << 1.5 << 0 << true;
        QTest::newRow("progressive jpeg 60 MP 4:4:4") << QByteArray("jpeg") << QSize(9000, 6700) << true << 3.0 << 0 << false;
        QTest::newRow("tiff 14000^2") << QByteArray("tiff") << QSize(14000, 14000) << false << 3.0 << 0 << false;
        QTest::newRow("gif 7000^2 of a palette") << QByteArray("gif") << QSize(7000, 7000) << false << 3.0 << 1 << true;
        QTest::newRow("tiff 7000^2 of 64-bit pixels") << QByteArray("tiff") << QSize(7000, 7000) << false << 3.0 << 8 << false;
    }
    void costsOfChildDecodes()
    {
        QFETCH(QByteArray, format);
        QFETCH(QSize, natural);
        QFETCH(bool, progressive);
        QFETCH(double, samples);
        QFETCH(int, bytesPerPixel);
        QFETCH(bool, fits);
        const ChildDecodeCost cost = EstimateChildDecode(format, natural, QSize(400, 400), progressive, samples, bytesPerPixel);
        QCOMPARE(cost.fits, fits);
        QCOMPARE(cost.fits, cost.bytes <= kMaxChildDecodeBytes);
        if (!fits)
            QVERIFY(ChildDecodeTooLargeMessage("p", natural, cost.bytes)
                        .contains(QStringLiteral("%1 x %2 pixels").arg(natural.width()).arg(natural.height())));
    }

    // The markers of a JPEG tell its scans, whether it is whole, and the samples per pixel
    // its coefficient buffers hold, without decoding it.
    void jpegMarkersTellScansAndSamples_data()
    {
        using namespace PictureFixtures;
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("leastScans");
        QTest::addColumn<int>("mostScans");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<double>("samples");
        const QByteArray colour = EncodeJpeg(TwoHalves(64, 48), JpegKind::Baseline);
        QTest::newRow("baseline 4:2:0") << colour << 1 << 1 << true << 1.5;
        QTest::newRow("progressive") << EncodeJpeg(TwoHalves(64, 48), JpegKind::Progressive) << 2 << 20 << true << 1.5;
        QTest::newRow("grey") << EncodeJpeg(TwoHalves(64, 48), JpegKind::Grey) << 1 << 1 << true << 1.0;
        QTest::newRow("1891 scans") << EncodeJpeg(TwoHalves(16, 16), JpegKind::ManyScansColour) << 501 << 501 << false
                                    << 1.5;
        QTest::newRow("cut short") << colour.left(colour.size() - 40) << 1 << 1 << false << 1.5;
    }
    void jpegMarkersTellScansAndSamples()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, leastScans);
        QFETCH(int, mostScans);
        QFETCH(bool, complete);
        QFETCH(double, samples);
        const QString file = m_dir.filePath(QStringLiteral("markers.jpg"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
        out.close();
        bool whole = !complete;
        double perPixel = 0;
        const int scans = CountJpegScans(file, 500, &whole, &perPixel);
        QVERIFY2(scans >= leastScans && scans <= mostScans, qPrintable(QString::number(scans)));
        QCOMPARE(whole, complete);
        QCOMPARE(perPixel, samples);
    }

    // Each row decoder gives the picture Qt gives, scaled by a whole factor, and its
    // parts exactly.
    void rowDecodersScaleAsTheRowsCome_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("format");
        const QImage image = quadrants(80, 60);
        QTest::newRow("png rgb") << encoded(image, "PNG") << QByteArray("png");
        QTest::newRow("png grey") << encoded(image.convertToFormat(QImage::Format_Grayscale8), "PNG") << QByteArray("png");
        QTest::newRow("png 16-bit") << encoded(image.convertToFormat(QImage::Format_RGBA64), "PNG") << QByteArray("png");
        QTest::newRow("png palette")
            << encoded(image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither), "PNG") << QByteArray("png");
        QTest::newRow("bmp 8-bit")
            << encoded(image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither), "BMP") << QByteArray("bmp");
        QTest::newRow("bmp rle8") << rleHalves(80, 60) << QByteArray("bmp");
    }
    void rowDecodersScaleAsTheRowsCome()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, format);
        QImage reference = QImage::fromData(bytes, format.constData()).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!reference.isNull());
        const auto decode = [&](const QSize &target, const QRect &clip) {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            const QImage out = format == "png" ? DecodePngByRows(buffer, "p", target, clip)
                                               : DecodePaletteBmpByRows(buffer, "b", target, clip);
            return out.convertToFormat(QImage::Format_RGB32);
        };
        const QImage small = decode(QSize(8, 6), QRect());
        QCOMPARE(small.size(), QSize(8, 6));
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x)
                QCOMPARE(QColor(small.pixel(x, y)), QColor(reference.pixel(x * 10 + 5, y * 10 + 5)));
        // A part at full size is the same part of the whole; the right half of a scaled one too.
        QCOMPARE(decode(QSize(80, 60), QRect(30, 20, 30, 25)), reference.copy(30, 20, 30, 25));
        QCOMPARE(decode(QSize(8, 6), QRect(4, 0, 4, 6)), small.copy(4, 0, 4, 6));
        // Enlarged: the size asked for.
        QCOMPARE(decode(QSize(160, 90), QRect()).size(), QSize(160, 90));
    }

    // The blank rows a compressed bitmap leaves out are given as one run: the result is
    // the same as row by row, for runs that start and end inside cells, shrunk, enlarged
    // and clipped.
    void repeatedRowsScaleAsRowByRow_data()
    {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<QSize>("target");
        QTest::addColumn<QRect>("clip");
        QTest::newRow("shrunk, uneven cells") << QSize(7, 61) << QSize(3, 9) << QRect();
        QTest::newRow("shrunk and clipped") << QSize(7, 61) << QSize(5, 13) << QRect(1, 4, 3, 5);
        QTest::newRow("taller, narrower") << QSize(9, 20) << QSize(4, 45) << QRect();
        QTest::newRow("enlarged") << QSize(5, 20) << QSize(11, 23) << QRect();
        QTest::newRow("enlarged and clipped") << QSize(5, 20) << QSize(11, 43) << QRect(3, 1, 5, 21);
    }
    void repeatedRowsScaleAsRowByRow()
    {
        QFETCH(QSize, source);
        QFETCH(QSize, target);
        QFETCH(QRect, clip);
        std::vector<QRgb> varied(std::size_t(source.width()));
        std::vector<QRgb> blank(std::size_t(source.width()), qRgba(40, 80, 120, 255));
        RowScaler byRow(source, target, clip);
        RowScaler byRun(source, target, clip);
        int y = 0;
        // Rows of their own, then a run; the run's lengths fall across cell borders.
        for (const int run : {5, 1, 17, 0, 3, 60}) {
            for (int x = 0; x < source.width(); ++x)
                varied[std::size_t(x)] = qRgba((x * 37 + y * 11) % 256, (y * 53) % 256, 200, 255 - y % 7);
            byRow.addRow(varied.data());
            byRun.addRow(varied.data());
            for (int i = 0; i < run; ++i)
                byRow.addRow(blank.data());
            byRun.addRows(blank.data(), run);
            y += 1 + run;
        }
        QCOMPARE(byRun.rowsAdded(), byRow.rowsAdded());
        QCOMPARE(byRun.rowsAdded(), source.height());
        const QImage expected = byRow.take();
        QCOMPARE(expected.size(), clip.isValid() ? clip.size() : target);
        QCOMPARE(byRun.take(), expected);
    }

    void damagedAndOtherFilesAreRefusedOrLeftToQt()
    {
        QByteArray png = encoded(quadrants(80, 60), "PNG");
        png.chop(40);
        QBuffer buffer(&png);
        buffer.open(QIODevice::ReadOnly);
        try {
            DecodePngByRows(buffer, "cut.png", QSize(8, 6));
            QFAIL("no error");
        } catch (const MivoraError &e) {
            QVERIFY2(e.message().startsWith("The picture file cut.png is damaged: "), qPrintable(e.message()));
        }
        // A 24-bit bitmap is not one of a palette: the caller decodes it otherwise.
        QByteArray rgb = encoded(quadrants(80, 60), "BMP");
        QBuffer other(&rgb);
        other.open(QIODevice::ReadOnly);
        QVERIFY(DecodePaletteBmpByRows(other, "rgb.bmp", QSize(8, 6)).isNull());
    }

    // Pictures over the editor's budget come back from the child at the size shown,
    // decoded row by row there.
    void bombsAreShownFromTheChild_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("grey png 6000^2") << HostilePictures::PngBomb(6000, 6000) << "grey.png" << QColor(0x80, 0x80, 0x80);
        QTest::newRow("16-bit png 6000^2") << HostilePictures::PngBomb(6000, 6000, true) << "deep.png"
                                           << QColor(0x80, 0x80, 0x80);
        QTest::newRow("rle8 bmp 14000^2") << HostilePictures::RleBomb(14000, 14000) << "rle.bmp" << QColor(0x33, 0x66, 0x99);
    }
    void bombsAreShownFromTheChild()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        QFETCH(QColor, colour);
        const QString file = m_dir.filePath(name);
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
        out.close();
        TPicture picture(96);
        picture.LoadFromFile(file);
        QVERIFY(DecodedPictureBytes(picture.Width(), picture.Height()) > kMaxDecodedPictureBytes);
        picture.prepare(QSize(70, 70));
        QCOMPARE(picture.decodedSize(), QSize(70, 70));
        QCOMPARE(QColor(picture.shownPixmap().toImage().pixel(35, 35)), colour);
        QCOMPARE(DecoderMemory().inUse(), 0);
    }
};

MIVORA_TEST(TestDecoderMemory)
#include "TestDecoderMemory.moc"
