/*
 * Does the arithmetic for turned captions: angles, font sizes, the text's start point and box, the
 * box's shift in its control, and accelerator marks. CalcRotatedPlacement expects an angle from 0
 * to 360, which FoldAngle delivers, and the box width it returns can go on to AlignRotatedBox.
 */
#include "elements/RotatedText.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "common/Units.h"

namespace {

double Radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

// Truncation toward zero, clamped so that no input can overflow an int.
int Trunc(double value)
{
    // NaN fails both range tests below and would reach the cast, which is undefined for it.
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

// |a| + |b|, saturating at INT_MAX.
int AbsSum(int a, int b)
{
    // Widened first, because the absolute value of INT_MIN does not fit in an int.
    const long long sum = std::llabs(static_cast<long long>(a)) + std::llabs(static_cast<long long>(b));
    return sum > INT_MAX ? INT_MAX : static_cast<int>(sum);
}

} // namespace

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

RotatedPlacement CalcRotatedPlacement(int angle, int cx, int cy)
{
    const double a = angle;
    const double w = cx;
    const double h = cy;
    RotatedPlacement p;
    // Each quarter turn puts the start at another side of the box. For 100 by 20 text, 90 degrees
    // starts at (0, 100), 180 at (100, 20) and 270 at (20, 0).
    if (a <= 90) {
        p.dx = 0;
        p.dy = Trunc(std::sin(Radians(a)) * w);
    } else if (a <= 180) {
        p.dx = Trunc(-std::cos(Radians(a)) * w);
        p.dy = Trunc(std::sin(Radians(a)) * w + std::cos(Radians(180 - a)) * h);
    } else if (a <= 270) {
        p.dx = Trunc(-std::cos(Radians(a)) * w + std::sin(Radians(a - 180)) * h);
        p.dy = Trunc(std::sin(Radians(270 - a)) * h);
    } else {
        p.dx = Trunc(std::sin(Radians(360 - a)) * h);
        p.dy = 0;
    }
    // Both parts are truncated before they are added: 15 by 15 at 45 degrees gives 10 + 10 = 20,
    // not 21.
    p.width = AbsSum(Trunc(std::cos(Radians(a)) * w), Trunc(std::sin(Radians(a)) * h));
    p.height = AbsSum(Trunc(std::sin(Radians(a)) * w), Trunc(std::cos(Radians(a)) * h));
    return p;
}

int AlignRotatedBox(BoxAlignment alignment, int controlWidth, int boxWidth)
{
    // Negative when the box is wider than the control, which shifts it left: 100 - 130 gives -30
    // for Right and -15 for Center.
    const long long spare = static_cast<long long>(controlWidth) - boxWidth;
    switch (alignment) {
    case BoxAlignment::Center:
        return static_cast<int>(spare / 2); // truncates toward zero
    case BoxAlignment::Right:
        return static_cast<int>(spare);
    case BoxAlignment::Left:
        break;
    }
    return 0;
}

AcceleratedText StripAccelerators(const QString &caption)
{
    AcceleratedText out;
    out.text.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QChar c = caption.at(i);
        if (c != QLatin1Char('&')) {
            out.text += c;
            continue;
        }
        if (++i == caption.size())
            break;
        // Taken before the character is appended, so it is that character's index: "S&ave" gives
        // "Save" with underline 1.
        if (caption.at(i) != QLatin1Char('&') && out.underline < 0)
            out.underline = int(out.text.size());
        out.text += caption.at(i);
    }
    return out;
}
