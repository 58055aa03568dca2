#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include "CoverWindow.h"
#include "TestRegistry.h"
#include "elements/FontList.h"
#include "common/Colors.h"
#include "common/ScreenMetrics.h"
#include "common/Units.h"
#include "document/CoverFile.h"
#include "editor/ElementRecords.h"

namespace {
// MIVORA_FIXTURES must name the fixture folder in the environment the tests run in.
CoverReadResult readFixture()
{
    return ReadCoverFile(qEnvironmentVariable("MIVORA_FIXTURES") + QStringLiteral("/document/independent.mvf"));
}

// Qt keeps sibling widgets in their parent's child list from bottom to top, so a larger index lies
// in front. Two results compare only for widgets of the same parent, and a widget without a parent
// must not be passed. The cast is needed because the list holds non-const pointers; nothing is
// changed through it.
int stackIndex(const QWidget *w)
{
    return int(w->parentWidget()->children().indexOf(const_cast<QWidget *>(w)));
}
} // namespace

class TestElementRecords : public QObject
{
    Q_OBJECT
private slots:
    // Each row: the pictures' Order in slot order (the spread, if any, fitted over front
    // and inside), and the panel's stacking expected, bottom first.
    void restackPanelFollowsThePrintOrder_data()
    {
        QTest::addColumn<QList<int>>("orders");
        QTest::addColumn<int>("spread");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("larger order in front") << QList<int>{2, 0, 1} << -1
                                               << QStringList{"p1", "p2", "p0", "t1", "t0"};
        QTest::newRow("equal orders in slot order") << QList<int>{1, 1, 1} << -1
                                                    << QStringList{"p0", "p1", "p2", "t1", "t0"};
        QTest::newRow("negative ranks stay where they are") << QList<int>{-1, -2, 0} << -1
                                                            << QStringList{"p0", "p1", "p2", "t1", "t0"};
        QTest::newRow("spread lowest") << QList<int>{1, 0, -3} << 2
                                       << QStringList{"p2", "p1", "p0", "t1", "t0"};
    }
    void restackPanelFollowsThePrintOrder()
    {
        QFETCH(QList<int>, orders);
        QFETCH(int, spread);
        QFETCH(QStringList, expected);
        CoverWindow w;
        ElementStore &store = w.editor.elements();
        TextLabel *t0 = w.addText(QStringLiteral("zero"));
        w.addText(QStringLiteral("one"));
        for (int i = 0; i < orders.size(); ++i) {
            auto *p = new PictureElement(w.front());
            p->setOrder(orders[i]);
            p->setImageFileName(QStringLiteral("picture-%1.jpg").arg(i));
            if (i == spread)
                p->setFitStyle(fsFrontInside);
            store.AddImage(p, i);
        }
        t0->lower(); // a widget's own place is not read back, the model's is shown
        w.editor.model().bringToFront({SlotRef::Text, 0});
        QStringList stacking;
        for (QObject *child : w.front()->children()) {
            const int slot = store.SlotOf(qobject_cast<QWidget *>(child));
            if (slot >= 0)
                stacking << (qobject_cast<TextLabel *>(child) ? u't' : u'p') + QString::number(slot);
        }
        QCOMPARE(stacking, expected);
    }

    // The resolution override is shared by the whole process. Setting it back here, which also
    // happens after a failed test, keeps 96 or 120 from reaching the next one.
    void cleanup() { ScreenMetrics::setPixelsPerInchOverride(0); }

    void coversAndPanels()
    {
        CoverWindow w;
        const CoverView &c = w.editor.covers();
        QCOMPARE(CoverOfPanel(c, w.front()), CoverKind::Front);
        QCOMPARE(CoverOfPanel(c, w.inside()), CoverKind::Inside);
        QCOMPARE(CoverOfPanel(c, w.back()), CoverKind::Back);
        QCOMPARE(CoverOfPanel(c, &w.window), CoverKind::Front);
        QCOMPARE(CoverOfPanel(c, nullptr), CoverKind::Front);
        QCOMPARE(PanelOfCover(c, 1), w.inside());
        QCOMPARE(PanelOfCover(c, 3), w.back());
        // Unlike CoverView::PanelOfCoverKind, which gives nullptr for the unused kind 2, this
        // mapping has no failure value: each of these numbers falls back to the front cover, just
        // as an unknown or null panel does above.
        for (int other : {0, 2, 4, 255, -1})
            QCOMPARE(PanelOfCover(c, other), w.front());
    }

