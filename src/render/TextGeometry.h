#pragma once

#include <QString>

// Where turned text starts inside its box, and how accelerator prefixes read. Plain
// numbers in, plain numbers out.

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

// The same without truncation, for an extent in fractions of a pixel: the renderer lays
// text out at one resolution and draws it scaled, so the start point must not be cut to
// the layout's pixels.
struct RotatedPlacementF
{
    double dx = 0;
    double dy = 0;
    double width = 0;
    double height = 0;
};
RotatedPlacementF CalcRotatedPlacementF(int angle, double cx, double cy);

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
