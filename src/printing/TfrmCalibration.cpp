#include "printing/TfrmCalibration.h"

#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/CommandGuard.h"
#include "ui/Dialogs.h"
#include "common/MivoraError.h"
#include "printing/CoverPrintOut.h"
#include "printing/PrintDevice.h"
#include "printing/TfrmPrinting.h"

void PrintCalibrationPage(PrintDevice &device, const TPrinterCalibration &applied)
{
    try {
        device.begin(QCoreApplication::translate("TfrmCalibration", "Mivora calibration page"));
        QPainter &p = device.painter();
        p.save();
        if (device.isPrinter())
            ApplyCalibration(p, applied, device.dpiX(), device.dpiY());
        // Millimetres from the paper's edges to device pixels (origin: printable area).
        const QPoint off = device.physicalOffset();
        const auto x = [&](double mm) { return MmToDevicePixels(device.dpiX(), mm) - off.x(); };
        const auto y = [&](double mm) { return MmToDevicePixels(device.dpiY(), mm) - off.y(); };
        QPen pen(Qt::black);
        pen.setWidth(std::max(1, device.dpiX() / 600));
        p.setPen(pen);
        constexpr double start = 20;
        p.drawLine(x(start), y(start), x(start + CalibrationRulerMm), y(start));
        p.drawLine(x(start), y(start), x(start), y(start + CalibrationRulerMm));
        for (int mm = 0; mm <= int(CalibrationRulerMm); ++mm) {
            const double len = mm % 10 == 0 ? 5 : mm % 5 == 0 ? 3.5 : 2;
            p.drawLine(x(start + mm), y(start), x(start + mm), y(start + len));
            p.drawLine(x(start), y(start + mm), x(start + len), y(start + mm));
        }
        const int tx = x(CalibrationTargetMm), ty = y(CalibrationTargetMm);
        const int r = MmToDevicePixels(device.dpiX(), 5);
        p.drawEllipse(QPoint(tx, ty), r, r);
        p.drawLine(tx - 2 * r, ty, tx + 2 * r, ty);
        p.drawLine(tx, ty - 2 * r, tx, ty + 2 * r);
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(MmToDevicePixels(device.dpiY(), 3.5));
        p.setFont(font);
        const QStringList lines{
            QCoreApplication::translate("TfrmCalibration", "Mivora printer calibration"),
            QCoreApplication::translate("TfrmCalibration", "Measure from the paper's left and top edges to the centre of the target (it should be %1 mm each),")
                .arg(CalibrationTargetMm),
            QCoreApplication::translate("TfrmCalibration", "and the printed length of both rulers from their first to their last tick (it should be %1 mm each).")
                .arg(CalibrationRulerMm),
            QCoreApplication::translate("TfrmCalibration", "Type the four lengths into the calibration window and save them for this printer."),
        };
        int line = 0;
        for (const QString &text : lines)
            p.drawText(x(start), y(start + CalibrationRulerMm + 15 + 6 * line++), text);
        p.restore();
        device.end();
    } catch (...) {
        device.abort();
        throw;
    }
}

TfrmCalibration::TfrmCalibration(PrintJobs &jobs, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), m_jobs(jobs)
{
    setObjectName(QStringLiteral("frmCalibration"));
    setWindowTitle(QCoreApplication::translate("TfrmCalibration", "Printer calibration"));
    setModal(false);
    auto *layout = new QVBoxLayout(this);
    lblPrinter = new QLabel(this);
    layout->addWidget(lblPrinter);
    btnPrintPage = new QPushButton(QCoreApplication::translate("TfrmCalibration", "Print the &calibration page"), this);
    layout->addWidget(btnPrintPage);
    auto *form = new QFormLayout;
    const auto spin = [this, form](const QString &label, double value) {
        auto *s = new QDoubleSpinBox(this);
        s->setDecimals(1);
        s->setRange(1, 400);
        s->setSingleStep(0.5);
        s->setSuffix(QCoreApplication::translate("TfrmCalibration", " mm"));
        s->setValue(value);
        form->addRow(label, s);
        connect(s, &QDoubleSpinBox::valueChanged, this, [this] { showCorrection(); });
        return s;
    };
    SpinTargetX = spin(QCoreApplication::translate("TfrmCalibration", "Target from the &left edge:"), CalibrationTargetMm);
    SpinTargetY = spin(QCoreApplication::translate("TfrmCalibration", "Target from the &top edge:"), CalibrationTargetMm);
    SpinRulerX = spin(QCoreApplication::translate("TfrmCalibration", "&Horizontal ruler:"), CalibrationRulerMm);
    SpinRulerY = spin(QCoreApplication::translate("TfrmCalibration", "&Vertical ruler:"), CalibrationRulerMm);
    layout->addLayout(form);
    lblCorrection = new QLabel(this);
    layout->addWidget(lblCorrection);
    auto *buttons = new QHBoxLayout;
    btnSave = new QPushButton(QCoreApplication::translate("TfrmCalibration", "&Save"), this);
    btnReset = new QPushButton(QCoreApplication::translate("TfrmCalibration", "&Reset"), this);
    btnClose = new QPushButton(QCoreApplication::translate("TfrmCalibration", "&Close"), this);
    for (QPushButton *b : {btnSave, btnReset, btnClose})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(btnPrintPage, &QPushButton::clicked, this, Guarded(this, [this] { btnPrintPageClick(); }));
    connect(btnSave, &QPushButton::clicked, this, Guarded(this, [this] { btnSaveClick(); }));
    connect(btnReset, &QPushButton::clicked, this, Guarded(this, [this] { btnResetClick(); }));
    connect(btnClose, &QPushButton::clicked, this, &QDialog::hide);
}

