#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>

#include "ui/CommandRegistry.h"

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;
class QToolBar;

// The commands of the main window: the main menu mnuWendral, the handle's pop-up menu
// txtMenu and the toolbar. One QAction per command, named after its menu item
// (mnuSave); a toolbar button or pop-up item of the same command shows that action, and
// its own component name (btnSave, mnuPopDelete) is registered in registry() as a
// second id of it. The subsystems connect one handler per action; a command stays
// disabled until it is connected.
class CommandTable : public QObject
{
    Q_OBJECT
public:
    explicit CommandTable(QMainWindow *window);

    // The action of a component; nullptr for an unknown name.
    QAction *action(const QString &name) const;
    QMenu *menu(const QString &name) const;
    QStringList names() const { return m_actions.keys(); }

    // The commands by id, for the subsystems' connect functions.
    CommandRegistry &registry() { return m_registry; }
    bool isConnected(const QString &name) const { return m_registry.isConnected(name); }

    // Enables a command when wanted and connected; writes only a changed state.
    void setWanted(const QString &name, bool wanted);

    QMenuBar *mnuWendral = nullptr;
    QMenu *txtMenu = nullptr;
    QToolBar *Toolbar971 = nullptr;

private:
    QAction *add(QMenu *menu, const char *name, const QString &caption, const QString &shortcut = {});
    // A toolbar button; of the menu item `shared` when given, which it then shows.
    QAction *addButton(const char *name, const QString &hint, const char *shared = nullptr);
    // A pop-up item showing the menu item `shared`.
    void addPopup(const char *name, const char *shared);
    QMenu *addMenu(QMenu *parent, const char *name, const QString &caption);

    QMainWindow *m_window;
    QHash<QString, QAction *> m_actions;
    QHash<QString, QMenu *> m_menus;
    CommandRegistry m_registry;
};
