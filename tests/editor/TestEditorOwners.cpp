#include <QDoubleSpinBox>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QWidget>

#include <cmath>
#include <limits>

#include "TestRegistry.h"
#include "editor/EditorContext.h"
#include "elements/PictureElement.h"
#include "elements/TextLabel.h"

namespace {
// The three cover tabs as the main window makes them.
struct CoverTabs
{
    // Comes first because the initialisers run in declaration order and the tab widget needs it as
    // parent. It owns all the widgets below through Qt's parent chain, so none of the raw pointers
    // is deleted by hand.
    QWidget window;
    UserTabs *tabs = new UserTabs(&window);
    QWidget *front = new QWidget(tabs);
    QWidget *inside = new QWidget(tabs);
    QWidget *back = new QWidget(tabs);
    QWidget *left = new QWidget(back);
    QWidget *right = new QWidget(back);

    CoverTabs()
    {
        tabs->addTab(front, QStringLiteral("CD Front Cover"));
        tabs->addTab(inside, QStringLiteral("CD Inside Cover"));
        tabs->addTab(back, QStringLiteral("CD Back Cover"));
    }
    void attach(CoverView &view) { view.attach(tabs, front, inside, back, left, right); }
};
} // namespace

class TestEditorOwners : public QObject
{
    Q_OBJECT

private slots:
    void coverKindsAndPanels()
    {
        CoverTabs t;
        CoverView view;
        QCOMPARE(view.ActiveCoverPanel(), nullptr);
        t.attach(view);
        const QList<QWidget *> panels{t.front, t.inside, t.back};
        // A kind is not a tab index: the back cover is tab 2 but kind 3. Mixing the two up would
        // go unnoticed on the first two tabs.
        const QList<int> kinds{0, 1, 3};
        for (int i = 0; i < 3; ++i) {
            t.tabs->setCurrentIndex(i);
            QCOMPARE(view.ActiveCoverPanel(), panels[i]);
            QCOMPARE(view.CoverKindOfPanel(panels[i]), kinds[i]);
            QCOMPARE(view.PanelOfCoverKind(kinds[i]), panels[i]);
        }
        QCOMPARE(view.PanelOfCoverKind(2), nullptr); // unused kind
        // The spines lie on the back cover but are no cover panels themselves; a child is not
        // resolved to the panel it sits on.
        QCOMPARE(view.CoverKindOfPanel(t.left), CoverView::NoKind);
        QCOMPARE(view.CoverKindOfPanel(nullptr), CoverView::NoKind);
    }

