#pragma once

#include <QMainWindow>
#include <QPointer>

class CommandTable;
class QDoubleSpinBox;
class QGroupBox;
class QTabWidget;
class QTimer;
class Workspace;
struct TCommandStateInput;

// The main window frmMivora. It builds the frame (menus, toolbar, property pages,
// cover panels), owns the state shared through its Workspace, and runs the handlers
// of the shell: unit switch, cover tab change, command-state timer, close, drop.
// The other subsystems plug their handlers in through commands() and workspace().
class TfrmMivora : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfrmMivora(QWidget *parent = nullptr);
    ~TfrmMivora() override;

    Workspace &workspace() const { return *m_workspace; }
    CommandTable &commands() const { return *m_commands; }

    // The pages of pagEdit, each with an empty vertical layout for its controls.
    QWidget *tabText() const { return m_tabText; }
    QWidget *TabImage() const { return m_tabImage; }
    QDoubleSpinBox *SpinX() const { return m_spinX; }
    QDoubleSpinBox *SpinY() const { return m_spinY; }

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
                           const char *panelName, QWidget **panel, QWidget **shadow);
    void switchUnit(bool inches);

    Workspace *m_workspace;
    CommandTable *m_commands;
    QTimer *tmrDisable;
    QObject *DragDrop;
    QWidget *m_tabText = nullptr;
    QWidget *m_tabImage = nullptr;
    QDoubleSpinBox *m_spinX = nullptr;
    QDoubleSpinBox *m_spinY = nullptr;
    QWidget *m_shadowFront = nullptr;
    QWidget *m_shadowInside = nullptr;
    QWidget *m_shadowBack = nullptr;
    bool m_settingsUnwritable = false;
    QPointer<QWidget> m_about;
    QPointer<QWidget> m_defaultStyles;
};
