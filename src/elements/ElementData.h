#pragma once

#include <QColor>
#include <QString>

// The stored values of the cover elements as plain values, apart from any widget: what
// the element controls hold, and what the print-out, export and the clipboard picture
// draw from (through ElementDrawing.h).

// The look of a text element: flat, or with a highlight and a shadow copy.
enum TTextStyle : unsigned char {
    tsNone = 0,
    tsRaised = 1,
    tsRecessed = 2,
};

// Horizontal placement of the caption inside the control.
enum TAlignment : unsigned char {
    taLeftJustify = 0,
    taRightJustify = 1,
    taCenter = 2,
};

// The kind of picture an element shows, as stored in cover files.
enum TVyxImageType : unsigned char { itNone = 0, itBmp, itWmf, itEmf, itJpg };

// Which cover area a picture was fitted to; the editor gives the values their meaning.
enum TFitStyle : unsigned char { fsNone = 0, fsFront, fsInside, fsFrontInside, fsBack, fsAllBack };

// Where an element stands on its cover panel at true size, in both units, and its slot.
struct ElementPlace
{
    float XPosCm = 0;
    float YPosCm = 0;
    float XPosInches = 0;
    float YPosInches = 0;
    int ArrayIndex = 0;
    friend bool operator==(const ElementPlace &, const ElementPlace &) = default;
};

struct TextElementData : ElementPlace
{
    QString Caption;
    QString FontFamily = QStringLiteral("Arial");
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    // The true font size in points, as printed.
    int RealFontSize = 12;
    // The size the control's font is shown at, in points (the true size at its zoom, or
    // what it was set to directly). For reading only: drawing and setData() take the
    // size from RealFontSize and the zoom.
    int FontSize = 12;
    QColor FontColor = Qt::black;
    // Background fill, used unless Transparent.
    QColor Color = Qt::white;
    bool Transparent = false;
    // Degrees counter-clockwise, as stored (see FoldAngle).
    int Angle = 0;
    TTextStyle TextStyle = tsNone;
    TAlignment Alignment = taLeftJustify;
    bool AutoSize = true;
    bool WordWrap = false;
    bool ShowAccelChar = true;
    friend bool operator==(const TextElementData &, const TextElementData &) = default;
};

struct ImageElementData : ElementPlace
{
    QString ImageFileName;
    TVyxImageType ImageType = itNone;
    TFitStyle FitStyle = fsNone;
    int Order = 0;
    int Angle = 0;
    bool Transparent = false;
    float WidthCm = 0;
    float HeightCm = 0;
    float WidthInches = 0;
    float HeightInches = 0;
    friend bool operator==(const ImageElementData &, const ImageElementData &) = default;
};
