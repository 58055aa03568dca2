/*
 * Checks that a command run through RunGuarded or Guarded turns an exception into one error box,
 * whatever type was thrown, and that CommandEvents reports the outermost command once.
 * ScriptedDialogs stands in for the real boxes and records what would have been shown. The last
 * test starts this same executable again in a child mode registered here, because it needs a
 * different application object, and compares what the child prints.
 */
#include <QCoreApplication>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <stdexcept>

#include "TestRegistry.h"
#include "common/ChildMode.h"
#include "common/MivoraError.h"
#include "ui/CommandGuard.h"
#include "ui/Dialogs.h"

namespace {
class Thrower : public QObject
{
protected:
    bool event(QEvent *e) override
    {
        // QEvent::User is the event posted by notifyGuardChild; other events keep their normal
        // handling, so the exception leaves through the application's event dispatch and not
        // through a guarded command.
        if (e->type() == QEvent::User)
            throw MivoraError(QStringLiteral("Thrown from an event handler"));
        return QObject::event(e);
    }
};

// Runs in a child process: the runner's own application object is a plain QApplication.
int notifyGuardChild(const QStringList &)
{
    // QCoreApplication keeps references to argc and argv, so these locals have to outlive app.
    int argc = 1;
    char name[] = "notify-guard";
    char *argv[] = {name, nullptr};
    MivoraApplication app(argc, argv);
    ScriptedDialogs dialogs;
    Thrower thrower;
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    app.exec();
    // Joining with a bar makes a second error visible to the parent, which compares the whole
    // output with one message.
    std::fputs(qPrintable(dialogs.errors.join(u'|')), stdout);
    return 0;
}
// The initialiser runs before main, so the mode is known by the time the child's arguments are
// looked at.
const bool notifyGuardRegistered = registerChildMode("--test-notify-guard", notifyGuardChild);
} // namespace

class TestCommandGuard : public QObject
{
    Q_OBJECT
private slots:
    void failuresAreShownWithTheirMessage_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("MivoraError") << 0 << "Invalid data type for 'DefaultUdm'";
        QTest::newRow("std::exception") << 1 << "bad thing";
        QTest::newRow("anything else") << 2 << "Unknown error";
    }
    void failuresAreShownWithTheirMessage()
    {
        QFETCH(int, kind);
        QFETCH(QString, message);
        ScriptedDialogs dialogs;
        bool after = false;
        // The value thrown picks the path: an int, which has no text of its own, must end as
        // "Unknown error". The line after the throws would set after if the body were somehow
        // resumed.
        const bool ran = RunGuarded(nullptr, [&] {
            if (kind == 0)
                throw MivoraError(message);
            if (kind == 1)
                throw std::runtime_error("bad thing");
            throw 42;
            after = true;
        });
        QVERIFY(!ran);
        QVERIFY(!after);
        QCOMPARE(dialogs.errors, QStringList{message});
    }

    void successShowsNothing()
    {
        ScriptedDialogs dialogs;
        int calls = 0;
        QVERIFY(RunGuarded(nullptr, [&] { ++calls; }));
        // Guarded wraps the body for later use and passes its arguments on: 1 from the direct call
        // plus 5 from the slot gives 6.
        auto slot = Guarded(nullptr, [&](int n) { calls += n; });
        slot(5);
        QCOMPARE(calls, 6);
        QVERIFY(dialogs.calls.isEmpty());
    }

    void anErrorBoxIsNeverStacked()
    {
        // A failure raised while the error box is up (the box runs an event loop) is
        // logged instead of opening a second box.
        struct Reentrant : ScriptedDialogs
        {
            void showError(QWidget *parent, const QString &message) override
            {
                ScriptedDialogs::showError(parent, message);
                RunGuarded(nullptr, [] { throw MivoraError(QStringLiteral("second")); });
            }
        } dialogs;
        // This must come before the failing call. QTest also fails the test if the expected
        // warning does not arrive, so it proves that the second failure was logged.
        QTest::ignoreMessage(QtWarningMsg, "second");
        RunGuarded(nullptr, [] { throw MivoraError(QStringLiteral("first")); });
        QCOMPARE(dialogs.errors, QStringList{"first"});
    }

    // One start and one end around the outermost command, also when it fails or runs
    // further commands inside; the end comes after the error box.
    void listenersHearEachOutermostCommandOnce()
    {
        ScriptedDialogs dialogs;
        QStringList heard;
        QObject context;
        connect(&CommandEvents::instance(), &CommandEvents::commandStarting, &context,
                [&] { heard << QStringLiteral("start"); });
        connect(&CommandEvents::instance(), &CommandEvents::commandFinished, &context, [&] {
            // The error count is read at the moment the signal arrives; 1 means the box had
            // already been shown.
            heard << QStringLiteral("end after %1 errors").arg(dialogs.errors.size());
        });
        RunGuarded(nullptr, [&] {
            QVERIFY(CommandEvents::inCommand());
            RunGuarded(nullptr, [] {});
            throw MivoraError(QStringLiteral("failed"));
        });
        QVERIFY(!CommandEvents::inCommand());
        QCOMPARE(heard, (QStringList{"start", "end after 1 errors"}));
    }

    void noExceptionCrossesTheEventDispatch()
    {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--test-notify-guard")});
        // The time limit makes a child that hangs fail the test instead of blocking the run.
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()), QStringLiteral("Thrown from an event handler"));
    }
};

MIVORA_TEST(TestCommandGuard)
#include "TestCommandGuard.moc"
