#pragma once

#include <QRect>
#include <QSize>

// The physical sizes of the three covers, in inches as 32-bit floats, converted once
// from their centimetre values.
struct TCoverDimensions
{
    float FrontCoverWidth;
    float FrontCoverHeight;
    float InsideCoverWidth;
    float InsideCoverHeight;
    float BackCoverWidth; // both spines included
    float BackCoverHeight;
    float LeftSpineWidth;
    float RightSpineWidth;
};

// The values of the run, computed on first use.
const TCoverDimensions &CoverDimensions();
TCoverDimensions ComputeCoverDimensions();

// The on-screen scale of the cover panels, and the zoom stored with every element.
constexpr float DefaultCoverZoom = 0.75f;

// Slots of a cover set: an element's ArrayIndex is its slot in one of these tables.
constexpr int TextSlotCount = 101;
constexpr int ImageSlotCount = 51;

// Where a cover panel and its shadow go on a tab sheet.
struct TCoverPanelPlacement
{
    QRect panel;
    QRect shadow; // the panel's rectangle moved 4 pixels right and down
};

TCoverPanelPlacement SizeCoverPanel(int pixelsPerInch, float zoom, float widthInches,
                                    float heightInches, QSize tabSheet);

// x of the left and right spine lines on a back panel of the given pixel width.
struct TSpineLines
{
    int left;
    int right;
};
TSpineLines SpineLinePositions(int pixelsPerInch, float zoom, int panelWidth,
                               float leftSpineInches, float rightSpineInches);

// The length spin boxes in each unit: centimetres one decimal, step 0.1; inches two
// decimals, step 0.01.
struct TLengthSpinFormat
{
    int decimals;
    double step;
};
TLengthSpinFormat LengthSpinFormat(bool inches);
