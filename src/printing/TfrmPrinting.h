#pragma once

#include <QDialog>
#include <QDoubleSpinBox>

#include <functional>
#include <memory>

#include "common/PrintSettings.h"
#include "document/CoverDocument.h"
#include "printing/PrintGeometry.h"
#include "printing/Preflight.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPrinter;
class QPushButton;
class QRadioButton;
class QSpinBox;
class PrintDevice;
class TfrmPreflight;

// What the printing code needs from the rest of the program, as plain values.
struct PrintingHooks
{
    // The current cover set, filled from the editor's elements.
    std::function<CoverDocument()> currentCovers;
    // The document's file name (empty when never saved).
    std::function<QString()> currentFileName;
    // Whether lengths are shown in centimetres (mnuCm checked).
    std::function<bool()> unitIsCm;
    // The run's print options (not owned; outlives the printing code).
    TPrintSettings *settings = nullptr;
    // How the cover panels stack the elements now (optional: without it no text counts
    // as hidden).
    std::function<TScreenStacking()> screenStacking;
    // Selects one element alone, as a click on it does (optional).
    std::function<void(TPreflightElement, int slot, quint8 cover)> selectElement;
    // Told the file's name after a job that wrote a PDF file (optional).
    std::function<void(const QString &file)> printedToFile;
};

// A margin box: it shows at least the unit's decimals and more when the value has
// them, so that a margin raised to the printable edge (0.635 cm) is shown and kept
// exactly instead of being rounded back below the edge.
// A margin box: shows the unit's decimals and steps by them, but keeps the margin it was
// given whole, so that opening the dialog and printing does not round a stored margin.
// Once the user changes the value, the value shown is the margin.
class TMarginSpinEdit : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit TMarginSpinEdit(QWidget *parent = nullptr);
    void setShownDecimals(int decimals);
    int shownDecimals() const { return decimals(); }
    void setExactValue(double value);
    // The margin given by setExactValue while the value is unchanged, else value().
    double exactValue() const;

private:
    double m_exact = 0;
    double m_exactShown = 0; // m_exact as the box rounds it
    bool m_hasExact = false;
    bool m_setting = false;
};

// The program's printer and the jobs on it: the shared QPrinter (landscape), the
// printer set-up, printing a kind with the run's settings, the preview.
class PrintJobs : public QObject
{
    Q_OBJECT
public:
    PrintJobs(PrintingHooks hooks, QWidget *window);
    ~PrintJobs() override;

    // The program's printer, made at first use.
    QPrinter &printer();
    const PrintingHooks &hooks() const { return m_hooks; }
    QWidget *window() const { return m_window; }

    // The device a job goes to: the printer, or a PDF file when the printer writes PDF
    // (no print queue, or "Print to file" chosen); nullptr when the user cancelled the
    // choice of a PDF file name.
    std::unique_ptr<PrintDevice> makeDevice();
    // The name of the print queue jobs go to now; empty when they go to a PDF file.
    QString currentPrinterName();
    // Geometry of the printer as it is set up now.
    TPageGeometry pageGeometry();
    // Printable width and height in inches.
    QSizeF printableInches();

    // mnuPrinterSetupClick: landscape, the desktop's print dialog, landscape again.
    void mnuPrinterSetupClick();
    // PrintCover with the run's margins and copies, the wait cursor shown meanwhile.
    // Throws MivoraError with the reason when the job fails.
    void PrintCover(TCoverPrintKind kind);
    // The desktop's print preview of what PrintCover(cpAll) sends.
    void mnuPrintPreviewClick();

    // What a job of this kind would print wrong, from the current cover set (nothing
    // without the covers hook).
    std::vector<TPreflightProblem> preflight(TCoverPrintKind kind);
    // Before a job: true when nothing was found or the user chose "Print anyway".
    bool confirmPreflight(TCoverPrintKind kind, QWidget *parent);
    // "Check cover...": the list of every cover in the modeless window.
    void mnuCheckCoverClick();
    TfrmPreflight *checkWindow() const { return m_checkWindow; }

