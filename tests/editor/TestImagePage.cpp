#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

#include "HostilePictures.h"
#include "ImageFixture.h"
#include "TestRegistry.h"
#include "common/MivoraError.h"
#include "common/Preferences.h"
#include "common/ScreenMetrics.h"
#include "common/Units.h"
#include "editor/Alignment.h"
#include "editor/ElementRecords.h"
#include "editor/FitGeometry.h"
#include "editor/ModelBinding.h"
#include "elements/HandleGeometry.h"
#include "pictures/JpegChildDecoder.h"
#include "ui/CommandGuard.h"

namespace {
// The default tolerance is half a unit of the second decimal, so 10.5833 cm passes for the stated
// 10.58.
bool near(float a, double b, double tolerance = 0.005)
{
    return std::abs(double(a) - b) <= tolerance;
}
} // namespace

class TestImagePage : public QObject
{
    Q_OBJECT

private slots:
    void insertsAtTheBoxesAtNaturalSize_data()
    {
        QTest::addColumn<int>("freePictures");
        QTest::addColumn<int>("hiddenPictures");
        QTest::newRow("first on its cover") << 0 << 0;
        QTest::newRow("after two free ones") << 2 << 0;
        QTest::newRow("hidden ones do not count") << 1 << 1;
    }
    void insertsAtTheBoxesAtNaturalSize()
    {
        QFETCH(int, freePictures);
        QFETCH(int, hiddenPictures);
        ImageEditor t;
        const QString bmp = t.picture(QStringLiteral("p.bmp"), 300, 150);
        for (int i = 0; i < freePictures + hiddenPictures; ++i)
            t.page->AddImageElement(bmp);
        for (int i = 0; i < hiddenPictures; ++i)
            t.image(freePictures + i)->hide();
        t.editor.elements().setChanged(false);

        t.dialogs.fileNames << bmp;
        t.page->btnImageClick();
        const int slot = freePictures + hiddenPictures;
        PictureElement *e = t.image(slot);
        QVERIFY(e);
        QCOMPARE(t.dialogs.calls.last().left(9), QStringLiteral("picture: "));
        QVERIFY(near(e->WidthInches(), 300.0 / 72, 1e-4));
        QVERIFY(near(e->HeightInches(), 150.0 / 72, 1e-4));
        QVERIFY(near(e->WidthCm(), 10.58));
        QVERIFY(near(e->HeightCm(), 5.29));
        QCOMPARE(e->pos(), QPoint(0, 0));
        QCOMPARE(e->size(), QSize(300, 150));
        QCOMPARE(e->parentWidget(), t.front);
        QCOMPARE(e->Order(), freePictures + 1);
        QCOMPARE(e->ArrayIndex(), slot);
        QCOMPARE(e->ImageType(), itBmp);
        QVERIFY(e->Stretch());
        QVERIFY(!e->AutoSize());
        QVERIFY(e->Visible());
        // Selected, so that the Image tab shows it.
        QCOMPARE(t.editor.selection().SelectedElements(), QList<QWidget *>{e});
        QCOMPARE(t.page->txtImageName()->text(), QStringLiteral("p.bmp"));
        QVERIFY(t.editor.elements().isChanged());
        QCOMPARE(ReadPreference(pvImageOpenDir), t.dir.path() + QLatin1Char('/'));
        // The next insert opens there, with no file name preset.
        t.page->btnImageClick();
        QCOMPARE(t.dialogs.calls.last(), QStringLiteral("picture: %1/ | ").arg(t.dir.path()));
    }

