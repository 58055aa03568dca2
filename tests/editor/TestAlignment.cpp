#include <QAbstractButton>
#include <QAction>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "ImageFixture.h"
#include "PixelPlace.h"
#include "TestRegistry.h"
#include "editor/Alignment.h"
#include "editor/AlignmentDialog.h"
#include "ui/CommandRegistry.h"

namespace {
// Picture elements without a picture are enough to be lined up; the name makes them part
// of what a save writes.
PictureElement *element(ImageEditor &t, QWidget *panel, const QRect &bounds)
{
    auto *e = new PictureElement(panel);
    e->setImageFileName(QStringLiteral("lined-up.bmp"));
    PlaceAtPixels(e, bounds);
    e->show();
    t.editor.elements().AddImage(e);
    return e;
}
} // namespace

class TestAlignment : public QObject
{
    Q_OBJECT

private slots:
    void directCommandsByTheirId_data()
    {
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QPoint>("first");
        QTest::addColumn<QPoint>("second");
        // Front panel 346 x 343; elements 30 x 20 at (50, 40) and 356 x 10 at (5, 300).
        QTest::newRow("btnLeft") << "btnLeft" << QPoint(0, 40) << QPoint(0, 300);
        QTest::newRow("mnuCenter") << "mnuCenter" << QPoint(158, 40) << QPoint(-5, 300);
        QTest::newRow("btnRight") << "btnRight" << QPoint(316, 40) << QPoint(-10, 300);
        QTest::newRow("mnuTop") << "mnuTop" << QPoint(50, 0) << QPoint(5, 0);
        QTest::newRow("btnMiddle") << "btnMiddle" << QPoint(50, 161) << QPoint(5, 166);
        QTest::newRow("mnuBottom") << "mnuBottom" << QPoint(50, 323) << QPoint(5, 333);
    }
    void directCommandsByTheirId()
    {
        QFETCH(QString, sender);
        QFETCH(QPoint, first);
        QFETCH(QPoint, second);
        ImageEditor t;
        PictureElement *a = element(t, t.front, QRect(50, 40, 30, 20));
        PictureElement *b = element(t, t.front, QRect(5, 300, 356, 10));
        t.select(a);
        t.addToSelection(b);
        t.editor.elements().setChanged(false);
        // Each id is connected to its own direction (the actions carry no names).
        QWidget guard;
        CommandRegistry commands(&guard);
        std::vector<std::unique_ptr<QAction>> actions;
        for (const char *id : {"btnLeft", "mnuLeft", "btnCenter", "mnuCenter", "btnRight", "mnuRight", "btnTop",
                               "mnuTop", "btnMiddle", "mnuMiddle", "btnBottom", "mnuBottom", "mnuAlign",
                               "mnuPopAlign"}) {
            // Each pair of ids names one action, as in the window.
            if (commands.ids().size() % 2 == 0)
                actions.push_back(std::make_unique<QAction>());
            commands.add(QLatin1String(id), actions.back().get());
        }
        ConnectAlignmentCommands(t.editor, commands);
        commands.action(sender)->trigger();
        QCOMPARE(a->pos(), first);
        QCOMPARE(b->pos(), second);
        // Selected again, in the same order, the handle around them.
        QCOMPARE(t.editor.selection().SelectedElements(), (QList<QWidget *>{a, b}));
        QVERIFY(t.editor.selection().SH()->geometry().contains(a->geometry()));
        QVERIFY(t.editor.elements().isChanged());
    }

    void directCommandWithoutSelectionDoesNothing()
    {
        ImageEditor t;
        PictureElement *a = element(t, t.front, QRect(50, 40, 30, 20));
        btnLeftClick(t.editor, TAlignCommand::acRight);
        QCOMPARE(a->pos(), QPoint(50, 40));
        QVERIFY(!t.editor.elements().isChanged());
    }

    void dialogItemsFollowTheSelectionAtActivation()
    {
        ImageEditor t;
        TfrmAlignment dialog(t.editor);
        PictureElement *a = element(t, t.front, QRect(50, 40, 30, 20));
        PictureElement *b = element(t, t.front, QRect(10, 100, 30, 20));
        t.select(a);
        dialog.FormActivate();
        QCOMPARE(dialog.mode(), TAlignMode::amSingle);
        QCOMPARE(dialog.rgHorizontal()->items(),
                 (QStringList{"&No change", "&Left", "&Center", "&Right"}));
        QCOMPARE(dialog.rgVertical()->items().size(), 4);
        dialog.rgHorizontal()->setItemIndex(3);

        t.addToSelection(b);
        dialog.FormActivate();
        QCOMPARE(dialog.mode(), TAlignMode::amSeveral);
        QCOMPARE(dialog.rgHorizontal()->items().size(), 5);
        QCOMPARE(dialog.rgVertical()->items(),
                 (QStringList{"&No change", "&Tops", "C&enters", "&Bottoms", "Center &in the cover",
                              "&Space equally"}));
        QCOMPARE(dialog.rgHorizontal()->itemIndex(), 0); // reset at every activation
        QCOMPARE(dialog.rgVertical()->itemIndex(), 0);

        t.selectNone();
        t.select(b);
        dialog.FormActivate();
        QCOMPARE(dialog.rgVertical()->items().size(), 4); // the surplus items go
    }