    // Tests replace the modal desktop dialogs: set-up returns whether accepted.
    std::function<bool(QPrinter &, QWidget *)> runSetupDialog;
    std::function<void(QPrinter &, QWidget *, const std::function<void(QPrinter *)> &)> runPreviewDialog;
    // Tests replace where a job goes.
    std::function<std::unique_ptr<PrintDevice>()> deviceOverride;
    // Asks whether to print despite the problems (tests answer it); the default shows
    // them with "Print anyway" and "Cancel".
    std::function<bool(const std::vector<TPreflightProblem> &, QWidget *)> confirmProblems;

private:
    TfrmPreflight *m_checkWindow = nullptr;
    PrintingHooks m_hooks;
    QWidget *m_window;
    std::unique_ptr<QPrinter> m_printer; // through printer() only
};

// The printing options dialog: which covers, the margins, the copies; modeless and on
// top of the main window.
class TfrmPrinting : public QDialog
{
    Q_OBJECT
public:
    TfrmPrinting(PrintJobs &jobs, QWidget *parent);

    // The Print command: reset (FormActivate) and show without waiting.
    void showDialog();

    // --- controls, as named -----------------------------------------------------------
    QFrame *pnlPrintImage = nullptr;
    QLabel *imgPrinting = nullptr;
    QFrame *Bevel1 = nullptr;
    QRadioButton *rbPrintAll = nullptr;
    QRadioButton *rbPrintFrontInside = nullptr;
    QRadioButton *rbPrintFront = nullptr;
    QRadioButton *rbPrintInside = nullptr;
    QRadioButton *rbPrintBack = nullptr;
    QFrame *bvlDisc = nullptr;
    QRadioButton *rbPrintDisc = nullptr;
    QLabel *lblDiscCentre = nullptr;
    QLabel *lblDiscX = nullptr;
    QDoubleSpinBox *SpinDiscX = nullptr; // its minimum reads "page centre"
    QLabel *lblDiscY = nullptr;
    QDoubleSpinBox *SpinDiscY = nullptr;
    QLabel *lblUdm3 = nullptr;
    QLabel *lblUdm4 = nullptr;
    QFrame *bvlMargins = nullptr;
    QLabel *lblXMargin = nullptr;
    TMarginSpinEdit *SpinXMargin = nullptr;
    QLabel *lblUdm1 = nullptr;
    QLabel *lblYMargin = nullptr;
    TMarginSpinEdit *SpinYMargin = nullptr;
    QLabel *lblUdm2 = nullptr;
    QFrame *Bevel2 = nullptr;
    QLabel *Label1 = nullptr;
    QSpinBox *SpinCopies = nullptr;
    QCheckBox *chkCropMarks = nullptr;
    QLabel *lblBleed = nullptr;
    QDoubleSpinBox *SpinBleed = nullptr;
    QLabel *lblBleedUnit = nullptr;
    QPushButton *btnSetup = nullptr;
    QPushButton *btnPrint = nullptr;
    QPushButton *btnCancel = nullptr;

    // --- handlers -----------------------------------------------------------------------
    void FormActivate();
    void FormClick();
    void btnSetupClick();
    void btnCancelClick();
    void SpinCopiesChange();
    void btnPrintClick();

    // The kind of the checked radio button.
    TCoverPrintKind checkedKind() const;
    // How much the layout grew for the desktop's font (1 for an 8-point font).
    double layoutScale() const { return m_scale; }

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    PrintJobs &m_jobs;
    bool m_shownInCm = true;
    double m_scale = 1;
};

// Connects the print commands of the main window: mnuPrint and btnPrint show the
// printing options dialog, mnuPrinterSetup runs the printer set-up, mnuPrintPreview
// previews, mnuPrinterCalibration corrects a printer, mnuCheckCover lists what would
// print wrong. connectCommand is the command
// table's (name, handler); the returned object owns the dialogs and the printer and is
// a child of window.
using ConnectCommandFn = std::function<void(const QString &name, std::function<void(QObject *sender)> handler)>;
PrintJobs *ConnectPrintingCommands(const ConnectCommandFn &connectCommand, PrintingHooks hooks, QWidget *window);

// The 120 x 173 illustration of the dialog: a computer cabled to a printer that prints
// a page, on teal.
QPixmap PrintingIllustration();
