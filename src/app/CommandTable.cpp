#include "app/CommandTable.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "app/Artwork.h"

CommandTable::CommandTable(QMainWindow *window)
    : QObject(window), m_window(window), m_registry(window)
{
    setObjectName(QStringLiteral("CommandTable"));
    mnuWendral = window->menuBar();
    mnuWendral->setObjectName(QStringLiteral("mnuWendral"));
    const auto std = [](QKeySequence::StandardKey key) { return QKeySequence(key).toString(); };

    QMenu *file = addMenu(nullptr, "mnuFile", QStringLiteral("&File"));
    add(file, "mnuNew", QStringLiteral("&New"), std(QKeySequence::New));
    add(file, "mnuOpen", QStringLiteral("&Open..."), std(QKeySequence::Open));
    // The cover files code names and shows the entries in use.
    QMenu *recent = addMenu(file, "mnuOpenRecent", QStringLiteral("Open &recent"));
    for (const char *name : {"mnuRecent1", "mnuRecent2", "mnuRecent3", "mnuRecent4", "mnuRecent5",
                             "mnuRecent6", "mnuRecent7", "mnuRecent8"})
        add(recent, name, QString())->setVisible(false);
    add(file, "mnuSave", QStringLiteral("&Save"), std(QKeySequence::Save));
    add(file, "mnuSaveAs", QStringLiteral("Save &As..."), std(QKeySequence::SaveAs));
    add(file, "mnuSaveAsTemplate", QStringLiteral("Save as &template..."));
    file->addSeparator();
    add(file, "mnuPrinterSetup", QStringLiteral("Printer &Setup..."));
    add(file, "mnuPrint", QStringLiteral("&Print..."), std(QKeySequence::Print));
    add(file, "mnuPrintPreview", QStringLiteral("Print Pre&view..."));
    add(file, "mnuPrinterCalibration", QStringLiteral("Printer &Calibration..."));
    file->addSeparator();
    QMenu *prefs = addMenu(file, "mnuPreferences", QStringLiteral("P&references..."));
    QMenu *metrics = addMenu(prefs, "mnuMetrics", QStringLiteral("&Metrics..."));
    QAction *cm = add(metrics, "mnuCm", QStringLiteral("&Cm"));
    QAction *inches = add(metrics, "mnuInches", QStringLiteral("&Inches"));
    auto *units = new QActionGroup(this);
    units->setObjectName(QStringLiteral("grpUnit"));
    units->setExclusive(true);
    for (QAction *a : {cm, inches}) {
        a->setCheckable(true);
        units->addAction(a);
    }
    cm->setChecked(true);
    add(prefs, "mnuDefaultstyles", QStringLiteral("&Default styles..."));
    add(prefs, "mnuReassociate", QStringLiteral("&Reassociate file types"));
    file->addSeparator();
    add(file, "mnuEsci", QStringLiteral("&Exit"), std(QKeySequence::Quit));

    QMenu *edit = addMenu(nullptr, "mnuModifica", QStringLiteral("&Edit"));
    add(edit, "mnuUndo", QStringLiteral("&Undo"), std(QKeySequence::Undo));
    add(edit, "mnuRedo", QStringLiteral("&Redo"), QStringLiteral("Ctrl+Shift+Z"))
        ->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))});
    edit->addSeparator();
    add(edit, "mnuCut", QStringLiteral("Cu&t"), QStringLiteral("Ctrl+X"));
    add(edit, "mnuCopy", QStringLiteral("&Copy"), QStringLiteral("Ctrl+C"));
    add(edit, "mnuPaste", QStringLiteral("&Paste"), QStringLiteral("Ctrl+V"));
    edit->addSeparator();
    add(edit, "mnuDelete", QStringLiteral("&Delete"), QStringLiteral("Ctrl+Del"));
    edit->addSeparator();
    add(edit, "mnuBringtofront", QStringLiteral("Bring to &Front"));
    add(edit, "mnuSendtoBack", QStringLiteral("Send to &Back"));
    add(edit, "mnuAlign", QStringLiteral("&Align..."));
    add(edit, "mnuLockcomponents", QStringLiteral("&Lock images and text"));
    add(edit, "Selectnone1", QStringLiteral("&Select none"));
    edit->addSeparator();
    add(edit, "mnuCheckCover", QStringLiteral("Chec&k cover..."));
    edit->addSeparator();
    add(edit, "mnuUseMivoraWizard", QStringLiteral("Use Mivora &Wizard"), QStringLiteral("Ctrl+W"));

    QMenu *insert = addMenu(nullptr, "mnuInsert", QStringLiteral("&Insert"));
    add(insert, "mnuInsertText", QStringLiteral("&Text"));
    add(insert, "mnuInsertImage", QStringLiteral("&Image"));

    QMenu *align = addMenu(nullptr, "mnuAlignment", QStringLiteral("&Align"));
    QMenu *horizontally = addMenu(align, "mnuHorizontally", QStringLiteral("&Horizontally"));
    add(horizontally, "mnuLeft", QStringLiteral("&Left"));
    add(horizontally, "mnuCenter", QStringLiteral("&Center"));
    add(horizontally, "mnuRight", QStringLiteral("&Right"));
    QMenu *vertically = addMenu(align, "mnuVertically", QStringLiteral("&Vertically"));
    add(vertically, "mnuTop", QStringLiteral("&Top"));
    add(vertically, "mnuMiddle", QStringLiteral("&Middle"));
    add(vertically, "mnuBottom", QStringLiteral("&Bottom"));

    QMenu *help = addMenu(nullptr, "mnuHelp", QStringLiteral("&?"));
    add(help, "mnuContents", QStringLiteral("&Contents"), std(QKeySequence::HelpContents));
    add(help, "mnuKeywordSearch", QStringLiteral("&Keyword Search..."));
    help->addSeparator();
    add(help, "mnuInformazioni", QStringLiteral("&About Mivora..."));

    txtMenu = new QMenu(window);
    txtMenu->setObjectName(QStringLiteral("txtMenu"));
    add(txtMenu, "mnuPopDelete", QStringLiteral("&Delete"));
    add(txtMenu, "mnuPopAlign", QStringLiteral("&Align..."));
    add(txtMenu, "mnuPopBringtoFront", QStringLiteral("Bring to &Front"));
    add(txtMenu, "mnuPopSendtoBack", QStringLiteral("Send to &Back"));

    Toolbar971 = new QToolBar(QStringLiteral("Toolbar"), window);
    Toolbar971->setObjectName(QStringLiteral("Toolbar971"));
    Toolbar971->setToolButtonStyle(Qt::ToolButtonIconOnly);
    Toolbar971->setIconSize(QSize(16, 16));
    Toolbar971->setFloatable(false);
    window->addToolBar(Qt::TopToolBarArea, Toolbar971);
    addButton("btnNew", QStringLiteral("New"));
    addButton("btnOpen", QStringLiteral("Open"));
    addButton("btnSave", QStringLiteral("Save"));
    addButton("btnPrint", QStringLiteral("Print"));
    Toolbar971->addSeparator();
    addButton("btnUndo", QStringLiteral("Undo"));
    addButton("btnRedo", QStringLiteral("Redo"));
    Toolbar971->addSeparator();
    addButton("btnInsertText", QStringLiteral("Insert text"));
    addButton("btnImage", QStringLiteral("Insert a new image"));
    // Hidden for the whole run; kept so that the component exists under its name.
    QAction *sepShadow = Toolbar971->addSeparator();
    sepShadow->setObjectName(QStringLiteral("sepShadow"));
    sepShadow->setVisible(false);
    addButton("btnShadow", QStringLiteral("Shadow"))->setVisible(false);
    Toolbar971->addSeparator();
    addButton("btnCut", QStringLiteral("Cut"));
    addButton("btnCopy", QStringLiteral("Copy"));
    addButton("btnPaste", QStringLiteral("Paste"));
    Toolbar971->addSeparator();
    addButton("bntSelectNone", QStringLiteral("Select none"));
    Toolbar971->addSeparator();
    addButton("btnLeft", QStringLiteral("Align to Left"));
    addButton("btnCenter", QStringLiteral("Center"));
    addButton("btnRight", QStringLiteral("Align to Right"));
    Toolbar971->addSeparator();
    addButton("btnTop", QStringLiteral("Align to Top"));
    addButton("btnMiddle", QStringLiteral("Align to Middle"));
    addButton("btnBottom", QStringLiteral("Align to Bottom"));
    Toolbar971->addSeparator();
    addButton("btnWizard", QStringLiteral("Create the cover using Mivora Wizard"));
    Toolbar971->addSeparator();
    addButton("btnHelp", QStringLiteral("Help"));
}

