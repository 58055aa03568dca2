#include "render/TextGeometry.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

double Radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

// Truncation toward zero, clamped so that no input can overflow an int.
int Trunc(double value)
{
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
    const long long sum = std::llabs(static_cast<long long>(a)) + std::llabs(static_cast<long long>(b));
    return sum > INT_MAX ? INT_MAX : static_cast<int>(sum);
}

// sin and cos of a whole number of degrees, exact at the quarter turns (so a text
// turned by 90 degrees has no stray 1e-17 of its length across).
double Sin(double degrees)
{
    const double r = std::fmod(degrees, 360.0);
    if (r == 0 || r == 180 || r == -180)
        return 0;
    if (r == 90 || r == -270)
        return 1;
    if (r == 270 || r == -90)
        return -1;
    return std::sin(Radians(degrees));
}

double Cos(double degrees)
{
    return Sin(degrees + 90);
}

} // namespace

RotatedPlacement CalcRotatedPlacement(int angle, int cx, int cy)
{
    const double a = angle;
    const double w = cx;
    const double h = cy;
    RotatedPlacement p;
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
    p.width = AbsSum(Trunc(std::cos(Radians(a)) * w), Trunc(std::sin(Radians(a)) * h));
    p.height = AbsSum(Trunc(std::sin(Radians(a)) * w), Trunc(std::cos(Radians(a)) * h));
    return p;
}

RotatedPlacementF CalcRotatedPlacementF(int angle, double w, double h)
{
    const double a = angle;
    RotatedPlacementF p;
    if (a <= 90) {
        p.dy = Sin(a) * w;
    } else if (a <= 180) {
        p.dx = -Cos(a) * w;
        p.dy = Sin(a) * w + Cos(180 - a) * h;
    } else if (a <= 270) {
        p.dx = -Cos(a) * w + Sin(a - 180) * h;
        p.dy = Sin(270 - a) * h;
    } else {
        p.dx = Sin(360 - a) * h;
    }
    p.width = std::abs(Cos(a) * w) + std::abs(Sin(a) * h);
    p.height = std::abs(Sin(a) * w) + std::abs(Cos(a) * h);
    return p;
}

int AlignRotatedBox(BoxAlignment alignment, int controlWidth, int boxWidth)
{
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
        if (caption.at(i) != QLatin1Char('&') && out.underline < 0)
            out.underline = int(out.text.size());
        out.text += caption.at(i);
    }
    return out;
}
