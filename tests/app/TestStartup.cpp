#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "TestRegistry.h"
#include "app/Application.h"
#include "app/CommandTable.h"
#include "app/MainWindow.h"
#include "app/WelcomeWindow.h"
#include "common/PreferenceStore.h"
#include "editor/DefaultStylesDialog.h"
#include "editor/EditorContext.h"
#include "editor/SelectionEditor.h" // TextPage.h needs it complete
#include "editor/TextPage.h"
#include "elements/TextLabel.h"
#include "ui/Dialogs.h"

class TestStartup : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    // The value of XDG_DATA_HOME before the test, put back by cleanup(). A variable that was not
    // set comes back empty, which the XDG rules treat the same way.
    QByteArray m_dataHome;

    QString ini() const { return m_dir->filePath(QStringLiteral("config/Mivora.conf")); }
    QString dataHome() const { return m_dir->filePath(QStringLiteral("data")); }
    // Reads the ini file itself instead of asking PreferenceStore, so a test sees what was really
    // stored. A missing key gives an empty string.
    QString stored(const QString &name) const
    {
        return QSettings(ini(), QSettings::IniFormat).value(QStringLiteral("Preferences/") + name).toString();
    }
    QString desktopEntry() const { return dataHome() + QStringLiteral("/applications/mivora.desktop"); }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        // Only the config folder is made. The data folder is left out, so registering has to
        // create it, and a test can put a file in its place.
        QDir().mkpath(m_dir->filePath(QStringLiteral("config")));
        PreferenceStore::setFileOverride(ini());
        m_dataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome()));
    }
    void cleanup()
    {
        PreferenceStore::setFileOverride(QString());
        qputenv("XDG_DATA_HOME", m_dataHome);
    }

    void firstStartRegistersAndOpensInInchesAfterTheClick()
    {
        ScriptedDialogs dialogs;
        std::unique_ptr<MivoraWindows> run = StartMivora();
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Mivora"));
        QCOMPARE(stored(QStringLiteral("NewInstall")), QStringLiteral("False"));
        QVERIFY(QFile::exists(desktopEntry()));
        QVERIFY(QFile::exists(dataHome() + QStringLiteral("/mime/packages/mivora.xml")));
        QFile entry(desktopEntry());
        QVERIFY(entry.open(QIODevice::ReadOnly));
        // The desktop entry has to start the running program, which here is the test's own
        // executable.
        QVERIFY(entry.readAll().contains(QFile::encodeName(QCoreApplication::applicationFilePath())));

        TfrmMivora *main = run->frmMivora.get();
        TfrmSplash *splash = run->frmSplash.get();
        QVERIFY(main->isVisible());
        // Visible but disabled: the user sees the workspace and cannot use it until the welcome
        // window is dismissed.
        QVERIFY(!main->isEnabled());
        QVERIFY(splash->isVisible());
        QCOMPARE(splash->windowTitle(), QStringLiteral("Welcome to Mivora"));
        QVERIFY(splash->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!run->frmAboutBox->isVisible());
        // Not yet started: the unit is the window's initial one.
        QVERIFY(main->commands().action(QStringLiteral("mnuCm"))->isChecked());

        auto *text = splash->findChild<QLabel *>(QStringLiteral("lblWelcome"));
        QVERIFY(text);
        // Compared exactly, including the two spaces after "help".
        QCOMPARE(text->text(), QStringLiteral("Mivora is a Linux program designed to help  you to "
                                              "create quickly and easily cd covers."));
        // A click on the text reaches the window as on a real screen.
        QTest::mouseClick(splash->windowHandle(), Qt::LeftButton, {},
                          text->mapTo(splash, text->rect().center()));
        QVERIFY(main->isEnabled());
        QVERIFY(!splash->isVisible());
        QVERIFY(main->commands().action(QStringLiteral("mnuInches"))->isChecked());
        QCOMPARE(stored(QStringLiteral("DefaultUdm")), QStringLiteral("Inches"));
        // A first start that succeeds asks nothing and reports nothing.
        QCOMPARE(dialogs.calls, QStringList());
    }

    void defaultStylesWindowOpensModelessOverTheLoadedTable()
    {
        ScriptedDialogs dialogs;
        std::unique_ptr<MivoraWindows> run = StartMivora();
        TfrmDefaultStyles *styles = run->frmDefaultStyles.get();
        QVERIFY(styles);
        QVERIFY(!styles->isVisible());
        run->frmMivora->commands().action(QStringLiteral("mnuDefaultstyles"))->trigger();
        QVERIFY(styles->isVisible());
        QVERIFY(!styles->isModal());
        QCOMPARE(styles->cmbStyle->count(), 6);

        // Stored values are what the text page's next pick of "CD Title" applies.
        TextPage *page = TextPage::of(run->frmMivora->editor());
        QVERIFY(page);
        styles->btnItalic->click();
        QVERIFY(!page->styleTable()[0].Font.italic());
        styles->btnSet->click();
        QVERIFY(page->styleTable()[0].Font.italic());
        page->cmbStyle->setCurrentIndex(0);
        page->cmbStyleClick();
        QVERIFY(page->btnItalic->isChecked());
        page->txtText->setText(QStringLiteral("Title"));
        const TextSlotRecord title = page->NewTextRecord();
        QCOMPARE(title.FontStyle & 3, 3); // bold and italic
    }

    void closingOrAKeyOnTheWelcomeWindowAlsoStarts_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("closed") << false;
        QTest::newRow("key") << true;
    }
    void closingOrAKeyOnTheWelcomeWindowAlsoStarts()
    {
        QFETCH(bool, byKey);
        std::unique_ptr<MivoraWindows> run = StartMivora();
        if (byKey)
            QTest::keyClick(run->frmSplash.get(), Qt::Key_Escape);
        else
            run->frmSplash->close();
        QVERIFY(run->frmMivora->isEnabled());
        QVERIFY(!run->frmSplash->isVisible());
        // Cleared once the start has gone through, whichever way the welcome window was left.
        QVERIFY(!run->frmMivora->FirstActivation);
    }

    void lowerCaseTrueRegistersNothing()
    {
        // The stored value is compared with its case: "true" does not count as a new install, is
        // left as it stands, and skipping the registration is no error.
        PreferenceStore::setValue(QStringLiteral("Preferences/NewInstall"), QStringLiteral("true"));
        std::unique_ptr<MivoraWindows> run = StartMivora();
        QCOMPARE(stored(QStringLiteral("NewInstall")), QStringLiteral("true"));
        QVERIFY(!QFile::exists(desktopEntry()));
        QVERIFY(run->firstRunError.isEmpty());
    }

    void unwritableStoreStillStartsAndReportsOnce()
    {
        // A folder where the settings file should be: nothing can be stored.
        QVERIFY(QDir().mkpath(ini()));
        ScriptedDialogs dialogs;
        std::unique_ptr<MivoraWindows> run = StartMivora();
        QVERIFY(run->frmMivora);
        QVERIFY(!QFile::exists(desktopEntry()));
        QVERIFY(dialogs.errors.isEmpty()); // no window to report in yet
        // Stands for the user's click; only from here on is there an enabled window to report in.
        emit run->frmSplash->clicked();
        QVERIFY(run->frmMivora->isEnabled());
        // Counts only the first-start report, since the unit that cannot be stored may add errors
        // of its own.
        const auto firstRunReports = [&] {
            return dialogs.errors.filter(QStringLiteral("could not complete its first start")).size();
        };
        // The report may arrive through the event loop, so it is waited for. The 50 ms after it
        // give a second report time to show up.
        QTRY_COMPARE(firstRunReports(), 1);
        QTest::qWait(50);
        QCOMPARE(firstRunReports(), 1);
        // The workspace still opens in inches although the unit could not be stored.
        QVERIFY(run->frmMivora->commands().action(QStringLiteral("mnuInches"))->isChecked());
    }

    void failedRegistrationLeavesLaterStoreFailuresReported()
    {
        // A file where the data folder should be: the file types cannot be written,
        // the settings can.
        QFile block(dataHome());
        QVERIFY(block.open(QIODevice::WriteOnly));
        // Leaves an empty file at the path, and no folder can be made at or below it.
        block.close();
        ScriptedDialogs dialogs;
        std::unique_ptr<MivoraWindows> run = StartMivora();
        // Stored although the registration failed: the two are independent.
        QCOMPARE(stored(QStringLiteral("NewInstall")), QStringLiteral("False"));
        emit run->frmSplash->clicked();
        QTRY_COMPARE(dialogs.errors.filter(QStringLiteral("could not complete its first start")).size(), 1);
        QCOMPARE(stored(QStringLiteral("DefaultUdm")), QStringLiteral("Inches"));

        // The settings become unwritable later: choosing a unit says so.
        QVERIFY(QFile::remove(ini()));
        QVERIFY(QDir().mkpath(ini()));
        // Drops the first-start report, so that the exact comparison below sees only the new
        // error.
        dialogs.errors.clear();
        run->frmMivora->commands().action(QStringLiteral("mnuCm"))->trigger();
        QCOMPARE(dialogs.errors, QStringList{QStringLiteral("Failed to set data for 'DefaultUdm'")});
    }
};

MIVORA_TEST(TestStartup)
#include "TestStartup.moc"
