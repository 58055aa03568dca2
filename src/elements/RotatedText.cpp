#include "elements/RotatedText.h"

#include "common/Units.h"

int FoldAngle(int degrees)
{
    if (degrees < 0) {
        const int r = degrees % 360; // -359..0, no overflow for INT_MIN
        return r == 0 ? 0 : r + 360;
    }
    if (degrees > 360) {
        const int r = degrees % 360;
        // 725 becomes 5, and 720 becomes 360 rather than 0.
        return r == 0 ? 360 : r;
    }
    return degrees;
}

int ScreenFontSize(int realFontSize, float zoom)
{
    const int size = Round(static_cast<long double>(zoom) * realFontSize);
    return size < 1 ? 1 : (size > MaxScreenFontSize ? MaxScreenFontSize : size);
}

int RealFontSizeFromScreen(int screenFontSize, float zoom)
{
    // Zoom must not be 0, as it is the divisor.
    return Round(static_cast<long double>(screenFontSize) / static_cast<long double>(zoom));
}
