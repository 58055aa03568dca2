#include "app/CommandTable.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <iterator>

#include "app/Artwork.h"
#include "common/DiscGeometry.h"

CommandTable::CommandTable(QMainWindow *window)
    : QObject(window), m_window(window), m_registry(window)
{
    setObjectName(QStringLiteral("CommandTable"));
    mnuWendral = window->menuBar();
    mnuWendral->setObjectName(QStringLiteral("mnuWendral"));
    const auto std = [](QKeySequence::StandardKey key) { return QKeySequence(key).toString(); };

    QMenu *file = addMenu(nullptr, "mnuFile", tr("&File"));
    add(file, "mnuNew", tr("&New"), std(QKeySequence::New));
    add(file, "mnuOpen", tr("&Open..."), std(QKeySequence::Open));
    // The cover files code names and shows the entries in use.
    QMenu *recent = addMenu(file, "mnuOpenRecent", tr("Open &recent"));
    for (const char *name : {"mnuRecent1", "mnuRecent2", "mnuRecent3", "mnuRecent4", "mnuRecent5",
                             "mnuRecent6", "mnuRecent7", "mnuRecent8"})
        add(recent, name, QString())->setVisible(false);
    add(file, "mnuSave", tr("&Save"), std(QKeySequence::Save));
    add(file, "mnuSaveAs", tr("Save &As..."), std(QKeySequence::SaveAs));
    add(file, "mnuSaveAsTemplate", tr("Save as &template..."));
    file->addSeparator();
    add(file, "mnuPrinterSetup", tr("Printer &Setup..."));
    add(file, "mnuPrint", tr("&Print..."), std(QKeySequence::Print));
    add(file, "mnuPrintPreview", tr("Print Pre&view..."));
    add(file, "mnuPrinterCalibration", tr("Printer &Calibration..."));
    file->addSeparator();
    QMenu *prefs = addMenu(file, "mnuPreferences", tr("P&references..."));
    QMenu *metrics = addMenu(prefs, "mnuMetrics", tr("&Metrics..."));
    QAction *cm = add(metrics, "mnuCm", tr("&Cm"));
    QAction *inches = add(metrics, "mnuInches", tr("&Inches"));
    auto *units = new QActionGroup(this);
    units->setObjectName(QStringLiteral("grpUnit"));
    units->setExclusive(true);
    for (QAction *a : {cm, inches}) {
        a->setCheckable(true);
        units->addAction(a);
    }
    cm->setChecked(true);
    add(prefs, "mnuDefaultstyles", tr("&Default styles..."));
    add(prefs, "mnuGridSpacing", tr("&Grid spacing..."));
    // The label stocks: one of them is the CD label's size.
    QMenu *stock = addMenu(prefs, "mnuDiscStock", tr("CD &label stock"));
    auto *stocks = new QActionGroup(this);
    stocks->setObjectName(QStringLiteral("grpDiscStock"));
    stocks->setExclusive(true);
    static const char *const stockIds[] = {"mnuDiscStock1", "mnuDiscStock2", "mnuDiscStock3", "mnuDiscStock4"};
    const std::vector<DiscPreset> &presets = DiscPresets();
    for (std::size_t i = 0; i < presets.size() && i < std::size(stockIds); ++i) {
        QAction *a = add(stock, stockIds[i],
                         QCoreApplication::translate("DiscGeometry", presets[i].name.toUtf8().constData()));
        a->setCheckable(true);
        stocks->addAction(a);
    }
    add(prefs, "mnuReassociate", tr("&Reassociate file types"));
    file->addSeparator();
    add(file, "mnuEsci", tr("&Exit"), std(QKeySequence::Quit));

    QMenu *edit = addMenu(nullptr, "mnuModifica", tr("&Edit"));
    add(edit, "mnuUndo", tr("&Undo"), std(QKeySequence::Undo));
    add(edit, "mnuRedo", tr("&Redo"), QStringLiteral("Ctrl+Shift+Z"))
        ->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))});
    edit->addSeparator();
    add(edit, "mnuCut", tr("Cu&t"), QStringLiteral("Ctrl+X"));
    add(edit, "mnuCopy", tr("&Copy"), QStringLiteral("Ctrl+C"));
    add(edit, "mnuPaste", tr("&Paste"), QStringLiteral("Ctrl+V"));
    edit->addSeparator();
    add(edit, "mnuDelete", tr("&Delete"), QStringLiteral("Ctrl+Del"));
    edit->addSeparator();
    add(edit, "mnuBringtofront", tr("Bring to &Front"));
    add(edit, "mnuSendtoBack", tr("Send to &Back"));
    add(edit, "mnuAlign", tr("&Align..."));
    add(edit, "mnuLockcomponents", tr("&Lock images and text"));
    add(edit, "mnuSelectAll", tr("Select &All"), std(QKeySequence::SelectAll));
    add(edit, "Selectnone1", tr("&Select none"));
    edit->addSeparator();
    add(edit, "mnuCheckCover", tr("Chec&k cover..."));
    edit->addSeparator();
    add(edit, "mnuUseMivoraWizard", tr("Use Mivora &Wizard"), QStringLiteral("Ctrl+W"));

    QMenu *view = addMenu(nullptr, "mnuView", tr("&View"));
    add(view, "mnuZoomIn", tr("Zoom &In"), QStringLiteral("Ctrl++"))
        ->setShortcuts({QKeySequence(QStringLiteral("Ctrl++")), QKeySequence(QStringLiteral("Ctrl+="))});
    add(view, "mnuZoomOut", tr("Zoom &Out"), QStringLiteral("Ctrl+-"));
    add(view, "mnuFitCover", tr("&Fit Cover"), QStringLiteral("Ctrl+0"));
    add(view, "mnuActualSize", tr("&Actual Size"), QStringLiteral("Ctrl+1"));
    view->addSeparator();
    add(view, "mnuRulers", tr("&Rulers"))->setCheckable(true);
    add(view, "mnuShowGrid", tr("Show &Grid"))->setCheckable(true);
    add(view, "mnuSnapToGrid", tr("&Snap to Grid"))->setCheckable(true);
    add(view, "mnuSnapToGuides", tr("S&nap to Guides"))->setCheckable(true);
    const std::pair<const char *, QString> viewHints[] = {
        {"mnuShowGrid", tr("Shows or hides the grid over the covers")},
        {"mnuSnapToGrid", tr("Puts dragged elements on the grid (hold Alt to place freely)")},
        {"mnuGridSpacing", tr("Sets the distance between the grid's lines")},
        {"mnuRulers", tr("Shows or hides the rulers along the covers")},
        {"mnuSnapToGuides", tr("Snaps dragged elements to the cover's lines and the other elements (hold Alt to place freely)")},
        {"mnuZoomIn", tr("Shows the cover larger")},
        {"mnuZoomOut", tr("Shows the cover smaller")},
        {"mnuFitCover", tr("Shows the whole cover in its panel")},
        {"mnuActualSize", tr("Shows the cover at its printed size")},
    };
    for (const auto &[name, hint] : viewHints)
        action(QLatin1String(name))->setStatusTip(hint);

    QMenu *insert = addMenu(nullptr, "mnuInsert", tr("&Insert"));
    add(insert, "mnuInsertText", tr("&Text"));
    add(insert, "mnuInsertImage", tr("&Image"));

    QMenu *align = addMenu(nullptr, "mnuAlignment", tr("&Align"));
    QMenu *horizontally = addMenu(align, "mnuHorizontally", tr("&Horizontally"));
    add(horizontally, "mnuLeft", tr("&Left"));
    add(horizontally, "mnuCenter", tr("&Center"));
    add(horizontally, "mnuRight", tr("&Right"));
    QMenu *vertically = addMenu(align, "mnuVertically", tr("&Vertically"));
    add(vertically, "mnuTop", tr("&Top"));
    add(vertically, "mnuMiddle", tr("&Middle"));
    add(vertically, "mnuBottom", tr("&Bottom"));

    QMenu *help = addMenu(nullptr, "mnuHelp", tr("&?"));
    add(help, "mnuContents", tr("&Contents"), std(QKeySequence::HelpContents));
    add(help, "mnuKeywordSearch", tr("&Keyword Search..."));
    help->addSeparator();
    add(help, "mnuInformazioni", tr("&About Mivora..."));

    txtMenu = new QMenu(window);
    txtMenu->setObjectName(QStringLiteral("txtMenu"));
    // The pop-up's clipboard items act on the elements even while the text box has the
    // focus: commands of their own.
    add(txtMenu, "mnuPopCut", tr("Cu&t"));
    add(txtMenu, "mnuPopCopy", tr("&Copy"));
    add(txtMenu, "mnuPopPaste", tr("&Paste"));
    txtMenu->addSeparator();
    addPopup("mnuPopDelete", "mnuDelete");
    addPopup("mnuPopAlign", "mnuAlign");
    addPopup("mnuPopBringtoFront", "mnuBringtofront");
    addPopup("mnuPopSendtoBack", "mnuSendtoBack");

    Toolbar971 = new QToolBar(tr("Toolbar"), window);
    Toolbar971->setObjectName(QStringLiteral("Toolbar971"));
    Toolbar971->setToolButtonStyle(Qt::ToolButtonIconOnly);
    Toolbar971->setIconSize(QSize(16, 16));
    Toolbar971->setFloatable(false);
    window->addToolBar(Qt::TopToolBarArea, Toolbar971);
    addButton("btnNew", tr("New"), "mnuNew");
    addButton("btnOpen", tr("Open"), "mnuOpen");
    addButton("btnSave", tr("Save"), "mnuSave");
    addButton("btnPrint", tr("Print"), "mnuPrint");
    Toolbar971->addSeparator();
    addButton("btnUndo", tr("Undo"), "mnuUndo");
    addButton("btnRedo", tr("Redo"), "mnuRedo");
    Toolbar971->addSeparator();
    addButton("btnInsertText", tr("Insert text"), "mnuInsertText");
    addButton("btnImage", tr("Insert a new image"), "mnuInsertImage");
    // Hidden for the whole run; kept so that the component exists under its name.
    QAction *sepShadow = Toolbar971->addSeparator();
    sepShadow->setObjectName(QStringLiteral("sepShadow"));
    sepShadow->setVisible(false);
    addButton("btnShadow", tr("Shadow"))->setVisible(false);
    Toolbar971->addSeparator();
    addButton("btnCut", tr("Cut"), "mnuCut");
    addButton("btnCopy", tr("Copy"), "mnuCopy");
    addButton("btnPaste", tr("Paste"), "mnuPaste");
    Toolbar971->addSeparator();
    addButton("bntSelectNone", tr("Select none"), "Selectnone1");
    Toolbar971->addSeparator();
    addButton("btnLeft", tr("Align to Left"), "mnuLeft");
    addButton("btnCenter", tr("Center"), "mnuCenter");
    addButton("btnRight", tr("Align to Right"), "mnuRight");
    Toolbar971->addSeparator();
    addButton("btnTop", tr("Align to Top"), "mnuTop");
    addButton("btnMiddle", tr("Align to Middle"), "mnuMiddle");
    addButton("btnBottom", tr("Align to Bottom"), "mnuBottom");
    Toolbar971->addSeparator();
    addButton("btnWizard", tr("Create the cover using Mivora Wizard"), "mnuUseMivoraWizard");
    Toolbar971->addSeparator();
    addButton("btnHelp", tr("Help"), "mnuInformazioni");
}

