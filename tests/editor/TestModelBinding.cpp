#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <functional>

#include "CoverWindow.h"
#include "TestRegistry.h"
#include "common/ScreenMetrics.h"
#include "common/Units.h"
#include "editor/ElementRecords.h"
#include "editor/ModelBinding.h"

// The model holds every element's record from the moment the element changes, with no
// paint and no save in between.
class TestModelBinding : public QObject
{
    Q_OBJECT

private slots:
    void init() { ScreenMetrics::setPixelsPerInchOverride(96); }
    void cleanup() { ScreenMetrics::setPixelsPerInchOverride(0); }

    void everyEditReachesTheModelAtOnce_data()
    {
        using Edit = std::function<void(CoverWindow &, TextLabel *)>;
        using Check = std::function<bool(const TextSlotRecord &)>;
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<Check>("check");
        QTest::newRow("caption") << Edit([](CoverWindow &, TextLabel *e) { e->setCaption(QStringLiteral("Żółw")); })
                                 << Check([](const TextSlotRecord &t) { return t.Text == QStringLiteral("Żółw"); });
        QTest::newRow("font") << Edit([](CoverWindow &, TextLabel *e) {
            QFont f = e->font();
            f.setBold(true);
            e->setFont(f);
        }) << Check([](const TextSlotRecord &t) { return (t.FontStyle & 1) != 0; });
        QTest::newRow("colour") << Edit([](CoverWindow &, TextLabel *e) { e->setFontColor(Qt::red); })
                                << Check([](const TextSlotRecord &t) { return t.FontColor == 0x0000FF; });
        QTest::newRow("angle") << Edit([](CoverWindow &, TextLabel *e) { e->setAngle(90); })
                               << Check([](const TextSlotRecord &t) { return t.Angle == 90; });
        QTest::newRow("typed place") << Edit([](CoverWindow &, TextLabel *e) { e->setYPosCm(3.4f); })
                                     << Check([](const TextSlotRecord &t) { return t.YPosCm == 3.4f; });
        // The handle's move on a tab that is not shown (it never paints there).
        QTest::newRow("handle's move, tab not shown")
            << Edit([](CoverWindow &w, TextLabel *e) {
                   QVERIFY(SetPixelBoundsInModel(w.editor, e, QRect(QPoint(72, 36), e->size())));
               })
            << Check([](const TextSlotRecord &t) { return t.XPosInches == 1.0f && t.YPosInches == 0.5f; });
        QTest::newRow("to another cover") << Edit([](CoverWindow &w, TextLabel *e) {
            e->setParent(w.back());
            e->show();
        }) << Check([](const TextSlotRecord &t) { return t.Cover == CoverKind::Back; });
        QTest::newRow("hidden") << Edit([](CoverWindow &, TextLabel *e) { e->hide(); })
                                << Check([](const TextSlotRecord &t) { return t.isEmpty(); });
        QTest::newRow("deleted") << Edit([](CoverWindow &w, TextLabel *e) { w.editor.elements().Remove(e); })
                                 << Check([](const TextSlotRecord &t) { return t.isEmpty(); });
    }
    void everyEditReachesTheModelAtOnce()
    {
        using Edit = std::function<void(CoverWindow &, TextLabel *)>;
        using Check = std::function<bool(const TextSlotRecord &)>;
        QFETCH(Edit, edit);
        QFETCH(Check, check);
        CoverWindow w;
        w.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        w.editor.covers().pagCover()->setCurrentIndex(1); // the front tab is not shown
        TextLabel *e = w.addText(QStringLiteral("Title"), w.front(), 4);
        QCOMPARE(w.editor.model().text(4).Text, QStringLiteral("Title"));
        QCOMPARE(w.editor.model().text(4).YPosCm, 2.5f);
        edit(w, e);
        QVERIFY(check(w.editor.model().text(4)));
    }

    // An opened slot's bytes stay as stored until something changes them.
    void anOpenedSlotKeepsItsStoredValues()
    {
        CoverWindow w;
        CoverDocument d;
        TextSlotRecord &t = d.TextSlots[2];
        t.Text = QStringLiteral("Kept");
        t.XPosCm = 1.0f; // not the inches times 2.54
        t.XPosInches = 0.5f;
        t.FontName = QStringLiteral("Not Installed Sans");
        t.RealFontSize = 14;
        t.FontSize = 11; // a screen size that is not the true size at the zoom
        t.FontColor = qint32(0x80000008); // a system colour
        t.zoom = 0.75f;
        t.ArrayIndex = 2;
        LoadDocument(w.editor, d, QString());
        QCOMPARE(w.editor.model().text(2), t);
        w.editor.elements().TextElement(2)->setYPosCm(1.5f);
        const TextSlotRecord &after = w.editor.model().text(2);
        QCOMPARE(after.YPosCm, 1.5f);
        QCOMPARE(after.XPosCm, 1.0f);
        QCOMPARE(after.FontColor, qint32(0x80000008));
        QCOMPARE(after.FontName, QStringLiteral("Not Installed Sans"));
    }

