#include <QSignalSpy>
#include <QTest>

#include "TestRegistry.h"
#include "model/CoverModel.h"

namespace {
TextSlotRecord someText(const QString &caption = QStringLiteral("Title"))
{
    TextSlotRecord t;
    t.Text = caption;
    t.XPosInches = 1.25f;
    t.XPosCm = 3.175f;
    t.FontName = QStringLiteral("Arial");
    t.RealFontSize = 12;
    t.FontSize = 12;
    t.zoom = CoverZoom;
    return t;
}

ImageSlotRecord somePicture()
{
    ImageSlotRecord i;
    i.ImageFileName = QStringLiteral("/covers/front.jpg");
    i.WidthInches = 4.75f;
    i.HeightInches = 4.75f;
    i.zoom = CoverZoom;
    return i;
}
} // namespace

Q_DECLARE_METATYPE(CoverDocument)

class TestCoverModel : public QObject
{
    Q_OBJECT

private slots:
    // Each write says what happened to the slot, and only when something did.
    void slotWritesAreSignalledOnce()
    {
        CoverModel model;
        QSignalSpy added(&model, &CoverModel::slotAdded);
        QSignalSpy changed(&model, &CoverModel::slotChanged);
        QSignalSpy removed(&model, &CoverModel::slotRemoved);

        model.setText(7, someText());
        model.setText(7, someText()); // the same record
        QCOMPARE(added.count(), 1);
        QCOMPARE(added.at(0).at(0).value<SlotRef>(), (SlotRef{SlotRef::Text, 7}));
        QCOMPARE(model.textCount(), 1);

        TextSlotRecord moved = someText();
        moved.YPosInches = 2.0f;
        model.setText(7, moved);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(model.text(7).YPosInches, 2.0f);

        model.setImage(50, somePicture());
        model.clearSlot({SlotRef::Image, 50});
        model.clearSlot({SlotRef::Image, 50});
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.at(0).at(0).value<SlotRef>(), (SlotRef{SlotRef::Image, 50}));
        QCOMPARE(model.imageCount(), 0);