// Creates a menu entry and records it under its name. Names must be unique across menus and
// toolbar, because a second insert under the same name replaces the first in the map and action()
// would no longer find the earlier one.
QAction *CommandTable::add(QMenu *menu, const char *name, const QString &caption,
                           const QString &shortcut)
{
    // The window is the parent, so it owns the action; the menu only shows it.
    auto *action = new QAction(caption, m_window);
    action->setObjectName(QLatin1String(name));
    if (!shortcut.isEmpty())
        action->setShortcut(QKeySequence(shortcut));
    menu->addAction(action);
    m_actions.insert(action->objectName(), action);
    m_registry.add(action->objectName(), action);
    return action;
}

QAction *CommandTable::addButton(const char *name, const QString &hint, const char *shared)
{
    QAction *action = shared ? m_actions.value(QLatin1String(shared)) : nullptr;
    if (!action) {
        action = new QAction(hint, m_window);
        action->setObjectName(QLatin1String(name));
    }
    action->setIcon(ToolbarGlyph(QLatin1String(name)));
    action->setIconVisibleInMenu(false); // the menus show captions only
    action->setToolTip(hint);
    action->setStatusTip(hint);
    Toolbar971->addAction(action);
    // The button says what it does in its own words, as its tip does.
    if (QWidget *button = Toolbar971->widgetForAction(action)) {
        button->setObjectName(QLatin1String(name));
        button->setAccessibleName(hint);
    }
    m_actions.insert(QLatin1String(name), action);
    m_registry.add(QLatin1String(name), action);
    return action;
}

