#pragma once

#include <QHash>

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

#include "common/CoverGeometry.h"
#include "common/DiscGeometry.h"
#include "document/CoverDocument.h"
#include "pictures/Picture.h"
#include "printing/PrintDevice.h"
#include "printing/PrintGeometry.h"
#include "printing/PrinterCalibration.h"

class QPainter;

// The true-size print-out of a cover set. It draws from plain values (the cover record
// the editor fills from its elements, or one read from a file), never from widgets, on
// any PrintDevice: a desktop printer, the preview, a PDF file, a raster page.

struct TPrintOptions
{
    float MarginXInches = 1.181f; // from the paper's edges
    float MarginYInches = 1.181f;
    int Copies = 1;
    bool outlines = true;   // cut outlines, fold and spine lines
    bool cropMarks = false; // short marks outside the corners, fold and spines
    double bleedMm = 0;     // pictures fitted to a cover reach this far beyond its cut edges
    // Pictures are decoded for at most this many pixels per inch on paper (0: the
    // device's own resolution). The preview uses it to stay small.
    int maxPictureDpi = 0;
    // Applied only when the device is a printer.
    TPrinterCalibration calibration;
    // The CD label: its stock, and its centre in inches from the paper's top-left
    // corner (negative: the paper's centre on that axis).
    DiscSize disc;
    float discCentreXInches = -1;
    float discCentreYInches = -1;
};

struct TPrintResult
{
    int pages = 0;
    QStringList skippedPictures; // one message per picture left out
};

// Reads the geometry of the device.
TPageGeometry GetPageGeometry(const PrintDevice &device);

// One print job of a kind. Throws MivoraError with the reason when the job fails; the
// job is then aborted. A picture that cannot be loaded is left out and listed.
TPrintResult PrintCover(TCoverPrintKind kind, const CoverDocument &document,
                        const QString &currentFileName, PrintDevice &device,
                        const TPrintOptions &options = {});

// The steps of a page, for callers that lay out pages of their own (PNG and SVG export).
struct TPrintPage
{
    PrintDevice &device;
    QPainter &canvas;
    const CoverDocument &document;
    const TPrintOptions &options;
    TCoverDimensions dims;
    QStringList skipped;
    // Each picture's decision whether it can be drawn (PictureDrawProblem), made once per
    // job: the reason it cannot, or empty.
    QHash<QString, QString> verdicts = {};
    QPointF discCentre; // device pixels, for the label's page
};

// Pictures, then texts, of one page (kind 0 to 3, or the label).
void DrawCoverPage(TPrintPage &page, TCoverPrintKind kind, float X0, float Y0);
// Cut outlines, fold and spine lines (and crop marks) of one page.
void DrawCoverFrames(TPrintPage &page, TCoverPrintKind kind, float X0, float Y0);
// The loader the print-out draws a picture with (the stored kind decides for metafiles),
// and the one decision whether it can be drawn at its size on paper (PictureDrawProblem):
// empty, or the reason it is left out.
// With drawChildOnly, a picture drawn only in the decoding child (SVG) is drawn there as
// the print-out would draw it, to tell (the check before printing); the print-out's own
// drawing decides it otherwise.
PictureKind PrintedPictureKind(const ImageSlotRecord &picture);
QString PrintedPictureProblem(const ImageSlotRecord &picture, bool drawChildOnly = false);
// One picture; false when it was left out (the reason is added to page.skipped).
bool PrintPicture(TPrintPage &page, const ImageSlotRecord &picture, float xOrigin, float yOrigin,
                  const TEdges &outline);
// Texts are drawn by the shared renderer (render/CoverText.h, CoverTextOfSlot), the
// drawing the screen uses, at the device's resolution.
// Draws all of the bitmap scaled into the rectangle.
void StretchBitmapToPrinter(QPainter &canvas, const QRect &rect, const QImage &bitmap);

