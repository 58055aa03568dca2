#include "printing/TfrmPrinting.h"

#include <QCheckBox>

#include <QDialogButtonBox>
#include <QEvent>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>

#include <algorithm>
#include <cmath>

#include "ui/CommandGuard.h"
#include "common/CoverGeometry.h"
#include "ui/Dialogs.h"
#include "ui/OffTheGuiThread.h"
#include "common/MivoraError.h"
#include "common/Units.h"
#include "printing/CoverPrintOut.h"
#include "printing/PreflightDialog.h"
#include "printing/TfrmCalibration.h"

namespace {
QString Title()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Mivora") : name;
}

// Holds the wait cursor for a scope. The destructor restores it even when an exception leaves the
// scope, which matters because Qt keeps override cursors on a stack and each set needs its own
// restore.
struct WaitCursor
{
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

QString Length(double inches, bool cm)
{
    return cm ? QCoreApplication::translate("TfrmPrinting", "%1 cm").arg(inches * 2.54, 0, 'f', 2) : QCoreApplication::translate("TfrmPrinting", "%1 inches").arg(inches, 0, 'f', 2);
}
} // namespace

// --- the margin box ---------------------------------------------------------------------

TMarginSpinEdit::TMarginSpinEdit(QWidget *parent) : QDoubleSpinBox(parent)
{
    setDecimals(1);
    setRange(0, 100);
    // Qt tells an Enter or a lost focus as a change even when the value stays.
    connect(this, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        if (!m_setting && v != m_exactShown)
            m_hasExact = false;
    });
}

// Changing the decimals makes the box round its value again, which can emit valueChanged and so
// clear m_hasExact through the constructor's handler. The exact margin is therefore saved first
// and given again afterwards, rounded afresh for display only.
void TMarginSpinEdit::setShownDecimals(int decimals)
{
    const bool keep = m_hasExact;
    const double exact = m_exact;
    setDecimals(decimals);
    if (keep)
        setExactValue(exact);
}

// The box keeps two numbers: with one decimal, 0.635 is shown as 0.6 while exactValue still
// returns 0.635. A value outside the range is clamped in both.
void TMarginSpinEdit::setExactValue(double value)
{
    // setValue emits valueChanged before it returns, while m_exactShown still holds the previous
    // value; the flag keeps the handler from taking this for an edit by the user.
    m_setting = true;
    setValue(value);
    m_setting = false;
    m_exact = std::clamp(value, minimum(), maximum());
    m_exactShown = this->value();
    m_hasExact = true;
}

double TMarginSpinEdit::exactValue() const
{
    return m_hasExact ? m_exact : value();
}

// --- jobs -------------------------------------------------------------------------------

PrintJobs::PrintJobs(PrintingHooks hooks, QWidget *window)
    : QObject(window), m_hooks(std::move(hooks)), m_window(window)
{
    setObjectName(QStringLiteral("PrintJobs"));
    runSetupDialog = [](QPrinter &printer, QWidget *parent) {
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(QCoreApplication::translate("TfrmPrinting", "Printer Setup"));
        // The set-up only chooses; printing starts from the printing options.
        if (auto *buttons = dialog.findChild<QDialogButtonBox *>())
            if (QPushButton *ok = buttons->button(QDialogButtonBox::Ok))
                ok->setText(QCoreApplication::translate("TfrmPrinting", "OK"));
        return dialog.exec() == QDialog::Accepted;
    };
    runPreviewDialog = [](QPrinter &printer, QWidget *parent, const std::function<void(QPrinter *)> &paint) {
        QPrintPreviewDialog dialog(&printer, parent);
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, Guarded(parent, paint));
        dialog.exec();
    };
    confirmProblems = [this](const std::vector<TPreflightProblem> &problems, QWidget *parent) {
        TfrmPreflight dialog(TfrmPreflight::PrintMode, parent);
        dialog.selectElement = m_hooks.selectElement;
        dialog.setProblems(problems);
        return dialog.exec() == QDialog::Accepted;
    };
}

PrintJobs::~PrintJobs() = default;

QPrinter &PrintJobs::printer()
{
    // Made at the first command that needs it: the print system (CUPS, and through it
    // TLS, Kerberos and service discovery) is loaded only then, not at every start.
    if (!m_printer) {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setPageOrientation(QPageLayout::Landscape);
        if (QPrinterInfo::availablePrinters().isEmpty())
            printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer = std::move(printer);
    }
    return *m_printer;
}

