#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include "TestRegistry.h"
#include "pictures/Picture.h"
#include "pictures/PictureCache.h"

// A picture loaded again from the same file is not decoded again; a changed file is.
class TestPictureCache : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // Writing the same name again replaces the file, which is how a test changes a picture behind
    // the cache's back.
    QString write(const QString &name, QColor color, const char *format)
    {
        QImage image(80, 60, QImage::Format_RGB32);
        image.fill(color);
        const QString path = m_dir.filePath(name);
        image.save(path, format);
        return path;
    }

private slots:
    void init()
    {
        // Runs before every data row. The rows expect counts starting at 0, so clear() has to
        // reset hits and misses as well as the pictures.
        DecodedPictureCache::instance().clear();
        DecodedPictureCache::instance().setLimit(DecodedPictureCache::EditorLimit);
    }
    // The instance outlives this class, so the editor's limit is not left in force for tests that
    // run afterwards.
    void cleanup() { DecodedPictureCache::instance().setLimit(0); }

    void sameFileAndSizeDecodeOnce_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("jpeg") << "a.jpg" << QByteArray("JPEG");
        QTest::newRow("png") << "a.png" << QByteArray("PNG");
    }
    void sameFileAndSizeDecodeOnce()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        const QString path = write(name, Qt::red, format.constData());
        TPicture first(96);
        first.LoadFromFile(path);
        DecodedPictureCache &cache = DecodedPictureCache::instance();
        first.prepare(QSize(40, 30));
        QCOMPARE(cache.misses(), 1);

        TPicture again(96);
        again.LoadFromFile(path);
        again.prepare(QSize(40, 30));
        QCOMPARE(cache.misses(), 1);
        // A second object with nothing decoded of its own finds the first one's result; the miss
        // count stays at 1.
        QCOMPARE(cache.hits(), 1);
        QCOMPARE(again.shownPixmap().toImage(), first.shownPixmap().toImage());

        // Rewritten with other pixels: decoded anew.
        QTest::qWait(5);
        // The wait lets the new file get a later modification time, as the red and blue versions
        // may be equally long.
        write(name, Qt::blue, format.constData());
        TPicture changed(96);
        changed.LoadFromFile(path);
        changed.prepare(QSize(40, 30));
        QCOMPARE(cache.misses(), 2);
        QCOMPARE(cache.hits(), 1);
        QVERIFY(changed.shownPixmap().toImage() != first.shownPixmap().toImage());
    }

    // Pixels decoded for a picture that went before they came (its element deleted by
    // New, say) are kept for the next one of that file (the undo of that New).
    void aDecodeOutlivingItsPictureIsKept()
    {
        const QString path = write(QStringLiteral("gone.jpg"), Qt::green, "JPEG");
        DecodedPictureCache &cache = DecodedPictureCache::instance();
        auto *gone = new TPicture(96);
        gone->LoadFromFile(path);
        gone->prepareAsync(QSize(40, 30));
        QVERIFY(gone->isPending());
        delete gone;
        QTRY_VERIFY(cache.bytes() > 0);

        TPicture again(96);
        again.LoadFromFile(path);
        again.prepareAsync(QSize(40, 30));
        QVERIFY(!again.isPending());
        QCOMPARE(cache.hits(), 1);
        QCOMPARE(cache.misses(), 1);
    }

    // The scaled pixels a panel shows are kept too, but only for their own file, decode
    // and size: a file written anew, or another size, is scaled afresh.
    void theShownPixelsFollowTheFileAndTheSize()
    {
        const QString path = write(QStringLiteral("shown.jpg"), Qt::red, "JPEG");
        DecodedPictureCache &cache = DecodedPictureCache::instance();
        const auto shown = [&path](QSize size) {
            TPicture picture(96);
            picture.LoadFromFile(path);
            picture.prepare(size); // decoded at 1/2 (40 x 30), then scaled
            return picture.shownPixmap().toImage();
        };
        const QImage first = shown(QSize(30, 20));
        const qsizetype held = cache.bytes();
        QCOMPARE(shown(QSize(30, 20)), first);
        QCOMPARE(cache.bytes(), held);
        QCOMPARE(shown(QSize(34, 26)).size(), QSize(34, 26));

        QTest::qWait(5);
        write(QStringLiteral("shown.jpg"), Qt::blue, "JPEG");
        const QImage rewritten = shown(QSize(30, 20));
        QCOMPARE(rewritten.size(), QSize(30, 20));
        QVERIFY(QColor(rewritten.pixel(15, 10)).blue() > 200);
    }

    // Whether a file can be drawn at its size on paper is decided once (for an SVG that
    // means a drawing in the child), on the decoding worker, and kept with the pixels:
    // another element of the same file and size asks no more; another size on paper, or
    // the file written anew, is decided again.
    void theDecisionOnPaperIsMadeOncePerFileAndSize()
    {
        const QString path = m_dir.filePath(QStringLiteral("square.svg"));
        const auto writeSvg = [&path](const char *colour) {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='300' height='300'><rect width='300' "
                                 "height='300' fill='")
                      + colour + "'/></svg>");
        };
        writeSvg("red");
        DecodedPictureCache &cache = DecodedPictureCache::instance();
        const auto show = [&path](QSize shown, QSize printed) {
            TPicture picture(96);
            picture.LoadFromFile(path);
            picture.setPrintedSize(printed);
            picture.prepareAsync(shown);
            QTRY_VERIFY_WITH_TIMEOUT(!picture.isPending(), 20000);
            QVERIFY2(picture.failureMessage().isEmpty(), qPrintable(picture.failureMessage()));
            QCOMPARE(picture.shownPixmap().size(), shown);
        };
        show(QSize(60, 60), QSize(240, 240));
        QCOMPARE(cache.verdictsMade(), 1);
        show(QSize(60, 60), QSize(240, 240));
        show(QSize(90, 90), QSize(240, 240)); // another size on screen, the same on paper
        QCOMPARE(cache.verdictsMade(), 1);
        show(QSize(60, 60), QSize(300, 300));
        QCOMPARE(cache.verdictsMade(), 2);
        QTest::qWait(5);
        writeSvg("blue");
        show(QSize(60, 60), QSize(240, 240));
        QCOMPARE(cache.verdictsMade(), 3);
        // Off (outside the editor): decided every time.
        cache.setLimit(0);
        show(QSize(60, 60), QSize(240, 240));
        show(QSize(60, 60), QSize(240, 240));
        QCOMPARE(cache.verdictsMade(), 5);
    }

    void bytesStayWithinTheLimit()
    {
        DecodedPictureCache &cache = DecodedPictureCache::instance();
        // Room for three pictures of 80 x 60 at 4 bytes per pixel, 57600 bytes. The six made below
        // would need 115200.
        cache.setLimit(3 * 80 * 60 * 4);
        for (int i = 0; i < 6; ++i) {
            TPicture p(96);
            p.LoadFromFile(write(QStringLiteral("p%1.png").arg(i), Qt::green, "PNG"));
            p.prepare(QSize(80, 60));
        }
        QVERIFY(cache.bytes() <= 3 * 80 * 60 * 4);
        // Rules out a cache that meets the limit by keeping nothing.
        QVERIFY(cache.bytes() > 0);
    }
};

MIVORA_TEST(TestPictureCache)
#include "TestPictureCache.moc"