QAction *CommandTable::add(QMenu *menu, const char *name, const QString &caption,
                           const QString &shortcut)
{
    auto *action = new QAction(caption, m_window);
    action->setObjectName(QLatin1String(name));
    if (!shortcut.isEmpty())
        action->setShortcut(QKeySequence(shortcut));
    menu->addAction(action);
    m_actions.insert(action->objectName(), action);
    m_registry.add(action->objectName(), action);
    return action;
}

QAction *CommandTable::addButton(const char *name, const QString &hint)
{
    auto *action = new QAction(ToolbarGlyph(QLatin1String(name)), hint, m_window);
    action->setObjectName(QLatin1String(name));
    action->setToolTip(hint);
    action->setStatusTip(hint);
    Toolbar971->addAction(action);
    m_actions.insert(action->objectName(), action);
    m_registry.add(action->objectName(), action);
    return action;
}

QMenu *CommandTable::addMenu(QMenu *parent, const char *name, const QString &caption)
{
    QMenu *menu = parent ? parent->addMenu(caption) : mnuWendral->addMenu(caption);
    menu->setObjectName(QLatin1String(name));
    menu->menuAction()->setObjectName(QLatin1String(name));
    m_menus.insert(menu->objectName(), menu);
    return menu;
}

QAction *CommandTable::action(const QString &name) const
{
    if (QAction *a = m_actions.value(name))
        return a;
    if (QMenu *m = m_menus.value(name))
        return m->menuAction();
    return nullptr;
}

QMenu *CommandTable::menu(const QString &name) const
{
    return m_menus.value(name);
}

void CommandTable::setWanted(const QString &name, bool wanted)
{
    QAction *a = action(name);
    if (!a)
        return;
    const bool enabled = wanted && (m_registry.isConnected(name) || m_menus.contains(name));
    if (a->isEnabled() != enabled)
        a->setEnabled(enabled);
}
