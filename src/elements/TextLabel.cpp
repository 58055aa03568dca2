#include "elements/TextLabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QRegion>

#include "common/ScreenMetrics.h"
#include "common/Units.h"
#include "elements/RotatedText.h"
#include "render/RingText.h"

TextLabel::TextLabel(QWidget *parent)
    : CoverElement(parent)
{
    usePlace(FData);
    FData.Color = palette().color(QPalette::Window);
    resize(65, 17);
    // The font is the element's own: a panel's font must not change it. Sizing to the
    // caption starts only after construction, so a new element keeps 65 x 17.
    FData.AutoSize = false;
    QFont f = font();
    f.setFamily(QStringLiteral("Arial"));
    f.setResolveMask(QFont::AllPropertiesResolved);
    // Its own font, not a screen size set directly: RealFontSize stays the default.
    FLastFontSize = FontSize();
    setFont(f);
    FLastFontSize = FontSize();
    takeFont();
    FData.AutoSize = true;
}

// --- properties of the element ----------------------------------------------------

void TextLabel::setAngle(int value)
{
    if (value == FData.Angle)
        return;
    FData.Angle = FoldAngle(value);
    AdjustBounds();
    invalidate();
}

void TextLabel::setTextStyle(TTextStyle value)
{
    if (value == FData.TextStyle)
        return;
    FData.TextStyle = value;
    invalidate();
}

void TextLabel::zoomChanged()
{
    // The screen size follows the true size: not a direct change of the screen size.
    setScreenFontSize(ScreenFontSize(FData.RealFontSize, zoom()));
    rederivePosition();
    placeOnRing();
}

void TextLabel::viewScaleChanged()
{
    if (followsRing()) {
        placeOnRing();
        return;
    }
    if (!FData.AutoSize)
        return;
    if (FData.Angle != 0) {
        const RotatedPlacement p = TextElementTurnedBox(drawnData(), ScreenMetrics::pixelsPerInch(), placementZoom());
        resize(p.width, p.height);
    } else {
        // The left edge is the stored place at any alignment: only the size follows.
        const QSize size = TextElementUprightSize(drawnData(), ScreenMetrics::pixelsPerInch(), placementZoom(), width());
        resize(size);
    }
}

void TextLabel::setRealFontSize(int value)
{
    if (value == FData.RealFontSize)
        return;
    FData.RealFontSize = value;
    setScreenFontSize(ScreenFontSize(value, zoom()));
}

// --- label properties -------------------------------------------------------------

void TextLabel::setCaption(const QString &value)
{
    if (value == FData.Caption)
        return;
    FData.Caption = value;
    AdjustBounds();
    invalidate();
}

void TextLabel::setFontColor(const QColor &value)
{
    if (value == FData.FontColor)
        return;
    FData.FontColor = value;
    invalidate();
}

void TextLabel::setColor(const QColor &value)
{
    if (value == FData.Color)
        return;
    FData.Color = value;
    invalidate();
}

void TextLabel::setTransparent(bool value)
{
    if (value == FData.Transparent)
        return;
    FData.Transparent = value;
    invalidate();
}

void TextLabel::setAutoSize(bool value)
{
    if (value == FData.AutoSize)
        return;
    FData.AutoSize = value;
    AdjustBounds();
}

void TextLabel::setAlignment(TAlignment value)
{
    if (value == FData.Alignment)
        return;
    FData.Alignment = value;
    invalidate();
}

void TextLabel::setWordWrap(bool value)
{
    if (value == FData.WordWrap)
        return;
    FData.WordWrap = value;
    AdjustBounds();
    invalidate();
}

void TextLabel::setShowAccelChar(bool value)
{
    if (value == FData.ShowAccelChar)
        return;
    FData.ShowAccelChar = value;
    AdjustBounds();
    invalidate();
}

int TextLabel::FontSize() const
{
    const QFont f = font();
    if (f.pointSize() > 0)
        return f.pointSize();
    if (f.pixelSize() > 0)
        return Round(static_cast<long double>(f.pixelSize()) * 72 / ScreenMetrics::pixelsPerInch());
    return 0;
}

