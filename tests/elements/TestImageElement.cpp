#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "HostilePictures.h"
#include "TestPictureFixtures.h"
#include "TestRegistry.h"
#include "common/MivoraError.h"
#include "common/ScreenMetrics.h"
#include "common/Units.h"
#include "elements/ElementDrawing.h"
#include "elements/PictureElement.h"
#include "pictures/JpegChildDecoder.h"

using namespace PictureFixtures;

class TestImageElement : public QObject
{
    Q_OBJECT
private slots:
    // Fixes the screen at 96 pixels per inch, so that the numbers below hold on any machine: an
    // inch is 96 pixels at zoom 1 and 72 at 0.75.
    void init() { ScreenMetrics::setPixelsPerInchOverride(96); }
    void cleanup() { ScreenMetrics::setPixelsPerInchOverride(0); }

    void defaults()
    {
        PictureElement element;
        QCOMPARE(element.geometry(), QRect(0, 0, 105, 105));
        QCOMPARE(element.zoom(), 1.0f);
        QCOMPARE(element.ImageType(), itNone);
        QCOMPARE(element.FitStyle(), fsNone);
        QCOMPARE(element.WidthInches(), 0.0f);
        QSignalSpy moved(&element, &PictureElement::OnChangingPos);
        QSignalSpy resized(&element, &PictureElement::OnResizing);
        element.grab();
        QCOMPARE(moved.count() + resized.count(), 0);
    }

