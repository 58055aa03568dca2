/*
 * Keeps one print correction per printer name in the preference store, applies it to a painter and
 * derives a new one from lengths measured on paper. Loading checks the values with
 * IsValidCalibration, whereas saving writes what it is given, so callers check first.
 * CalibrationFromMeasurement needs the correction that was in force when the page was printed,
 * because its result builds on that one.
 */
#include "printing/PrinterCalibration.h"

#include <QPainter>
#include <QUrl>

#include <cmath>

#include "common/PreferenceStore.h"

bool IsValidCalibration(const TPrinterCalibration &c)
{
    const auto offsetOk = [](double v) { return std::isfinite(v) && std::abs(v) <= MaxCalibrationOffsetMm; };
    const auto scaleOk = [](double v) {
        return std::isfinite(v) && v >= MinCalibrationScale && v <= MaxCalibrationScale;
    };
    return offsetOk(c.offsetXMm) && offsetOk(c.offsetYMm) && scaleOk(c.scaleXPercent) && scaleOk(c.scaleYPercent);
}

QString CalibrationKey(const QString &printerName)
{
    // Encoding turns a slash in a printer name into %2F, so it cannot split the key. An empty name
    // is stored under "-".
    return QStringLiteral("Preferences/Calibration/")
           + QString::fromLatin1(QUrl::toPercentEncoding(printerName.isEmpty() ? QStringLiteral("-") : printerName));
}

namespace {
// The order must match the field arrays in both the load and the save function, which pair names
// and fields by index.
const char *const Names[] = {"OffsetXMm", "OffsetYMm", "ScaleXPercent", "ScaleYPercent"};
}

TPrinterCalibration LoadPrinterCalibration(const QString &printerName)
{
    TPrinterCalibration c;
    double *fields[] = {&c.offsetXMm, &c.offsetYMm, &c.scaleXPercent, &c.scaleYPercent};
    const QString key = CalibrationKey(printerName);
    try {
        for (int i = 0; i < 4; ++i) {
            const std::optional<QString> text = PreferenceStore::value(key + QLatin1Char('/') + QLatin1String(Names[i]));
            // A missing value keeps its default, but one that is not a number discards all four,
            // so a damaged set is never half applied.
            if (!text)
                continue;
            bool ok = false;
            const double v = text->trimmed().toDouble(&ok);
            if (!ok)
                return {};
            *fields[i] = v;
        }
    } catch (...) {
        return {};
    }
    return IsValidCalibration(c) ? c : TPrinterCalibration{};
}

void SavePrinterCalibration(const QString &printerName, const TPrinterCalibration &c)
{
    const double fields[] = {c.offsetXMm, c.offsetYMm, c.scaleXPercent, c.scaleYPercent};
    const QString key = CalibrationKey(printerName);
    for (int i = 0; i < 4; ++i)
        PreferenceStore::setValue(key + QLatin1Char('/') + QLatin1String(Names[i]),
                                  QString::number(fields[i], 'g', 10));
}

void ApplyCalibration(QPainter &canvas, const TPrinterCalibration &c, int dpiX, int dpiY)
{
    // The shift comes before the scale, so the offset itself is not scaled: 2 mm at 600 dpi move
    // the page by about 47 pixels at any percentage.
    canvas.translate(c.offsetXMm * dpiX / 25.4, c.offsetYMm * dpiY / 25.4);
    canvas.scale(c.scaleXPercent / 100.0, c.scaleYPercent / 100.0);
}

TPrinterCalibration CalibrationFromMeasurement(const TCalibrationMeasurement &m,
                                               const TPrinterCalibration &applied)
{
    TPrinterCalibration c = applied;
    c.offsetXMm = applied.offsetXMm + (CalibrationTargetMm - m.targetFromLeftMm);
    // A target found at 58 mm instead of 60 adds 2 mm to the applied offset.
    c.offsetYMm = applied.offsetYMm + (CalibrationTargetMm - m.targetFromTopMm);
    // A ruler printed 98 mm long at 100 % gives 100 * 100 / 98, about 102.04 %. A length of zero
    // or less keeps the applied scale and avoids the division.
    if (m.rulerXMm > 0)
        c.scaleXPercent = applied.scaleXPercent * CalibrationRulerMm / m.rulerXMm;
    if (m.rulerYMm > 0)
        c.scaleYPercent = applied.scaleYPercent * CalibrationRulerMm / m.rulerYMm;
    return c;
}