void TextLabel::setScreenFontSize(int size)
{
    QFont f = font();
    f.setPointSize(size);
    // Known before the font changes, so that the change is not taken for a direct one.
    FLastFontSize = size;
    setFont(f);
    FLastFontSize = FontSize();
}

// --- the values as one record -------------------------------------------------------

void TextLabel::takeFont()
{
    const QFont f = font();
    FData.FontFamily = f.family();
    FData.Bold = f.bold();
    FData.Italic = f.italic();
    FData.Underline = f.underline();
    FData.StrikeOut = f.strikeOut();
    FData.FontSize = FontSize();
}

void TextLabel::setData(const TextElementData &value)
{
    setArrayIndex(value.ArrayIndex);
    setXPosCm(value.XPosCm);
    setYPosCm(value.YPosCm);
    setXPosInches(value.XPosInches);
    setYPosInches(value.YPosInches);
    QFont f = font();
    f.setFamily(value.FontFamily);
    f.setBold(value.Bold);
    f.setItalic(value.Italic);
    f.setUnderline(value.Underline);
    f.setStrikeOut(value.StrikeOut);
    // The screen size follows the true size at this control's zoom.
    FData.RealFontSize = value.RealFontSize;
    FLastFontSize = ScreenFontSize(value.RealFontSize, zoom());
    f.setPointSize(FLastFontSize);
    setFont(f);
    FLastFontSize = FontSize();
    setFontColor(value.FontColor);
    setColor(value.Color);
    setTransparent(value.Transparent);
    setAngle(value.Angle);
    setTextStyle(value.TextStyle);
    setAlignment(value.Alignment);
    setWordWrap(value.WordWrap);
    setShowAccelChar(value.ShowAccelChar);
    setAutoSize(value.AutoSize);
    setCaption(value.Caption);
}

ElementColors TextLabel::colors() const
{
    const QPalette &pal = palette();
    ElementColors c;
    c.shadow = pal.color(QPalette::Active, QPalette::Dark);
    c.highlight = pal.color(QPalette::Active, QPalette::Light);
    c.disabledText = pal.color(QPalette::Disabled, QPalette::Text);
    c.enabled = isEnabled();
    return c;
}

TextElementData TextLabel::drawnData() const
{
    // While the font changes, a screen size set directly is measured as the true size it
    // is about to become.
    const int size = FontSize();
    if (size == FLastFontSize)
        return FData;
    TextElementData data = FData;
    data.RealFontSize = RealFontSizeFromScreen(size, zoom());
    return data;
}

// --- sizing -----------------------------------------------------------------------

void TextLabel::setRingPath(const RingPath &ring, QPointF centreInches)
{
    if (ring == FRing && centreInches == FRingCentre)
        return;
    const bool was = followsRing();
    FRing = ring;
    FRingCentre = centreInches;
    if (followsRing()) {
        placeOnRing();
    } else if (was) {
        clearMask();
        rederivePosition();
        AdjustBounds();
    }
    update();
}

std::vector<QPolygonF> TextLabel::ringOutline() const
{
    if (!followsRing())
        return {};
    const int ppi = ScreenMetrics::pixelsPerInch();
    const float zoom = placementZoom();
    const QPointF centre = FRingCentre * (ppi * double(zoom));
    return RingTextOutline(TextElementLook(drawnData()), FRing, centre, TextScale::screen(ppi, zoom));
}

void TextLabel::placeOnRing()
{
    if (!followsRing())
        return;
    const std::vector<QPolygonF> cells = ringOutline();
    QRectF bounds;
    for (const QPolygonF &cell : cells)
        bounds |= cell.boundingRect();
    const QRect box = bounds.isEmpty() ? QRect(0, 0, 1, 1) : bounds.toAlignedRect();
    if (geometry() != box)
        setGeometry(box);
    QRegion shape;
    for (const QPolygonF &cell : cells)
        shape |= QRegion(cell.translated(-box.topLeft()).toPolygon());
    setMask(shape.isEmpty() ? QRegion(0, 0, 1, 1) : shape);
}

