#pragma once

#include <QTest>
#include <QWidget>

#include "editor/EditorContext.h"
#include "editor/UserTabs.h"
#include "elements/StretchHandle.h"
#include "elements/PictureElement.h"
#include "elements/TextLabel.h"

// The three cover pages with their panels, spine lines, handle and rubber band, as the
// main window builds them, given to an EditorContext; nothing else of the window.
struct CoverWindow
{
    QWidget window;
    EditorContext editor;

    CoverWindow()
    {
        auto *tabs = new UserTabs(&window);
        tabs->setGeometry(0, 0, 600, 500);
        QWidget *panels[3] = {};
        const QSize sizes[3] = {{346, 343}, {346, 343}, {427, 335}};
        QWidget *pages[3] = {};
        for (int i = 0; i < 3; ++i) {
            pages[i] = new QWidget(tabs);
            tabs->addTab(pages[i], QStringLiteral("Cover %1").arg(i));
            panels[i] = new QWidget(pages[i]);
            panels[i]->setGeometry(QRect(QPoint(20, 10), sizes[i]));
        }
        auto *lineLeft = new QWidget(panels[2]);
        lineLeft->setGeometry(17, 0, 1, 335);
        auto *lineRight = new QWidget(panels[2]);
        lineRight->setGeometry(409, 0, 1, 335);
        editor.covers().attach(tabs, panels[0], panels[1], panels[2], lineLeft, lineRight);
        auto *sh = new StretchHandle(pages[1]);
        sh->hide();
        auto *band = new QWidget(panels[0]);
        band->hide();
        editor.selection().attach(sh, band);
        window.resize(620, 520);
    }

    QWidget *front() { return editor.covers().pnlFrontCover(); }
    QWidget *inside() { return editor.covers().pnlInsideCover(); }
    QWidget *back() { return editor.covers().pnlBackCover(); }

    // A shown text element as the text page makes one.
    TextLabel *addText(const QString &caption, QWidget *panel = nullptr, int slot = -1)
    {
        auto *e = new TextLabel(panel ? panel : front());
        e->setZoom(0.75f);
        e->setRealFontSize(14);
        e->setCaption(caption);
        e->setXPosCm(1.25f);
        e->setYPosCm(2.5f);
        e->show();
        editor.elements().AddText(e, slot);
        return e;
    }

    // Paints every element of every panel, shown tab or not, as the screen would.
    void paintAll()
    {
        for (QWidget *panel : {front(), inside(), back()})
            panel->grab();
    }
};
