#include "common/Units.h"

#include <cfenv>
#include <climits>
#include <cmath>

int Round(long double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<long double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<long double>(INT_MIN))
        return INT_MIN;
    // nearbyint follows the current rounding mode; the program never changes it from
    // the default round-to-nearest-even, but say so explicitly rather than rely on it.
    const int previous = std::fegetround();
    if (previous != FE_TONEAREST)
        std::fesetround(FE_TONEAREST);
    const long double r = std::nearbyintl(value);
    if (previous != FE_TONEAREST)
        std::fesetround(previous);
    return static_cast<int>(r);
}

float CmToInches(float cm)
{
    return static_cast<float>(static_cast<long double>(cm) * 0.3937007874015748L);
}

float InchesToCm(float inches)
{
    return static_cast<float>(static_cast<long double>(inches) * 2.54L);
}

int InchesToDevicePixels(int dotsPerInch, float inches)
{
    return Round(static_cast<long double>(dotsPerInch) * static_cast<long double>(inches));
}

int InchesToScreenPixels(float inches, int pixelsPerInch, float zoom)
{
    return Round(static_cast<long double>(pixelsPerInch) * static_cast<long double>(inches)
                 * static_cast<long double>(zoom));
}

float ScreenPixelsToInches(int pixels, int pixelsPerInch, float zoom)
{
    // Formed in extended precision and rounded once: dividing twice in single precision
    // puts about one value in five one unit in the last place off.
    return static_cast<float>(static_cast<long double>(pixels) / pixelsPerInch / zoom);
}
