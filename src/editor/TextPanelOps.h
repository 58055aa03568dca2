#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include "styles/DefaultStyles.h"

class QWidget;

// The text page's conversions between what its controls show and what a text element
// stores, and the enabling of a property page.

// Text sizes a text element can be drawn at, in points at true size: a cover is about
// 340 points high, and far larger fonts are more than the text layout copes with.
constexpr int MinTextFontSize = 1;
constexpr int MaxTextFontSize = 1000;

// The true font size typed in the size box. Raises MivoraError with
// "'<text>' is not a valid integer value" for anything but a whole number, and with a
// message naming the range for a whole number that cannot be drawn.
int ParseFontSize(const QString &text);

// The four angle buttons, 0 for "0°" to 3 for "270°", and the angle each stores:
// upright text is stored as 360, never 0.
constexpr int AngleButtonCount = 4;
int AngleOfButton(int button);
// The button an angle checks, or -1 for an angle no button shows (0 included).
int ButtonOfAngle(int angle);

// Enables or disables a property page and each of its direct child widgets (not
// theirs).
void EnableTabSheet(QWidget *sheet, bool enabled);

// What a text looks like, as a style sets it.
struct TTextLook
{
    QFont font; // face and the four flags
    int size = 0;
    QColor color;
    int angle = 360;
    bool transparent = true;
    QColor backColor;
};

// The index of the first named style whose values all equal the text's, or -1. Upright
// counts as one angle (0 or 360); the background colour counts only on an opaque text.
int MatchingStyle(const DefaultStyleTable &table, const TTextLook &text);
