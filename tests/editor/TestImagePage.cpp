#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

#include "ImageFixture.h"
#include "TestRegistry.h"
#include "common/MivoraError.h"
#include "common/Preferences.h"
#include "editor/FitGeometry.h"

namespace {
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
        TVyxImageElement *e = t.image(slot);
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
        QVERIFY(!t.editor.selection().HasSelection());
        QVERIFY(t.editor.elements().isChanged());
        QCOMPARE(ReadPreference(pvImageOpenDir), t.dir.path() + QLatin1Char('/'));
    }

    void insertsAtTheTypedPlaceInEitherUnit()
    {
        ImageEditor t;
        const QString bmp = t.picture(QStringLiteral("p.bmp"), 40, 20);
        t.spinX->setValue(2.5);
        t.spinY->setValue(1.2);
        TVyxImageElement *cm = t.image(t.page->AddImageElement(bmp));
        QCOMPARE(cm->XPosCm(), 2.5f);
        QCOMPARE(cm->YPosCm(), 1.2f);
        t.editor.units().setUnitInches(true);
        t.spinX->setValue(1.25);
        t.spinY->setValue(0.5);
        TVyxImageElement *in = t.image(t.page->AddImageElement(bmp));
        QCOMPARE(in->XPosInches(), 1.25f);
        QCOMPARE(in->YPosInches(), 0.5f);
        QCOMPARE(in->pos(), QPoint(90, 36)); // 72 pixels per inch of cover
    }

    void insertKeepsTheFitBoxValueWithoutItsGeometry()
    {
        ImageEditor t;
        t.page->cmbFitTo()->setCurrentIndex(4);
        TVyxImageElement *e = t.image(t.page->AddImageElement(t.picture(QStringLiteral("p.bmp"), 30, 20)));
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
        QTest::newRow("damaged") << "bad.jpg" << "bad.jpg";
    }
    void aFileThatFailsAddsNothing()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        ImageEditor t;
        if (name == QLatin1String("bad.jpg")) {
            QFile f(t.path(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("\xff\xd8\xff\xe0 this is no picture");
        }
        t.dialogs.fileNames << t.path(name);
        try {
            t.page->btnImageClick();
            QFAIL("no error raised");
        } catch (const MivoraError &error) {
            QVERIFY2(error.message().contains(message), qPrintable(error.message()));
        }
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
        QList<TVyxImageElement *> before;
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
        TVyxImageElement *old = t.image(0);
        const QPointer<TVyxImageElement> oldAlive(old);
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
        TVyxImageElement *now = t.image(0);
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
};

MIVORA_TEST(TestImagePage)
#include "TestImagePage.moc"
