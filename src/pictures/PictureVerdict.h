#pragma once

#include <QRectF>
#include <QSize>
#include <QString>

#include <optional>

#include "pictures/Picture.h"

// Whether a picture can be drawn, decided once per picture at the size it has on paper,
// and asked by every path that draws it: the print-out on any device (printer, preview,
// PDF, PNG, SVG), the check before printing, and the window. What the check lets through
// is then on paper and on screen, and what it lists is left out of both. The decision
// reads what decides it without decoding pixels: the header, a progressive JPEG's scan
// count, a metafile played at that size without drawing, the memory a decode needs.

// The resolution the size on paper is taken at: the print-out's (and the PDF's).
constexpr int kPictureVerdictDpi = 600;

// A picture's size on paper in pixels at kPictureVerdictDpi, from its size in inches.
QSize PrintedPicturePixels(double widthInches, double heightInches);

// The number of scans of a JPEG file, counted from its markers without decoding (at most
// stopAbove + 1: counting stops there); complete gets whether the file reaches its end
// marker (a file cut short does not), samplesPerPixel the samples its components hold
// per pixel (3 for 4:4:4 colour, 1.5 for 4:2:0, 1 for grey; 0 without a frame header).
// A negative stopAbove stops at the frame header.
int CountJpegScans(const QString &path, int stopAbove, bool *complete = nullptr, double *samplesPerPixel = nullptr);
// Whether every scan of the JPEG file is there to its end: only such a file's own bytes
// may stand for the picture (in a PDF), since a viewer draws a cut one its own way.
bool JpegFileIsComplete(const QString &path);

// Why the picture file cannot be drawn at printedPixels (its size on paper), the same
// message the drawing would end in; empty when it can. kind is the loader that draws it;
// visible is the part of the picture on its cover (fractions of its width and height):
// a picture far larger than its cover is decoded for paper only there. Never throws.
// A picture drawn only in the child (SVG, SVGZ, MNG) has no cost known before it is drawn:
// with drawChildOnly it is drawn there as the print-out draws it, within the child's
// limits, and the pixels thrown away (the check before printing); without, it is not
// decided here (the print-out's own drawing decides it).
QString PictureDrawProblem(const QString &path, PictureKind kind, const QSize &printedPixels,
                           const QRectF &visible = QRectF(0, 0, 1, 1), bool drawChildOnly = false);

// The same decision for the window, with a picture drawn only in the child drawn there at
// its size on paper as the check before printing draws it, so that the window shows what
// the check lets through and leaves out what it lists. Made once per file, size on paper
// and part while the file is unchanged (DecodedPictureCache::verdict), and asked off the
// GUI thread: drawing an SVG to decide can take the child's whole time limit.
QString ShownPictureDrawProblem(const QString &path, PictureKind kind, const QSize &printedPixels,
                                const QRectF &visible = QRectF(0, 0, 1, 1));
// That decision when it is already made for the file as it is (cheap, for the GUI
// thread), else none.
std::optional<QString> KnownShownPictureDrawProblem(const QString &path, PictureKind kind, const QSize &printedPixels,
                                                    const QRectF &visible = QRectF(0, 0, 1, 1));
