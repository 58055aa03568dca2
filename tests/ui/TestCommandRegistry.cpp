/*
 * Checks how CommandRegistry ties command ids to QAction objects and handlers. An action is added
 * under an id first, a subsystem connects a handler to that id afterwards, and triggering the
 * action then runs the handler under the command guard. The second test covers wrong uses of add
 * and connect, which must throw and leave the earlier registration in place.
 */
#include <QAction>
#include <QTest>
#include <QWidget>

#include <stdexcept>

#include "TestRegistry.h"
#include "ui/Dialogs.h"
#include "common/MivoraError.h"
#include "ui/CommandRegistry.h"

namespace {
// A subsystem's connect function, as each subsystem writes one in its own folder.
void ConnectSampleCommands(int &saves, CommandRegistry &commands)
{
    // The counter is captured by reference, so it has to exist for as long as the actions can be
    // triggered. Both ids share one handler.
    const auto save = [&saves](QObject *) { ++saves; };
    commands.connect(QStringLiteral("mnuSave"), save);
    commands.connect(QStringLiteral("btnSave"), save);
}
} // namespace

class TestCommandRegistry : public QObject
{
    Q_OBJECT

private slots:
    void connectedCommandRunsGuardedWithItsActionAsSender()
    {
        QWidget window;
        CommandRegistry commands(&window);
        QAction menu(QStringLiteral("&Save"));
        menu.setObjectName(QStringLiteral("mnuSave"));
        QAction button(QStringLiteral("Save"));
        commands.add(QStringLiteral("mnuSave"), &menu);
        commands.add(QStringLiteral("btnSave"), &button);
        // An action with no handler is disabled as soon as it is added, and connecting one enables
        // it, so a command nobody implements cannot be chosen.
        QVERIFY(!menu.isEnabled());
        QVERIFY(!commands.isConnected(QStringLiteral("mnuSave")));

        int saves = 0;
        ConnectSampleCommands(saves, commands);
        QVERIFY(menu.isEnabled() && button.isEnabled());
        QVERIFY(commands.isConnected(QStringLiteral("btnSave")));
        menu.trigger();
        button.trigger();
        QCOMPARE(saves, 2);
        // The ids come back sorted, not in the order of adding: mnuSave was added first.
        QCOMPARE(commands.ids(), (QStringList{"btnSave", "mnuSave"}));

        QAction failing;
        commands.add(QStringLiteral("mnuNew"), &failing);
        QObject *sender = nullptr;
        // The handler stores its sender before it throws, so one trigger shows both that the
        // action is passed in and that the failure reaches the error box.
        commands.connect(QStringLiteral("mnuNew"), [&](QObject *s) {
            sender = s;
            throw MivoraError(QStringLiteral("Cannot do that"));
        });
        ScriptedDialogs dialogs;
        failing.trigger(); // the guard catches it
        QCOMPARE(sender, &failing);
        QCOMPARE(dialogs.errors, QStringList{"Cannot do that"});
    }

    void misuseIsAnErrorAtStartUp_data()
    {
        QTest::addColumn<QString>("misuse");
        QTest::newRow("unknown id") << "unknown";
        QTest::newRow("misspelt id") << "misspelt";
        QTest::newRow("second handler") << "twice";
        QTest::newRow("empty handler") << "empty";
        QTest::newRow("id registered twice") << "register twice";
    }
    void misuseIsAnErrorAtStartUp()
    {
        QFETCH(QString, misuse);
        CommandRegistry commands(nullptr);
        QAction save;
        commands.add(QStringLiteral("mnuSave"), &save);
        const CommandRegistry::Handler noop = [](QObject *) {};
        if (misuse == QLatin1String("unknown")) {
            QVERIFY_THROWS_EXCEPTION(UnknownCommandError, commands.connect(QStringLiteral("mnuPrint"), noop));
        } else if (misuse == QLatin1String("misspelt")) {
            // Ids are case-sensitive: mnusave does not find mnuSave.
            QVERIFY_THROWS_EXCEPTION(UnknownCommandError, commands.connect(QStringLiteral("mnusave"), noop));
        } else if (misuse == QLatin1String("twice")) {
            commands.connect(QStringLiteral("mnuSave"), noop);
            // The first connect has to succeed outside the macro, so that the exception can come
            // from the second one alone.
            QVERIFY_THROWS_EXCEPTION(std::logic_error, commands.connect(QStringLiteral("mnuSave"), noop));
        } else if (misuse == QLatin1String("empty")) {
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                     commands.connect(QStringLiteral("mnuSave"), CommandRegistry::Handler()));
            // The refused handler must not enable the action, or the user could trigger a command
            // with nothing behind it.
            QVERIFY(!save.isEnabled());
        } else {
            QAction other;
            QVERIFY_THROWS_EXCEPTION(std::logic_error, commands.add(QStringLiteral("mnuSave"), &other));
            // The refused add leaves the first action registered instead of replacing it.
            QCOMPARE(commands.action(QStringLiteral("mnuSave")), &save);
        }
        // Asking about an id that was never added answers false and does not throw, unlike
        // connect.
        QVERIFY(!commands.isConnected(QStringLiteral("mnuPrint")));
    }
};

MIVORA_TEST(TestCommandRegistry)
#include "TestCommandRegistry.moc"
