#pragma once

#include <QPointF>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <vector>

// The view's own magnification of the covers, on top of the fixed scale every element
// stores (DefaultCoverZoom). 1.0 shows the covers as they always were; the record never
// sees this value.
constexpr double MinViewZoom = 0.25;
constexpr double MaxViewZoom = 8.0;

// The steps Zoom In and Zoom Out walk, ascending, from MinViewZoom to MaxViewZoom.
const std::vector<double> &ViewZoomSteps();
// A zoom limited to the steps' range; a non-finite or non-positive one gives 1.
double ClampViewZoom(double zoom);
// The next step above / below a zoom (one between steps goes to the nearer step on
// that side); the end steps stay where they are.
double NextViewZoomStep(double zoom);
double PreviousViewZoomStep(double zoom);
// "125 %".
int ViewZoomPercent(double zoom);

// The zoom at which a cover of coverInches (at pixelsPerInch and the stored coverZoom)
// fills room pixels, less margin on each side, clamped to the range.
double FitViewZoom(QSizeF coverInches, int pixelsPerInch, float coverZoom, QSize room, int margin);
// The zoom at which a length on the cover is as long on the monitor: the screen's
// physical dots per inch against the logical pixels the fixed scale gives one inch.
double ActualSizeViewZoom(double physicalDotsPerInch, int pixelsPerInch, float coverZoom);

// The scale passed to the element views: the stored zoom times the view's, as the float
// the pixel arithmetic takes.
float PlacementZoom(float coverZoom, double viewZoom);
// Pixel place of a true-size length at a view zoom, and back (the inverse gives the
// same pixel again).
int ViewPixelOfInches(float inches, int pixelsPerInch, float coverZoom, double viewZoom);
float ViewInchesOfPixel(int pixel, int pixelsPerInch, float coverZoom, double viewZoom);

// The scroll offset that keeps the content point under anchor (a point of the
// viewport) in place when the zoom goes from oldZoom to newZoom.
QPointF ScrollOffsetAfterZoom(QPointF oldOffset, QPointF anchor, double oldZoom, double newZoom);

// A length in inches as the status bar shows it in the unit: "1.23 cm", "0.485 in".
QString StatusLengthText(double inches, bool inchesUnit);
