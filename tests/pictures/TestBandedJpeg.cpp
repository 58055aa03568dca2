#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include "TestRegistry.h"
#include "common/MivoraError.h"
#include "pictures/JpegDecoder.h"
#include "pictures/PictureLoading.h"

namespace {
// Fine detail in both directions, so that a band drawn a row off or scaled on its own
// (without its neighbours) shows.
QString WriteDetailedJpeg(const QString &path, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 255) / size.width(), (y * 7) % 256, ((x / 9 + y / 5) % 2) * 200));
    image.save(path, "JPEG", 95);
    return path;
}

int MaxDifference(const QImage &a, const QImage &b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}
} // namespace

class TestBandedJpeg : public QObject
{
    Q_OBJECT
private slots:
    // Drawn band by band, the page is the one drawing the whole decoded picture gives,
    // within the clip already set, at a scale that is no whole number of rows per band.
    void bandsDrawWhatTheWholePictureDraws_data()
    {
        QTest::addColumn<QSize>("natural");
        QTest::addColumn<QRect>("target");
        QTest::addColumn<int>("bandRows");
        QTest::newRow("down to 5/8, bands of 7") << QSize(640, 480) << QRect(13, 21, 389, 287) << 7;
        QTest::newRow("full size, bands of 1") << QSize(200, 90) << QRect(5, 5, 200, 90) << 1;
        QTest::newRow("enlarged, one band") << QSize(120, 80) << QRect(0, 3, 333, 250) << 1000;
    }
    void bandsDrawWhatTheWholePictureDraws()
    {
        QFETCH(QSize, natural);
        QFETCH(QRect, target);
        QFETCH(int, bandRows);
        QTemporaryDir dir;
        const QString file = WriteDetailedJpeg(dir.filePath(QStringLiteral("p.jpg")), natural);
        const int eighths = JpegScaleEighths(natural.width(), natural.height(), target.width(), target.height());
        QImage whole;
        DecodeJpegInBands(file, eighths, 1 << 20, [&](const QImage &band, int top, QSize scaled) {
            QCOMPARE(top, 0);
            QCOMPARE(band.size(), scaled);
            whole = band.copy();
        });
        QCOMPARE(whole.size(), JpegScaledSizeEighths(natural.width(), natural.height(), eighths));
        const QRect clip(0, target.top() + 10, 1000, target.height() / 2);
        QImage expected(target.right() + 20, target.bottom() + 20, QImage::Format_RGB32);
        expected.fill(Qt::white);
        QImage got = expected;
        {
            QPainter p(&expected);
            p.setClipRect(clip);
            p.setRenderHint(QPainter::SmoothPixmapTransform, true);
            p.drawImage(QRectF(target), whole, QRectF(whole.rect()));
        }
        {
            QPainter p(&got);
            p.setClipRect(clip);
            DrawJpegInBands(p, target, file, target.size(), bandRows);
            QCOMPARE(p.clipBoundingRect().toRect(), clip);
        }
        QVERIFY2(MaxDifference(got, expected) <= 2, qPrintable(QString::number(MaxDifference(got, expected))));
        QCOMPARE(got.pixel(target.left() + 3, clip.top() - 1), qRgb(255, 255, 255));
    }

    // A file cut short is drawn as far as it decodes, as every other path draws it.
    void fileCutShortIsDrawnAsFarAsItDecodes()
    {
        QTemporaryDir dir;
        const QString file = WriteDetailedJpeg(dir.filePath(QStringLiteral("p.jpg")), {400, 300});
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.resize(f.size() / 2));
        f.close();
        QImage page(400, 300, QImage::Format_RGB32);
        page.fill(Qt::white);
        {
            QPainter p(&page);
            DrawJpegInBands(p, QRect(0, 0, 400, 300), file, {400, 300}, 16);
        }
        const QImage whole = QImage(file).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!whole.isNull());
        // Its first rows are the picture's.
        QVERIFY(MaxDifference(page.copy(0, 0, 400, 20), whole.copy(0, 0, 400, 20)) <= 2);
    }
};

MIVORA_TEST(TestBandedJpeg)
#include "TestBandedJpeg.moc"