    void onlyTheUsersTabChangeIsSignalled()
    {
        CoverTabs t;
        CoverView view;
        t.attach(view);
        QSignalSpy user(&view, &CoverView::coverTabChangedByUser);
        // The window has to be shown and laid out before tabRect gives a place that a mouse click
        // can hit.
        t.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t.window));
        // A change made by code moves the tab without the signal, so listeners can tell it from
        // the click that follows.
        t.tabs->setCurrentIndex(1);
        QCOMPARE(user.count(), 0);
        QTabBar *bar = t.tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
        QCOMPARE(t.tabs->currentIndex(), 2);
        QCOMPARE(user.count(), 1);
        QCOMPARE(user.at(0).at(0).toInt(), 2);
    }

    void zoomTakesUsableValuesOnly()
    {
        CoverView view;
        QCOMPARE(view.CoverZoom(), DefaultCoverZoom);
        QSignalSpy zoom(&view, &CoverView::zoomChanged);
        // NaN differs from every number, itself included, so a test for a changed value would let
        // it through; it has to be refused explicitly. The default at the end of the list is a
        // usable value, but already set, so it must not signal either.
        for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::infinity(), DefaultCoverZoom})
            view.setCoverZoom(bad);
        QCOMPARE(zoom.count(), 0);
        view.setCoverZoom(1.5f);
        QCOMPARE(view.CoverZoom(), 1.5f);
        QCOMPARE(zoom.count(), 1);
    }

    void selectNoneLetsEverySubscriberFinishFirst()
    {
        QWidget panel;
        auto *sh = new StretchHandle(&panel);
        auto *a = new QWidget(&panel);
        auto *b = new QWidget(&panel);
        a->setGeometry(0, 0, 10, 10);
        b->setGeometry(20, 0, 10, 10);
        Selection selection;
        selection.attach(sh, nullptr);
        QSignalSpy changed(&selection, &Selection::selectionChanged);
        selection.Add(b);
        selection.Add(a);
        selection.Add(a); // already selected
        QCOMPARE(selection.SelectedElements(), (QList<QWidget *>{b, a}));
        QCOMPARE(changed.count(), 2);

        QList<int> heard;
        QList<bool> stillSelected; // there to be finished
        connect(&selection, &Selection::aboutToSelectNone, this, [&] {
            heard << 1;
            stillSelected << selection.HasSelection();
        });
        connect(&selection, &Selection::aboutToSelectNone, this, [&] { heard << 2; });
        selection.SelectNone();
        QCOMPARE(heard, (QList<int>{1, 2}));
        QCOMPARE(stillSelected, QList<bool>{true});
        QVERIFY(!selection.HasSelection());
        QVERIFY(sh->isHidden());
        QCOMPARE(changed.count(), 3);
        selection.SelectNone(); // nothing selected: no change
        QCOMPARE(changed.count(), 3);
        QCOMPARE(heard.size(), 4);
    }

    void unitFormatsSpinBoxesAndPrintSettingsFollow()
    {
        EditorContext editor;
        QVERIFY(editor.units().unitIsCm());
        QVERIFY(editor.printSettings().UseInches); // until the unit is first applied
        auto *kept = new QDoubleSpinBox;
        QPointer<QDoubleSpinBox> gone = new QDoubleSpinBox;
        editor.units().registerLengthSpinBox(kept);
        editor.units().registerLengthSpinBox(kept);
        editor.units().registerLengthSpinBox(gone);
        QCOMPARE(editor.units().lengthSpinBoxCount(), 2);
        kept->setValue(2.5);
        QCOMPARE(kept->text(), QStringLiteral("2.5 cm")); // the unit after the number
        delete gone;
        QCOMPARE(editor.units().lengthSpinBoxCount(), 1);
        for (bool inches : {true, false}) {
            editor.units().setUnitInches(inches);
            const TLengthSpinFormat format = LengthSpinFormat(inches);
            QCOMPARE(kept->decimals(), format.decimals);
            QCOMPARE(kept->singleStep(), format.step);
            QCOMPARE(editor.printSettings().UseInches, inches);
            QCOMPARE(editor.units().unitIsInches(), inches);
            QCOMPARE(kept->suffix(), inches ? QStringLiteral(" in") : QStringLiteral(" cm"));
        }
        delete kept;
    }

    void refitVisitsTheFirst31ImageSlotsOnThePanelShown()
    {
        CoverTabs t;
        EditorContext editor;
        t.attach(editor.covers());
        t.tabs->setCurrentIndex(1);
        for (int slot : {0, 30, 31, 50})
            editor.elements().AddImage(new PictureElement(t.inside), slot);
        QList<int> refitted;
        connect(&editor, &EditorContext::refitFrontInside, this,
                [&](PictureElement *image, QWidget *panel) {
                    QCOMPARE(panel, t.inside);
                    refitted << image->ArrayIndex();
                });
        editor.RefitFrontInside();
        QCOMPARE(refitted, (QList<int>{0, 30}));
    }

    void requestsWithoutAHandlerDoNothing()
    {
        EditorContext editor;
        // Without a handler a save reports false, so a caller does not take the document for
        // saved.
        QVERIFY(!editor.requestSave(nullptr));
        editor.requestOpen(nullptr, QStringLiteral("a.mvf"));
        QString opened;
        editor.setOpenHandler([&](QObject *, const QString &file) { opened = file; });
        editor.setSaveHandler([](QObject *) { return true; });
        editor.requestOpen(nullptr, QStringLiteral("a.mvf"));
        QCOMPARE(opened, QStringLiteral("a.mvf"));
        QVERIFY(editor.requestSave(nullptr));
    }
};

MIVORA_TEST(TestEditorOwners)
#include "TestEditorOwners.moc"
