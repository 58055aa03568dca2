#pragma once

// A small editor for the picture tests: cover tabs with panels of the real sizes, the
// property pages with their position boxes, the handle, and the image page on them.

#include <QAction>
#include <QDir>
#include <QDoubleSpinBox>
#include <QImage>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

#include "TestPictureFixtures.h"
#include "common/CoverGeometry.h"
#include "common/PreferenceStore.h"
#include "common/ScreenMetrics.h"
#include "common/Units.h"
#include "editor/EditorContext.h"
#include "editor/ImagePage.h"
#include "editor/CoverEditing.h"
#include "editor/SelectionEditor.h"
#include "elements/FontComboBox.h"
#include "ui/CommandRegistry.h"
#include "elements/StretchHandle.h"
#include "elements/PictureElement.h"
#include "ui/Dialogs.h"

struct ImageEditor
{
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    QWidget window;
    EditorContext editor;
    UserTabs *pagCover = new UserTabs(&window);
    QWidget *front = nullptr, *inside = nullptr, *back = nullptr;
    UserTabs *pagEdit = new UserTabs(&window);
    QWidget *tabText = new QWidget(pagEdit);
    QWidget *tabImage = new QWidget(pagEdit);
    QDoubleSpinBox *spinX = new QDoubleSpinBox(&window);
    QDoubleSpinBox *spinY = new QDoubleSpinBox(&window);
    std::unique_ptr<CommandRegistry> registry;
    SelectionEditor *selection = nullptr;
    ImagePage *page = nullptr;

    explicit ImageEditor(int ppi = 96)
    {
        ScreenMetrics::setPixelsPerInchOverride(ppi);
        PreferenceStore::setFileOverride(dir.filePath(QStringLiteral("Mivora.conf")));
        const TCoverDimensions &d = CoverDimensions();
        const float zoom = DefaultCoverZoom;
        const auto panel = [&](const QString &caption, float w, float h) {
            auto *tab = new QWidget(pagCover);
            auto *p = new QWidget(tab);
            p->setGeometry(0, 0, InchesToScreenPixels(w, ppi, zoom), InchesToScreenPixels(h, ppi, zoom));
            pagCover->addTab(tab, caption);
            return p;
        };
        front = panel(QStringLiteral("CD Front Cover"), d.FrontCoverWidth, d.FrontCoverHeight);
        inside = panel(QStringLiteral("CD Inside Cover"), d.InsideCoverWidth, d.InsideCoverHeight);
        back = panel(QStringLiteral("CD Back Cover"), d.BackCoverWidth, d.BackCoverHeight);
        editor.covers().attach(pagCover, front, inside, back, new QWidget(back), new QWidget(back));
        new QVBoxLayout(tabText);
        new QVBoxLayout(tabImage);
        pagEdit->addTab(tabText, QStringLiteral("Text"));
        pagEdit->addTab(tabImage, QStringLiteral("Image"));
        for (QDoubleSpinBox *s : {spinX, spinY}) {
            s->setRange(-1000, 1000);
            editor.units().registerLengthSpinBox(s);
        }
        editor.pages().attach(pagEdit, tabText, tabImage, spinX, spinY);
        auto *sh = new StretchHandle(inside);
        sh->hide();
        auto *band = new QWidget(front);
        band->hide();
        editor.selection().attach(sh, band);
        FontComboBox::setFontSourceOverride([](TFontDevice) {
            return QList<EnumeratedFont>{{QStringLiteral("Liberation Sans"), TrueTypeFontType, AnsiCharset, 0}};
        });
        registry = std::make_unique<CommandRegistry>(&window);
        for (const char *id : {"mnuInsertText", "Selectnone1", "mnuDelete", "mnuBringtofront", "mnuSendtoBack",
                               "mnuLockcomponents", "mnuSelectAll"})
            registry->add(QLatin1String(id), new QAction(&window));
        // The toolbar's buttons and the pop-up's items show the menu's actions.
        const std::pair<const char *, const char *> shared[] = {
            {"btnInsertText", "mnuInsertText"}, {"bntSelectNone", "Selectnone1"}, {"mnuPopDelete", "mnuDelete"},
            {"mnuPopBringtoFront", "mnuBringtofront"}, {"mnuPopSendtoBack", "mnuSendtoBack"}};
        for (const auto &[id, of] : shared)
            registry->add(QLatin1String(id), registry->action(QLatin1String(of)));
        selection = ConnectCoverEditingCommands(editor, *registry).selection;
        page = new ImagePage(editor, &editor);
        window.resize(900, 700);
        pagEdit->setGeometry(0, 0, 190, 500);
        pagCover->setGeometry(200, 0, 650, 600);
    }
    ~ImageEditor()
    {
        editor.selection().Clear();
        editor.elements().RemoveAllElements();
        PreferenceStore::setFileOverride(QString());
        ScreenMetrics::setPixelsPerInchOverride(0);
        FontComboBox::setFontSourceOverride({});
    }

    QString path(const QString &name) const { return dir.filePath(name); }
    // A picture file of the given size: left half red, right half blue.
    QString picture(const QString &name, int w, int h) const
    {
        const QString file = path(name);
        if (name.endsWith(QLatin1String(".jpg"))) {
            QFile out(file);
            out.open(QIODevice::WriteOnly);
            out.write(PictureFixtures::EncodeJpeg(PictureFixtures::TwoHalves(w, h),
                                                  PictureFixtures::JpegKind::Baseline));
        } else {
            PictureFixtures::TwoHalves(w, h).save(file);
        }
        return file;
    }
    PictureElement *image(int slot) const { return editor.elements().ImageElement(slot); }
    void select(QWidget *element) { selection->VyxRotateLabelMouseDown(element, Qt::NoModifier); }
    void addToSelection(QWidget *element) { selection->VyxRotateLabelMouseDown(element, Qt::ShiftModifier); }
    void selectNone() { selection->pnlFrontCoverClick(); }
};