std::vector<TPreflightProblem> PrintJobs::preflight(TCoverPrintKind kind)
{
    if (!m_hooks.currentCovers)
        return {};
    TPreflightOptions options;
    options.kind = kind;
    options.disc = ReadDiscSize();
    if (m_hooks.screenStacking)
        options.stacking = m_hooks.screenStacking();
    options.inches = m_hooks.unitIsCm ? !m_hooks.unitIsCm() : (m_hooks.settings && m_hooks.settings->UseInches);
    // The pictures' decision reads their files (and draws an SVG in the decoding child):
    // off the GUI thread, so the windows go on painting.
    const CoverDocument covers = m_hooks.currentCovers();
    std::vector<TPreflightProblem> problems;
    RunOffTheGuiThread(m_window, tr("Checking the cover..."),
                       [&covers, &options, &problems] { problems = CheckCover(covers, options); });
    return problems;
}

// confirmProblems runs only for a list that is not empty, so a cover without findings goes on to
// print with no question.
bool PrintJobs::confirmPreflight(TCoverPrintKind kind, QWidget *parent)
{
    const std::vector<TPreflightProblem> problems = preflight(kind);
    return problems.empty() || confirmProblems(problems, parent);
}

// The window is made at the first call and reused afterwards; later calls only refresh its list
// and bring it forward. Its recheck captures this, so it must not be run once the jobs object is
// gone.
void PrintJobs::mnuCheckCoverClick()
{
    if (!m_checkWindow) {
        m_checkWindow = new TfrmPreflight(TfrmPreflight::CheckMode, m_window);
        m_checkWindow->selectElement = m_hooks.selectElement;
        m_checkWindow->recheck = [this] { return preflight(cpAll); };
    }
    m_checkWindow->setProblems(preflight(cpAll));
    m_checkWindow->show();
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        m_checkWindow->raise();
    m_checkWindow->activateWindow();
}

std::unique_ptr<PrintDevice> PrintJobs::makeDevice()
{
    if (deviceOverride)
        return deviceOverride();
    QPrinter &p = printer();
    p.setPageOrientation(QPageLayout::Landscape);
    if (p.outputFormat() == QPrinter::PdfFormat) {
        // Asked at every print, so that no print replaces a file without a word: the
        // cover's own name in its folder is the suggestion, else the set-up's file.
        const QFileInfo cover(m_hooks.currentFileName ? m_hooks.currentFileName() : QString());
        const QString start = !cover.completeBaseName().isEmpty()
                                  ? cover.absolutePath() + u'/' + cover.completeBaseName() + QStringLiteral(".pdf")
                                  : p.outputFileName();
        const QString file = AskSaveName(m_window, tr("Print to a PDF file"), start,
                                         tr("PDF files (*.pdf)"), QStringLiteral("pdf"));
        if (file.isEmpty())
            return nullptr;
        p.setOutputFileName(file);
        // A PDF page has no unprintable edge.
        return std::make_unique<PdfFileDevice>(
            file, QPageLayout(p.pageLayout().pageSize(), QPageLayout::Landscape, QMarginsF()), 600);
    }
    return std::make_unique<QPrinterDevice>(p);
}

QString PrintJobs::currentPrinterName()
{
    if (deviceOverride) {
        const auto device = deviceOverride();
        return device->isPrinter() ? device->printerName() : QString();
    }
    return printer().outputFormat() == QPrinter::NativeFormat ? printer().printerName() : QString();
}

TPageGeometry PrintJobs::pageGeometry()
{
    printer().setPageOrientation(QPageLayout::Landscape);
    if (deviceOverride)
        return GetPageGeometry(*deviceOverride());
    if (printer().outputFormat() == QPrinter::PdfFormat)
        return ComputePageGeometry(600, 600, {}, printer().pageLayout().fullRectPixels(600).size(),
                                   printer().pageLayout().fullRectPixels(600).size());
    QPrinterDevice device(printer());
    return GetPageGeometry(device);
}

// Subtracts the unprintable strips on both sides: paper 11 inches wide with 0.25 lost at each edge
// leaves 10.5.
QSizeF PrintJobs::printableInches()
{
    const TPageGeometry g = pageGeometry();
    return {g.PaperWidth - g.OffsetX - g.UnprintableRight, g.PaperHeight - g.OffsetY - g.UnprintableBottom};
}