void TextLabel::AdjustBounds()
{
    if (followsRing()) {
        placeOnRing();
        return;
    }
    if (!FData.AutoSize)
        return;
    const int ppi = ScreenMetrics::pixelsPerInch();
    // Turned text takes its turned box, its top-left corner staying the stored place.
    if (FData.Angle != 0) {
        const RotatedPlacement p = TextElementTurnedBox(drawnData(), ppi, placementZoom());
        resize(p.width, p.height);
        return;
    }
    const QSize size = TextElementUprightSize(drawnData(), ppi, placementZoom(), width());
    int left = x();
    if (FData.Alignment == taRightJustify)
        left += width() - size.width();
    setGeometry(left, y(), size.width(), size.height());
}

// --- drawing ----------------------------------------------------------------------

void TextLabel::paintEvent(QPaintEvent *)
{
    // Drawing sizes nothing and stores nothing: what is drawn follows the values.
    FInPaint = true;
    if (followsRing()) {
        QPainter canvas(this);
        const int ppi = ScreenMetrics::pixelsPerInch();
        const float zoom = placementZoom();
        canvas.translate(-QPointF(pos()));
        DrawRingText(canvas, TextElementLook(drawnData()), FRing, FRingCentre * (ppi * double(zoom)),
                     TextScale::screen(ppi, zoom));
        canvas.end();
        FInPaint = false;
        return;
    }
    {
        QPainter canvas(this);
        DrawTextElement(canvas, drawnData(), rect(), ScreenMetrics::pixelsPerInch(), placementZoom(), colors());
    }
    FInPaint = false;
}

void TextLabel::DrawRotatedText(QPainter &canvas, const QRect &rect, const QString &text, int angle)
{
    QRect origin = rect;
    CalcRotatedOrigin(origin, angle, text); // sizes an AutoSize control to the turned box
    // Drawn by the renderer as the element draws itself, in the painter's pen; the
    // renderer places the start point and the alignment in the box itself.
    TextElementData turned = drawnData();
    turned.Angle = angle;
    turned.Caption = text;
    turned.Transparent = true;
    turned.TextStyle = tsNone;
    turned.FontColor = canvas.pen().color();
    const int ppi = ScreenMetrics::pixelsPerInch();
    const RotatedPlacement p = TextElementTurnedBox(turned, ppi, placementZoom());
    const QRect box = FData.AutoSize ? QRect(rect.topLeft(), QSize(p.width, p.height)) : rect;
    DrawTextElement(canvas, turned, box, ppi, placementZoom());
}

void TextLabel::CalcRotatedOrigin(QRect &rect, int angle, const QString &text)
{
    // Measured by the renderer at the element's true size, whole, however long the caption.
    TextElementData turned = drawnData();
    turned.Angle = angle;
    turned.Caption = text;
    const RotatedPlacement p = TextElementTurnedBox(turned, ScreenMetrics::pixelsPerInch(), placementZoom());
    rect.moveTopLeft(rect.topLeft() + QPoint(p.dx, p.dy));
    if (FData.AutoSize) {
        if (width() != p.width || height() != p.height)
            resize(p.width, p.height);
    } else if (FData.Alignment == taCenter) {
        rect.translate(AlignRotatedBox(BoxAlignment::Center, width(), p.width), 0);
    } else if (FData.Alignment == taRightJustify) {
        rect.translate(AlignRotatedBox(BoxAlignment::Right, width(), p.width), 0);
    }
}

// --- events -----------------------------------------------------------------------

void TextLabel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // A screen size set directly gives the true size at once.
        if (const int size = FontSize(); size != FLastFontSize) {
            FData.RealFontSize = RealFontSizeFromScreen(size, zoom());
            FLastFontSize = size;
        }
        takeFont();
        AdjustBounds();
        invalidate();
    }
}

void TextLabel::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // Always repaint after a move, even where Qt could copy the old pixels.
    update();
}