    void printerFontsAreMatchedExactly()
    {
        const QStringList families = InstalledFamilies();
        QVERIFY(!families.isEmpty());
        const QString family = families.first();
        QVERIFY(PrinterFontExists(family));
        if (!families.contains(family.toUpper()))
            QVERIFY(!PrinterFontExists(family.toUpper()));
        QVERIFY(!PrinterFontExists(QStringLiteral("No Such Face 4711")));
    }

    // A file packed from the byte layout by an independent script: every element lands
    // in its slot, on its cover, stacked by Order, and saving it again gives the very
    // record it came from, also after every element was painted, at 96 and 120 ppi.
    void independentFileSavesBackByteIdentical_data()
    {
        QTest::addColumn<int>("ppi");
        QTest::newRow("96") << 96;
        QTest::newRow("120") << 120;
    }
    void independentFileSavesBackByteIdentical()
    {
        QFETCH(int, ppi);
        ScreenMetrics::setPixelsPerInchOverride(ppi);
        const CoverReadResult read = readFixture();
        QCOMPARE(read.status, CoverReadStatus::Record);
        CoverWindow w;
        const QStringList missing = LoadDocument(w.editor, read.document, QStringLiteral("/nowhere/independent.mvf"));
        QCOMPARE(missing, (QStringList{"/home/user/covers/back-upper.jpg", "/home/user/covers/front.wmf",
                                       "/home/user/covers/back-lower.bmp"}));
        const ElementStore &store = w.editor.elements();
        QCOMPARE(store.TextCount(), 5);
        QCOMPARE(store.ImageCount(), 3);

        TextLabel *spine = store.TextElement(7);
        QVERIFY(spine);
        QCOMPARE(spine->ArrayIndex(), 7);
        QCOMPARE(spine->parentWidget(), w.back());
        QCOMPARE(spine->Caption(), QStringLiteral("Left spine"));
        QCOMPARE(spine->data().FontFamily, QStringLiteral("Courier New"));
        QCOMPARE(spine->Angle(), 270);
        QVERIFY(spine->data().StrikeOut);
        QCOMPARE(spine->XPosCm(), 0.125f);
        QCOMPARE(store.TextElement(1)->parentWidget(), w.inside());
        QCOMPARE(store.TextElement(1)->Caption(), QStringLiteral("Caf\u00e9 del Mar \u2013 Vol. 3"));
        QCOMPARE(store.TextElement(0)->FontColor(), QColor(200, 16, 16));
        QCOMPARE(store.TextElement(0)->RealFontSize(), 28);
        QVERIFY(store.TextElement(0)->data().Bold);

        // The missing pictures keep their place and size; slot 0 (Order 2) lies above
        // slot 5 (Order 1) on the back cover, the texts above both.
        PictureElement *upper = store.ImageElement(0);
        PictureElement *lower = store.ImageElement(5);
        QCOMPARE(upper->parentWidget(), w.back());
        QCOMPARE(upper->WidthCm(), 6.5f);
        QCOMPARE(upper->ImageFileName(), QStringLiteral("/home/user/covers/back-upper.jpg"));
        QVERIFY(stackIndex(upper) > stackIndex(lower));
        QVERIFY(stackIndex(spine) > stackIndex(upper));
        QCOMPARE(store.ImageElement(3)->parentWidget(), w.front());
        QCOMPARE(store.ImageElement(3)->FitStyle(), fsFront);

        QCOMPARE(EncodeCoverDocument(w.editor.model().document()), read.record);
        w.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        w.paintAll();
        QCOMPARE(EncodeCoverDocument(w.editor.model().document()), read.record);
    }