    void okMovesAgainstTheFirstSelectedAndCancelMovesNothing()
    {
        ImageEditor t;
        TfrmAlignment dialog(t.editor);
        PictureElement *a = element(t, t.front, QRect(50, 40, 30, 20));
        PictureElement *b = element(t, t.front, QRect(10, 100, 40, 10));
        t.select(a);
        t.addToSelection(b);
        t.editor.elements().setChanged(false);

        dialog.mnuPopAlignClick();
        QVERIFY(dialog.isVisible());
        dialog.rgHorizontal()->setItemIndex(haLeft);
        dialog.rgVertical()->setItemIndex(vaBottom);
        dialog.btnCancel()->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(b->pos(), QPoint(10, 100));
        QVERIFY(!t.editor.elements().isChanged());

        dialog.mnuPopAlignClick();
        dialog.rgHorizontal()->setItemIndex(haLeft);  // Left sides: b goes to a's Left,
        dialog.rgVertical()->setItemIndex(vaBottom);  // though it lies further left
        dialog.bntOk()->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(a->pos(), QPoint(50, 40));
        QCOMPARE(b->pos(), QPoint(50, 50));
        QVERIFY(t.editor.elements().isChanged()); // a move through the dialog is a change
        // The handle stands around the elements where they are now.
        const QRect handle = t.editor.selection().SH()->geometry();
        QVERIFY2(handle.contains(b->geometry()), "the handle stayed where the elements were");
    }

    void singleBottomMatchesTheButton()
    {
        ImageEditor t;
        TfrmAlignment dialog(t.editor);
        PictureElement *a = element(t, t.back, QRect(50, 40, 30, 20));
        t.select(a);
        dialog.mnuPopAlignClick();
        dialog.rgVertical()->setItemIndex(vaBottom);
        dialog.bntOk()->click();
        QCOMPARE(a->geometry().bottom() + 1, t.back->height());
        const QPoint byDialog = a->pos();
        PlaceAtPixels(a, QRect(QPoint(50, 40), a->size()));
        btnLeftClick(t.editor, TAlignCommand::acBottom);
        QCOMPARE(a->pos(), byDialog);
    }

    void openingNeedsASelection()
    {
        ImageEditor t;
        QWidget guard;
        CommandRegistry commands(&guard);
        std::vector<std::unique_ptr<QAction>> actions;
        for (const char *id : {"btnLeft", "mnuLeft", "btnCenter", "mnuCenter", "btnRight", "mnuRight", "btnTop",
                               "mnuTop", "btnMiddle", "mnuMiddle", "btnBottom", "mnuBottom", "mnuAlign",
                               "mnuPopAlign"}) {
            if (commands.ids().size() % 2 == 0) {
                actions.push_back(std::make_unique<QAction>());
                actions.back()->setObjectName(QLatin1String(id));
            }
            commands.add(QLatin1String(id), actions.back().get());
        }
        ConnectAlignmentCommands(t.editor, commands);
        auto *dialog = t.editor.findChild<TfrmAlignment *>();
        QVERIFY(!dialog); // it belongs to the main window
        dialog = t.window.findChild<TfrmAlignment *>();
        QVERIFY(dialog);
        commands.action(QStringLiteral("mnuPopAlign"))->trigger();
        QVERIFY(!dialog->isVisible());
        PictureElement *a = element(t, t.front, QRect(50, 40, 30, 20));
        t.select(a);
        commands.action(QStringLiteral("mnuAlign"))->trigger();
        QVERIFY(dialog->isVisible());
        QVERIFY(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!dialog->isModal());
        commands.action(QStringLiteral("mnuRight"))->trigger();
        QCOMPARE(a->pos(), QPoint(316, 40));
    }
};

// The moc include below is needed because a class with Q_OBJECT is declared in a .cpp file.
MIVORA_TEST(TestAlignment)
#include "TestAlignment.moc"
