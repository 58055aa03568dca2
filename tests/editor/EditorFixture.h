#pragma once

#include <QAction>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <QTest>

#include <memory>

#include "common/Dialogs.h"
#include "editor/CoverEditing.h"
#include "editor/SelectionEditor.h"
#include "editor/TextPage.h"
#include "editor/Workspace.h"
#include "elements/VyxHandles.h"
#include "elements/VyxImageElement.h"
#include "elements/VyxRotateLabel.h"
#include "elements/VyxRxcombos.h"

// The editor's part of the main window, built the way the window builds it: the two
// page controls, the position boxes, three white cover panels and the handle, with the
// text page and the selection commands over them. Shown, so that focus and mouse work.
struct EditorFixture
{
    EditorFixture()
    {
        TVyxFontComboBox::setFontSourceOverride([](TFontDevice) {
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
        ws.pagEdit = new QTabWidget(left);
        tabText = new QWidget(ws.pagEdit);
        new QVBoxLayout(tabText);
        tabImage = new QWidget(ws.pagEdit);
        new QVBoxLayout(tabImage);
        imageName = new QWidget(tabImage); // stands for a control of the image page
        ws.pagEdit->addTab(tabText, QStringLiteral("Text"));
        ws.pagEdit->addTab(tabImage, QStringLiteral("Image"));
        column->addWidget(ws.pagEdit);
        spinX = new QDoubleSpinBox(left);
        spinY = new QDoubleSpinBox(left);
        for (QDoubleSpinBox *s : {spinX, spinY}) {
            s->setRange(-1000, 1000);
            ws.registerLengthSpinBox(s);
            column->addWidget(s);
        }
        row->addWidget(left);
        ws.pagCover = new QTabWidget(window.get());
        QWidget **panels[] = {&ws.pnlFrontCover, &ws.pnlInsideCover, &ws.pnlBackCover};
        for (QWidget **panel : panels) {
            auto *tab = new QWidget(ws.pagCover);
            *panel = new QWidget(tab);
            (*panel)->setGeometry(10, 10, 346, 343);
            ws.pagCover->addTab(tab, QStringLiteral("cover"));
        }
        row->addWidget(ws.pagCover, 1);
        ws.RectSel = new QWidget(ws.pnlFrontCover);
        ws.RectSel->setAttribute(Qt::WA_TransparentForMouseEvents);
        ws.RectSel->hide();
        ws.SH = new TVyxStretchHandle(ws.pnlInsideCover);
        ws.SH->setEnabled(false);
        ws.SH->hide();

        editing = SetUpCoverEditing(ws, tabText, tabImage, spinX, spinY, window.get());
        text = editing.text;
        selection = editing.selection;
        lock = new QAction(window.get());
        lock->setCheckable(true);
        selection->setLockAction(lock);
        popup = new QMenu(window.get());
        selection->setPopupMenu(popup);
        window->show();
        QApplication::setActiveWindow(window.get());
        QTest::qWaitForWindowActive(window.get());
        ws.DocumentChanged = false;
    }
    ~EditorFixture()
    {
        ws.RemoveAllElements();
        window.reset();
        TVyxFontComboBox::setFontSourceOverride({});
    }

    // A text element made the way typing makes one.
    TVyxRotateLabel *typeText(const QString &caption)
    {
        text->txtText->setFocus();
        text->txtText->setText(caption);
        return qobject_cast<TVyxRotateLabel *>(ws.SH->TargetAt(0));
    }
    // Ends the editing of the text as Enter does.
    void pressEnter() { selection->pnlFrontCoverClick(); }
    // A text element at a pixel place on the front cover.
    TVyxRotateLabel *textAt(const QRect &bounds)
    {
        TVyxRotateLabel *e = typeText(QStringLiteral("T"));
        pressEnter();
        e->setAutoSize(false);
        e->setGeometry(bounds);
        return e;
    }
    // A picture element (without a picture file) in the first free image slot.
    TVyxImageElement *pictureAt(const QRect &bounds, int order, TFitStyle fit = fsNone,
                                QWidget *panel = nullptr)
    {
        auto *p = new TVyxImageElement(panel ? panel : ws.pnlFrontCover);
        p->setGeometry(bounds);
        p->setOrder(order);
        p->setFitStyle(fit);
        if (fit != fsNone)
            p->setImageFileName(QStringLiteral("background.jpg"));
        for (int i = 0; i < Workspace::ImageSlotCount; ++i) {
            if (!ws.ImageElements[size_t(i)]) {
                ws.ImageElements[size_t(i)] = p;
                p->setArrayIndex(i);
                break;
            }
        }
        selection->hookElement(p);
        p->show();
        return p;
    }
    int textCount() const
    {
        int n = 0;
        for (auto *e : ws.TextElements)
            n += e ? 1 : 0;
        return n;
    }

    ScriptedDialogs dialogs;
    Workspace ws;
    std::unique_ptr<QWidget> window;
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