    // Every fixture opened in the editor and saved again gives the very file it came
    // from, before and after its elements were painted, at 96 and 120 ppi.
    void everyFixtureSavesBackThroughTheModel_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("ppi");
        for (const char *name : {"independent.mvf", "sample.mvf"})
            for (int ppi : {96, 120})
                QTest::addRow("%s at %d", name, ppi) << QString::fromLatin1(name) << ppi;
    }
    void everyFixtureSavesBackThroughTheModel()
    {
        QFETCH(QString, fixture);
        QFETCH(int, ppi);
        ScreenMetrics::setPixelsPerInchOverride(ppi);
        QFile file(qEnvironmentVariable("MIVORA_FIXTURES") + QStringLiteral("/document/") + fixture);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const CoverReadResult read = ReadCoverFile(file.fileName());
        QCOMPARE(read.status, CoverReadStatus::Record);
        CoverWindow w;
        LoadDocument(w.editor, read.document, file.fileName());
        QCOMPARE(EncodeCoverFile(w.editor.model().document()), bytes);
        w.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        w.paintAll();
        QCOMPARE(EncodeCoverFile(w.editor.model().document()), bytes);
    }

    // What the user changed is written from the element; what stayed is written as read.
    void changedValuesComeFromTheElement()
    {
        ScreenMetrics::setPixelsPerInchOverride(96);
        const CoverReadResult read = readFixture();
        CoverWindow w;
        LoadDocument(w.editor, read.document, QString());
        TextLabel *spine = w.editor.elements().TextElement(7);
        const TextSlotRecord before = read.document.TextSlots[7];
        const float x = ScreenPixelsToInches(spine->x() + 3, 96, 0.75f);
        spine->setXPosInches(x);
        spine->setFontColor(QColor(0, 0, 255));
        w.paintAll();
        const TextSlotRecord after = w.editor.model().document().TextSlots[7];
        QCOMPARE(after.XPosInches, x);
        QCOMPARE(after.XPosCm, InchesToCm(after.XPosInches));
        QCOMPARE(after.YPosCm, before.YPosCm);
        QCOMPARE(after.YPosInches, before.YPosInches);
        QCOMPARE(after.FontColor, RgbToColor(0, 0, 255));
        QCOMPARE(after.BackColor, before.BackColor);
        QCOMPARE(after.FontSize, before.FontSize);
        QCOMPARE(after.FontName, before.FontName);
        QVERIFY(after != before);
    }

    void onlyShownTextsWithACaptionAreStored()
    {
        CoverWindow w;
        TextLabel *empty = w.addText(QString(), w.front(), 3);
        TextLabel *hidden = w.addText(QStringLiteral("Hidden"), w.back(), 4);
        hidden->hide();
        TextLabel *shown = w.addText(QStringLiteral("Shown"), w.inside(), 7);
        Q_UNUSED(empty);
        const CoverDocument document = w.editor.model().document();
        for (int i = 0; i < TextSlotCount; ++i)
            QCOMPARE(document.TextSlots[std::size_t(i)].isEmpty(), i != 7);
        const TextSlotRecord &slot = document.TextSlots[7];
        QCOMPARE(slot.Text, QStringLiteral("Shown"));
        QCOMPARE(slot.Cover, CoverKind::Inside);
        QCOMPARE(slot.ArrayIndex, 7);
        QCOMPARE(slot.XPosCm, shown->XPosCm());
        QCOMPARE(slot.RealFontSize, 14);
        QCOMPARE(slot.zoom, 0.75f);
        QCOMPARE(document.Version, QStringLiteral("0.9"));
        TextSlotRecord untouched;
        untouched.Text = QStringLiteral("keep");
        QVERIFY(!TextElementToSlot(hidden, w.editor.covers(), untouched));
        QCOMPARE(untouched.Text, QStringLiteral("keep"));
    }

    // A picture moved together with its cover file is found beside it and takes the
    // new path; its stored size and fit are kept.
    void pictureIsFoundBesideTheCoverFile()
    {
        QTemporaryDir dir;
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QVERIFY(picture.save(dir.filePath(QStringLiteral("photo.bmp"))));
        CoverWindow w;
        ImageSlotRecord slot;
        slot.ImageFileName = QStringLiteral("C:\\Old place\\photo.bmp");
        slot.ImageType = itBmp;
        slot.WidthCm = 5.0f;
        slot.WidthInches = CmToInches(5.0f);
        slot.HeightCm = 4.0f;
        slot.HeightInches = CmToInches(4.0f);
        slot.Cover = CoverKind::Back;
        slot.FitStyle = fsBack;
        slot.zoom = 0.75f;
        bool found = false;
        PictureElement *e = ImageElementFromSlot(slot, w.editor.covers(), dir.filePath(QStringLiteral("cover.mvf")), &found);
        QVERIFY(found);
        QCOMPARE(e->ImageFileName(), dir.filePath(QStringLiteral("photo.bmp")));
        QVERIFY(!e->Picture()->isEmpty());
        QCOMPARE(e->parentWidget(), w.back());
        QCOMPARE(e->WidthCm(), 5.0f);
        QCOMPARE(e->FitStyle(), fsBack);
        QVERIFY(e->Visible());

        slot.ImageFileName = QStringLiteral("/nowhere/else.bmp");
        PictureElement *lost = ImageElementFromSlot(slot, w.editor.covers(), dir.filePath(QStringLiteral("cover.mvf")), &found);
        QVERIFY(!found);
        QCOMPARE(lost->ImageFileName(), QStringLiteral("/nowhere/else.bmp"));
        QVERIFY(lost->Visible());
        ImageSlotRecord again;
        QVERIFY(ImageElementToSlot(lost, w.editor.covers(), again));
        QCOMPARE(again, slot);
    }
};

MIVORA_TEST(TestElementRecords)
#include "TestElementRecords.moc"
