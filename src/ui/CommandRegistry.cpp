#include "ui/CommandRegistry.h"

#include <QAction>
#include <QWidget>

#include <algorithm>

#include "ui/CommandGuard.h"

CommandRegistry::CommandRegistry(QWidget *guardParent)
    : m_guardParent(guardParent)
{
}

void CommandRegistry::add(const QString &id, QAction *action)
{
    if (!action || id.isEmpty())
        throw std::invalid_argument("a command needs an id and an action");
    if (m_actions.contains(id))
        throw std::logic_error("command registered twice: " + id.toStdString());
    action->setEnabled(false);
    m_actions.insert(id, action);
}

QStringList CommandRegistry::ids() const
{
    QStringList list = m_actions.keys();
    // QHash keeps no fixed order; sorting makes the list repeatable.
    std::sort(list.begin(), list.end());
    return list;
}

QStringList CommandRegistry::idsOfAction(const QString &id) const
{
    QStringList list;
    if (const QAction *a = m_actions.value(id)) {
        for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
            if (it.value() == a)
                list << it.key();
    }
    std::sort(list.begin(), list.end());
    return list;
}

void CommandRegistry::connect(const QString &id, Handler handler)
{
    QAction *a = m_actions.value(id);
    if (!a)
        throw UnknownCommandError("unknown command: " + id.toStdString());
    if (!handler)
        throw std::invalid_argument("empty handler for command " + id.toStdString());
    if (const auto it = m_connected.constFind(a); it != m_connected.cend())
        throw std::logic_error("command connected twice: " + id.toStdString() + " (as " + it->toStdString() + ")");
    m_connected.insert(a, id);
    QObject::connect(a, &QAction::triggered, a, [guard = m_guardParent, a, handler] {
        RunGuarded(guard, [&] {
            CommandEvents::nameCommand(a->objectName());
            handler(a);
        });
    });
    a->setEnabled(true);
}
