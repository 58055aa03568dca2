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
    // One handler for the action, whichever of its ids shows it.
    commands.connect(QStringLiteral("mnuSave"), [&saves](QObject *) { ++saves; });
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
        // The menu item and the toolbar button are one action with two ids.
        QAction save(QStringLiteral("&Save"));
        save.setObjectName(QStringLiteral("mnuSave"));
        commands.add(QStringLiteral("mnuSave"), &save);
        commands.add(QStringLiteral("btnSave"), &save);
        QVERIFY(!save.isEnabled());
        QVERIFY(!commands.isConnected(QStringLiteral("btnSave")));

        int saves = 0;
        ConnectSampleCommands(saves, commands);
        QVERIFY(save.isEnabled());
        QVERIFY(commands.isConnected(QStringLiteral("btnSave")));
        QCOMPARE(commands.action(QStringLiteral("btnSave")), &save);
        save.trigger();
        QCOMPARE(saves, 1); // its handler is connected once
        QCOMPARE(commands.ids(), (QStringList{"btnSave", "mnuSave"}));
        QCOMPARE(commands.idsOfAction(QStringLiteral("btnSave")), (QStringList{"btnSave", "mnuSave"}));
        // A second handler through the other id would run twice per click.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, commands.connect(QStringLiteral("btnSave"), [](QObject *) {}));
        save.trigger();
        QCOMPARE(saves, 2);

        QAction failing;
        commands.add(QStringLiteral("mnuNew"), &failing);
        QObject *sender = nullptr;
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