void PrintJobs::mnuPrinterSetupClick()
{
    // Whatever the desktop's dialog or driver does wrong, the set-up is left as it is.
    try {
        printer().setPageOrientation(QPageLayout::Landscape);
        runSetupDialog(printer(), m_window);
    } catch (...) {
    }
    printer().setPageOrientation(QPageLayout::Landscape);
}

void PrintJobs::PrintCover(TCoverPrintKind kind)
{
    const TPrintSettings &s = *m_hooks.settings;
    std::unique_ptr<PrintDevice> device = makeDevice();
    if (!device)
        return;
    TPrintOptions options;
    options.MarginXInches = s.MarginXInches;
    options.MarginYInches = s.MarginYInches;
    options.Copies = s.Copies;
    options.cropMarks = s.CropMarks;
    options.bleedMm = s.BleedMm;
    options.disc = ReadDiscSize();
    options.discCentreXInches = s.DiscCentreXInches;
    options.discCentreYInches = s.DiscCentreYInches;
    if (device->isPrinter())
        options.calibration = LoadPrinterCalibration(device->printerName());
    const CoverDocument covers = m_hooks.currentCovers ? m_hooks.currentCovers() : CoverDocument();
    const QString fileName = m_hooks.currentFileName ? m_hooks.currentFileName() : QString();
    WaitCursor wait;
    try {
        // The job works on copies of the covers and its own device: it runs beside the
        // window, which goes on painting.
        PrintDevice &on = *device;
        RunOffTheGuiThread(m_window, tr("Printing the covers..."),
                           [&] { ::PrintCover(kind, covers, fileName, on, options); });
        if (!on.outputFileName().isEmpty() && m_hooks.printedToFile)
            m_hooks.printedToFile(on.outputFileName());
    } catch (const MivoraError &e) {
        throw MivoraError(tr("The covers were not printed. %1").arg(e.message()));
    } catch (const std::bad_alloc &) {
        throw MivoraError(tr("The covers were not printed: there is not enough memory."));
    }
}

void PrintJobs::mnuPrintPreviewClick()
{
    const TPrintSettings &s = *m_hooks.settings;
    printer().setPageOrientation(QPageLayout::Landscape);
    const CoverDocument covers = m_hooks.currentCovers ? m_hooks.currentCovers() : CoverDocument();
    const QString fileName = m_hooks.currentFileName ? m_hooks.currentFileName() : QString();
    runPreviewDialog(printer(), m_window, [&, covers, fileName](QPrinter *printer) {
        TPrintOptions options;
        options.MarginXInches = s.MarginXInches;
        options.MarginYInches = s.MarginYInches;
        options.cropMarks = s.CropMarks;
        options.bleedMm = s.BleedMm;
        // Pictures at a screen's need: the preview keeps every page in memory.
        options.maxPictureDpi = 150;
        options.disc = ReadDiscSize();
        options.discCentreXInches = s.DiscCentreXInches;
        options.discCentreYInches = s.DiscCentreYInches;
        QPrinterDevice device(*printer);
        WaitCursor wait;
        ::PrintCover(cpAll, covers, fileName, device, options);
    });
}

// --- the dialog -------------------------------------------------------------------------

QPixmap PrintingIllustration()
{
    QPixmap pixmap(120, 173);
    pixmap.fill(QColor(0, 128, 128));
    QPainter p(&pixmap);
    p.setPen(Qt::black);
    // The computer: a monitor on a case, a keyboard in front.
    p.setBrush(QColor(192, 192, 192));
    p.drawRect(12, 20, 56, 44);
    p.setBrush(QColor(0, 0, 128));
    p.drawRect(18, 25, 44, 32);
    p.setBrush(QColor(192, 192, 192));
    p.drawRect(8, 66, 64, 14);
    p.drawRect(14, 84, 54, 8);
    // The cable down to the printer.
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygon({QPoint(72, 73), QPoint(96, 73), QPoint(96, 118)}));
    // The printer with a page coming out.
    p.setBrush(QColor(128, 128, 128));
    p.drawRect(54, 118, 60, 26);
    p.setBrush(Qt::white);
    p.drawRect(62, 100, 44, 18);
    p.drawRect(62, 144, 44, 22);
    p.setPen(QColor(0, 0, 128));
    // Gives four lines of text on the page, at 149, 153, 157 and 161.
    for (int y = 149; y < 164; y += 4)
        p.drawLine(67, y, 100, y);
    p.setPen(Qt::green);
    p.drawPoint(106, 124);
    return pixmap;
}

