#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <memory>

#include "TestRegistry.h"
#include "app/Application.h"
#include "app/CommandTable.h"
#include "app/MainWindow.h"
#include "app/WelcomeWindow.h"
#include "common/PreferenceStore.h"
#include "ui/Dialogs.h"

namespace {
QStringList menuTitles(TfrmMivora &main)
{
    QStringList titles;
    for (QAction *a : main.commands().mnuWendral->actions())
        titles << a->text();
    return titles;
}

// Every command's caption by its name.
QHash<QString, QString> captions(TfrmMivora &main)
{
    QHash<QString, QString> byName;
    for (const QString &name : main.commands().names())
        byName.insert(name, main.commands().action(name)->text());
    return byName;
}

QChar accelerator(const QString &caption)
{
    const qsizetype at = caption.indexOf(u'&');
    return at >= 0 && at + 1 < caption.size() ? caption[at + 1].toLower() : QChar();
}

const QStringList GermanMenus{"&Datei", "&Bearbeiten", "A&nsicht", "&Einfügen", "&Ausrichten", "&?"};
const QStringList EnglishMenus{"&File", "&Edit", "&View", "&Insert", "&Align", "&?"};
} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    QByteArray m_dataHome;

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        PreferenceStore::setFileOverride(m_dir->filePath(QStringLiteral("Mivora.conf")));
        m_dataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir->filePath(QStringLiteral("data"))));
    }
    void cleanup()
    {
        PreferenceStore::setFileOverride(QString());
        qputenv("XDG_DATA_HOME", m_dataHome);
    }

    // The desktop's locale picks the language: run once as set up (English) and once by
    // CTest with LANG=de_DE.UTF-8 and LANGUAGE=de (app_german).
    void desktopLocaleChoosesTheLanguage()
    {
        ScriptedDialogs dialogs;
        const Translations translations;
        const bool german = qEnvironmentVariable("LANGUAGE").startsWith(QLatin1String("de"))
                            || qEnvironmentVariable("LANG").startsWith(QLatin1String("de"));
        QCOMPARE(translations.language().left(2), german ? QStringLiteral("de") : QString());
        std::unique_ptr<MivoraWindows> run = StartMivora();
        QCOMPARE(menuTitles(*run->frmMivora), german ? GermanMenus : EnglishMenus);
        QCOMPARE(run->frmSplash->windowTitle(),
                 german ? QStringLiteral("Willkommen bei Mivora") : QStringLiteral("Welcome to Mivora"));
    }

    // Every caption of the menus and the toolbar has its German text, and no two items
    // of one menu share an accelerator key.
    void germanCoversEveryCommandWithDistinctKeys()
    {
        ScriptedDialogs dialogs;
        QHash<QString, QString> english;
        {
            std::unique_ptr<MivoraWindows> run = StartMivora();
            english = captions(*run->frmMivora);
        }
        const Translations translations(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(translations.language().left(2), QStringLiteral("de"));
        std::unique_ptr<MivoraWindows> run = StartMivora();
        TfrmMivora &main = *run->frmMivora;
        const QHash<QString, QString> german = captions(main);
        // The same word in both languages; file names; the undo history's own captions
        // (named after the step, written by the editor, which is not translated yet), and
        // the toolbar's buttons of those, which show the menu item's action.
        const QSet<QString> same{"mnuInsertText", "mnuHelp", "mnuRecent1", "mnuRecent2", "mnuRecent3",
                                 "mnuRecent4", "mnuRecent5", "mnuRecent6", "mnuRecent7", "mnuRecent8",
                                 "mnuUndo", "mnuRedo", "btnInsertText", "btnUndo", "btnRedo"};
        QStringList untranslated;
        for (auto it = english.cbegin(); it != english.cend(); ++it)
            if (!same.contains(it.key()) && german.value(it.key()) == it.value())
                untranslated << it.key() + u'=' + it.value();
        untranslated.sort();
        QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(u' ')));

        QList<QMenu *> menus{main.commands().txtMenu};
        for (QMenu *m : main.findChildren<QMenu *>())
            menus << m;
        QWidget *bar = main.commands().mnuWendral;
        QList<QList<QAction *>> groups{bar->actions()};
        for (QMenu *m : menus)
            groups << m->actions();
        for (const QList<QAction *> &group : groups) {
            QHash<QChar, QString> taken;
            for (QAction *a : group) {
                const QChar key = accelerator(a->text());
                if (a->isSeparator() || key.isNull() || !a->isVisible())
                    continue;
                QVERIFY2(!taken.contains(key), qPrintable(taken.value(key) + QStringLiteral(" and ") + a->text()));
                taken.insert(key, a->text());
            }
        }
        auto *covers = main.findChild<QTabWidget *>(QStringLiteral("pagCover"));
        QVERIFY(covers);
        QCOMPARE(covers->tabText(0), QStringLiteral("CD-Vorderseite"));
    }
};

MIVORA_TEST(TestTranslations)
#include "TestTranslations.moc"
