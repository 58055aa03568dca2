/*
 * Stops exceptions at the edge of a command or an event handler and turns them into one message,
 * shown in a box or written to the log. RunGuarded covers commands and announces the outermost one
 * through CommandEvents; notify catches what escapes from other event handlers. Both share the
 * same reporting path and plain global counters, so they belong on the GUI thread.
 */
#include "ui/CommandGuard.h"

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
    // Rethrows to sort by type. bad_alloc must stand before its base std::exception, or its own
    // text would never be reached.
    try {
        throw;
    } catch (const MivoraError &e) {
        return e.message();
    } catch (const std::bad_alloc &) {
        return QStringLiteral("Out of memory");
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

namespace {
int g_commandDepth = 0;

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

bool RunGuarded(QWidget *parent, const std::function<void()> &command)
{
    // Read before the count rises: a command run inside another sees 1 here and sends no signals.
    // Both signals go out at depth 0, so inCommand() is false for their listeners.
    const bool outermost = g_commandDepth == 0;
    if (outermost)
        tell(&CommandEvents::commandStarting);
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

bool MivoraApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        report(QApplication::activeWindow(), CurrentExceptionMessage());
        return true;
    }
}