// The name is asked for at each call and not kept, so it follows the current printer of m_jobs.
QString TfrmCalibration::printerName() const
{
    return m_jobs.currentPrinterName();
}

void TfrmCalibration::showDialog()
{
    m_stored = LoadPrinterCalibration(printerName());
    lblPrinter->setText(printerName().isEmpty() ? tr("No printer is set up: PDF files need no calibration.")
                                                : tr("Printer: %1").arg(printerName()));
    const bool printer = !printerName().isEmpty();
    for (QWidget *w : std::initializer_list<QWidget *>{btnPrintPage, SpinTargetX, SpinTargetY, SpinRulerX, SpinRulerY, btnSave, btnReset})
        w->setEnabled(printer);
    SpinTargetX->setValue(CalibrationTargetMm);
    SpinTargetY->setValue(CalibrationTargetMm);
    SpinRulerX->setValue(CalibrationRulerMm);
    SpinRulerY->setValue(CalibrationRulerMm);
    showCorrection();
    show();
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        raise();
    activateWindow();
}

TPrinterCalibration TfrmCalibration::measuredCorrection() const
{
    return CalibrationFromMeasurement({SpinTargetX->value(), SpinTargetY->value(), SpinRulerX->value(), SpinRulerY->value()},
                                      m_stored);
}

void TfrmCalibration::showCorrection()
{
    const TPrinterCalibration c = measuredCorrection();
    lblCorrection->setText(tr("Correction: shift %1 mm right, %2 mm down; scale %3 % across, %4 % down")
                               .arg(c.offsetXMm, 0, 'f', 1)
                               .arg(c.offsetYMm, 0, 'f', 1)
                               .arg(c.scaleXPercent, 0, 'f', 2)
                               .arg(c.scaleYPercent, 0, 'f', 2));
}

void TfrmCalibration::btnPrintPageClick()
{
    std::unique_ptr<PrintDevice> device = m_jobs.makeDevice();
    if (!device)
        return;
    try {
        PrintCalibrationPage(*device, m_stored);
    } catch (const MivoraError &e) {
        throw MivoraError(tr("The calibration page was not printed. %1").arg(e.message()));
    }
}

void TfrmCalibration::btnSaveClick()
{
    const TPrinterCalibration c = measuredCorrection();
    if (!IsValidCalibration(c))
        throw MivoraError(tr("These lengths would shift the page by more than %1 mm or scale it beyond %2 to %3 %; "
                                         "please measure again.")
                              .arg(MaxCalibrationOffsetMm)
                              .arg(MinCalibrationScale)
                              .arg(MaxCalibrationScale));
    SavePrinterCalibration(printerName(), c);
    m_stored = c;
    SpinTargetX->setValue(CalibrationTargetMm);
    SpinTargetY->setValue(CalibrationTargetMm);
    SpinRulerX->setValue(CalibrationRulerMm);
    SpinRulerY->setValue(CalibrationRulerMm);
    showCorrection();
}

void TfrmCalibration::btnResetClick()
{
    // Resetting writes the identity values over the old ones and does not remove the keys. The
    // boxes keep their lengths, so the label then shows what those give from no correction.
    SavePrinterCalibration(printerName(), {});
    m_stored = {};
    showCorrection();
}
