#pragma once

#include <QString>

// Arithmetic of the text element: angle folding, screen and true font sizes, and where
// turned text starts inside its box. Plain numbers in, plain numbers out; the widget
// (TVyxRotateLabel) calls these and the tests check them by tables.

// The angle as stored by the element: a negative value folds to 0..359 and a value
// above 360 to 1..360, so 360 stays 360 (upright text drawn through the turned path)
// while -360 becomes 0. Constant time for any int, the same result as repeatedly
// adding or subtracting 360.
int FoldAngle(int degrees);

// Screen font size in points for a true size at a zoom: Round(realSize * zoom), half to
// even, kept within 1 to MaxScreenFontSize points (a font cannot be 0 points tall, and
// sizes from a damaged file must not reach the font engine, which overflows on them).
constexpr int MaxScreenFontSize = 1000;
int ScreenFontSize(int realFontSize, float zoom);

// True font size derived back from a screen size: Round(screenSize / zoom), half to even.
int RealFontSizeFromScreen(int screenFontSize, float zoom);

// Where a caption turned by an angle starts and how big its box is. The text's extent
// unturned is cx by cy pixels; (dx, dy) is the start point of the text (the top-left of
// its first character cell before turning) from the box's top-left corner; width and
// height are the box. Every product is truncated toward zero, as the element always did.
struct RotatedPlacement
{
    int dx = 0;
    int dy = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const RotatedPlacement &, const RotatedPlacement &) = default;
};
RotatedPlacement CalcRotatedPlacement(int angle, int cx, int cy);

// Horizontal shift of a turned box inside a control that does not size itself to it.
enum class BoxAlignment { Left, Center, Right };
int AlignRotatedBox(BoxAlignment alignment, int controlWidth, int boxWidth);

// A caption with its accelerator prefixes resolved, as a label shows it: "&&" is one "&",
// "&x" is an underlined x (the first such character is the one underlined), and a lone
// "&" at the end is dropped.
struct AcceleratedText
{
    QString text;
    int underline = -1;
};
AcceleratedText StripAccelerators(const QString &caption);
