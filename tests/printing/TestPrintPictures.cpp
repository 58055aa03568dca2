#include <QFile>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "PrintTestSupport.h"
#include "TestRegistry.h"
#include "printing/CoverPrintOut.h"
#include "printing/PrintPictures.h"

using namespace PrintTest;

namespace {
// Pictures of many colours and sizes, overlapping on every cover (so that an order
// mixed up by the threads shows), one of them a photo shown at full scale (embedded in a
// PDF as it is), one missing and one damaged.
CoverDocument ManyPictures(const QTemporaryDir &dir)
{
    CoverDocument doc;
    for (int i = 0; i < 24; ++i) {
        const QColor color = QColor::fromHsv(i * 15, 200, 90 + (i % 5) * 30);
        const QString file = WriteJpeg(dir.filePath(QStringLiteral("p%1.jpg").arg(i)),
                                       QSize(200 + 97 * i, 150 + 61 * i), color);
        ImageSlotRecord &s = doc.ImageSlots[size_t(i)];
        s.ImageFileName = file;
        s.ImageType = 4;
        s.Cover = quint8(i % 2 == 0 ? CoverKind::Front : (i % 3 == 0 ? CoverKind::Inside : CoverKind::Back));
        s.XPosInches = 0.2f * float(i % 6);
        s.YPosInches = 0.3f * float(i % 4);
        s.WidthInches = 1.5f + 0.1f * float(i);
        s.HeightInches = 1.2f + 0.05f * float(i);
        s.Order = 24 - i;
    }
    doc.ImageSlots[5].FitStyle = 1;
    doc.ImageSlots[24] = doc.ImageSlots[3];
    doc.ImageSlots[24].ImageFileName = dir.filePath(QStringLiteral("missing.jpg"));
    QFile damaged(dir.filePath(QStringLiteral("damaged.jpg")));
    if (damaged.open(QIODevice::WriteOnly))
        damaged.write(QByteArray("\xFF\xD8\xFF\xE0 not a picture", 19));
    doc.ImageSlots[25] = doc.ImageSlots[4];
    doc.ImageSlots[25].ImageFileName = damaged.fileName();
    doc.ImageSlots[26] = doc.ImageSlots[6];
    doc.ImageSlots[26].ImageFileName = WriteJpeg(dir.filePath(QStringLiteral("photo.jpg")), {400, 300}, Qt::darkCyan);
    doc.ImageSlots[26].WidthInches = 400 / 300.0f;
    doc.ImageSlots[26].HeightInches = 300 / 300.0f;
    return doc;
}

QByteArray PdfOf(const CoverDocument &doc, const QString &path, int threads)
{
    TPrintOptions options;
    options.decodeThreads = threads;
    PdfFileDevice device(path, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()), 300);
    PrintCover(cpAll, doc, QString(), device, options);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The one thing that differs between two runs: the time of writing.
QByteArray WithoutDates(const QByteArray &pdf)
{
    const QString text = QString::fromLatin1(pdf);
    static const QRegularExpression dates(QStringLiteral("D:[0-9]{14}[^)]*\\)|[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9:.+\\-Z]*"));
    return QString(text).replace(dates, QString()).toLatin1();
}
} // namespace

class TestPrintPictures : public QObject
{
    Q_OBJECT
private slots:
    // The pictures are loaded by several threads and drawn in the print-out's order: the
    // pages, the pictures left out (and their order) and the PDF's bytes are those one
    // thread gives.
    void severalThreadsPrintWhatOneDoes_data()
    {
        QTest::addColumn<int>("threads");
        QTest::addColumn<int>("copies");
        QTest::newRow("2 threads") << 2 << 1;
        QTest::newRow("8 threads, 2 copies") << 8 << 2;
    }
    void severalThreadsPrintWhatOneDoes()
    {
        QFETCH(int, threads);
        QFETCH(int, copies);
        QTemporaryDir dir;
        const CoverDocument doc = ManyPictures(dir);
        std::vector<QImage> pages[2];
        QStringList skipped[2];
        for (int run = 0; run < 2; ++run) {
            RasterPrintDevice device(150, QSize(1754, 1240), QPoint(20, 20));
            TPrintOptions options;
            options.Copies = copies;
            options.decodeThreads = run == 0 ? 1 : threads;
            skipped[run] = PrintCover(cpAll, doc, QString(), device, options).skippedPictures;
            pages[run] = device.pages();
        }
        QCOMPARE(int(pages[1].size()), 2 * copies);
        for (size_t p = 0; p < pages[0].size(); ++p)
            QVERIFY2(pages[0][p] == pages[1][p], qPrintable(QStringLiteral("page %1").arg(p)));
        QCOMPARE(skipped[1], skipped[0]);
        QCOMPARE(skipped[0].size(), 2);
        QVERIFY(skipped[0].join(QLatin1Char(' ')).contains(QStringLiteral("missing.jpg")));

        const QByteArray one = WithoutDates(PdfOf(doc, dir.filePath(QStringLiteral("one.pdf")), 1));
        const QByteArray several = WithoutDates(PdfOf(doc, dir.filePath(QStringLiteral("several.pdf")), threads));
        QVERIFY(one.size() > 10000);
        QVERIFY(one == several);
    }

    // However little may be held ahead, every picture comes, in order, and none is lost.
    void queueHandsOutInOrderWithinAnyBudget_data()
    {
        QTest::addColumn<qint64>("budget");
        QTest::addColumn<bool>("progressive");
        QTest::newRow("nothing ahead") << qint64(0) << false;
        QTest::newRow("a few ahead") << qint64(3 * 40 * 40 * 4 * 5) << false;
        QTest::newRow("all ahead") << (qint64(1) << 40) << false;
        // Each needs more than its first reserve once its header is read.
        QTest::newRow("progressive, two ahead") << qint64(2 * 400 * 400 * 3 * 2) << true;
    }
    void queueHandsOutInOrderWithinAnyBudget()
    {
        QFETCH(qint64, budget);
        QFETCH(bool, progressive);
        QTemporaryDir dir;
        std::vector<TPrintPictureJob> jobs;
        for (int i = 0; i < 30; ++i) {
            TPrintPictureJob job;
            job.picture.ImageType = 4;
            const QString file = dir.filePath(QStringLiteral("%1.jpg").arg(i));
            const QColor color(i * 8, 255 - i * 8, 128);
            if (progressive) {
                QImage image(400, 400, QImage::Format_RGB32);
                image.fill(color);
                QImageWriter writer(file, "jpeg");
                writer.setProgressiveScanWrite(true);
                QVERIFY(writer.write(image));
                job.picture.ImageFileName = file;
            } else {
                job.picture.ImageFileName = WriteJpeg(file, {40, 40}, color);
            }
            job.target = QRect(0, 0, 40, 40);
            job.need = QSize(40, 40);
            jobs.push_back(job);
        }
        TPrintPictureQueue queue(jobs, 6, budget);
        for (int i = 0; i < 30; ++i) {
            const TLoadedPrintPicture got = queue.takeNext();
            QCOMPARE(int(got.kind), int(TLoadedPrintPicture::Kind::Bitmap));
            QVERIFY(std::abs(qRed(got.bitmap.pixel(20, 20)) - i * 8) <= 4);
        }
    }
};

MIVORA_TEST(TestPrintPictures)
#include "TestPrintPictures.moc"
