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
        return QStringLiteral("Out of memory");
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

bool RunGuarded(QWidget *parent, const std::function<void()> &command)
{
    try {
        command();
        return true;
    } catch (...) {
        report(parent, CurrentExceptionMessage());
        return false;
    }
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
