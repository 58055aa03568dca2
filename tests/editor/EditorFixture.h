#pragma once

#include <QAction>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

#include "PixelPlace.h"
#include "editor/CoverEditing.h"
#include "editor/ModelBinding.h"
#include "editor/EditorContext.h"
#include "editor/SelectionEditor.h"
#include "editor/TextPage.h"
#include "editor/UserTabs.h"
#include "editor/WinSpinEdit.h"
#include "elements/HandleGeometry.h"
#include "elements/StretchHandle.h"
#include "elements/PictureElement.h"
#include "elements/TextLabel.h"
#include "elements/FontComboBox.h"
#include "ui/CommandRegistry.h"
#include "ui/Dialogs.h"

// The editor's part of the main window, built the way the window builds it: the two
// page controls, the position boxes, three white cover panels and the handle, with the
// text page and the selection commands over them, connected to the commands they serve.
// Shown, so that focus and mouse work.
struct EditorFixture
{
    EditorFixture()
    {
        FontComboBox::setFontSourceOverride([](TFontDevice) {
            QList<EnumeratedFont> fonts;
            for (const char *name : {"Courier New", "Liberation Sans", "Liberation Serif"})
                fonts.append({QLatin1String(name), TrueTypeFontType, AnsiCharset, 0});
            return fonts;
        });
        window = std::make_unique<QWidget>();
        window->resize(700, 460);
        auto *row = new QHBoxLayout(window.get());
        auto *left = new QWidget(window.get());
        auto *column = new QVBoxLayout(left);
        auto *pagEdit = new UserTabs(left);
        tabText = new QWidget(pagEdit);
        new QVBoxLayout(tabText);
        tabImage = new QWidget(pagEdit);
        new QVBoxLayout(tabImage);
        imageName = new QWidget(tabImage); // stands for a control of the image page
        pagEdit->addTab(tabText, QStringLiteral("Text"));
        pagEdit->addTab(tabImage, QStringLiteral("Image"));
        column->addWidget(pagEdit);
        spinX = new QDoubleSpinBox(left);
        auto *stepsDown = new TWinSpinEdit(left);
        stepsDown->setStepsDown(true); // as the main window makes the Y box
        spinY = stepsDown;
        for (QDoubleSpinBox *s : {spinX, spinY}) {
            s->setRange(-1000, 1000);
            ctx.units().registerLengthSpinBox(s);
            column->addWidget(s);
        }
        row->addWidget(left);
        ctx.pages().attach(pagEdit, tabText, tabImage, spinX, spinY);
        auto *pagCover = new UserTabs(window.get());
        QWidget *panels[3];
        for (QWidget *&panel : panels) {
            auto *tab = new QWidget(pagCover);
            panel = new QWidget(tab);
            panel->setGeometry(10, 10, 346, 343);
            pagCover->addTab(tab, QStringLiteral("cover"));
        }
        row->addWidget(pagCover, 1);
        ctx.covers().attach(pagCover, panels[0], panels[1], panels[2], nullptr, nullptr);
        auto *rectSel = new QWidget(panels[0]);
        rectSel->setAttribute(Qt::WA_TransparentForMouseEvents);
        rectSel->hide();
        auto *sh = new StretchHandle(panels[1]);
        sh->setEnabled(false);
        sh->hide();
        ctx.selection().attach(sh, rectSel);

        registry = std::make_unique<CommandRegistry>(window.get());
        popup = new QMenu(window.get());
        for (const char *id : {"mnuInsertText", "Selectnone1", "mnuDelete", "mnuBringtofront", "mnuSendtoBack",
                               "mnuLockcomponents", "mnuSelectAll"})
            registry->add(QLatin1String(id), new QAction(window.get()));
        // The toolbar's buttons and the pop-up's items show the menu's actions.
        const std::pair<const char *, const char *> shared[] = {
            {"btnInsertText", "mnuInsertText"}, {"bntSelectNone", "Selectnone1"}, {"mnuPopDelete", "mnuDelete"},
            {"mnuPopBringtoFront", "mnuBringtofront"}, {"mnuPopSendtoBack", "mnuSendtoBack"}};
        for (const auto &[id, of] : shared) {
            QAction *a = registry->action(QLatin1String(of));
            if (QLatin1String(id).startsWith(QLatin1String("mnuPop")))
                popup->addAction(a);
            registry->add(QLatin1String(id), a);
        }
        editing = ConnectCoverEditingCommands(ctx, *registry);
        text = editing.text;
        selection = editing.selection;
        lock = registry->action(QStringLiteral("mnuLockcomponents"));
        window->show();
        QApplication::setActiveWindow(window.get());
        // Offscreen the window becomes active at once; the wait only gives it the chance.
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("the editor fixture's window did not become active");
        ctx.elements().setChanged(false);
    }
    ~EditorFixture()
    {
        ctx.elements().RemoveAllElements();
        window.reset();
        FontComboBox::setFontSourceOverride({});
    }

    StretchHandle *sh() const { return ctx.selection().SH(); }
    QWidget *front() const { return ctx.covers().pnlFrontCover(); }
    bool changed() const { return ctx.elements().isChanged(); }
    void run(const char *id) { registry->action(QLatin1String(id))->trigger(); }

    // A text element made the way typing makes one.
    TextLabel *typeText(const QString &caption)
    {
        text->txtText->setFocus();
        text->txtText->setText(caption);
        return qobject_cast<TextLabel *>(sh()->TargetAt(0));
    }
    // Ends the editing of the text as Enter does.
    void pressEnter() { selection->pnlFrontCoverClick(); }
    // A text element at a pixel place on the front cover.
    TextLabel *textAt(const QRect &bounds)
    {
        TextLabel *e = typeText(QStringLiteral("T"));
        pressEnter();
        e->setAutoSize(false);
        // Placed as the handle places it: the place into the model, the size shown.
        SetPixelBoundsInModel(ctx, e, bounds);
        return e;
    }
    // A picture element (without a picture file) in the first free image slot.
    PictureElement *pictureAt(const QRect &bounds, int order, TFitStyle fit = fsNone,
                                QWidget *panel = nullptr)
    {
        auto *p = new PictureElement(panel ? panel : front());
        PlaceAtPixels(p, bounds);
        p->setOrder(order);
        p->setFitStyle(fit);
        p->setImageFileName(fit != fsNone ? QStringLiteral("background.jpg") : QStringLiteral("picture-%1.jpg").arg(order));
        ctx.elements().AddImage(p); // the store's change hooks it
        p->show();
        return p;
    }
    int textCount() const { return ctx.elements().TextCount(); }

    ScriptedDialogs dialogs;
    EditorContext ctx;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<CommandRegistry> registry;
    QWidget *tabText = nullptr;
    QWidget *tabImage = nullptr;
    QWidget *imageName = nullptr;
    QDoubleSpinBox *spinX = nullptr;
    QDoubleSpinBox *spinY = nullptr;
    CoverEditing editing;
    TextPage *text = nullptr;
    SelectionEditor *selection = nullptr;
    QAction *lock = nullptr;
    QMenu *popup = nullptr;
};