void CommandTable::addPopup(const char *name, const char *shared)
{
    QAction *action = m_actions.value(QLatin1String(shared));
    txtMenu->addAction(action);
    m_actions.insert(QLatin1String(name), action);
    m_registry.add(QLatin1String(name), action);
}

// A null parent puts the menu on the menu bar itself, which is why mnuWendral has to be set before
// the first call.
QMenu *CommandTable::addMenu(QMenu *parent, const char *name, const QString &caption)
{
    QMenu *menu = parent ? parent->addMenu(caption) : mnuWendral->addMenu(caption);
    menu->setObjectName(QLatin1String(name));
    // The menu's own action carries the same name as the menu; it is this action that action()
    // hands out and setWanted enables or disables.
    menu->menuAction()->setObjectName(QLatin1String(name));
    m_menus.insert(menu->objectName(), menu);
    return menu;
}

// Looks among the commands first and then among the menus, so a command would win if both had the
// same name. An unknown name gives null, which callers must check.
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

// Enables a command only if it is wanted and the registry reports it as connected. A wanted
// command with nothing connected therefore stays disabled, instead of being offered and doing
// nothing. An unknown name is ignored.
void CommandTable::setWanted(const QString &name, bool wanted)
{
    QAction *a = action(name);
    if (!a)
        return;
    // Menus are exempt from the connection test, since opening one needs no handler: a wanted
    // mnuAlignment is enabled, while a wanted mnuAlign also has to be connected.
    const bool enabled = wanted && (m_registry.isConnected(name) || m_menus.contains(name));
    // Setting the state only when it differs keeps repeated calls with the same answer from
    // touching the action.
    if (a->isEnabled() != enabled)
        a->setEnabled(enabled);
}