    // Undo gives the model a whole state: a shown element takes its slot's values in
    // place, a slot emptied loses its element, a slot filled gets one.
    void aStateGivenToTheModelReachesTheViews()
    {
        CoverWindow w;
        TextLabel *kept = w.addText(QStringLiteral("Before"), w.front(), 0);
        TextLabel *gone = w.addText(QStringLiteral("Gone"), w.front(), 1);
        const QPointer<TextLabel> goneAlive(gone);
        CoverDocument d = w.editor.model().document();
        d.TextSlots[0].Text = QStringLiteral("After");
        d.TextSlots[0].Cover = CoverKind::Back;
        d.TextSlots[0].XPosInches = 1.5f;
        d.TextSlots[0].XPosCm = 3.81f;
        d.TextSlots[1] = {};
        d.TextSlots[5] = d.TextSlots[0];
        d.TextSlots[5].ArrayIndex = 5;
        d.TextSlots[5].Text = QStringLiteral("New");
        w.editor.model().setDocument(d);

        const ElementStore &store = w.editor.elements();
        QCOMPARE(store.TextElement(0), kept);
        QCOMPARE(kept->Caption(), QStringLiteral("After"));
        QCOMPARE(kept->parentWidget(), w.back());
        QCOMPARE(kept->x(), InchesToScreenPixels(1.5f, 96, 0.75f));
        QVERIFY(!goneAlive);
        QVERIFY(store.TextElement(5));
        QCOMPARE(store.TextElement(5)->Caption(), QStringLiteral("New"));
        QCOMPARE(w.editor.model().document(), d);
    }

    // A cover set made elsewhere (the wizard's) is built from the model alone: each slot
    // on its cover, the pictures ranked as printed under the texts, and saved as given.
    void aCoverSetPutIntoTheModelIsBuilt()
    {
        CoverWindow w;
        CoverDocument d;
        for (int j : {0, 1}) {
            ImageSlotRecord &p = d.ImageSlots[std::size_t(j)];
            p.ImageFileName = QStringLiteral("/nowhere/picture-%1.jpg").arg(j);
            p.ImageType = itJpg;
            p.Cover = CoverKind::Back;
            p.WidthInches = p.HeightInches = 1;
            p.WidthCm = p.HeightCm = 2.54f;
            p.Order = 2 - j; // slot 0 above slot 1
            p.ArrayIndex = j;
            p.zoom = 0.75f;
        }
        TextSlotRecord &t = d.TextSlots[3];
        t.Text = QStringLiteral("Łódź");
        t.Cover = CoverKind::Back;
        t.FontName = QStringLiteral("Arial");
        t.RealFontSize = t.FontSize = 12;
        t.ArrayIndex = 3;
        t.zoom = 0.75f;
        ApplyCoverSet(w.editor, d);

        const ElementStore &store = w.editor.elements();
        QCOMPARE(store.ImageCount(), 2);
        QCOMPARE(store.TextElement(3)->parentWidget(), w.back());
        QCOMPARE(store.TextElement(3)->Caption(), QStringLiteral("Łódź"));
        QCOMPARE(w.editor.model().stacking(2), (QList<SlotRef>{{SlotRef::Image, 1}, {SlotRef::Image, 0}, {SlotRef::Text, 3}}));
        QCOMPARE(EncodeCoverDocument(w.editor.model().document()), EncodeCoverDocument(d));
    }

    // A typed place goes into the model and the element follows it on both axes; pixels
    // moved by hand before are no edit and do not survive it.
    void aTypedPlaceGoesThroughTheModel()
    {
        CoverWindow w;
        TextLabel *e = w.addText(QStringLiteral("Title"), w.front(), 3);
        const float y = w.editor.model().text(3).YPosInches;
        e->move(72, 36);
        QVERIFY(SetPlaceInModel(w.editor, e, Qt::Horizontal, 2.5f, true));
        QCOMPARE(w.editor.model().text(3).XPosCm, 2.5f);
        QCOMPARE(w.editor.model().text(3).XPosInches, CmToInches(2.5f));
        QCOMPARE(e->XPosCm(), 2.5f);
        QCOMPARE(e->pos(), QPoint(InchesToScreenPixels(CmToInches(2.5f), 96, 0.75f), InchesToScreenPixels(y, 96, 0.75f)));
        QCOMPARE(e->YPosInches(), y);
        QCOMPARE(w.editor.model().text(3).YPosInches, y);
        QVERIFY(SetCaptionInModel(w.editor, e, QStringLiteral("Title 2")));
        QCOMPARE(e->Caption(), QStringLiteral("Title 2"));
        e->hide();
        QVERIFY(!SetCaptionInModel(w.editor, e, QStringLiteral("Hidden")));
    }

    void stackingAndSelectionFollow()
    {
        CoverWindow w;
        TextLabel *a = w.addText(QStringLiteral("A"), w.front(), 0);
        TextLabel *b = w.addText(QStringLiteral("B"), w.front(), 1);
        const QList<SlotRef> ab{{SlotRef::Text, 0}, {SlotRef::Text, 1}};
        QCOMPARE(w.editor.model().stacking(0), ab);
        // The widgets follow the model's order, never the other way round.
        b->lower();
        QCOMPARE(w.editor.model().stacking(0), ab);
        w.editor.model().bringToFront({SlotRef::Text, 0});
        QCOMPARE(w.editor.model().stacking(0), (QList<SlotRef>{{SlotRef::Text, 1}, {SlotRef::Text, 0}}));
        const QObjectList children = w.front()->children();
        QVERIFY(children.indexOf(b) < children.indexOf(a));
        w.editor.model().sendToBack({SlotRef::Text, 0});
        QCOMPARE(w.editor.model().stacking(0), ab);
        QVERIFY(w.front()->children().indexOf(a) < w.front()->children().indexOf(b));
        w.editor.selection().Add(b);
        w.editor.selection().Add(a);
        QCOMPARE(w.editor.model().selection(), (QList<SlotRef>{{SlotRef::Text, 1}, {SlotRef::Text, 0}}));
        w.editor.selection().Clear();
        QVERIFY(w.editor.model().selection().isEmpty());
    }
};

MIVORA_TEST(TestModelBinding)
#include "TestModelBinding.moc"
