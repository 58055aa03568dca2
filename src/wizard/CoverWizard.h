#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>

#include "wizard/WizardEditingOps.h"
#include "wizard/WizardCover.h"
#include "wizard/WizardPlacement.h"

class CommandRegistry;
class EditorContext;
class TfrmWizard1;
class TfrmWizard2;
class TfrmWizard3;
class TWizardPage;

// The cover wizard: its three pages, the navigation between them, the font and picture
// buttons, the track import, and Finish, which builds the cover set by BuildWizardCover
// and applies it in one piece, as Open applies a file. Made once at start-up as a child of the editor (the
// pages are windows of their own, owned here) and found again with CoverWizardOf.
class TCoverWizard : public QObject
{
    Q_OBJECT
public:
    // mainWindow is the window disabled while a page shows.
    TCoverWizard(EditorContext &editor, QWidget *mainWindow);
    ~TCoverWizard() override;

    void setEditingOps(WizardEditingOps ops) { m_ops = std::move(ops); }
    WizardEditingOps &editingOps() { return m_ops; }

    TfrmWizard1 *frmWizard1() const { return m_page1.get(); }
    TfrmWizard2 *frmWizard2() const { return m_page2.get(); }
    TfrmWizard3 *frmWizard3() const { return m_page3.get(); }

    // --- handlers ------------------------------------------------------------------
    // New (stopping here when its save question was cancelled), page 1 shown with the
    // last run's fields, the main window disabled.
    void btnWizardClick();
    void showPage(int page);     // 1..3: shows that page, then hides the one shown
    void btnCancelClick();       // also the close box: enables the main window
    void btnFinishClick();
    // A font button: the style entry's font from the font dialog.
    void chooseStyleFont(int style, QWidget *page);
    // A picture button: fills the read-only box of that cover (front, inside, back).
    void btnImageFrontClick(quint8 cover);
    // Page 2 became the active window: fills empty spine fields.
    void Wizard2FormActivate();
    // "Import...": the track list (and empty title and author) from the paths.
    void importTracks(const QStringList &paths);
    void btnImportFileClick();
    void btnImportAudioFilesClick();
    void btnImportFolderClick();

    // The fields as they stand.
    TWizardFields fields() const;
    const TWizardPlacementState &placementState() const { return m_state; }

    // What the last Finish left unbuilt, as told to the user (for the tests).
    QStringList lastNotPlaced() const { return m_notPlaced; }

private:
    void setMainEnabled(bool enabled);
    void hideAllPages();
    void showCover(quint8 cover);
    void requireOps() const;

    EditorContext &m_editor;
    QPointer<QWidget> m_main;
    WizardEditingOps m_ops;
    TWizardPlacementState m_state;
    QStringList m_notPlaced;
    std::unique_ptr<TfrmWizard1> m_page1;
    std::unique_ptr<TfrmWizard2> m_page2;
    std::unique_ptr<TfrmWizard3> m_page3;
};

// The operations reachable through the editor's owners: applying a cover set (its
// elements built as an open builds them), select none, the picture dialog (a file
// dialog with the picture filter). New stays empty for the application to fill. styles is the run's style table.
WizardEditingOps WizardOpsFromEditor(EditorContext &editor, DefaultStyleTable *styles);

// The wizard made for this editor, or nullptr.
TCoverWizard *CoverWizardOf(EditorContext &editor);

// mnuUseMivoraWizard and btnWizard start the wizard of CoverWizardOf(editor).
void ConnectWizardCommands(EditorContext &editor, CommandRegistry &commands);
