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
// txtMenu and the toolbar, each item a QAction named after its component (mnuSave,
// btnSave). Every item is registered under its name in registry(), through which the
// subsystems connect their handlers; a command stays disabled until it is connected.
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
    QAction *addButton(const char *name, const QString &hint);
    QMenu *addMenu(QMenu *parent, const char *name, const QString &caption);

    QMainWindow *m_window;
    QHash<QString, QAction *> m_actions;
    QHash<QString, QMenu *> m_menus;
    CommandRegistry m_registry;
};
