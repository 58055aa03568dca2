#pragma once

// Length arithmetic shared by every part of the program: centimetres, inches,
// screen and printer pixels. All rounding is half-to-even, and products are formed
// in extended precision before the final rounding, so the results do not depend on
// the order in which a caller multiplies.

// Half-to-even rounding to the nearest integer; values outside the int range are
// clamped to it and NaN gives 0, so outside data can never cause undefined behaviour.
int Round(long double value);

// cm * (1 / 2.54) held in extended precision, stored as a 32-bit float.
float CmToInches(float cm);
// inches * 2.54, stored as a 32-bit float.
float InchesToCm(float inches);

// Round(dotsPerInch * inches): a length on a device of the given resolution.
int InchesToDevicePixels(int dotsPerInch, float inches);
// Printer pixels along x and y, from the printer's resolution on each axis.
inline int InchesToPrinterPixelsX(int printerDpiX, float inches) { return InchesToDevicePixels(printerDpiX, inches); }
inline int InchesToPrinterPixelsY(int printerDpiY, float inches) { return InchesToDevicePixels(printerDpiY, inches); }

// Round(pixelsPerInch * inches * zoom): a true-size length on screen at a zoom.
int InchesToScreenPixels(float inches, int pixelsPerInch, float zoom);
// pixels / pixelsPerInch / zoom in extended precision, rounded once to a 32-bit float:
// the inverse used when an element re-derives its true-size values from its pixel bounds.
float ScreenPixelsToInches(int pixels, int pixelsPerInch, float zoom);
