#include "elements/VyxElement.h"

#include <QMouseEvent>
#include <QPointer>

#include <cmath>

#include "common/ScreenMetrics.h"
#include "common/Units.h"
#include "common/ViewZoom.h"

TVyxElement::TVyxElement(QWidget *parent)
    : QWidget(parent)
{
    FLastLeft = FPlacedLeft = x();
    FLastTop = FPlacedTop = y();
}

// --- position -----------------------------------------------------------------------

void TVyxElement::usePlace(ElementPlace &place)
{
    place = *FPlace;
    FPlace = &place;
}

void TVyxElement::setZoom(float value)
{
    if (value == Fzoom)
        return;
    // A zero or broken zoom would turn every position into infinity.
    if (!std::isfinite(value) || value <= 0)
        return;
    Fzoom = value;
    zoomChanged();
    invalidate();
}

float TVyxElement::placementZoom() const
{
    return PlacementZoom(Fzoom, FViewScale);
}

void TVyxElement::setViewScale(double value)
{
    value = ClampViewZoom(value);
    if (value == FViewScale)
        return;
    // A move not yet taken into true size is taken now, at the scale it was made at.
    if (geometryPending() && !followGeometry())
        return;
    FViewScale = value;
    LayOutFromValues();
}

void TVyxElement::LayOutFromValues()
{
    const int ppi = ScreenMetrics::pixelsPerInch();
    move(InchesToScreenPixels(FPlace->XPosInches, ppi, placementZoom()),
         InchesToScreenPixels(FPlace->YPosInches, ppi, placementZoom()));
    FPlacedLeft = FLastLeft = x();
    FPlacedTop = FLastTop = y();
    viewScaleChanged();
    update();
}

void TVyxElement::zoomChanged()
{
    rederivePosition();
}

void TVyxElement::setXPosCm(float value)
{
    if (value == FPlace->XPosCm)
        return;
    FPlace->XPosCm = value;
    setXPosInches(CmToInches(value));
}

void TVyxElement::setYPosCm(float value)
{
    if (value == FPlace->YPosCm)
        return;
    FPlace->YPosCm = value;
    setYPosInches(CmToInches(value));
}

void TVyxElement::setXPosInches(float value)
{
    if (value == FPlace->XPosInches)
        return;
    FPlace->XPosInches = value;
    FPlace->XPosCm = InchesToCm(value);
    move(InchesToScreenPixels(value, ScreenMetrics::pixelsPerInch(), placementZoom()), y());
    FPlacedLeft = x();
    invalidate();
}

void TVyxElement::setYPosInches(float value)
{
    if (value == FPlace->YPosInches)
        return;
    FPlace->YPosInches = value;
    FPlace->YPosCm = InchesToCm(value);
    move(x(), InchesToScreenPixels(value, ScreenMetrics::pixelsPerInch(), placementZoom()));
    FPlacedTop = y();
    invalidate();
}

void TVyxElement::rederivePosition()
{
    const int ppi = ScreenMetrics::pixelsPerInch();
    setXPosInches(ScreenPixelsToInches(x(), ppi, placementZoom()));
    setYPosInches(ScreenPixelsToInches(y(), ppi, placementZoom()));
}

void TVyxElement::TakeBoundsAsFollowed()
{
    FLastLeft = x();
    FLastTop = y();
}

bool TVyxElement::followPosition()
{
    if (x() == FLastLeft && y() == FLastTop)
        return true;
    // Only a move in pixels is taken back into true size: a place the setters gave
    // stays exactly what was given, instead of snapping to this screen's pixel grid.
    const int ppi = ScreenMetrics::pixelsPerInch();
    if (x() != FPlacedLeft)
        setXPosInches(ScreenPixelsToInches(x(), ppi, placementZoom()));
    if (y() != FPlacedTop)
        setYPosInches(ScreenPixelsToInches(y(), ppi, placementZoom()));
    // What the handler changes on this element must repaint as usual.
    FInPaint = false;
    QPointer<TVyxElement> alive(this);
    emit OnChangingPos(this);
    if (!alive)
        return false;
    FLastLeft = x();
    FLastTop = y();
    return true;
}

void TVyxElement::invalidate()
{
    if (!FInPaint)
        update();
    emit valuesChanged(this);
}

bool TVyxElement::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::ParentChange:
    case QEvent::ShowToParent: // shown or hidden itself, whether or not its panel shows
    case QEvent::HideToParent:
        emit valuesChanged(this);
        break;
    default:
        break;
    }
    return handled;
}

// --- mouse --------------------------------------------------------------------------

void TVyxElement::mousePressEvent(QMouseEvent *event)
{
    // The element handles its own clicks; the panel below would read one as "select none".
    event->accept();
    // A click is the left button's; the right one opens menus.
    FPressed = event->button() == Qt::LeftButton;
    emit OnMouseDown(this, event->button(), event->modifiers(), event->position().toPoint());
}

void TVyxElement::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    emit OnMouseMove(this, event->modifiers(), event->position().toPoint());
}

void TVyxElement::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const QPoint pos = event->position().toPoint();
    const bool clicked = FPressed && rect().contains(pos);
    FPressed = false;
    // Either handler may delete the element.
    QPointer<TVyxElement> alive(this);
    if (clicked)
        emit OnClick(this);
    if (alive)
        emit OnMouseUp(this, event->button(), event->modifiers(), pos);
}

void TVyxElement::mouseDoubleClickEvent(QMouseEvent *event)
{
    QPointer<TVyxElement> alive(this);
    mousePressEvent(event);
    if (alive && event->button() == Qt::LeftButton)
        emit OnDblClick(this);
}
