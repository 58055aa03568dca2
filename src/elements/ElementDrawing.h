#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>

#include "elements/ElementData.h"
#include "elements/RotatedText.h"

class QImage;
class QPaintDevice;
class QPainter;
class QPixmap;
class QString;

// Drawing of the cover elements from their values onto any painter: the controls on
// screen, and the print-out, export and clipboard picture at their own resolution.
// Nothing here needs a widget or a screen.

// The colours of raised and recessed text and of a disabled element. The controls pass
// their palette's; the defaults are the usual light and dark greys of a light theme.
struct ElementColors
{
    QColor highlight = QColor(0xff, 0xff, 0xff);
    QColor shadow = QColor(0xa0, 0xa0, 0xa0);
    QColor disabledText = QColor(0xbe, 0xbe, 0xbe);
    bool enabled = true;
};

// The font a text element is drawn with on device at ppi pixels per inch: the family and
// flags of data, ScreenFontSize(data.RealFontSize, zoom) points. Where device has another
// logical resolution than ppi (a QImage keeps 96 unless told), the size is scaled so the
// text still comes out at ppi.
QFont TextElementFont(const TextElementData &data, float zoom, int ppi, const QPaintDevice *device);

// The size the caption takes laid out upright (as AutoSize sizes the control), with font
// on device; width is where word wrapping breaks lines.
QSize TextElementUprightSize(const TextElementData &data, const QFont &font, const QPaintDevice *device,
                             int width);

// Where the caption turned by data.Angle starts and the box it takes, with font on device.
RotatedPlacement TextElementTurnedBox(const TextElementData &data, const QFont &font,
                                      const QPaintDevice *device);

// Draws a text element into rect (its box in device pixels): the background unless
// transparent, the raised or recessed copies, then the caption upright (laid out, wrapped,
// aligned, accelerators shown) or turned by data.Angle from its start point, clipped to
// rect. The painter's state is kept.
void DrawTextElement(QPainter &painter, const TextElementData &data, const QRect &rect, int ppi, float zoom,
                     const ElementColors &colors = {});
// The same with a font already made (the control draws with its own).
void DrawTextElementWithFont(QPainter &painter, const TextElementData &data, const QRect &rect,
                             const QFont &font, const ElementColors &colors = {});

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

// A picture element's box in pixels at ppi and zoom from its true-size values, rounded as
// the control rounds its own bounds.
QRect ImageElementRect(const ImageElementData &data, int ppi, float zoom);
// A text element's top-left corner in pixels at ppi and zoom.
QPoint ElementOrigin(const ElementPlace &place, int ppi, float zoom);
