#pragma once

#include <QString>

#include <memory>
#include <vector>

#include "common/Translations.h"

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

// Starts the desktop program: application object, start-up, event loop.
int runMivora(int argc, char **argv);
