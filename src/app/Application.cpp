#include "app/Application.h"

#include <QTextStream>
#include <QList>
#include <QStyleFactory>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <QTimer>

#include "app/Artwork.h"
#include "app/DeferredStyleIcons.h"
#include "app/FileTypes.h"
#include "app/MainWindow.h"
#include "app/WelcomeWindow.h"
#include "app/WizardWiring.h"
#include "common/Preferences.h"
#include "document/CoverJson.h"
#include "editor/DefaultStylesDialog.h"
#include "editor/EditorContext.h"
#include "editor/ElementRecords.h"
#include "editor/Recovery.h"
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
    QCoreApplication::setApplicationVersion(QStringLiteral(MIVORA_VERSION));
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
        run->firstRunError = QCoreApplication::translate("Mivora", "Mivora could not complete its first start:\n%1")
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
    main->startAtRememberedState();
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

namespace {

// MIVORA_TEST_SESSION drives a run for the crash-recovery test: "edit:TEXT" starts the
// main window, inserts a text TEXT, writes the recovery file and keeps running (to be
// killed); "recover" starts it, takes what is offered and prints the cover set as JSON.
void RunTestSession(MivoraWindows &run, const QString &session)
{
    TfrmMivora *main = run.frmMivora.get();
    TfrmSplash *splash = run.frmSplash.get();
    if (session.startsWith(QLatin1String("edit:"))) {
        QTimer::singleShot(0, main, [main, splash, text = session.mid(5)] {
            emit splash->clicked();
            EditorContext &ed = main->editor();
            RunGuarded(main, [&] {
                TextSlotRecord slot;
                slot.Text = text;
                slot.XPosCm = 1;
                slot.YPosCm = 1;
                slot.XPosInches = 1 / 2.54f;
                slot.YPosInches = 1 / 2.54f;
                slot.RealFontSize = 12;
                slot.FontName = QStringLiteral("Arial");
                slot.zoom = ed.covers().CoverZoom();
                ed.elements().AddText(TextElementFromSlot(slot, ed.covers()));
                ed.elements().setChanged(true);
            });
            WriteRecoveryNow(ed);
            QTextStream(stdout) << "edited" << Qt::endl;
        });
    } else if (session == QLatin1String("recover")) {
        static ScriptedDialogs dialogs;
        dialogs.answers = {QMessageBox::Yes};
        QTimer::singleShot(0, main, [main, splash] {
            emit splash->clicked();
            EditorContext &ed = main->editor();
            QTextStream out(stdout);
            out << (ed.elements().isChanged() ? "changed " : "unchanged ") << dialogs.calls.join(u' ') << '\n';
            out << CoverDocumentToJson(ed.model().document()) << Qt::endl;
            QCoreApplication::exit(0);
        });
    }
}

} // namespace

namespace {

// Messages of Qt held back while the application object is made.
struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QString text;
};
QList<HeldMessage> *g_heldMessages = nullptr;

QString NoDisplayLine()
{
    const QString display = qEnvironmentVariable("DISPLAY");
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    QString why;
    if (display.isEmpty() && wayland.isEmpty())
        why = QStringLiteral("DISPLAY is not set");
    else
        why = QStringLiteral("cannot connect to %1").arg(display.isEmpty() ? wayland : display);
    return QStringLiteral("mivora: there is no display to open the window on (%1); "
                          "the commands of \"mivora --help\" work without one.\n").arg(why);
}

// Qt ends the process with a fatal message when its platform plugin finds no display:
// say so in one line instead, with the exit code of a wrong call.
void StartMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg) {
        const bool noDisplay = (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
                               || std::any_of(g_heldMessages->cbegin(), g_heldMessages->cend(), [](const HeldMessage &m) {
                                      return m.text.contains(QLatin1String("connect to display"), Qt::CaseInsensitive);
                                  });
        // Anything else (a missing platform plugin) in Qt's own words, on one line too.
        const QString line = noDisplay ? NoDisplayLine()
                                       : QStringLiteral("mivora: the window cannot start: %1\n")
                                             .arg(text.section(u'\n', 0, 0));
        std::fputs(line.toLocal8Bit().constData(), stderr);
        std::_Exit(2);
    }
    g_heldMessages->append({type, QByteArray(context.category ? context.category : "default"), text});
}

// Makes the application object; exits with a one-line message when there is no display.
std::unique_ptr<MivoraApplication> MakeApplication(int &argc, char **argv)
{
    QList<HeldMessage> held;
    g_heldMessages = &held;
    const QtMessageHandler previous = qInstallMessageHandler(StartMessageHandler);
    auto app = std::make_unique<MivoraApplication>(argc, argv);
    qInstallMessageHandler(previous);
    g_heldMessages = nullptr;
    for (const HeldMessage &m : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, m.category.constData());
        qt_message_output(m.type, context, m.text);
    }
    return app;
}

} // namespace

int runMivora(int argc, char **argv)
{
    std::unique_ptr<MivoraApplication> application = MakeApplication(argc, argv);
    MivoraApplication &app = *application;
    const Translations translations;
    // Before any widget: the style's extension arrows are read when first drawn.
    app.setStyle(new DeferredIconStyle(QStyleFactory::create(QApplication::style()->name())));
    app.setWindowIcon(ApplicationIcon());
    std::unique_ptr<MivoraWindows> run = StartMivora();
    const QString session = qEnvironmentVariable("MIVORA_TEST_SESSION");
    if (!session.isEmpty())
        RunTestSession(*run, session);
    QObject::connect(run->frmMivora.get(), &TfrmMivora::formClosed, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    return app.exec();
}
