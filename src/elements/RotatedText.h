#pragma once

#include <QString>

// Turned boxes, their alignment and accelerator prefixes are shared with the renderer.
#include "render/TextGeometry.h"

// Arithmetic of the text element: angle folding, screen and true font sizes, and where
// turned text starts inside its box. Plain numbers in, plain numbers out; the widget
// (TextLabel) calls these and the tests check them by tables.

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

