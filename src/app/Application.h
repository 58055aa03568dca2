#pragma once

#include <QString>

#include <memory>
#include <vector>

class QLocale;
class QTranslator;

class TCoverWizard;
class TfrmAboutBox;
class TfrmDefaultStyles;
class TfrmMivora;
class TfrmSplash;

// The windows of a run, created once in their fixed order and kept until the end.
struct MivoraWindows
{
    std::unique_ptr<TfrmMivora> frmMivora;
    std::unique_ptr<TfrmAboutBox> frmAboutBox;
    std::unique_ptr<TfrmSplash> frmSplash;
    TCoverWizard *coverWizard = nullptr; // frmWizard1..3; a child of the main window's editor
    // Last, so it goes first: it edits the main window's style table.
    std::unique_ptr<TfrmDefaultStyles> frmDefaultStyles;
    // A failure of the first-run step, shown once the main window is in use.
    QString firstRunError;

    MivoraWindows();
    ~MivoraWindows();
};

// Start-up on an existing application object: the title, the first-run step, the
// windows, the main window disabled behind the welcome window. A click on the
// welcome window enables and shows the main window and runs its first activation.
std::unique_ptr<MivoraWindows> StartMivora();

// The program's translation for the locale's languages (the desktop's by default), and
// Qt's own for its dialogs, installed while the object lives.
class Translations
{
public:
    explicit Translations(const QLocale &locale);
    Translations();
    ~Translations();
    // The language loaded ("de"); empty when the program speaks its own English.
    QString language() const { return m_language; }

private:
    std::vector<std::unique_ptr<QTranslator>> m_translators;
    QString m_language;
};

// Starts the desktop program: application object, start-up, event loop.
int runMivora(int argc, char **argv);
