#pragma once

#include <QMainWindow>
#include <QPointer>

#include "common/DiscGeometry.h"

class CommandRegistry;
class CommandTable;
class EditorContext;
class HelpWindow;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QScrollArea;
class CoverRuler;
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

    // The view's zoom: a step in or out (about a point of the shown cover's viewport,
    // or its middle), the shown cover fitted to its panel, or shown at its printed size.
    void zoomStep(bool in);
    void zoomTo(double zoom, QPoint anchor);
    void zoomTo(double zoom);
    void fitCover();
    void actualSize();
    // The CD label's diameters (a label stock): kept in the preferences for printing and
    // export, and the label's panel and elements laid out for them.
    void setDiscStock(const DiscSize &size);
    // The scroll area of a cover tab (the front's before attach()).
    QScrollArea *coverScrollArea(int tab) const;
    // Size, place and maximised state, and the zoom, kept in the settings for the
    // next start.
    void saveWindowState() const;
    // For the program's own start: the remembered size, place and maximised state (at
    // the first start about three quarters of the screen, centred), and once shown the
    // last zoom (or the cover fitted); from then on the zoom and the state at closing
    // are remembered.
    void startAtRememberedState();

    // What the timer reads from the window, the focus and the clipboard.
    TCommandStateInput commandStateInput() const;

    bool FirstActivation = true;

signals:
    // The window was closed through FormCloseQuery and FormClose.
    void formClosed();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    QWidget *buildCoverTab(const char *tabName, const QString &caption, const char *shadowName,
                           const char *panelName, QWidget **panel, QWidget **shadow,
                           QTabWidget *pagCover, QWidget *ownPanel = nullptr);
    void switchUnit(bool inches);
    void showZoom();
    void showPointerPlace(const QPoint &globalPos);
    void showSelectionPlace();
    void layOutRulers();
    void updateRulers();
    void connectShellCommands(CommandRegistry &commands);

    EditorContext *m_editor;
    CommandTable *m_commands;
    QTimer *tmrDisable;
    QObject *DragDrop;
    QWidget *m_shadowFront = nullptr;
    QWidget *m_shadowInside = nullptr;
    QWidget *m_shadowBack = nullptr;
    QWidget *m_shadowDisc = nullptr;
    // The cover tabs: front, inside, back and the CD label.
    static constexpr int CoverTabs = 4;
    QScrollArea *m_scroll[CoverTabs] = {};
    CoverRuler *m_rulerH[CoverTabs] = {};
    CoverRuler *m_rulerV[CoverTabs] = {};
    bool m_rulers = true;
    QLabel *m_zoomLabel = nullptr;
    QLabel *m_pointerLabel = nullptr;
    QLabel *m_selectionLabel = nullptr;
    QPoint m_lastPointer;
    bool m_shownOnce = false;
    bool m_restoreZoom = false;
    bool m_settingsUnwritable = false;
    QPointer<QWidget> m_about;
    QPointer<QWidget> m_defaultStyles;
    QPointer<HelpWindow> m_help;
};