        // Out of range: nothing, and reads give an empty record.
        model.setText(TextSlotCount, someText());
        model.setImage(-1, somePicture());
        QVERIFY(model.text(TextSlotCount).isEmpty());
        QCOMPARE(added.count(), 2);
    }

    // An emptied slot holds nothing of what it held, so covers that save the same bytes
    // compare equal, and a removed slot leaves the selection and the stacking.
    void emptyingASlotForgetsItEverywhere()
    {
        CoverModel model;
        model.setText(3, someText());
        model.setImage(0, somePicture());
        model.setSelection({{SlotRef::Text, 3}, {SlotRef::Image, 0}, {SlotRef::Text, 3}});
        QCOMPARE(model.selection().size(), 2); // once each
        model.setStacking(0, {{SlotRef::Image, 0}, {SlotRef::Text, 3}});
        QSignalSpy selection(&model, &CoverModel::selectionChanged);
        QSignalSpy restacked(&model, &CoverModel::restacked);

        TextSlotRecord leftover = someText();
        leftover.Text.clear(); // empty, but with a place and a font
        model.setText(3, leftover);
        QCOMPARE(model.text(3), TextSlotRecord{});
        QCOMPARE(model.selection(), (QList<SlotRef>{{SlotRef::Image, 0}}));
        QCOMPARE(model.stacking(0), (QList<SlotRef>{{SlotRef::Image, 0}}));
        QCOMPARE(selection.count(), 1);
        QCOMPARE(restacked.count(), 1);
        QCOMPARE(restacked.at(0).at(0).toInt(), 0);
        QVERIFY(model.stacking(CoverModel::PanelCount).isEmpty());
    }

    // Each panel stacks as the paper prints: spreads lowest and on both panels they
    // cover, pictures by slot and rank, then the texts in their own order, which only
    // bring to front and send to back (or a whole order given back) change.
    void stackingFollowsTheRecords()
    {
        CoverModel model;
        const auto picture = [](int order, quint8 cover = CoverKind::Front, quint8 fit = 0) {
            ImageSlotRecord i = somePicture();
            i.Order = order;
            i.Cover = cover;
            i.FitStyle = fit;
            return i;
        };
        const SlotRef t0{SlotRef::Text, 0}, t1{SlotRef::Text, 1}, t2{SlotRef::Text, 2};
        const SlotRef p0{SlotRef::Image, 0}, p1{SlotRef::Image, 1}, p2{SlotRef::Image, 2};
        model.setText(1, someText());
        model.setText(0, someText());
        model.setImage(0, picture(2));
        model.setImage(1, picture(1));
        QCOMPARE(model.stacking(0), (QList<SlotRef>{p1, p0, t1, t0}));

        QSignalSpy restacked(&model, &CoverModel::restacked);
        ImageSlotRecord lower = model.image(0);
        lower.Order = 0; // a new rank moves it
        model.setImage(0, lower);
        QCOMPARE(model.stacking(0), (QList<SlotRef>{p0, p1, t1, t0}));
        QCOMPARE(restacked.count(), 1);
        model.setImage(2, picture(9, CoverKind::Inside, 3)); // a spread
        QCOMPARE(model.stacking(0).first(), p2);
        QCOMPARE(model.stacking(1), QList<SlotRef>{p2});

        model.sendToBack(t0);
        QCOMPARE(model.stacking(0), (QList<SlotRef>{p2, p0, p1, t0, t1}));
        model.bringToFront(t0);
        QCOMPARE(model.stacking(0), (QList<SlotRef>{p2, p0, p1, t1, t0}));
        model.bringToFront(p0); // a picture keeps its rank's place
        QCOMPARE(model.stacking(0), (QList<SlotRef>{p2, p0, p1, t1, t0}));
        // A given order puts texts back, but never a text below a picture.
        model.setStacking(0, {t0, t1, p1});
        QCOMPARE(model.stacking(0), (QList<SlotRef>{p2, p0, p1, t0, t1}));

        // A text moved to another cover leaves this one's list; a new one comes on top.
        TextSlotRecord back = model.text(0);
        back.Cover = CoverKind::Back;
        model.setText(0, back);
        model.setText(2, someText());
        QCOMPARE(model.stacking(0), (QList<SlotRef>{p2, p0, p1, t1, t2}));
        QCOMPARE(model.stacking(2), QList<SlotRef>{t0});

        // A whole cover set is stacked once it is in.
        CoverDocument d;
        d.TextSlots[5] = someText();
        d.ImageSlots[4] = picture(1);
        model.setDocument(d);
        QCOMPARE(model.stacking(0), (QList<SlotRef>{{SlotRef::Image, 4}, {SlotRef::Text, 5}}));
        QVERIFY(model.stacking(1).isEmpty() && model.stacking(2).isEmpty());
    }

    // Changed means: a save would write something else than was last opened or saved.
    void changedFollowsWhatASaveWrites()
    {
        CoverModel model;
        QSignalSpy state(&model, &CoverModel::changedStateChanged);
        model.setText(0, someText());
        QVERIFY(!model.isChanged()); // only when asked, after a command
        model.checkChanged();
        QVERIFY(model.isChanged());

        model.markSaved();
        QVERIFY(!model.isChanged());
        const QByteArray saved = model.savedForm();

        model.setText(0, someText(QStringLiteral("Titles")));
        model.checkChanged();
        QVERIFY(model.isChanged());
        model.setText(0, someText()); // typed and erased again
        model.checkChanged();
        QVERIFY(!model.isChanged());
        QCOMPARE(state.count(), 4);

        // New, then undo of New: the old saved form comes back with its document.
        const CoverDocument opened = model.document();
        model.setDocument(CoverDocument{});
        model.markSaved();
        model.setDocument(opened);
        model.restoreSavedForm(saved);
        QVERIFY(!model.isChanged());
    }

    void setDocumentSignalsOnlyTheSlotsThatDiffer()
    {
        CoverModel model;
        CoverDocument d;
        d.TextSlots[0] = someText(QStringLiteral("A"));
        d.TextSlots[1] = someText(QStringLiteral("B"));
        d.ImageSlots[2] = somePicture();
        model.setDocument(d);
        d.TextSlots[1] = someText(QStringLiteral("B2"));
        d.TextSlots[0] = {};
        QSignalSpy added(&model, &CoverModel::slotAdded);
        QSignalSpy changed(&model, &CoverModel::slotChanged);
        QSignalSpy removed(&model, &CoverModel::slotRemoved);
        model.setDocument(d);
        QCOMPARE(added.count(), 0);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(model.document(), d);
    }

    // The stored form tells apart exactly what the cover file tells apart.
    void storedFormFollowsTheFile_data()
    {
        QTest::addColumn<CoverDocument>("a");
        QTest::addColumn<CoverDocument>("b");
        QTest::addColumn<bool>("same");
        CoverDocument base;
        base.TextSlots[4] = someText();
        base.ImageSlots[1] = somePicture();

        CoverDocument leftover = base;
        leftover.TextSlots[9].XPosInches = 3; // an empty slot's leftovers are never written
        QTest::newRow("empty slot's leftovers") << base << leftover << true;

        CoverDocument negativeZero = base;
        negativeZero.TextSlots[4].YPosInches = -0.0f; // other bits in the file
        QTest::newRow("float bits") << base << negativeZero << false;

        CoverDocument polish = base, polishCut = base;
        polish.TextSlots[4].Text = QStringLiteral("Zażółć gęślą jaźń");
        polishCut.TextSlots[4].Text = QStringLiteral("Za?ó?? g??l? ja??");
        QTest::newRow("whole strings") << polish << polishCut << false;

        CoverDocument moved = base;
        moved.ImageSlots[1].Order = 2;
        QTest::newRow("picture rank") << base << moved << false;
    }
    void storedFormFollowsTheFile()
    {
        QFETCH(CoverDocument, a);
        QFETCH(CoverDocument, b);
        QFETCH(bool, same);
        QCOMPARE(StoredForm(a) == StoredForm(b), same);
    }
};

MIVORA_TEST(TestCoverModel)
#include "TestCoverModel.moc"
