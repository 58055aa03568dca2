#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>

#include "elements/ElementData.h"
#include "elements/RotatedText.h"
#include "render/CoverText.h"

class QImage;
class QPaintDevice;
class QPainter;
class QPixmap;
class QString;

// Drawing of the cover elements from their values onto any painter: the controls on
// screen, and the clipboard picture at their own resolution. Texts go through the
// shared renderer (render/CoverText.h), as the print-out's do. Nothing here needs a
// widget or a screen.

// The colours of raised and recessed text and of a disabled element. The controls pass
// their palette's; the defaults are the usual light and dark greys of a light theme.
using ElementColors = TextPens;

// A text element's values as the renderer draws them (render/CoverText.h): at its true
// size, whatever the screen font size it shows in its font box.
CoverTextLook TextElementLook(const TextElementData &data);

// The size the caption takes laid out upright (as AutoSize sizes the control) at ppi and
// zoom; width is where word wrapping breaks lines.
QSize TextElementUprightSize(const TextElementData &data, int ppi, float zoom, int width);

// Where the caption turned by data.Angle starts and the box it takes at ppi and zoom.
RotatedPlacement TextElementTurnedBox(const TextElementData &data, int ppi, float zoom);

// Draws a text element into rect (its box in device pixels) at ppi and zoom: the
// background unless transparent, the raised or recessed copies, then the caption upright
// (laid out, wrapped, aligned, accelerators shown) or turned by data.Angle from its start
// point, clipped to rect. The same drawing as the print-out's, at another scale. The
// painter's state is kept.
void DrawTextElement(QPainter &painter, const TextElementData &data, const QRect &rect, int ppi, float zoom,
                     const ElementColors &colors = {});

// Draws a picture element's decoded picture into target (its box in device pixels),
// scaled smoothly when the sizes differ; a picture with an alpha channel shows what lies
// beneath. Nothing is drawn for an empty picture.
void DrawImageElement(QPainter &painter, const ImageElementData &data, const QPixmap &picture,
                      const QRect &target);
void DrawImageElement(QPainter &painter, const ImageElementData &data, const QImage &picture,
                      const QRect &target);

// The stand-in of a picture whose file cannot be found or read: a crossed, outlined box
// with the file's name, so that the place stays visible and the name can be read. With a
// reason (the loader's message for a file that exists but was refused), it says that
// instead of "Missing picture".
void DrawMissingPicture(QPainter &painter, const QRect &target, const QString &fileName,
                        const QString &reason = QString());
// Its text: "Missing picture" or "Picture not shown", the file's name, and the reason
// with the file's path shortened to its name.
QString MissingPictureText(const QString &fileName, const QString &reason);
// The stand-in of a picture whose stored width or height is nothing (the paper shows
// nothing of it): a small red-framed, crossed box, so it can be seen and grabbed.
void DrawSizelessPicture(QPainter &painter, const QRect &target);

// A picture element's box in pixels at ppi and zoom from its true-size values, rounded as
// the control rounds its own bounds.
QRect ImageElementRect(const ImageElementData &data, int ppi, float zoom);
// A text element's top-left corner in pixels at ppi and zoom.
QPoint ElementOrigin(const ElementPlace &place, int ppi, float zoom);
