#include "ui/CommandGuard.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <exception>

#include "common/MivoraError.h"
#include "ui/Dialogs.h"

namespace {
// An error box is modal and runs its own event loop; a timer failing every 100 ms
// must not stack one box on top of the other.
int g_showing = 0;

void report(QWidget *parent, const QString &message)
{
    if (g_showing > 0) {
        qWarning("%s", qPrintable(message));
        return;
    }
    ++g_showing;
    // A box that fails falls back to the log, so the count is lowered in either case; left raised,
    // it would send later errors to the log only.
    try {
        Dialogs::current().showError(parent, message);
    } catch (...) {
        qWarning("%s", qPrintable(message));
    }
    --g_showing;
}
} // namespace

QString CurrentExceptionMessage()
{
    try {
        throw;
    } catch (const MivoraError &e) {
        return e.message();
    } catch (const std::bad_alloc &) {
        return QCoreApplication::translate("CommandGuard", "Out of memory");
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QCoreApplication::translate("CommandGuard", "Unknown error");
    }
}

namespace {
int g_commandDepth = 0;
QString g_commandName;
QEvent::Type g_inputType = QEvent::None;
int g_inputKey = 0;
QPointer<QObject> g_inputReceiver;
int g_painting = 0;

// Listeners must not turn a finished command into a failed one.
void tell(void (CommandEvents::*signal)())
{
    try {
        emit (CommandEvents::instance().*signal)();
    } catch (...) {
        qWarning("%s", qPrintable(CurrentExceptionMessage()));
    }
}
} // namespace

CommandEvents &CommandEvents::instance()
{
    static CommandEvents events;
    return events;
}

bool CommandEvents::inCommand()
{
    return g_commandDepth > 0;
}

void CommandEvents::nameCommand(const QString &id)
{
    if (g_commandDepth > 0 && g_commandName.isEmpty())
        g_commandName = id;
}

QString CommandEvents::commandName()
{
    return g_commandName;
}

QEvent::Type CommandEvents::inputType()
{
    return g_inputType;
}

int CommandEvents::inputKey()
{
    return g_inputKey;
}

QObject *CommandEvents::inputReceiver()
{
    return g_inputReceiver;
}

bool CommandEvents::inPaint()
{
    return g_painting > 0;
}

bool RunGuarded(QWidget *parent, const std::function<void()> &command)
{
    const bool outermost = g_commandDepth == 0;
    if (outermost) {
        g_commandName.clear();
        g_inputType = QEvent::None;
        g_inputKey = 0;
        g_inputReceiver = nullptr;
        tell(&CommandEvents::commandStarting);
    }
    ++g_commandDepth;
    bool ran = true;
    try {
        command();
    } catch (...) {
        report(parent, CurrentExceptionMessage());
        ran = false;
    }
    --g_commandDepth;
    if (outermost)
        tell(&CommandEvents::commandFinished);
    return ran;
}

MivoraApplication::MivoraApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

namespace {
bool isUserInput(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}
} // namespace

bool NotifyAsCommand(QObject *receiver, QEvent *event, const std::function<bool()> &deliver)
{
    if (event->type() == QEvent::Paint) {
        ++g_painting;
        struct Done
        {
            ~Done() { --g_painting; }
        } done;
        return deliver();
    }
    // An event passed on to a parent or sent on by a handler is part of the first one.
    if (g_commandDepth > 0 || !isUserInput(event) || !receiver || !receiver->isWidgetType())
        return deliver();
    g_commandName.clear();
    g_inputType = event->type();
    g_inputKey = (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
                     ? static_cast<const QKeyEvent *>(event)->key()
                     : 0;
    g_inputReceiver = receiver;
    tell(&CommandEvents::commandStarting);
    ++g_commandDepth;
    bool result = true;
    try {
        result = deliver();
    } catch (...) {
        --g_commandDepth;
        tell(&CommandEvents::commandFinished);
        g_inputType = QEvent::None;
        g_inputKey = 0;
        throw;
    }
    --g_commandDepth;
    tell(&CommandEvents::commandFinished);
    g_inputType = QEvent::None;
    g_inputKey = 0;
    return result;
}

bool MivoraApplication::notify(QObject *receiver, QEvent *event)
{
    return NotifyAsCommand(receiver, event, [&] {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            report(QApplication::activeWindow(), CurrentExceptionMessage());
            return true;
        }
    });
}
