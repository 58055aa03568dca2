#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include "TestRegistry.h"
#include "editor/ElementStore.h"
#include "elements/PictureElement.h"
#include "elements/TextLabel.h"

class TestElementStore : public QObject
{
    Q_OBJECT

private slots:
    void addKeepsSlotAndArrayIndexInStep()
    {
        QWidget panel;
        ElementStore store;
        QSignalSpy changed(&store, &ElementStore::changed);
        auto *a = new TextLabel(&panel);
        auto *b = new TextLabel(&panel);
        auto *picture = new PictureElement(&panel);
        QCOMPARE(store.AddText(a, 7), 7);
        QCOMPARE(a->ArrayIndex(), 7);
        QCOMPARE(store.AddText(b), 0); // the first free slot
        QCOMPARE(b->ArrayIndex(), 0);
        QCOMPARE(store.AddImage(picture, ElementStore::ImageSlots - 1), ElementStore::ImageSlots - 1);
        QCOMPARE(store.TextElement(7), a);
        QCOMPARE(store.ImageElement(ElementStore::ImageSlots - 1), picture);
        QCOMPARE(store.SlotOf(a), 7);
        QCOMPARE(store.SlotOf(picture), ElementStore::ImageSlots - 1);
        QCOMPARE(store.SlotOf(&panel), -1);
        QCOMPARE(store.FreeTextSlot(), 1);
        QCOMPARE(store.TextCount(), 2);
        QCOMPARE(store.ImageCount(), 1);
        QCOMPARE(changed.count(), 3);
    }

    void refusedAddsLeaveTheElementAlone_data()
    {
        QTest::addColumn<int>("slot");
        QTest::newRow("slot taken") << 3;
        QTest::newRow("past the last slot") << int(ElementStore::TextSlots);
        QTest::newRow("already listed") << -2;
    }
    void refusedAddsLeaveTheElementAlone()
    {
        QFETCH(int, slot);
        QWidget panel;
        ElementStore store;
        auto *first = new TextLabel(&panel);
        QCOMPARE(store.AddText(first, 3), 3);
        auto *element = slot == -2 ? first : new TextLabel(&panel);
        element->setArrayIndex(slot == -2 ? 3 : 42);
        QSignalSpy changed(&store, &ElementStore::changed);
        QCOMPARE(store.AddText(element, slot == -2 ? 5 : slot), -1);
        QCOMPARE(element->ArrayIndex(), slot == -2 ? 3 : 42);
        QCOMPARE(store.TextElement(3), first);
        QCOMPARE(store.TextCount(), 1);
        QCOMPARE(changed.count(), 0);
    }

    void fullTableTakesNoMore()
    {
        QWidget panel;
        ElementStore store;
        for (int i = 0; i < ElementStore::ImageSlots; ++i)
            QCOMPARE(store.AddImage(new PictureElement(&panel)), i);
        auto *extra = new PictureElement(&panel);
        QCOMPARE(store.AddImage(extra), -1);
        QCOMPARE(store.FreeImageSlot(), -1);
    }

    void elementDeletedElsewhereLeavesItsSlot()
    {
        QWidget panel;
        ElementStore store;
        auto *element = new TextLabel(&panel);
        store.AddText(element, 4);
        QSignalSpy changed(&store, &ElementStore::changed);
        delete element; // as a handler may do
        QCOMPARE(store.TextElement(4), nullptr);
        QCOMPARE(store.SlotOf(element), -1);
        QCOMPARE(store.FreeTextSlot(), 0);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(store.TextCount(), 0);
    }

    void removeAndClearDeleteTheElementsOnly()
    {
        QWidget panel;
        auto *spine = new QWidget(&panel);
        ElementStore store;
        QPointer<TextLabel> text = new TextLabel(&panel);
        QPointer<PictureElement> lost = new PictureElement; // a picture with no panel
        QPointer<PictureElement> shown = new PictureElement(&panel);
        store.AddText(text, 100);
        store.AddImage(lost, 2);
        store.AddImage(shown, 3);
        QSignalSpy changed(&store, &ElementStore::changed);
        QVERIFY(store.Remove(shown));
        QVERIFY(shown.isNull());
        QVERIFY(!store.Remove(spine)); // not an element of the store
        QCOMPARE(changed.count(), 1);
        store.RemoveAllElements();
        QVERIFY(text.isNull() && lost.isNull());
        QCOMPARE(store.TextCount() + store.ImageCount(), 0);
        QCOMPARE(changed.count(), 2); // one for the lot
        QCOMPARE(panel.children(), QObjectList{spine});
        store.RemoveAllElements();
        QCOMPARE(changed.count(), 2); // nothing was left
    }

    void updatingPanelGuardNests()
    {
        ElementStore store;
        QVERIFY(!store.isUpdatingPanel());
        {
            const ElementStore::UpdatingPanel outer(store);
            {
                const ElementStore::UpdatingPanel inner(store);
                QVERIFY(store.isUpdatingPanel());
            }
            // The inner guard has ended while the outer one lives. A plain flag cleared by the
            // inner guard would be false here, so the store has to track nesting.
            QVERIFY(store.isUpdatingPanel());
        }
        QVERIFY(!store.isUpdatingPanel());
        store.setCurrentFileName(QStringLiteral("/tmp/a.mvf"));
        QCOMPARE(store.CurrentFileName(), QStringLiteral("/tmp/a.mvf"));
    }
};

MIVORA_TEST(TestElementStore)
#include "TestElementStore.moc"