TfrmPrinting::TfrmPrinting(PrintJobs &jobs, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint), m_jobs(jobs)
{
    setObjectName(QStringLiteral("frmPrinting"));
    setWindowTitle(QCoreApplication::translate("TfrmPrinting", "Printing options"));
    setModal(false);
    // The layout is drawn for an 8-point dialog font; with the desktop's larger font
    // everything grows alike, so that no caption is cut.
    m_scale = std::max(1.0, QFontMetricsF(font()).horizontalAdvance(QCoreApplication::translate("TfrmPrinting", "Horizontal margin:")) / 84.0);
    const auto S = [this](QRect r) {
        return QRect(qRound(r.x() * m_scale), qRound(r.y() * m_scale), qRound(r.width() * m_scale),
                     qRound(r.height() * m_scale));
    };
    const auto P = [this](QPoint p) { return QPoint(qRound(p.x() * m_scale), qRound(p.y() * m_scale)); };
    setFixedSize(S(QRect(0, 0, 590, 273)).size());

    const auto frame = [this, S](const char *name, QRect r, QFrame::Shape shape, QFrame::Shadow shadow) {
        auto *f = new QFrame(this);
        f->setObjectName(QLatin1String(name));
        f->setFrameShape(shape);
        f->setFrameShadow(shadow);
        f->setGeometry(S(r));
        return f;
    };
    const auto label = [this, P](const char *name, QPoint at, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        l->move(P(at));
        l->adjustSize();
        return l;
    };
    const auto radio = [this, S](const char *name, int top, const QString &text) {
        auto *r = new QRadioButton(text, this);
        r->setObjectName(QLatin1String(name));
        r->setGeometry(S(QRect(159, top, 223, 16)));
        return r;
    };
    const auto button = [this, S](const char *name, int left, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(S(QRect(left, 240, 82, 21)));
        b->setAutoDefault(false);
        return b;
    };

    pnlPrintImage = frame("pnlPrintImage", QRect(7, 15, 123, 175), QFrame::Panel, QFrame::Sunken);
    imgPrinting = new QLabel(pnlPrintImage);
    imgPrinting->setObjectName(QStringLiteral("imgPrinting"));
    imgPrinting->setGeometry(pnlPrintImage->contentsRect());
    imgPrinting->setAlignment(Qt::AlignCenter);
    imgPrinting->setPixmap(PrintingIllustration());

    Bevel1 = frame("Bevel1", QRect(145, 12, 251, 107), QFrame::Box, QFrame::Sunken);
    rbPrintAll = radio("rbPrintAll", 19, QCoreApplication::translate("TfrmPrinting", "Print the front/inside and the back covers"));
    rbPrintFrontInside = radio("rbPrintFrontInside", 38, QCoreApplication::translate("TfrmPrinting", "Print the front/inside cover"));
    rbPrintFront = radio("rbPrintFront", 58, QCoreApplication::translate("TfrmPrinting", "Print the front cover"));
    rbPrintInside = radio("rbPrintInside", 77, QCoreApplication::translate("TfrmPrinting", "Print the inside cover"));
    rbPrintBack = radio("rbPrintBack", 96, QCoreApplication::translate("TfrmPrinting", "Print the back cover"));
    rbPrintAll->setChecked(true);

    // The CD label: its own choice, and where its centre goes on the sheet (so that one-
    // and two-up label sheets can be matched).
    bvlDisc = frame("bvlDisc", QRect(402, 12, 181, 180), QFrame::Box, QFrame::Sunken);
    rbPrintDisc = radio("rbPrintDisc", 19, QCoreApplication::translate("TfrmPrinting", "CD label"));
    rbPrintDisc->setGeometry(S(QRect(410, 19, 160, 16)));
    lblDiscCentre = label("lblDiscCentre", QPoint(410, 46), QCoreApplication::translate("TfrmPrinting", "Centre from the paper's corner:"));
    lblDiscX = label("lblDiscX", QPoint(410, 72), QCoreApplication::translate("TfrmPrinting", "Across:"));
    lblDiscY = label("lblDiscY", QPoint(410, 97), QCoreApplication::translate("TfrmPrinting", "Down:"));
    for (QDoubleSpinBox **spin : {&SpinDiscX, &SpinDiscY}) {
        *spin = new QDoubleSpinBox(this);
        (*spin)->setMinimum(0);
        (*spin)->setSpecialValueText(QCoreApplication::translate("TfrmPrinting", "page centre"));
    }
    SpinDiscX->setObjectName(QStringLiteral("SpinDiscX"));
    SpinDiscY->setObjectName(QStringLiteral("SpinDiscY"));
    SpinDiscX->setAccessibleName(QCoreApplication::translate("TfrmPrinting", "Label centre across"));
    SpinDiscY->setAccessibleName(QCoreApplication::translate("TfrmPrinting", "Label centre down"));
    SpinDiscX->setGeometry(S(QRect(452, 68, 84, 21)));
    SpinDiscY->setGeometry(S(QRect(452, 93, 84, 21)));
    lblUdm3 = label("lblUdm3", QPoint(540, 72), QCoreApplication::translate("TfrmPrinting", "cm"));
    lblUdm4 = label("lblUdm4", QPoint(540, 97), QCoreApplication::translate("TfrmPrinting", "cm"));

    bvlMargins = frame("bvlMargins", QRect(145, 124, 184, 68), QFrame::Box, QFrame::Sunken);
    lblXMargin = label("lblXMargin", QPoint(151, 138), QCoreApplication::translate("TfrmPrinting", "Horizontal margin:"));
    SpinXMargin = new TMarginSpinEdit(this);
    SpinXMargin->setObjectName(QStringLiteral("SpinXMargin"));
    SpinXMargin->setGeometry(S(QRect(238, 134, 48, 21)));
    lblUdm1 = label("lblUdm1", QPoint(292, 138), QCoreApplication::translate("TfrmPrinting", "cm"));
    lblYMargin = label("lblYMargin", QPoint(151, 163), QCoreApplication::translate("TfrmPrinting", "Vertical margin:"));
    SpinYMargin = new TMarginSpinEdit(this);
    SpinYMargin->setObjectName(QStringLiteral("SpinYMargin"));
    SpinYMargin->setGeometry(S(QRect(238, 159, 48, 21)));
    lblUdm2 = label("lblUdm2", QPoint(293, 163), QCoreApplication::translate("TfrmPrinting", "cm"));
    for (TMarginSpinEdit *s : {SpinXMargin, SpinYMargin}) {
        s->setSingleStep(1);
        s->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    }

    Bevel2 = frame("Bevel2", QRect(335, 124, 61, 68), QFrame::Box, QFrame::Sunken);
    Label1 = label("Label1", QPoint(347, 133), QCoreApplication::translate("TfrmPrinting", "Copies:"));
    SpinCopies = new QSpinBox(this);
    SpinCopies->setObjectName(QStringLiteral("SpinCopies"));
    SpinCopies->setGeometry(S(QRect(343, 155, 44, 21)));
    SpinCopies->setRange(0, 999);
    SpinCopies->setValue(1);

    // What the command line's --crop-marks and --bleed give, for a print shop's paper.
    frame("bvlPaperMarks", QRect(145, 196, 251, 32), QFrame::Box, QFrame::Sunken);
    chkCropMarks = new QCheckBox(QCoreApplication::translate("TfrmPrinting", "Crop &marks"), this);
    chkCropMarks->setObjectName(QStringLiteral("chkCropMarks"));
    chkCropMarks->setGeometry(S(QRect(151, 203, 100, 17)));
    lblBleed = label("lblBleed", QPoint(262, 205), QCoreApplication::translate("TfrmPrinting", "&Bleed:"));
    SpinBleed = new QDoubleSpinBox(this);
    SpinBleed->setObjectName(QStringLiteral("SpinBleed"));
    SpinBleed->setGeometry(S(QRect(300, 201, 48, 21)));
    SpinBleed->setRange(0.0, 10.0);
    SpinBleed->setDecimals(1);
    SpinBleed->setSingleStep(0.5);
    SpinBleed->setAccessibleName(QCoreApplication::translate("TfrmPrinting", "Bleed"));
    lblBleed->setBuddy(SpinBleed);
    // Ends just before its box, however long the caption is in the language in use.
    lblBleed->move(SpinBleed->x() - lblBleed->width() - qRound(4 * m_scale), lblBleed->y());
    lblBleedUnit = label("lblBleedUnit", QPoint(354, 205), QCoreApplication::translate("TfrmPrinting", "mm"));

    btnSetup = button("btnSetup", 59, QCoreApplication::translate("TfrmPrinting", "&Setup"));
    btnPrint = button("btnPrint", 164, QCoreApplication::translate("TfrmPrinting", "&Print"));
    btnCancel = button("btnCancel", 268, QCoreApplication::translate("TfrmPrinting", "&Cancel"));

    connect(btnSetup, &QPushButton::clicked, this, Guarded(this, [this] { btnSetupClick(); }));
    connect(btnPrint, &QPushButton::clicked, this, Guarded(this, [this] { btnPrintClick(); }));
    connect(btnCancel, &QPushButton::clicked, this, Guarded(this, [this] { btnCancelClick(); }));
    connect(SpinCopies, &QSpinBox::valueChanged, this, Guarded(this, [this] { SpinCopiesChange(); }));

    // Centred on the screen.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

// A Print command given while the dialog is already open also comes through here, so it too
// replaces unsaved entries with the stored settings.
void TfrmPrinting::showDialog()
{
    // Reset at every opening by the Print command, not at every activation: coming back
    // from the main window or from our own message keeps what the user typed or what
    // was just corrected.
    FormActivate();
    show();
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        raise();
    activateWindow();
}

// Labels and frames leave mouse presses unhandled, so Qt passes those on to the dialog as well.
// The childAt test keeps them out: only a left click on the bare background opens the printer
// set-up.
void TfrmPrinting::mousePressEvent(QMouseEvent *event)
{
    QDialog::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && childAt(event->position().toPoint()) == nullptr)
        RunGuarded(this, [this] { FormClick(); });
}