    // Each row is a sequence of names written one after another.
    void imageTypeFollowsTheWholeExtension_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("type");
        QTest::newRow(".jpeg") << QStringList{"/p/cover.jpeg"} << int(itJpg);
        QTest::newRow(".JPG") << QStringList{"/p/COVER.JPG"} << int(itJpg);
        QTest::newRow(".Jpg with dots") << QStringList{"/p.q/my.cover.v2.Jpg"} << int(itJpg);
        QTest::newRow(".bmp") << QStringList{"a.bmp"} << int(itBmp);
        QTest::newRow(".wmf") << QStringList{"a.Wmf"} << int(itWmf);
        QTest::newRow(".emf") << QStringList{"a.EMF"} << int(itEmf);
        QTest::newRow(".gif after .bmp") << QStringList{"a.bmp", "a.gif"} << int(itBmp);
        QTest::newRow(".jpgx is not .jpg") << QStringList{"a.wmf", "a.jpgx"} << int(itWmf);
        QTest::newRow("dot in folder only") << QStringList{"a.emf", "/x.jpg/photo"} << int(itEmf);
        QTest::newRow("empty") << QStringList{"a.jpg", ""} << int(itNone);
    }
    void imageTypeFollowsTheWholeExtension()
    {
        QFETCH(QStringList, names);
        QFETCH(int, type);
        PictureElement element;
        for (const QString &name : names)
            element.setImageFileName(name);
        QCOMPARE(int(element.ImageType()), type);
        QCOMPARE(element.ImageFileName(), names.last());
    }

    void unchangedNameKeepsAHandSetType()
    {
        PictureElement element;
        element.setImageFileName("a.bmp");
        element.setImageType(itJpg);
        element.setImageFileName("a.bmp");
        QCOMPARE(element.ImageType(), itJpg);
    }

    void widthInCentimetresGivesInchesAndPixels()
    {
        PictureElement element;
        element.setZoom(0.75f);
        element.setWidthCm(12.2f);
        QCOMPARE(element.WidthInches(), 4.8031497f);
        QCOMPARE(element.width(), 346);
        QVERIFY(std::abs(element.WidthCm() - 12.2f) < 1e-5f);
        element.setXPosInches(1.0f);
        QCOMPARE(element.x(), 72);
        QCOMPARE(element.XPosCm(), 2.54f);
    }

    void zoomRederivesTrueSizeFromThePixels()
    {
        PictureElement element;
        element.setGeometry(72, 36, 144, 288);
        element.setZoom(0.75f);
        QCOMPARE(element.geometry(), QRect(72, 36, 144, 288));
        QCOMPARE(element.XPosInches(), 1.0f);
        QCOMPARE(element.YPosInches(), 0.5f);
        QCOMPARE(element.WidthInches(), 2.0f);
        QCOMPARE(element.HeightInches(), 4.0f);
        QCOMPARE(element.HeightCm(), 10.16f);
    }

    // A view of its values: a move or resize in pixels (by anyone but its setters) is
    // never taken back into them, by a paint or otherwise, and reports nothing; the
    // setters report each change at once, position before size, and keep what they
    // were given.
    void pixelsNeverReachTheValues()
    {
        PictureElement element;
        element.setZoom(0.75f);
        QStringList events;
        connect(&element, &PictureElement::OnChangingPos, this,
                [&](QWidget *sender) { events << "pos" + QString::number(sender == &element); });
        connect(&element, &PictureElement::OnResizing, this,
                [&](QWidget *) { events << QStringLiteral("size at x %1").arg(element.XPosInches()); });
        element.setXPosInches(0.5f);
        element.setWidthCm(6.5f);
        element.setHeightInches(1.7f);
        QCOMPARE(events, (QStringList{"pos1", "size at x 0.5", "size at x 0.5"}));
        QCOMPARE(element.WidthInches(), CmToInches(6.5f));
        const QRect placed = element.geometry();
        QCOMPARE(placed, QRect(36, 0, InchesToScreenPixels(CmToInches(6.5f), 96, 0.75f), 122));

        events.clear();
        element.setGeometry(placed.adjusted(10, 5, 30, 20));
        element.grab();
        element.grab();
        QVERIFY(events.isEmpty());
        QCOMPARE(element.XPosInches(), 0.5f);
        QCOMPARE(element.YPosInches(), 0.0f);
        QCOMPARE(element.WidthCm(), 6.5f);
        QCOMPARE(element.HeightInches(), 1.7f);
        element.LayOutFromValues();
        QCOMPARE(element.geometry(), placed);
    }

    // A picture whose file is gone shows a marked box where it stands; one without a
    // file name draws nothing.
    void missingPictureIsDrawnAsAMarkedPlaceholder()
    {
        PictureElement element;
        element.resize(120, 90);
        QImage empty = element.grab().toImage();
        element.setImageFileName(QStringLiteral("/gone/away/photo.jpg"));
        QImage marked = element.grab().toImage();
        QVERIFY(empty != marked);
        int red = 0;
        for (int x = 0; x < marked.width(); ++x) {
            const QColor c = marked.pixelColor(x, 0);
            red += c.red() > 150 && c.green() < 60;
        }
        QVERIFY(red > 20); // the dashed outline along the top edge
    }

    void fitStyleFiresOnlyOnAChange()
    {
        PictureElement element;
        QSignalSpy fitting(&element, &PictureElement::OnFitting);
        element.setFitStyle(fsNone);
        QCOMPARE(fitting.count(), 0);
        element.setFitStyle(fsBack);
        element.setFitStyle(fsBack);
        QCOMPARE(fitting.count(), 1);
        QCOMPARE(element.FitStyle(), fsBack);
    }

    void mouseDownReportsButtonShiftAndPlace()
    {
        PictureElement element;
        QSignalSpy down(&element, &PictureElement::OnMouseDown);
        QTest::mousePress(&element, Qt::LeftButton, Qt::ShiftModifier, QPoint(7, 9));
        QCOMPARE(down.count(), 1);
        QCOMPARE(down.at(0).at(0).value<QWidget *>(), &element);
        QCOMPARE(down.at(0).at(1).value<Qt::MouseButton>(), Qt::LeftButton);
        QCOMPARE(down.at(0).at(2).value<Qt::KeyboardModifiers>(), Qt::ShiftModifier);
        QCOMPARE(down.at(0).at(3).toPoint(), QPoint(7, 9));
    }

    // A shown element decodes when it is shown or resized, on a worker thread, never
    // while painting, and draws its picture stretched over its bounds.
    void shownPictureIsStretchedAndPaintsWithoutDecoding()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("halves.jpg");
        QVERIFY(WriteFile(file, EncodeJpeg(TwoHalves(640, 480), JpegKind::Baseline)));
        QWidget panel;
        panel.resize(400, 400);
        auto *element = new PictureElement(&panel);
        element->hide();
        element->Picture()->LoadFromFile(file);
        element->setAutoSize(true);
        QCOMPARE(element->size(), QSize(640, 480));
        QCOMPARE(element->Picture()->decodeCount(), 0); // hidden: nothing decoded yet
        element->setAutoSize(false);
        element->setStretch(true);
        element->setGeometry(10, 10, 80, 60);
        panel.show();
        element->show();
        QVERIFY(element->PicturePending());
        QTRY_VERIFY(!element->PicturePending());
        QCOMPARE(element->Picture()->decodeCount(), 1);
        QCOMPARE(element->Picture()->decodedSize(), QSize(80, 60));
        for (int i = 0; i < 3; ++i) {
            const QImage shot = element->grab().toImage();
            QCOMPARE(shot.size(), QSize(80, 60));
            QVERIFY(qRed(shot.pixel(5, 30)) > 180 && qBlue(shot.pixel(5, 30)) < 80);
            QVERIFY(qBlue(shot.pixel(75, 30)) > 180 && qRed(shot.pixel(75, 30)) < 80);
        }
        QCOMPARE(element->Picture()->decodeCount(), 1);
        element->resize(160, 120); // past the 1/8 scale: decoded again, at 1/4
        QTRY_VERIFY(!element->PicturePending());
        QCOMPARE(element->Picture()->decodedSize(), QSize(160, 120));
        QCOMPARE(element->Picture()->decodeCount(), 2);
    }

    void genericFormatLeavesTheImageType()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("halves.png");
        QVERIFY(TwoHalves(30, 20).save(file));
        PictureElement element;
        element.setImageFileName("a.bmp");
        element.setImageFileName(file);
        element.Picture()->LoadFromFile(file);
        element.setAutoSize(true);
        QCOMPARE(element.size(), QSize(30, 20));
        QCOMPARE(element.ImageType(), itBmp);
    }

    // Showing never decodes on the GUI thread: the element paints a light placeholder at
    // once, and a picture that would cost too much to draw ends in a message.
    void costlyPictureShowsAPlaceholderThenItsMessage()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("costly.wmf");
        QVERIFY(WriteFile(file, HostilePictures::WmfWidePolyline(32000, 200)));
        QWidget panel;
        panel.resize(300, 300);
        auto *element = new PictureElement(&panel);
        element->Picture()->LoadFromFile(file);
        element->setAutoSize(true);
        panel.show();
        QVERIFY(element->PicturePending());
        const QImage shot = element->grab().toImage();
        QCOMPARE(QColor(shot.pixel(shot.width() / 2, shot.height() / 2)), QColor(232, 232, 232));
        QTRY_VERIFY_WITH_TIMEOUT(!element->PicturePending(), 20000);
        QVERIFY2(element->PictureError().contains(file), qPrintable(element->PictureError()));
        QVERIFY2(element->PictureError().contains("million pixel operations"),
                 qPrintable(element->PictureError()));
        element->grab(); // paints without a picture
    }

    // The screen shows a picture only when the print-out can draw it at its size on
    // paper: a metafile cheap enough at screen size but over the drawing budget at 600 dpi
    // is not shown, with the print-out's reason; smaller on paper, it is shown. An SVG
    // is drawn in the child at its size on paper to tell, as the check before printing
    // does: one that the screen would draw at once but that meets the child's time limit
    // there is not shown either; an ordinary one is.
    void screenShowsWhatPaperCanDraw_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<float>("inches");
        QTest::addColumn<QStringList>("reason"); // empty: shown
        const QByteArray pen = HostilePictures::EmfWidePen(4, 50, 100);
        QTest::newRow("metafile a front cover wide")
            << "pen.emf" << pen << 4.8f << QStringList{"million pixel operations", "2880 x 2880 pixels"};
        QTest::newRow("metafile half an inch wide") << "pen.emf" << pen << 0.5f << QStringList();
        QTest::newRow("svg costlier on paper") << "wide.svg" << HostilePictures::SvgWidePolyline(200, 10, 3000) << 4.8f
                                               << QStringList{"of processor time"};
        QTest::newRow("ordinary svg")
            << "plain.svg"
            << QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='3000' height='3000'>"
                          "<rect width='1500' height='1500' fill='blue'/></svg>")
            << 4.8f << QStringList();
    }
    void screenShowsWhatPaperCanDraw()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(float, inches);
        QFETCH(QStringList, reason);
        QTemporaryDir dir;
        const QString file = dir.filePath(name);
        QVERIFY(WriteFile(file, bytes));
        SetPictureChildTimeLimits(1, 20000);
        QWidget panel;
        panel.resize(400, 400);
        auto *element = new PictureElement(&panel);
        element->setImageFileName(file);
        element->Picture()->LoadFromFile(file);
        element->setStretch(true);
        element->setWidthInches(inches);
        element->setHeightInches(inches);
        panel.show();
        QTRY_VERIFY_WITH_TIMEOUT(!element->PicturePending(), 20000);
        SetPictureChildTimeLimits(0, 0);
        const QString error = element->PictureError();
        if (reason.isEmpty()) {
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QVERIFY(!element->Picture()->shownPixmap().isNull());
            return;
        }
        QVERIFY2(error.contains(file), qPrintable(error));
        for (const QString &why : reason)
            QVERIFY2(error.contains(why), qPrintable(error));
        QVERIFY(element->Picture()->shownPixmap().isNull());
        // Its placeholder says why, not that the file is missing.
        QVERIFY(MissingPictureText(file, error).startsWith("Picture not shown\n" + name + "\n"));
        element->grab();
    }

    void pictureDamagedOnDiskIsReportedNotThrownAtShow()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("later.jpg");
        const QByteArray good = EncodeJpeg(TwoHalves(64, 64), JpegKind::Baseline);
        QVERIFY(WriteFile(file, good));
        QWidget panel;
        auto *element = new PictureElement(&panel);
        element->Picture()->LoadFromFile(file);
        element->setStretch(true);
        QVERIFY(WriteFile(file, good.left(good.size() / 2))); // damaged after loading
        panel.show();
        QTRY_VERIFY(!element->PicturePending());
        QVERIFY2(element->PictureError().contains("is damaged"), qPrintable(element->PictureError()));
        QVERIFY_THROWS_EXCEPTION(MivoraError, element->PreparePicture());
        element->grab(); // paints without a picture
    }
};

MIVORA_TEST(TestImageElement)
#include "TestImageElement.moc"
