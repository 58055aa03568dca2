#pragma once

#include <QMainWindow>
#include <QPointer>

class CommandRegistry;
class CommandTable;
class EditorContext;
class HelpWindow;
class QDoubleSpinBox;
class QGroupBox;
class QTabWidget;
class QTimer;
struct TCommandStateInput;

// The main window frmMivora. It builds the frame (menus, toolbar, property pages,
// cover panels), hands its widgets to the owners in its EditorContext, and runs the
// handlers of the shell: unit switch, cover tab change, command-state timer, close,
// drop. The other subsystems connect their commands through commandRegistry() and
// share the editor state through editor().
class TfrmMivora : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfrmMivora(QWidget *parent = nullptr);
    ~TfrmMivora() override;

    EditorContext &editor() const { return *m_editor; }
    CommandTable &commands() const { return *m_commands; }
    CommandRegistry &commandRegistry() const;

    // The pages of pagEdit, each with an empty vertical layout for its controls.
    QWidget *tabText() const;
    QWidget *TabImage() const;
    QDoubleSpinBox *SpinX() const;
    QDoubleSpinBox *SpinY() const;

    // Windows shown by commands of this window; set once they exist.
    void setAboutBox(QWidget *about);
    void setDefaultStylesWindow(QWidget *dialog);
    // The settings could not be stored at start-up and the user has been told so:
    // the unit is then applied without storing it, and without a further message.
    void setSettingsUnwritable(bool unwritable) { m_settingsUnwritable = unwritable; }

    // --- handlers ------------------------------------------------------------------
    void FormActivate();
    bool FormCloseQuery();
    void FormClose();
    void mnuCmClick();
    void mnuInchesClick();
    void mnuReassociateClick();
    void mnuEsciClick();
    void mnuInformazioniClick();
    void mnuDefaultstylesClick();
    void mnuContentsClick();
    void mnuKeywordSearchClick();
    // The manual's window, made at its first use.
    HelpWindow *helpWindow();
    void pagEditChanging();
    void pagCoverChange();
    void tmrDisableTimer();
    void DragDropFilesDropped(const QStringList &fileNames);

    // Sizes and centres one cover panel and its shadow on its tab sheet.
    void SizeCoverPanel(QWidget *panel, QWidget *shadow, float widthInches, float heightInches);
    void SizeAllCoverPanels();

    // What the timer reads from the window, the focus and the clipboard.
    TCommandStateInput commandStateInput() const;

    bool FirstActivation = true;

signals:
    // The window was closed through FormCloseQuery and FormClose.
    void formClosed();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    QWidget *buildCoverTab(const char *tabName, const QString &caption, const char *shadowName,
                           const char *panelName, QWidget **panel, QWidget **shadow,
                           QTabWidget *pagCover);
    void switchUnit(bool inches);
    void connectShellCommands(CommandRegistry &commands);

    EditorContext *m_editor;
    CommandTable *m_commands;
    QTimer *tmrDisable;
    QObject *DragDrop;
    QWidget *m_shadowFront = nullptr;
    QWidget *m_shadowInside = nullptr;
    QWidget *m_shadowBack = nullptr;
    bool m_settingsUnwritable = false;
    QPointer<QWidget> m_about;
    QPointer<QWidget> m_defaultStyles;
    QPointer<HelpWindow> m_help;
};