    void aPictureLargerThanTheCoverComesInsideIt_data()
    {
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<QPointF>("placeCm");
        QTest::addColumn<QRect>("bounds");
        // At 72 pixels per inch of cover; the front is 346 x 343.
        QTest::newRow("landscape photo") << QSize(3000, 2000) << QPointF(0, 0) << QRect(0, 0, 346, 231);
        QTest::newRow("portrait, typed place kept inside") << QSize(1000, 3000) << QPointF(5, 3)
                                                           << QRect(142, 0, 114, 343);
    }
    void aPictureLargerThanTheCoverComesInsideIt()
    {
        QFETCH(QSize, pixels);
        QFETCH(QPointF, placeCm);
        QFETCH(QRect, bounds);
        ImageEditor t;
        t.spinX->setValue(placeCm.x());
        t.spinY->setValue(placeCm.y());
        t.dialogs.fileNames << t.picture(QStringLiteral("photo.bmp"), pixels.width(), pixels.height());
        t.page->btnImageClick();
        PictureElement *e = t.image(0);
        QVERIFY(e);
        QVERIFY2((e->geometry().topLeft() - bounds.topLeft()).manhattanLength() <= 1
                     && std::abs(e->width() - bounds.width()) <= 1 && std::abs(e->height() - bounds.height()) <= 1,
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(e->x()).arg(e->y()).arg(e->width()).arg(e->height())));
        QVERIFY(near(e->WidthInches() / e->HeightInches(), double(pixels.width()) / pixels.height(), 1e-3));
        QCOMPARE(t.editor.model().image(0).WidthInches, e->WidthInches());
        QCOMPARE(t.editor.selection().SelectedElements(), QList<QWidget *>{e});
        t.page->btnBackToOriginalSizeClick();
        QCOMPARE(e->size(), pixels);
    }

    void fitsThatKeepProportionsStoreAPlainPicture()
    {
        ImageEditor t;
        PictureElement *e = t.image(t.page->AddImageElement(t.picture(QStringLiteral("p.bmp"), 300, 150)));
        t.select(e);
        t.page->cmbFitTo()->setCurrentIndex(12); // inside the back cover, between the spines
        t.page->cmbFitToClick();
        QCOMPARE(e->parentWidget(), t.back);
        QCOMPARE(e->FitStyle(), fsNone);
        QCOMPARE(t.page->cmbFitTo()->currentIndex(), 0);
        const ImageSlotRecord &r = t.editor.model().image(e->ArrayIndex());
        QCOMPARE(r.FitStyle, quint8(fsNone));
        QCOMPARE(int(r.Cover), int(CoverKind::Back));
        QVERIFY(near(r.HeightCm, 13.85 / 2, 2e-3));
        QVERIFY(near(r.XPosCm, 0.6, 2e-3));
        QVERIFY(near(r.YPosCm, (11.8 - 13.85 / 2) / 2, 2e-3));
        QCOMPARE(t.editor.selection().SelectedElements(), QList<QWidget *>{e});
    }

    // A file whose header reads but whose pixels do not is refused at Insert with the
    // decoder's reason; nothing is inserted.
    void insertingAPictureThatCannotBeDrawnSaysWhy_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        const QByteArray jpeg = PictureFixtures::EncodeJpeg(PictureFixtures::TwoHalves(300, 150),
                                                            PictureFixtures::JpegKind::Baseline);
        // Every code of the first Huffman table made one bit long: no row decodes.
        QByteArray broken = jpeg;
        const qsizetype table = broken.indexOf(QByteArray("\xFF\xC4", 2)) + 5;
        int codes = 0;
        for (int i = 0; i < 16; ++i)
            codes += quint8(broken[table + i]);
        broken[table] = char(codes);
        for (int i = 1; i < 16; ++i)
            broken[table + i] = 0;
        QTest::newRow("jpeg that does not decode") << "broken.jpg" << broken << "cannot be read";
        QTest::newRow("metafile too costly to draw")
            << "costly.wmf" << HostilePictures::WmfWidePolyline(32000, 200) << "million pixel operations";
        // Cheap enough on screen, over the drawing budget at its size on paper.
        QTest::newRow("metafile too costly to print")
            << "pen.emf" << HostilePictures::EmfWidePen(4, 50, 100) << "million pixel operations";
        // Drawn at once on screen, over the child's time limit at the size it comes in
        // on paper (scaled down into the cover).
        QTest::newRow("svg too costly to print")
            << "wide.svg" << HostilePictures::SvgWidePolyline(200, 10, 3000) << "of processor time";
    }
    void insertingAPictureThatCannotBeDrawnSaysWhy()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        ImageEditor t;
        const QString file = t.path(name);
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
        out.close();
        t.dialogs.fileNames << file;
        SetPictureChildTimeLimits(1, 20000);
        RunGuarded(nullptr, [&] { t.page->btnImageClick(); });
        SetPictureChildTimeLimits(0, 0);
        const QString last = t.dialogs.calls.last();
        QVERIFY2(last.startsWith(QStringLiteral("error: The picture file %1").arg(file)) && last.contains(reason),
                 qPrintable(last));
        QVERIFY(!t.image(0));
        QVERIFY(!t.editor.elements().isChanged());
    }

    // A picture far larger than its cover is decided at the size it comes in, scaled
    // down into the cover, not at its own: an SVG declared 12000 pixels across, which
    // would be over one picture's memory at its own size, is inserted.
    void insertingAPictureLargerThanItsCoverDecidesItAtTheCoversSize()
    {
        ImageEditor t;
        const QString file = t.path(QStringLiteral("large.svg"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("<svg xmlns='http://www.w3.org/2000/svg' width='12000' height='12000'>"
                  "<rect width='6000' height='6000' fill='blue'/></svg>");
        out.close();
        t.dialogs.fileNames << file;
        RunGuarded(nullptr, [&] { t.page->btnImageClick(); });
        QVERIFY2(!t.dialogs.calls.last().startsWith(QStringLiteral("error:")), qPrintable(t.dialogs.calls.last()));
        PictureElement *e = t.image(0);
        QVERIFY(e);
        const QSizeF front = CoverSizeInches(CoverKind::Front);
        QVERIFY(e->WidthInches() <= front.width() + 1e-3 && e->HeightInches() <= front.height() + 1e-3);
    }

    void insertsAtTheTypedPlaceInEitherUnit()
    {
        ImageEditor t;
        const QString bmp = t.picture(QStringLiteral("p.bmp"), 40, 20);
        t.spinX->setValue(2.5);
        t.spinY->setValue(1.2);
        PictureElement *cm = t.image(t.page->AddImageElement(bmp));
        QCOMPARE(cm->XPosCm(), 2.5f);
        QCOMPARE(cm->YPosCm(), 1.2f);
        t.editor.units().setUnitInches(true);
        t.spinX->setValue(1.25);
        t.spinY->setValue(0.5);
        PictureElement *in = t.image(t.page->AddImageElement(bmp));
        QCOMPARE(in->XPosInches(), 1.25f);
        QCOMPARE(in->YPosInches(), 0.5f);
        QCOMPARE(in->pos(), QPoint(90, 36)); // 72 pixels per inch of cover
    }

    // The record goes into the model with the path whole (the record's own field holds
    // 255 characters), and the element built from it shows that file.
    void insertWritesTheModelWithThePathWhole()
    {
        ImageEditor t;
        const QString folder = QString(120, QChar(0x03A9)) + QLatin1Char('/') + QString(120, QChar(0x0416));
        QVERIFY(QDir().mkpath(t.path(folder)));
        const QString bmp = t.picture(folder + QStringLiteral("/p.bmp"), 30, 20);
        QVERIFY(bmp.size() > 255);
        t.spinX->setValue(1.5);
        const int slot = t.page->AddImageElement(bmp);
        const ImageSlotRecord &r = t.editor.model().image(slot);
        QCOMPARE(r.ImageFileName, bmp);
        QCOMPARE(r.XPosCm, 1.5f);
        QCOMPARE(r.Order, 1);
        PictureElement *e = t.image(slot);
        QVERIFY(e && e->isVisibleTo(e->parentWidget()));
        QCOMPARE(e->ImageFileName(), bmp);
        QVERIFY(!e->Picture()->isEmpty());
    }

    void insertKeepsTheFitBoxValueWithoutItsGeometry()
    {
        ImageEditor t;
        t.page->cmbFitTo()->setCurrentIndex(4);
        PictureElement *e = t.image(t.page->AddImageElement(t.picture(QStringLiteral("p.bmp"), 30, 20)));
        QCOMPARE(e->FitStyle(), fsBack);
        QCOMPARE(e->size(), QSize(30, 20));
        QCOMPARE(e->parentWidget(), t.front);
    }

    void aFileThatFailsAddsNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown extension") << "notes.xyz" << "Unknown picture file extension (.xyz)";
        QTest::newRow("missing") << "gone.jpg" << "Cannot open file";
        // For a damaged picture the message has to name the file, so the name itself is the text
        // looked for.
        QTest::newRow("damaged") << "bad.jpg" << "bad.jpg";
    }
    void aFileThatFailsAddsNothing()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        ImageEditor t;
        if (name == QLatin1String("bad.jpg")) {
            // f is destroyed at the end of this block, which closes the file and writes out its
            // data before the page reads it.
            QFile f(t.path(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("\xff\xd8\xff\xe0 this is no picture");
        }
        t.dialogs.fileNames << t.path(name);
        // Caught by hand because the message is examined and not just the type of the error.
        try {
            t.page->btnImageClick();
            QFAIL("no error raised");
        } catch (const MivoraError &error) {
            QVERIFY2(error.message().contains(message), qPrintable(error.message()));
        }
        // A failed insert has to leave no trace: no picture, slot 0 still free and the document
        // unchanged.
        QCOMPARE(t.editor.elements().ImageCount(), 0);
        QCOMPARE(t.page->FindFreeImageSlot(), 0);
        QVERIFY(!t.editor.elements().isChanged());
    }

    void slotsFillFromTheStartAndTheLastOneIsOfferedLast()
    {
        ImageEditor t;
        const QString bmp = t.picture(QStringLiteral("p.bmp"), 4, 4);
        for (int i = 0; i < 50; ++i)
            QCOMPARE(t.page->AddImageElement(bmp), i);
        t.image(7)->hide(); // a hidden picture keeps its slot
        QCOMPARE(t.page->FindFreeImageSlot(), 50);
        QCOMPARE(t.page->AddImageElement(bmp), 50);
        QList<PictureElement *> before;
        for (int i = 0; i < ImageSlotCount; ++i)
            before << t.image(i);
        try {
            t.page->AddImageElement(bmp);
            QFAIL("no error for a full table");
        } catch (const MivoraError &error) {
            QVERIFY(error.message().contains(QStringLiteral("at most 51 pictures")));
        }
        for (int i = 0; i < ImageSlotCount; ++i)
            QCOMPARE(t.image(i), before[i]);
        t.editor.elements().Remove(t.image(3));
        QCOMPARE(t.page->FindFreeImageSlot(), 3);
    }

    void changeButtonByTheSelection()
    {
        ImageEditor t;
        const QString bmp = t.picture(QStringLiteral("p.bmp"), 10, 10);
        // Nothing selected: inserts.
        t.dialogs.fileNames << bmp;
        t.page->btnChangeImageClick();
        QCOMPARE(t.editor.elements().ImageCount(), 1);
        // Two selected: nothing, not even the dialog.
        t.page->AddImageElement(bmp);
        t.select(t.image(0));
        t.addToSelection(t.image(1));
        // The dialog calls are counted as well, because an unchanged number of pictures could also
        // come from a cancelled dialog.
        const qsizetype calls = t.dialogs.calls.size();
        t.page->btnChangeImageClick();
        QCOMPARE(t.dialogs.calls.size(), calls);
        QCOMPARE(t.editor.elements().ImageCount(), 2);
    }

    void replacingKeepsThePlaceNotTheSizeOrFit()
    {
        ImageEditor t;
        const QString a = t.picture(QStringLiteral("a.bmp"), 60, 30);
        const QString b = t.picture(QStringLiteral("b.bmp"), 20, 40);
        t.page->AddImageElement(a);
        PictureElement *old = t.image(0);
        const QPointer<PictureElement> oldAlive(old);
        old->setXPosCm(3.0f);
        old->setYPosCm(2.0f);
        t.select(old);
        QCOMPARE(t.spinX->value(), 3.0);
        t.editor.elements().setChanged(false);

        // Cancelled: nothing changes at all.
        t.page->btnChangeImageClick();
        QCOMPARE(t.dialogs.calls.last(), QStringLiteral("picture: %1 | %2").arg(QFileInfo(a).absolutePath(), a));
        QCOMPARE(t.image(0), old);
        QVERIFY(t.editor.selection().HasSelection());
        QVERIFY(!t.editor.elements().isChanged());

        // A file that cannot be loaded: the old picture stays as it was.
        t.dialogs.fileNames << t.path(QStringLiteral("none.jpg"));
        QVERIFY_THROWS_EXCEPTION(MivoraError, t.page->btnChangeImageClick());
        QCOMPARE(t.image(0), old);
        QCOMPARE(old->size(), QSize(60, 30));

        t.dialogs.fileNames << b;
        t.page->btnChangeImageClick();
        PictureElement *now = t.image(0);
        QVERIFY(now && oldAlive.isNull());
        QCOMPARE(now->ImageFileName(), b);
        QCOMPARE(now->XPosCm(), 3.0f);
        QCOMPARE(now->YPosCm(), 2.0f);
        QCOMPARE(now->size(), QSize(20, 40));
        QCOMPARE(now->FitStyle(), fsNone);
        QVERIFY(!t.editor.selection().HasSelection());
        QVERIFY(t.editor.elements().isChanged());
        QCOMPARE(t.editor.elements().ImageCount(), 1);
    }

    void fitsPlaceThePictureOnItsCover_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("tab");
        QTest::addColumn<double>("xCm");
        QTest::addColumn<double>("widthCm");
        QTest::addColumn<double>("heightCm");
        QTest::addColumn<int>("order");
        // One screen pixel of rounding is 0.035 cm at 72 pixels per inch of cover.
        QTest::newRow("front cover") << 1 << 0 << 0.0 << 12.2 << 12.1 << 0;
        QTest::newRow("inside cover") << 2 << 1 << 0.0 << 12.2 << 12.1 << 0;
        QTest::newRow("front & inside cover") << 3 << 0 << 0.0 << 12.2 << 12.1 << -3;
        QTest::newRow("back cover") << 4 << 2 << 0.6 << 13.85 << 11.8 << 0;
        QTest::newRow("back cover with spines") << 5 << 2 << 0.0 << 15.05 << 11.8 << 0;
    }
    void fitsPlaceThePictureOnItsCover()
    {
        QFETCH(int, item);
        QFETCH(int, tab);
        QFETCH(double, xCm);
        QFETCH(double, widthCm);
        QFETCH(double, heightCm);
        QFETCH(int, order);
        ImageEditor t;
        t.spinX->setValue(4.0);
        t.spinY->setValue(3.0);
        PictureElement *e = t.image(t.page->AddImageElement(t.picture(QStringLiteral("p.jpg"), 400, 200)));
        t.select(e);
        t.editor.elements().setChanged(false);
        t.page->cmbFitTo()->setCurrentIndex(item);
        t.page->cmbFitToClick();

        QCOMPARE(t.pagCover->currentIndex(), tab);
        QCOMPARE(e->parentWidget(), QList<QWidget *>({t.front, t.inside, t.back})[tab]);
        QCOMPARE(e->FitStyle(), TFitStyle(item));
        QCOMPARE(e->Order(), order);
        QVERIFY2(near(e->XPosCm(), xCm, 0.036), qPrintable(QString::number(e->XPosCm())));
        QCOMPARE(e->YPosCm(), 0.0f);
        QVERIFY2(near(e->WidthCm(), widthCm, 0.036), qPrintable(QString::number(e->WidthCm())));
        QVERIFY2(near(e->HeightCm(), heightCm, 0.036), qPrintable(QString::number(e->HeightCm())));
        if (item != 4)
            QCOMPARE(e->geometry(), QRect(QPoint(0, 0), e->parentWidget()->size()));
        // Selected alone, locked, shown on the page.
        QCOMPARE(t.editor.selection().SelectedElements(), QList<QWidget *>{e});
        QVERIFY(t.editor.selection().SH()->Locked());
        QCOMPARE(t.page->cmbFitTo()->currentIndex(), item);
        QVERIFY(near(float(t.page->SpinImgWidth()->value()), widthCm, 0.051));
        QVERIFY(t.editor.elements().isChanged());
    }

    void backFitIsExact()
    {
        ImageEditor t;
        PictureElement *e = t.image(t.page->AddImageElement(t.picture(QStringLiteral("p.bmp"), 50, 50)));
        t.select(e);
        t.page->cmbFitTo()->setCurrentIndex(4);
        t.page->cmbFitToClick();
        const TCoverDimensions &d = CoverDimensions();
        QCOMPARE(e->XPosInches(), d.LeftSpineWidth);
        QCOMPARE(e->YPosInches(), 0.0f);
        QVERIFY(near(e->WidthInches(), 5.4528, 1e-4));
        QCOMPARE(e->HeightInches(), d.BackCoverHeight);
        QCOMPARE(e->geometry(), QRect(17, 0, 393, 334));
        // Painting does not round the cover values to the pixels.
        t.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t.window));
        e->repaint();
        QVERIFY(near(e->WidthInches(), 5.4528, 1e-4));
        QCOMPARE(e->XPosInches(), d.LeftSpineWidth);
    }

    void frontAndInsideFollowTheTabShown()
    {
        ImageEditor t;
        // Left half red, right half blue.
        PictureElement *e = t.image(t.page->AddImageElement(t.picture(QStringLiteral("p.jpg"), 800, 400)));
        t.select(e);
        t.page->cmbFitTo()->setCurrentIndex(3);
        t.page->cmbFitToClick();
        const auto colour = [e] {
            e->PreparePicture();
            const QImage shown = e->Picture()->shownPixmap().toImage();
            return QColor(shown.pixel(shown.width() / 2, shown.height() / 2));
        };
        QCOMPARE(e->parentWidget(), t.front);
        QVERIFY(colour().blue() > 150); // the right half on the front

        t.editor.selection().Clear();
        t.pagCover->setCurrentIndex(1);
        t.editor.RefitFrontInside();
        QCOMPARE(e->parentWidget(), t.inside);
        QCOMPARE(e->geometry(), QRect(QPoint(0, 0), t.inside->size()));
        QVERIFY(colour().red() > 150); // the left half on the inside
        QCOMPARE(e->Order(), -3);

        t.pagCover->setCurrentIndex(0);
        t.editor.RefitFrontInside();
        QCOMPARE(e->parentWidget(), t.front);
        QCOMPARE(t.page->spreadBuilds(), 1); // the spread is made once, not at every switch

        // "none" brings back the file's own picture at its natural size.
        t.select(e);
        t.page->cmbFitTo()->setCurrentIndex(0);
        t.page->cmbFitToClick();
        QCOMPARE(e->FitStyle(), fsNone);
        QCOMPARE(e->Picture()->kind(), PictureKind::Jpeg);
        QCOMPARE(e->geometry(), QRect(0, 0, 800, 400));
        QCOMPARE(e->parentWidget(), t.front);
        QVERIFY(e->Order() > 0);
    }

    // The fit writes the spread's record once, the cover's exact size at its top-left; a
    // move by the handle writes the record and the view follows it; a look at the other
    // tab moves only the view, which shows the other half at the stored place.
    void frontAndInsideSpreadIsPlacedByItsRecord()
    {
        ImageEditor t;
        PictureElement *e = t.image(t.page->AddImageElement(t.picture(QStringLiteral("p.jpg"), 800, 400)));
        const int slot = e->ArrayIndex();
        t.select(e);
        t.page->cmbFitTo()->setCurrentIndex(3);
        t.page->cmbFitToClick();
        const TCoverDimensions &d = CoverDimensions();
        const CoverModel &model = t.editor.model();
        ImageSlotRecord fitted = model.image(slot);
        QCOMPARE(fitted.FitStyle, quint8(fsFrontInside));
        QCOMPARE(fitted.Cover, quint8(CoverKind::Front));
        QCOMPARE(fitted.Order, -3);
        QCOMPARE(fitted.XPosInches, 0.0f);
        QCOMPARE(fitted.YPosInches, 0.0f);
        QCOMPARE(fitted.WidthInches, d.FrontCoverWidth);
        QCOMPARE(fitted.HeightInches, d.FrontCoverHeight);
        QCOMPARE(fitted.WidthCm, InchesToCm(d.FrontCoverWidth));
        QCOMPARE(e->geometry(), QRect(QPoint(0, 0), t.front->size()));

        // It prints over both covers from their corner whatever its place: unlocked, the
        // handle's keys, a drag, the boxes and alignment leave it there, on screen too.
        StretchHandle *sh = t.editor.selection().SH();
        sh->setLocked(false);
        sh->setFocus();
        QTest::keyClick(sh, Qt::Key_Right);
        QTest::keyClick(sh, Qt::Key_Down, Qt::ShiftModifier);
        sh->SetBounds(sh->x() + 9, sh->y() + 4, sh->width() - 20, sh->height());
        QVERIFY(model.image(slot) == fitted);
        QCOMPARE(e->geometry(), QRect(QPoint(0, 0), t.front->size()));
        QCOMPARE(sh->geometry(), HandleGeometry::HandleBoundsFor(e->geometry()));

        for (int tab : {1, 0, 1}) {
            t.editor.selection().Clear();
            t.pagCover->setCurrentIndex(tab);
            t.editor.RefitFrontInside();
            QCOMPARE(e->parentWidget(), tab ? t.inside : t.front);
            QCOMPARE(e->pos(), QPoint(0, 0));
            QVERIFY(model.image(slot) == fitted);
        }
        QCOMPARE(t.page->spreadBuilds(), 1);

        t.select(e);
        btnLeftClick(t.editor, TAlignCommand::acLeft);
        QVERIFY(model.image(slot) == fitted);
        QCOMPARE(e->pos(), QPoint(0, 0));
        QCOMPARE(e->parentWidget(), t.inside);
    }

    void spreadSlotsPastThirtyStayWhereTheyAre()
    {
        ImageEditor t;
        const QString bmp = t.picture(QStringLiteral("p.bmp"), 20, 20);
        for (int i = 0; i < 32; ++i)
            t.page->AddImageElement(bmp);
        // Slots 30 and 31 lie on either side of the limit: both get the spread on the front, but
        // the later refit moves 30 to the inside and leaves 31.
        for (int slot : {30, 31}) {
            t.select(t.image(slot));
            t.page->cmbFitTo()->setCurrentIndex(3);
            t.page->cmbFitToClick();
        }
        t.editor.selection().Clear();
        t.pagCover->setCurrentIndex(1);
        t.editor.RefitFrontInside();
        QCOMPARE(t.image(30)->parentWidget(), t.inside);
        QCOMPARE(t.image(31)->parentWidget(), t.front);
    }

    void typedSizeInEitherUnit_data()
    {
        QTest::addColumn<bool>("inches");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<float>("widthInches");
        QTest::addColumn<float>("heightInches");
        QTest::newRow("cm") << false << 5.0 << 2.3 << float(5.0L * 0.3937007874015748L)
                            << float(2.3L * 0.3937007874015748L);
        QTest::newRow("inches") << true << 1.25 << 0.5 << 1.25f << 0.5f;
    }
    void typedSizeInEitherUnit()
    {
        QFETCH(bool, inches);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(float, widthInches);
        QFETCH(float, heightInches);
        ImageEditor t;
        t.editor.units().setUnitInches(inches);
        PictureElement *e = t.image(t.page->AddImageElement(t.picture(QStringLiteral("p.bmp"), 100, 100)));
        t.select(e);
        t.editor.elements().setChanged(false);
        t.page->SpinImgHeight()->setValue(height);
        t.page->SpinImgWidth()->setValue(width);
        QCOMPARE(e->WidthInches(), widthInches);
        QCOMPARE(e->HeightInches(), heightInches); // not scaled with the width
        QCOMPARE(t.editor.selection().SH()->geometry(), HandleGeometry::HandleBoundsFor(e->geometry()));
        QVERIFY(t.editor.elements().isChanged());
    }

    void aPictureTypedDownToNothingStaysGrabbable()
    {
        ImageEditor t;
        PictureElement *e = t.image(t.page->AddImageElement(t.picture(QStringLiteral("p.bmp"), 100, 50)));
        t.select(e);
        t.page->SpinImgWidth()->setValue(0.0);
        t.page->SpinImgHeight()->setValue(0.0);
        QVERIFY2(e->width() >= HandleGeometry::MinimumTargetSize && e->height() >= HandleGeometry::MinimumTargetSize,
                 qPrintable(QStringLiteral("%1 x %2").arg(e->width()).arg(e->height())));
        QVERIFY(e->WidthInches() > 0.0f && e->HeightInches() > 0.0f);
    }

    void sizeBoxesAreIgnoredWhileThePageIsFilled()
    {
        ImageEditor t;
        PictureElement *e = t.image(t.page->AddImageElement(t.picture(QStringLiteral("p.bmp"), 100, 50)));
        t.select(e);
        const QSize before = e->size();
        {
            ElementStore::UpdatingPanel updating(t.editor.elements());
            t.page->SpinImgWidth()->setValue(1.0);
        }
        QCOMPARE(e->size(), before);
        // Two selected: the boxes move nothing either.
        PictureElement *f = t.image(t.page->AddImageElement(t.picture(QStringLiteral("q.bmp"), 10, 10)));
        t.addToSelection(f);
        t.page->SpinImgWidth()->setValue(2.0);
        QCOMPARE(e->size(), before);
        QCOMPARE(f->size(), QSize(10, 10));
    }

    void originalSizeComesBack()
    {
        ImageEditor t;
        PictureElement *e = t.image(t.page->AddImageElement(t.picture(QStringLiteral("p.bmp"), 120, 60)));
        t.select(e);
        t.page->cmbFitTo()->setCurrentIndex(5);
        t.page->cmbFitToClick();
        QCOMPARE(e->size(), t.back->size());
        t.page->btnBackToOriginalSizeClick();
        QCOMPARE(e->FitStyle(), fsNone);
        QCOMPARE(e->size(), QSize(120, 60));
        // Into the model at once, the pixels taken into inches once; nothing waits for a
        // paint to take them.
        const ImageSlotRecord &r = t.editor.model().image(e->ArrayIndex());
        QCOMPARE(r.FitStyle, quint8(fsNone));
        QCOMPARE(r.WidthInches, ScreenPixelsToInches(120, ScreenMetrics::pixelsPerInch(), e->zoom()));
        QCOMPARE(r.HeightCm, InchesToCm(ScreenPixelsToInches(60, ScreenMetrics::pixelsPerInch(), e->zoom())));
        const ImageSlotRecord sized = r;
        e->grab(); // a paint takes nothing back
        QVERIFY(t.editor.model().image(e->ArrayIndex()) == sized);
        QCOMPARE(e->parentWidget(), t.back);
        QCOMPARE(t.editor.selection().SelectedElements(), QList<QWidget *>{e});
    }

    void pageShowsAndEmptiesThePicture()
    {
        ImageEditor t;
        const QString file = t.picture(QStringLiteral("holiday.photo.bmp"), 144, 72);
        PictureElement *e = t.image(t.page->AddImageElement(file));
        e->setXPosCm(1.5f);
        t.select(e);
        QCOMPARE(t.pagEdit->currentWidget(), t.tabImage);
        QCOMPARE(t.page->txtImageName()->text(), QStringLiteral("holiday.photo.bmp"));
        QCOMPARE(t.page->txtImageName()->toolTip(), file);
        QCOMPARE(t.page->SpinImgWidth()->value(), 5.1); // 2 inches, one decimal
        QCOMPARE(t.spinX->value(), 1.5);
        t.selectNone();
        QCOMPARE(t.page->txtImageName()->text(), QString());
        QCOMPARE(t.page->cmbFitTo()->currentIndex(), 0);
        QCOMPARE(t.page->SpinImgWidth()->value(), 0.0);
        QCOMPARE(t.page->SpinImgHeight()->value(), 0.0);
        QCOMPARE(e->size(), QSize(144, 72)); // emptying the boxes does not reach the picture
    }

    void liveReadOutsFollowTheFirstSelected()
    {
        ImageEditor t;
        t.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t.window));
        PictureElement *e = t.image(t.page->AddImageElement(t.picture(QStringLiteral("p.bmp"), 72, 72)));
        t.select(e);
        QVERIFY(SetPixelBoundsInModel(t.editor, e, QRect(36, 72, 144, 72))); // as the handle does
        QCOMPARE(t.spinX->value(), 1.3); // 0.5 inch
        QCOMPARE(t.spinY->value(), 2.5);
        QCOMPARE(t.page->SpinImgWidth()->value(), 5.1);
        QCOMPARE(t.page->SpinImgHeight()->value(), 2.5);
    }

    // The position boxes show where the selected picture stands and leave alone what is
    // being typed, whether the picture was inserted or came with an opened cover.
    void positionBoxesFollowAPictureHoweverItCame_data()
    {
        QTest::addColumn<bool>("opened");
        QTest::newRow("inserted") << false;
        QTest::newRow("opened") << true;
    }
    void positionBoxesFollowAPictureHoweverItCame()
    {
        QFETCH(bool, opened);
        ImageEditor t;
        t.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t.window));
        const QString file = t.picture(QStringLiteral("p.bmp"), 72, 72);
        PictureElement *e = nullptr;
        if (opened) {
            CoverDocument d;
            ImageSlotRecord &slot = d.ImageSlots[0];
            slot.ImageFileName = file;
            slot.ImageType = itBmp;
            slot.WidthInches = slot.HeightInches = 1;
            slot.WidthCm = slot.HeightCm = 2.54f;
            slot.zoom = CoverZoom;
            LoadDocument(t.editor, d, QString());
            e = t.image(0);
        } else {
            e = t.image(t.page->AddImageElement(file));
        }
        QVERIFY(e);
        t.select(e);

        // Dragged by the handle: the boxes show the new place.
        QVERIFY(SetPixelBoundsInModel(t.editor, e, QRect(QPoint(36, 72), e->size())));
        QCOMPARE(t.spinX->value(), 1.3); // 0.5 inch
        QCOMPARE(t.spinY->value(), 2.5); // 1 inch

        // A new Y moves the picture down only.
        t.spinY->setFocus();
        t.spinY->selectAll();
        QTest::keyClick(t.spinY, Qt::Key_4);
        e->repaint();
        QCOMPARE(e->XPosInches(), 0.5f);
        QCOMPARE(e->YPosCm(), 4.0f);

        // X typed at typing speed, the picture repainting between the keys.
        t.spinX->setFocus();
        t.spinX->selectAll();
        for (const Qt::Key key : {Qt::Key_3, Qt::Key_Period, Qt::Key_4}) {
            QTest::keyClick(t.spinX, key);
            e->repaint();
        }
        QCOMPARE(t.spinX->cleanText(), QStringLiteral("3.4"));
        QCOMPARE(e->XPosCm(), 3.4f);
        QCOMPARE(t.editor.model().image(e->ArrayIndex()).XPosCm, 3.4f);
        QCOMPARE(e->YPosCm(), 4.0f);
    }

    void photoAtNaturalSizeKeepsOnlyWhatItsCoverShows()
    {
        ImageEditor t;
        t.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t.window));
        PictureElement *e = t.image(t.page->AddImageElement(t.picture(QStringLiteral("big.jpg"), 2400, 1600)));
        // It comes in inside its cover; back to the original size it is the photo's own.
        QVERIFY(e->width() <= t.front->width() && e->height() <= t.front->height());
        t.select(e);
        t.page->btnBackToOriginalSizeClick();
        QCOMPARE(e->size(), QSize(2400, 1600));
        QTRY_VERIFY(!e->PicturePending()); // decoded on a worker thread
        QCOMPARE(e->Picture()->shownRect(), QRect(0, 0, 346 + 32, 343 + 32));
        QVERIFY(e->Picture()->decodedSize().isEmpty());
        // Fitted to its cover it is decoded small and whole.
        t.select(e);
        t.page->cmbFitTo()->setCurrentIndex(1);
        t.page->cmbFitToClick();
        QTRY_VERIFY(!e->PicturePending());
        QCOMPARE(e->Picture()->pixmapSize(), QSize(346, 343));
        QCOMPARE(e->Picture()->decodedSize(), QSize(600, 400));
    }

    void aClickOnAPictureSelectsItAndShiftAddsAnother()
    {
        ImageEditor t;
        t.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t.window));
        PictureElement *a = t.image(t.page->AddImageElement(t.picture(QStringLiteral("a.bmp"), 40, 40)));
        t.spinX->setValue(5.0);
        PictureElement *b = t.image(t.page->AddImageElement(t.picture(QStringLiteral("b.bmp"), 40, 40)));
        QTest::mousePress(a, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTest::mouseRelease(t.editor.selection().SH(), Qt::LeftButton);
        QCOMPARE(t.editor.selection().SelectedElements(), QList<QWidget *>{a});
        QCOMPARE(t.page->txtImageName()->text(), QStringLiteral("a.bmp"));
        QTest::mousePress(b, Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 5));
        QTest::mouseRelease(t.editor.selection().SH(), Qt::LeftButton);
        QCOMPARE(t.editor.selection().SelectedElements(), (QList<QWidget *>{a, b}));
        QVERIFY(!t.tabImage->isEnabled()); // several pictures: the page is off
        t.selectNone();
        QVERIFY(t.tabImage->isEnabled());
    }

    void previewIsDecodedSmall()
    {
        ImageEditor t;
        const QImage preview = PicturePreviewImage(t.picture(QStringLiteral("big.jpg"), 1600, 800), QSize(200, 200), 96);
        // The proportions are kept within 200 x 200: the width sets the scale, 1600 / 8 = 200, and
        // the height becomes 800 / 8 = 100.
        QCOMPARE(preview.size(), QSize(200, 100));
        // x = 10 lies in the left half, which the fixture paints red, so this shows real content
        // and not an empty image.
        QVERIFY(QColor(preview.pixel(10, 50)).red() > 150);
        // A picture smaller than the space given is not enlarged.
        const QImage small = PicturePreviewImage(t.picture(QStringLiteral("small.bmp"), 30, 20), QSize(200, 200), 96);
        QCOMPARE(small.size(), QSize(30, 20));
    }
};

MIVORA_TEST(TestImagePage)
#include "TestImagePage.moc"
