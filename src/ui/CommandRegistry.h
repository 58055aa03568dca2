#pragma once

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

class QAction;
class QWidget;

// Raised by CommandRegistry::connect for a command id that does not exist: a
// programming error, found at start-up.
class UnknownCommandError : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

// The commands of the main window by id, below the subsystems. The id of a command is
// the name of its component (menu item "mnuSave", toolbar button "btnSave"); a menu
// item, a toolbar button and a pop-up item that do the same share one QAction, which
// each of their ids names.
//
// The window registers each command's QAction once; each subsystem then connects the
// handlers of its own commands in one function that the app calls at start-up, e.g.
//     void ConnectFileCommands(EditorContext &editor, CommandRegistry &commands)
//     {
//         commands.connect("mnuSave", [&](QObject *sender) { ... });
//     }
// A handler runs through the command guard with the action as its sender. A command
// stays disabled until it is connected.
class CommandRegistry
{
public:
    using Handler = std::function<void(QObject *sender)>;

    // Failures of handlers are shown over guardParent.
    explicit CommandRegistry(QWidget *guardParent);

    // Registers a command; its action starts disabled. Registering an id twice raises
    // std::logic_error; one action may be registered under several ids.
    void add(const QString &id, QAction *action);
    bool contains(const QString &id) const { return m_actions.contains(id); }
    QAction *action(const QString &id) const { return m_actions.value(id); }
    QStringList ids() const;

    // Connects a handler and enables the command (the command-state rules may disable
    // it again). Raises UnknownCommandError for an unknown id and std::invalid_argument
    // for an empty handler; a command takes one handler only (std::logic_error for a
    // second), so that two subsystems never both answer one menu item. The handler
    // serves every id of the action: connecting another id of an action already
    // connected raises std::logic_error too.
    void connect(const QString &id, Handler handler);
    bool isConnected(const QString &id) const { return m_connected.contains(m_actions.value(id)); }
    // The ids that name the same action as id (id itself included), sorted.
    QStringList idsOfAction(const QString &id) const;

private:
    QPointer<QWidget> m_guardParent;
    QHash<QString, QAction *> m_actions;
    QHash<const QAction *, QString> m_connected; // action -> the id it was connected by
};