void TfrmPrinting::FormActivate()
{
    const PrintingHooks &h = m_jobs.hooks();
    const TPrintSettings &s = *h.settings;
    rbPrintAll->setChecked(true);
    const bool cm = h.unitIsCm ? h.unitIsCm() : !s.UseInches;
    m_shownInCm = cm;
    const TLengthSpinFormat format = LengthSpinFormat(!cm);
    for (TMarginSpinEdit *spin : {SpinXMargin, SpinYMargin}) {
        spin->setShownDecimals(format.decimals);
        spin->setSingleStep(format.step);
    }
    SpinXMargin->setExactValue(cm ? s.MarginXCm : s.MarginXInches);
    SpinYMargin->setExactValue(cm ? s.MarginYCm : s.MarginYInches);
    lblUdm1->setText(cm ? tr("cm") : tr("inches"));
    lblUdm2->setText(lblUdm1->text());
    lblUdm1->adjustSize();
    lblUdm2->adjustSize();
    SpinCopies->setValue(s.Copies);
    chkCropMarks->setChecked(s.CropMarks);
    SpinBleed->setValue(s.BleedMm);
    for (QLabel *unit : {lblUdm3, lblUdm4}) {
        unit->setText(lblUdm1->text());
        unit->adjustSize();
    }
    const double f = cm ? 2.54 : 1.0;
    for (auto [spin, inches] : {std::pair{SpinDiscX, s.DiscCentreXInches}, std::pair{SpinDiscY, s.DiscCentreYInches}}) {
        spin->setDecimals(format.decimals);
        spin->setSingleStep(format.step);
        spin->setMaximum(cm ? 100.0 : 40.0);
        spin->setValue(inches < 0 ? 0 : inches * f);
    }
}

