#pragma once

#include <QDialog>

#include "printing/PrinterCalibration.h"

class PrintDevice;
class PrintJobs;
class QDoubleSpinBox;
class QLabel;
class QPushButton;

// Prints the calibration page on a device: two 10 cm rulers with millimetre ticks from
// 20 mm off the paper's left and top edges, and a target CalibrationTargetMm from both,
// drawn through the given correction (the one the printer has now).
void PrintCalibrationPage(PrintDevice &device, const TPrinterCalibration &applied);

// Corrects the current printer: print the page, measure it, type the four lengths in,
// and save the correction for that printer's name.
class TfrmCalibration : public QDialog
{
    Q_OBJECT
public:
    TfrmCalibration(PrintJobs &jobs, QWidget *parent);

    void showDialog();

    QLabel *lblPrinter = nullptr;
    QPushButton *btnPrintPage = nullptr;
    QDoubleSpinBox *SpinTargetX = nullptr;
    QDoubleSpinBox *SpinTargetY = nullptr;
    QDoubleSpinBox *SpinRulerX = nullptr;
    QDoubleSpinBox *SpinRulerY = nullptr;
    QLabel *lblCorrection = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnReset = nullptr;
    QPushButton *btnClose = nullptr;

    // The correction the measurement gives, on top of the stored one.
    TPrinterCalibration measuredCorrection() const;
    void btnPrintPageClick();
    void btnSaveClick();
    void btnResetClick();

private:
    void showCorrection();
    QString printerName() const;

    PrintJobs &m_jobs;
    TPrinterCalibration m_stored;
};
