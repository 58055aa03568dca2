#pragma once

#include <QString>

class QPainter;

// A printer that shifts or stretches what it prints is corrected once: an offset in
// millimetres and a scale in percent on each axis, kept per printer name in the settings.
struct TPrinterCalibration
{
    double offsetXMm = 0;
    double offsetYMm = 0;
    double scaleXPercent = 100;
    double scaleYPercent = 100;

    bool isIdentity() const
    {
        return offsetXMm == 0 && offsetYMm == 0 && scaleXPercent == 100 && scaleYPercent == 100;
    }
    bool operator==(const TPrinterCalibration &) const = default;
};

// Offsets beyond 50 mm and scales outside 50 to 200 % are not corrections but typing
// errors or damage; they are clamped on reading and refused on entry.
constexpr double MaxCalibrationOffsetMm = 50;
constexpr double MinCalibrationScale = 50;
constexpr double MaxCalibrationScale = 200;
bool IsValidCalibration(const TPrinterCalibration &c);

// The stored correction of a printer; identity when none is stored or it is damaged.
TPrinterCalibration LoadPrinterCalibration(const QString &printerName);
// Throws MivoraError when the settings cannot be written.
void SavePrinterCalibration(const QString &printerName, const TPrinterCalibration &c);
// The settings key below which a printer's values live (the name is encoded, so that
// any printer name is one key).
QString CalibrationKey(const QString &printerName);

// Applies the correction to a canvas whose origin is the printable area's corner, at
// the device's resolution.
void ApplyCalibration(QPainter &canvas, const TPrinterCalibration &c, int dpiX, int dpiY);

// --- the calibration page -------------------------------------------------------------
// Two 10 cm rulers with millimetre ticks start at the page origin, one along x and one
// along y, and a target is drawn TargetMm from the paper's left and top edges. The user
// measures on paper: the target's distances from the left and top paper edges, and the
// printed lengths of the two rulers.
constexpr double CalibrationRulerMm = 100;
constexpr double CalibrationTargetMm = 60;

struct TCalibrationMeasurement
{
    double targetFromLeftMm = CalibrationTargetMm;
    double targetFromTopMm = CalibrationTargetMm;
    double rulerXMm = CalibrationRulerMm;
    double rulerYMm = CalibrationRulerMm;
};

// The correction that brings the measured page to its true values, on top of the one
// that was applied when the page was printed.
TPrinterCalibration CalibrationFromMeasurement(const TCalibrationMeasurement &m,
                                               const TPrinterCalibration &applied);