void TfrmPrinting::FormClick()
{
    btnSetupClick();
}

void TfrmPrinting::btnSetupClick()
{
    m_jobs.mnuPrinterSetupClick();
}

void TfrmPrinting::btnCancelClick()
{
    hide();
}

void TfrmPrinting::SpinCopiesChange()
{
    if (!SpinCopies->text().isEmpty() && SpinCopies->value() < 1)
        SpinCopies->setValue(1);
}

TCoverPrintKind TfrmPrinting::checkedKind() const
{
    if (rbPrintDisc->isChecked())
        return cpDisc;
    if (rbPrintFrontInside->isChecked())
        return cpFrontInside;
    if (rbPrintBack->isChecked())
        return cpBack;
    if (rbPrintFront->isChecked())
        return cpFront;
    if (rbPrintInside->isChecked())
        return cpInside;
    return cpAll;
}

void TfrmPrinting::btnPrintClick()
{
    TPrintSettings &s = *m_jobs.hooks().settings;
    const TPageGeometry g = m_jobs.pageGeometry();
    // The margins are read in the unit they are shown in.
    const double f = m_shownInCm ? 2.54 : 1.0;
    // A margin that is the edge itself, after a round trip through the unit, is not
    // below it.
    constexpr double slack = 1e-6;
    bool corrected = false;
    if (SpinXMargin->exactValue() / f < g.OffsetX - slack) {
        SpinXMargin->setExactValue(g.OffsetX * f);
        corrected = true;
    }
    if (SpinYMargin->exactValue() / f < g.OffsetY - slack) {
        SpinYMargin->setExactValue(g.OffsetY * f);
        corrected = true;
    }
    if (corrected) {
        Dialogs::current().tell(this, Title(),
                                tr("Sorry, but the selected margins are out of the printable area, "
                                               "minimum margins will be restored."),
                                QMessageBox::Critical);
        return;
    }

    const double shownX = SpinXMargin->exactValue();
    const double shownY = SpinYMargin->exactValue();
    const float marginX = float(shownX / f);
    const float marginY = float(shownY / f);
    const TCoverPrintKind kind = checkedKind();
    const QSizeF printable = m_jobs.printableInches();
    const TOverflow over = CoversOverflow(kind, ComputePageOrigin(marginX, marginY, g), float(printable.width()),
                                          float(printable.height()), CoverDimensions());
    if (!over.fits()) {
        const bool cm = m_shownInCm;
        QStringList beyond;
        if (over.right > 0)
            beyond << tr("%1 beyond its right edge").arg(Length(over.right, cm));
        if (over.bottom > 0)
            beyond << tr("%1 beyond its bottom edge").arg(Length(over.bottom, cm));
        const QString text = tr("The chosen covers do not fit inside the printable area of the paper: "
                                            "they reach %1 and would be cut there.\n\nPrint them anyway?")
                                 .arg(beyond.join(tr(" and ")));
        if (Dialogs::current().ask(this, Title(), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Warning)
            != QMessageBox::Yes)
            return;
    }

    // The label's centre, as shown; the box's lowest value is the page's centre.
    s.DiscCentreXInches = SpinDiscX->value() > 0 ? float(SpinDiscX->value() / f) : -1.0f;
    s.DiscCentreYInches = SpinDiscY->value() > 0 ? float(SpinDiscY->value() / f) : -1.0f;

    if (!m_jobs.confirmPreflight(kind, this))
        return;

    s.MarginXInches = marginX;
    s.MarginYInches = marginY;
    // Centimetres are kept as shown: taken back from the float inches they could change
    // in their last digit.
    s.MarginXCm = m_shownInCm ? float(shownX) : float(static_cast<double>(marginX) * 2.54);
    s.MarginYCm = m_shownInCm ? float(shownY) : float(static_cast<double>(marginY) * 2.54);
    s.Copies = std::max(1, SpinCopies->value());
    s.CropMarks = chkCropMarks->isChecked();
    s.BleedMm = SpinBleed->value();
    hide();
    m_jobs.PrintCover(kind);
}

