#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <memory>

#include "TestRegistry.h"
#include "app/Application.h"
#include "app/CommandTable.h"
#include "app/MainWindow.h"
#include "ui/Dialogs.h"
#include "common/PreferenceStore.h"

namespace {
// The commands whose subsystem has not landed yet. When a subsystem connects one, this
// test fails until it is struck off here: the list only ever shrinks.
const QSet<QString> StillToCome{};
// Kept under its name but hidden for the whole run: it never gets a handler.
const QSet<QString> HiddenForTheRun{"btnShadow"};

// The ids of every command shown: an action shared by a menu, the toolbar and the
// pop-up counts with each id that names it.
void collect(const QList<QAction *> &actions, const CommandRegistry &registry, QSet<QString> &commands)
{
    for (QAction *a : actions) {
        if (a->isSeparator())
            continue;
        if (QMenu *sub = a->menu())
            collect(sub->actions(), registry, commands); // a menu that opens a submenu is no command
        else
            for (const QString &id : registry.idsOfAction(a->objectName()))
                commands.insert(id);
    }
}
} // namespace

class TestCommandCoverage : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        PreferenceStore::setFileOverride(m_dir->filePath(QStringLiteral("Mivora.conf")));
    }
    void cleanup() { PreferenceStore::setFileOverride(QString()); }

    void everyMenuAndToolbarCommandHasAHandler()
    {
        ScriptedDialogs dialogs;
        std::unique_ptr<MivoraWindows> run = StartMivora();
        TfrmMivora &main = *run->frmMivora;
        const CommandRegistry &registry = main.commandRegistry();

        QSet<QString> shown;
        collect(main.commands().mnuWendral->actions(), registry, shown);
        collect(main.commands().txtMenu->actions(), registry, shown);
        collect(main.commands().Toolbar971->actions(), registry, shown);
        // Every item is a command of the registry, and the registry holds nothing else.
        const QStringList ids = registry.ids();
        QCOMPARE(QSet<QString>(ids.begin(), ids.end()), shown);

        QStringList missing, strikeOff, unknown;
        for (const QString &id : std::as_const(shown)) {
            const bool pending = StillToCome.contains(id) || HiddenForTheRun.contains(id);
            if (!pending && !registry.isConnected(id))
                missing << id;
            if (pending && registry.isConnected(id))
                strikeOff << id;
        }
        for (const QString &id : StillToCome + HiddenForTheRun)
            if (!shown.contains(id))
                unknown << id;
        missing.sort();
        strikeOff.sort();
        QVERIFY2(missing.isEmpty(), qPrintable("no handler: " + missing.join(u' ')));
        QVERIFY2(strikeOff.isEmpty(), qPrintable("connected now, strike off the list: " + strikeOff.join(u' ')));
        QVERIFY2(unknown.isEmpty(), qPrintable("listed but no such command: " + unknown.join(u' ')));
    }
};

MIVORA_TEST(TestCommandCoverage)
#include "TestCommandCoverage.moc"
