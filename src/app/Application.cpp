#include "app/Application.h"

#include <QTimer>

#include "app/Artwork.h"
#include "app/FileTypes.h"
#include "app/MainWindow.h"
#include "app/WelcomeWindow.h"
#include "app/WizardWiring.h"
#include "common/Preferences.h"
#include "editor/DefaultStylesDialog.h"
#include "editor/SelectionEditor.h" // TextPage.h needs it complete
#include "editor/TextPage.h"
#include "ui/CommandGuard.h"
#include "ui/Dialogs.h"
#include "wizard/CoverWizard.h"

MivoraWindows::MivoraWindows() = default;
MivoraWindows::~MivoraWindows() = default;

std::unique_ptr<MivoraWindows> StartMivora()
{
    QCoreApplication::setApplicationName(QStringLiteral("Mivora"));
    QCoreApplication::setApplicationVersion(QStringLiteral("0.1"));
    QGuiApplication::setDesktopFileName(QStringLiteral("mivora"));

    auto run = std::make_unique<MivoraWindows>();
    // No window exists yet to show a failure in: keep it for later. When the marker
    // cannot be stored, nothing is registered. Only a store that failed makes the
    // main window put up with later failures of the store unreported.
    bool storeWritten = false;
    try {
        FirstRunCheck([&storeWritten] {
            storeWritten = true;
            RegisterFileTypes();
        });
        storeWritten = true;
    } catch (...) {
        run->firstRunError = QStringLiteral("Mivora could not complete its first start:\n%1")
                                 .arg(CurrentExceptionMessage());
    }

    run->frmMivora = std::make_unique<TfrmMivora>();
    run->frmAboutBox = std::make_unique<TfrmAboutBox>();
    run->frmSplash = std::make_unique<TfrmSplash>();
    // The wizard's pages; owned by the editor, which the commands find them through.
    run->coverWizard = new TCoverWizard(run->frmMivora->editor(), run->frmMivora.get());
    run->coverWizard->setEditingOps(WizardEditingOpsOf(*run->frmMivora));
    TfrmMivora *main = run->frmMivora.get();
    // The dialog edits the table the text page applies.
    if (TextPage *page = TextPage::of(main->editor()))
        run->frmDefaultStyles = std::make_unique<TfrmDefaultStyles>(page->styleTable());
    TfrmSplash *splash = run->frmSplash.get();
    MivoraWindows *windows = run.get();
    main->setAboutBox(run->frmAboutBox.get());
    main->setDefaultStylesWindow(run->frmDefaultStyles.get());
    main->setSettingsUnwritable(!storeWritten);

    main->setEnabled(false);
    main->show();
    splash->show();
    splash->raise();

    QObject::connect(splash, &TfrmSplash::clicked, main, [main, splash, windows] {
        main->setEnabled(true);
        main->show();
        splash->hide();
        main->raise();
        main->activateWindow();
        main->FormActivate();
        if (!windows->firstRunError.isEmpty()) {
            const QString message = std::exchange(windows->firstRunError, QString());
            QTimer::singleShot(0, main, [main, message] { Dialogs::current().showError(main, message); });
        }
    });
    return run;
}

int runMivora(int argc, char **argv)
{
    MivoraApplication app(argc, argv);
    app.setWindowIcon(ApplicationIcon());
    std::unique_ptr<MivoraWindows> run = StartMivora();
    QObject::connect(run->frmMivora.get(), &TfrmMivora::formClosed, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    return app.exec();
}
