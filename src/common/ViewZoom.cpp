#include "common/ViewZoom.h"

#include <algorithm>
#include <cmath>

#include "common/Units.h"

namespace {
// Steps are compared with some slack, so a zoom read back from text or computed by a
// fit still counts as the step it shows.
constexpr double StepSlack = 1e-6;
} // namespace

const std::vector<double> &ViewZoomSteps()
{
    static const std::vector<double> steps{0.25, 1.0 / 3.0, 0.5, 2.0 / 3.0, 0.75, 1.0, 1.25,
                                           1.5, 2.0, 3.0, 4.0, 6.0, 8.0};
    return steps;
}

double ClampViewZoom(double zoom)
{
    if (!std::isfinite(zoom) || zoom <= 0)
        return 1.0;
    return std::clamp(zoom, MinViewZoom, MaxViewZoom);
}

double NextViewZoomStep(double zoom)
{
    zoom = ClampViewZoom(zoom);
    for (double step : ViewZoomSteps()) {
        if (step > zoom * (1 + StepSlack))
            return step;
    }
    return ViewZoomSteps().back();
}

double PreviousViewZoomStep(double zoom)
{
    zoom = ClampViewZoom(zoom);
    const auto &steps = ViewZoomSteps();
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        if (*it < zoom * (1 - StepSlack))
            return *it;
    }
    return steps.front();
}

int ViewZoomPercent(double zoom)
{
    return Round(static_cast<long double>(zoom) * 100);
}

double FitViewZoom(QSizeF coverInches, int pixelsPerInch, float coverZoom, QSize room, int margin)
{
    const double unit = double(pixelsPerInch) * coverZoom;
    if (coverInches.width() <= 0 || coverInches.height() <= 0 || unit <= 0)
        return 1.0;
    const double w = std::max(1, room.width() - 2 * margin);
    const double h = std::max(1, room.height() - 2 * margin);
    return ClampViewZoom(std::min(w / (coverInches.width() * unit), h / (coverInches.height() * unit)));
}

double ActualSizeViewZoom(double physicalDotsPerInch, int pixelsPerInch, float coverZoom)
{
    if (!std::isfinite(physicalDotsPerInch) || physicalDotsPerInch <= 0 || pixelsPerInch <= 0)
        return 1.0;
    return ClampViewZoom(physicalDotsPerInch / (double(pixelsPerInch) * coverZoom));
}

float PlacementZoom(float coverZoom, double viewZoom)
{
    return static_cast<float>(static_cast<double>(coverZoom) * ClampViewZoom(viewZoom));
}

int ViewPixelOfInches(float inches, int pixelsPerInch, float coverZoom, double viewZoom)
{
    return InchesToScreenPixels(inches, pixelsPerInch, PlacementZoom(coverZoom, viewZoom));
}

float ViewInchesOfPixel(int pixel, int pixelsPerInch, float coverZoom, double viewZoom)
{
    return ScreenPixelsToInches(pixel, pixelsPerInch, PlacementZoom(coverZoom, viewZoom));
}

QPointF ScrollOffsetAfterZoom(QPointF oldOffset, QPointF anchor, double oldZoom, double newZoom)
{
    if (oldZoom <= 0 || newZoom <= 0)
        return oldOffset;
    return (oldOffset + anchor) * (newZoom / oldZoom) - anchor;
}

QString StatusLengthText(double inches, bool inchesUnit)
{
    // One decimal more than the position boxes: the pointer moves in finer steps.
    if (inchesUnit)
        return QStringLiteral("%1 in").arg(inches, 0, 'f', 3);
    return QStringLiteral("%1 cm").arg(inches * 2.54, 0, 'f', 2);
}
