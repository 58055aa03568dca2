#pragma once

#include <QLine>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QPointF>
#include <QSize>
#include <QString>

#include <vector>

#include "common/CoverGeometry.h"
#include "document/CoverDocument.h"

// The arithmetic of the print-out: page geometry, origins, which element lands where,
// destination rectangles, turned text start points and the frame lines. Plain numbers
// in, plain numbers out; the drawing code calls these and the tests check them by
// tables. Device pixels are the printer's, counted from the printable area's top-left
// corner (where the device origin lies).

// What one print job puts on paper.
enum TCoverPrintKind : int {
    cpFrontInside = 0, // one page: inside cover at the origin, front cover to its right
    cpFront = 1,
    cpInside = 2,
    cpBack = 3, // back cover with its spines
    cpAll = 4,  // page 1 as cpFrontInside, page 2 as cpBack (page 3 the CD label, when it has elements)
    cpDisc = 5, // the CD label, one per page
};

// The pages of a job, in order, each one of the kinds 0 to 3 or the label; `all` gives
// the label's page only when withDisc.
std::vector<TCoverPrintKind> PagesOfKind(TCoverPrintKind kind, bool withDisc = false);

// In inches. Only OffsetX and OffsetY (paper edge to printable area) place anything.
struct TPageGeometry
{
    float OffsetX = 0;
    float OffsetY = 0;
    float UnprintableRight = 0;
    float UnprintableBottom = 0;
    float PaperHeight = 0;
    float PaperWidth = 0;
};
TPageGeometry ComputePageGeometry(int dpiX, int dpiY, QPoint physicalOffset, QSize paper,
                                  QSize printable);

// The page origin in inches from the printable area's top-left corner, so that the
// margins count from the paper's edges.
struct TPageOrigin
{
    float X0 = 0;
    float Y0 = 0;
};
TPageOrigin ComputePageOrigin(float marginXInches, float marginYInches, const TPageGeometry &page);

// Whether a page of the given kind prints a cover's elements, and at what x origin.
bool PagePrintsCover(TCoverPrintKind page, quint8 cover);
float CoverXOrigin(TCoverPrintKind page, quint8 cover, float X0, const TCoverDimensions &dims);

// What a page prints, in drawing order: the pictures spread over front and inside
// (page kind 0 only), the other pictures by rank, then the texts by slot.
struct TPrintItem
{
    int slot = 0;
    float xOrigin = 0;
    friend bool operator==(const TPrintItem &, const TPrintItem &) = default;
};
struct TPagePrintOrder
{
    std::vector<TPrintItem> pictures; // spread pictures first, then by rank
    std::vector<TPrintItem> texts;
};
TPagePrintOrder ComputePagePrintOrder(const CoverDocument &document, TCoverPrintKind page,
                                      float X0, const TCoverDimensions &dims);

// Sorts slots by Order as the print-out always did: swap the first adjacent pair whose
// left Order is larger and not negative, then scan again, until nothing moves.
void SortByPrintOrder(std::vector<int> &list, const CoverDocument &document);

// A rectangle by its edges, as device calls take them (right and bottom are the
// coordinates of the far edges, not sizes).
struct TEdges
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    QRect rect() const { return QRect(left, top, right - left, bottom - top); }
    friend bool operator==(const TEdges &, const TEdges &) = default;
};

// Where a picture goes, in device pixels.
TEdges PictureDestination(const ImageSlotRecord &picture, float xOrigin, float yOrigin, int dpiX,
                          int dpiY, const TCoverDimensions &dims);

// The cut outline of a page and its fold or spine lines (vertical, from the outline's
// top down to the given bottom).
struct TFrameLines
{
    TEdges outline;
    std::vector<QLine> lines;
};
TFrameLines CoverFrameLines(TCoverPrintKind page, float X0, float Y0, int dpiX, int dpiY,
                            const TCoverDimensions &dims);

// The part of a page that belongs to one cover, in printer pixels: what its panel shows
// on screen (a picture spread over front and inside has the whole front-and-inside
// outline). Edges shared with the page's outline are the outline's own.
TEdges CoverEdges(TCoverPrintKind page, quint8 cover, bool spread, float X0, float Y0, int dpiX,
                  int dpiY, const TCoverDimensions &dims);

// The outline of a page in inches from the page origin: its width and height.
struct TInchSize
{
    float width = 0;
    float height = 0;
};
TInchSize PageCoverExtent(TCoverPrintKind page, const TCoverDimensions &dims);

// How far the covers of a job reach beyond the printable area's right and bottom edges,
// in inches (0 when they fit). printableWidth and printableHeight are in inches.
struct TOverflow
{
    float right = 0;
    float bottom = 0;
    bool fits() const { return right <= 0 && bottom <= 0; }
};
TOverflow CoversOverflow(TCoverPrintKind kind, const TPageOrigin &origin, float printableWidth,
                         float printableHeight, const TCoverDimensions &dims);

// The start point of a caption turned by angle whose unturned extent is w x h device
// pixels and whose box has its top-left corner at (x, y).
QPoint PrintedTextStart(int angle, int x, int y, int w, int h);

// The character height in device pixels of a font of realFontSize points:
// MulDiv(realFontSize, dpiY, 72), rounded half away from zero; at least 1.
int PrinterFontPixelHeight(int realFontSize, int dpiY);

// The job title: the file name part of the document's file name, or "Mivora file".
QString PrintJobTitle(const QString &currentFileName);

// --- for print shops ---------------------------------------------------------------

// A picture that lies on a cut edge of the outline reaches bleed pixels beyond it on
// that side; edges inside the outline (the fold, a spine) stay where they are.
TEdges BleedEdges(const TEdges &picture, const TEdges &outline, int bleedX, int bleedY);

// Short marks outside the outline's corners and at the fold and spine positions,
// starting gap pixels off the cut line and length pixels long.
std::vector<QLine> CropMarks(const TFrameLines &frames, int gapX, int gapY, int lengthX,
                             int lengthY);

// --- the CD label --------------------------------------------------------------------

// Where the label's centre lies in device pixels from the printable area's corner: at
// (centreXInches, centreYInches) from the paper's top-left corner, or the paper's centre
// on an axis whose value is negative.
QPointF DiscCentreOnDevice(const TPageGeometry &page, float centreXInches, float centreYInches, int dpiX,
                           int dpiY);

// The square around the label's outer circle, in device pixels (not rounded).
QRectF DiscSquare(QPointF centre, double outerMm, int dpiX, int dpiY);

// Millimetres to device pixels.
int MmToDevicePixels(int dpi, double mm);