// --- the commands -----------------------------------------------------------------------

PrintJobs *ConnectPrintingCommands(const ConnectCommandFn &connectCommand, PrintingHooks hooks, QWidget *window)
{
    if (!hooks.settings)
        throw MivoraError(QCoreApplication::translate("TfrmPrinting", "The print commands need the print settings."));
    auto *jobs = new PrintJobs(std::move(hooks), window);
    auto *frmPrinting = new TfrmPrinting(*jobs, window);
    auto *frmCalibration = new TfrmCalibration(*jobs, window);
    const auto show = [frmPrinting](QObject *) { frmPrinting->showDialog(); };
    connectCommand(QStringLiteral("mnuPrint"), show); // the toolbar's button too
    connectCommand(QStringLiteral("mnuPrinterSetup"), [jobs](QObject *) { jobs->mnuPrinterSetupClick(); });
    connectCommand(QStringLiteral("mnuPrintPreview"), [jobs](QObject *) { jobs->mnuPrintPreviewClick(); });
    connectCommand(QStringLiteral("mnuPrinterCalibration"), [frmCalibration](QObject *) { frmCalibration->showDialog(); });
    connectCommand(QStringLiteral("mnuCheckCover"), [jobs](QObject *) { jobs->mnuCheckCoverClick(); });
    return jobs;
}
