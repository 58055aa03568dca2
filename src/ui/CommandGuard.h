#pragma once

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <type_traits>

// Runs one command; a failure it raises is shown in the application's error box
// (through the Dialogs seam) and the command simply stops. Returns whether the
// command ran to its end. Every command entry point (menu, toolbar, control handler,
// timer, drop) goes through here.
bool RunGuarded(QWidget *parent, const std::function<void()> &command);

// The message shown for the exception being handled (call inside a catch block).
QString CurrentExceptionMessage();

// Wraps a handler for connect(): the returned callable runs it guarded. It takes exactly
// the arguments the handler takes, so Qt passes a signal's leading arguments as far as
// the handler wants them.
template <typename F>
class GuardedHandler
{
public:
    GuardedHandler(QWidget *parent, F handler) : m_parent(parent), m_handler(std::move(handler)) {}

    template <typename... Args>
        requires std::is_invocable_v<F &, Args...>
    void operator()(Args &&...args)
    {
        RunGuarded(m_parent, [&] { m_handler(std::forward<Args>(args)...); });
    }

private:
    QPointer<QWidget> m_parent;
    F m_handler;
};

template <typename F>
GuardedHandler<F> Guarded(QWidget *parent, F handler)
{
    return GuardedHandler<F>(parent, std::move(handler));
}

// Told around every outermost guarded command (a nested one is part of its caller),
// whether it failed or not: what follows every change to the cover set (its changed
// state, undo) hangs here rather than on a call each handler must remember.
class CommandEvents : public QObject
{
    Q_OBJECT
public:
    static CommandEvents &instance();
    // Whether a guarded command is running now.
    static bool inCommand();

signals:
    void commandStarting();
    void commandFinished();
};

// The application object of the program: an exception that escapes an event handler
// is caught in notify() and shown, so none ever crosses Qt's event dispatch.
class MivoraApplication : public QApplication
{
    Q_OBJECT
public:
    MivoraApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};
