#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

#include "render/TextGeometry.h"

class QPainter;
struct TextSlotRecord;

// The one drawing of a cover text, shared by the screen, the print-out, every export,
// the clipboard picture and the check before printing.
//
// A text is laid out once, at a fixed layout resolution without hinting, and drawn
// through a painter scaled to the target: the screen at its pixels per inch times the
// zoom, paper at the device's resolution. Line breaks, advances and the turned start
// point are therefore the same on every target, scaled; only the glyphs' rasterising
// differs. The font size drawn is the true size (points at the target's scale), never a
// whole screen size.

// Everything a text draws from.
struct CoverTextLook
{
    enum class Style : unsigned char { Flat, Raised, Recessed };
    enum class Align : unsigned char { Left, Right, Center };

    QString caption;
    QString family = QStringLiteral("Arial");
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int pointSize = 12; // the true size; kept within 1 to 1000 when drawn
    QColor color = Qt::black;
    QColor background = Qt::white; // unless transparent
    bool transparent = false;
    // Degrees counter-clockwise. 0 lays the caption out as a label (lines, wrapping,
    // alignment, accelerator prefixes); any other angle draws it as one turned line with
    // "&" as a character.
    int angle = 0;
    Style style = Style::Flat;
    Align alignment = Align::Left;
    bool autoSize = true; // the box is the text's own (else the caller's fixed box)
    bool wordWrap = false;
    bool showAccelChar = true;
};

// The look of a stored text slot, as the print-out draws it (upright text in the record
// is 360: one line, "&" a character).
CoverTextLook CoverTextOfSlot(const TextSlotRecord &slot);

// The target's scale: device pixels per inch along each axis (the screen: its pixels per
// inch times the zoom; a printer: its resolution).
struct TextScale
{
    double x = 96;
    double y = 96;
    static TextScale screen(int pixelsPerInch, float zoom);
    static TextScale device(int dpiX, int dpiY) { return {double(dpiX), double(dpiY)}; }
};

// The colours of raised and recessed copies and of a disabled element (the screen
// passes its palette's).
struct TextPens
{
    QColor highlight = QColor(0xff, 0xff, 0xff);
    QColor shadow = QColor(0xa0, 0xa0, 0xa0);
    QColor disabledText = QColor(0xbe, 0xbe, 0xbe);
    bool enabled = true;
};

// The font a text is laid out with (the true size at the layout resolution, no hinting)
// and the inches one of its pixels stands for; texts along the CD label's ring use them.
QFont CoverTextLayoutFont(const CoverTextLook &look);
double CoverTextInchesPerLayoutPixel(const CoverTextLook &look, const QFont &font);

// The size the caption takes laid out upright, in device pixels (rounded), at scale;
// wrapWidth (device pixels) is where word wrapping breaks lines. An empty caption and a
// lone "&" with prefixes measure a blank, as a label does.
QSize CoverTextUprightSize(const CoverTextLook &look, const TextScale &scale, int wrapWidth = 0);

// Where the caption turned by look.angle starts in its box and how large the box is, in
// device pixels at scale (the extent rounded to whole pixels first, then placed as the
// element always placed it).
RotatedPlacement CoverTextTurnedBox(const CoverTextLook &look, const TextScale &scale);

// The box the text takes on its own (upright or turned), its top-left at origin.
QRect CoverTextBox(const CoverTextLook &look, const QPoint &origin, const TextScale &scale);

// Draws the text into box (device pixels): the background unless transparent, the
// raised or recessed copies one device pixel off, then the caption, clipped to box. A
// turned caption starts at box's top-left moved by its exact (unrounded) start point;
// in a fixed box it is shifted by the alignment. The painter's state is kept.
void DrawCoverText(QPainter &painter, const CoverTextLook &look, const QRect &box, const TextScale &scale,
                   const TextPens &pens = {});
