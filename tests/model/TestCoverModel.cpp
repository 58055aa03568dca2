#include <QSignalSpy>
#include <QTest>

#include <functional>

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
DiscText labelText(const QString &caption, RingSide side)
{
    DiscText t;
    t.text = someText(caption);
    t.ring = {side, 47.0f, true, 0.0f};
    return t;
}

DiscPicture labelPicture(const QString &file)
{
    DiscPicture p;
    p.picture = somePicture();
    p.picture.ImageFileName = file;
    return p;
}

// A label of two texts (along the top, straight) above two pictures.
DiscLabel someLabel()
{
    DiscLabel disc;
    disc.texts = {labelText(QStringLiteral("Title"), RingSide::Top),
                  labelText(QStringLiteral("Track list"), RingSide::Straight)};
    disc.pictures = {labelPicture(QStringLiteral("/covers/a.jpg")), labelPicture(QStringLiteral("/covers/b.jpg"))};
    return disc;
}

using LabelEdit = std::function<void(CoverModel &)>;
} // namespace

Q_DECLARE_METATYPE(CoverDocument)
Q_DECLARE_METATYPE(LabelEdit)
Q_DECLARE_METATYPE(DiscLabel)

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

    // The label's elements are slots: each edit writes one, and the document's label (what
    // a save writes) follows in the label's stacking order, the covers untouched.
    void labelEditsWriteTheDocumentsLabel_data()
    {
        QTest::addColumn<LabelEdit>("edit");
        QTest::addColumn<DiscLabel>("expected");
        const DiscLabel base = someLabel();

        DiscLabel added = base;
        added.texts.push_back(labelText(QStringLiteral("Artist"), RingSide::Bottom));
        QTest::newRow("insert a text") << LabelEdit([](CoverModel &m) {
            m.setDiscText(m.freeDiscSlot(SlotRef::DiscText), labelText(QStringLiteral("Artist"), RingSide::Bottom));
        }) << added;

        DiscLabel deleted = base;
        deleted.texts.erase(deleted.texts.begin());
        QTest::newRow("delete a text") << LabelEdit([](CoverModel &m) { m.clearSlot({SlotRef::DiscText, 0}); })
                                       << deleted;

        DiscLabel typed = base;
        typed.texts[1].text.Text = QStringLiteral("Tracks");
        QTest::newRow("type into a text") << LabelEdit([](CoverModel &m) {
            DiscText t = m.discText(1);
            t.text.Text = QStringLiteral("Tracks");
            m.setDiscText(1, t);
        }) << typed;

        DiscLabel bottom = base;
        bottom.texts[0].ring = {RingSide::Bottom, 40.0f, false, 30.0f};
        QTest::newRow("ring controls") << LabelEdit([](CoverModel &m) {
            DiscText t = m.discText(0);
            t.ring = {RingSide::Bottom, 40.0f, false, 30.0f};
            m.setDiscText(0, t);
        }) << bottom;

        DiscLabel moved = base;
        moved.pictures[1].picture.XPosInches = 0.5f;
        moved.pictures[1].picture.XPosCm = 1.27f;
        QTest::newRow("move a picture") << LabelEdit([](CoverModel &m) {
            DiscPicture p = m.discPicture(1);
            p.picture.XPosInches = 0.5f;
            p.picture.XPosCm = 1.27f;
            m.setDiscPicture(1, p);
        }) << moved;

        DiscLabel fitted = base;
        fitted.pictures[0].fitLabel = true;
        QTest::newRow("fit a picture to the label") << LabelEdit([](CoverModel &m) {
            DiscPicture p = m.discPicture(0);
            p.fitLabel = true;
            m.setDiscPicture(0, p);
        }) << fitted;

        DiscLabel front = base;
        std::swap(front.texts[0], front.texts[1]);
        QTest::newRow("bring a text to the front")
            << LabelEdit([](CoverModel &m) { m.bringToFront({SlotRef::DiscText, 0}); }) << front;

        DiscLabel back = base;
        std::swap(back.pictures[0], back.pictures[1]);
        QTest::newRow("send a picture to the back")
            << LabelEdit([](CoverModel &m) { m.sendToBack({SlotRef::DiscImage, 1}); }) << back;

        // A picture brought to the front stays below the texts, as on paper.
        QTest::newRow("a picture in front stays below the texts")
            << LabelEdit([](CoverModel &m) { m.bringToFront({SlotRef::DiscImage, 0}); }) << back;
    }

    void labelEditsWriteTheDocumentsLabel()
    {
        QFETCH(LabelEdit, edit);
        QFETCH(DiscLabel, expected);
        CoverModel model;
        model.setText(3, someText());
        model.setDisc(someLabel());
        model.markSaved();
        const QList<SlotRef> front = model.stacking(0);
        QSignalSpy coverRestacks(&model, &CoverModel::restacked);
        edit(model);
        QCOMPARE(model.document().Disc, expected);
        model.checkChanged(); // as after every command
        QVERIFY(model.isChanged());
        QCOMPARE(model.stacking(0), front);
        for (const QList<QVariant> &signal : coverRestacks)
            QCOMPARE(signal.at(0).toInt(), int(CoverModel::DiscPanel));
        QCOMPARE(model.text(3), someText());
        // The label's panel lists exactly its elements, pictures first.
        const QList<SlotRef> label = model.stacking(CoverModel::DiscPanel);
        QCOMPARE(label.size(), qsizetype(expected.texts.size() + expected.pictures.size()));
        for (qsizetype k = 0; k < label.size(); ++k)
            QCOMPARE(label[k].table, k < qsizetype(expected.pictures.size()) ? SlotRef::DiscImage : SlotRef::DiscText);
    }

    // An undo state gives the label back into the very slots it was in, so that its
    // selection and views still name them; without the slots, they go into 0, 1, ...
    void labelComesBackIntoItsSlots()
    {
        CoverModel model;
        model.setDisc(someLabel());
        model.clearSlot({SlotRef::DiscText, 0}); // the text left is in slot 1
        const CoverDocument state = model.document();
        const QList<SlotRef> stacking = model.stacking(CoverModel::DiscPanel);
        model.setDisc({});
        QVERIFY(model.document().Disc.isEmpty());

        model.setDocument(state, stacking);
        QCOMPARE(model.document().Disc, state.Disc);
        QVERIFY(!model.isFilled({SlotRef::DiscText, 0}));
        QCOMPARE(model.discText(1).text.Text, QStringLiteral("Track list"));
        QCOMPARE(model.stacking(CoverModel::DiscPanel), stacking);

        model.setDocument(state);
        QCOMPARE(model.discText(0).text.Text, QStringLiteral("Track list"));
        QCOMPARE(model.document().Disc, state.Disc);
    }
};

MIVORA_TEST(TestCoverModel)
#include "TestCoverModel.moc"
