/*
 * Converts the covers' centimetre sizes to inches and lays out panels, shadows and spine lines in
 * pixels for a given resolution and zoom.
 */
#include "common/CoverGeometry.h"

#include "common/Units.h"

TCoverDimensions ComputeCoverDimensions()
{
    // The values fill the struct by position, so their order must match its fields.
    return {
        CmToInches(12.2f), CmToInches(12.1f), // front
        CmToInches(12.2f), CmToInches(12.1f), // inside
        CmToInches(15.05f), CmToInches(11.8f), // back
        CmToInches(0.6f), CmToInches(0.6f), // spines
    };
}

const TCoverDimensions &CoverDimensions()
{
    static const TCoverDimensions dims = ComputeCoverDimensions();
    return dims;
}

TCoverPanelPlacement SizeCoverPanel(int pixelsPerInch, float zoom, float widthInches,
                                    float heightInches, QSize tabSheet)
{
    const int w = InchesToScreenPixels(widthInches, pixelsPerInch, zoom);
    const int h = InchesToScreenPixels(heightInches, pixelsPerInch, zoom);
    // C++ integer division truncates toward zero, like the original div.
    const int left = (tabSheet.width() - w) / 2;
    // Holds back 15 pixels of height, which lifts the panel above the middle: a 285 pixel panel on
    // a 500 pixel sheet gets 100 above and 115 below.
    const int top = (tabSheet.height() - h - 15) / 2;
    return {QRect(left, top, w, h), QRect(left + 4, top + 4, w, h)};
}

TSpineLines SpineLinePositions(int pixelsPerInch, float zoom, int panelWidth,
                               float leftSpineInches, float rightSpineInches)
{
    // The right line is measured back from the panel's right edge.
    return {InchesToScreenPixels(leftSpineInches, pixelsPerInch, zoom),
            panelWidth - InchesToScreenPixels(rightSpineInches, pixelsPerInch, zoom)};
}

TLengthSpinFormat LengthSpinFormat(bool inches)
{
    return inches ? TLengthSpinFormat{2, 0.01} : TLengthSpinFormat{1, 0.1};
}
