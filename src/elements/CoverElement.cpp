#include "elements/CoverElement.h"

#include <QMouseEvent>
#include <QPointer>

#include <cmath>

#include "common/ScreenMetrics.h"
#include "common/Units.h"
#include "common/ViewZoom.h"

CoverElement::CoverElement(QWidget *parent)
    : QWidget(parent)
{
}

// --- position -----------------------------------------------------------------------

void CoverElement::usePlace(ElementPlace &place)
{
    place = *FPlace;
    FPlace = &place;
}

void CoverElement::setZoom(float value)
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

float CoverElement::placementZoom() const
{
    return PlacementZoom(Fzoom, FViewScale);
}

void CoverElement::setViewScale(double value)
{
    value = ClampViewZoom(value);
    if (value == FViewScale)
        return;
    FViewScale = value;
    LayOutFromValues();
}

void CoverElement::LayOutFromValues()
{
    const int ppi = ScreenMetrics::pixelsPerInch();
    move(InchesToScreenPixels(FPlace->XPosInches, ppi, placementZoom()),
         InchesToScreenPixels(FPlace->YPosInches, ppi, placementZoom()));
    viewScaleChanged();
    update();
}

void CoverElement::zoomChanged()
{
    rederivePosition();
}

void CoverElement::setXPosCm(float value)
{
    if (value == FPlace->XPosCm)
        return;
    FPlace->XPosCm = value;
    setXPosInches(CmToInches(value));
}

void CoverElement::setYPosCm(float value)
{
    if (value == FPlace->YPosCm)
        return;
    FPlace->YPosCm = value;
    setYPosInches(CmToInches(value));
}

void CoverElement::setXPosInches(float value)
{
    if (value == FPlace->XPosInches)
        return;
    FPlace->XPosInches = value;
    FPlace->XPosCm = InchesToCm(value);
    move(InchesToScreenPixels(value, ScreenMetrics::pixelsPerInch(), placementZoom()), y());
    invalidate();
    emit OnChangingPos(this);
}

void CoverElement::setYPosInches(float value)
{
    if (value == FPlace->YPosInches)
        return;
    FPlace->YPosInches = value;
    FPlace->YPosCm = InchesToCm(value);
    move(x(), InchesToScreenPixels(value, ScreenMetrics::pixelsPerInch(), placementZoom()));
    invalidate();
    emit OnChangingPos(this);
}

void CoverElement::rederivePosition()
{
    const int ppi = ScreenMetrics::pixelsPerInch();
    setXPosInches(ScreenPixelsToInches(x(), ppi, placementZoom()));
    setYPosInches(ScreenPixelsToInches(y(), ppi, placementZoom()));
}

void CoverElement::invalidate()
{
    if (!FInPaint)
        update();
    emit valuesChanged(this);
}

bool CoverElement::event(QEvent *event)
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

void CoverElement::mousePressEvent(QMouseEvent *event)
{
    // The element handles its own clicks; the panel below would read one as "select none".
    event->accept();
    // A click is the left button's; the right one opens menus.
    FPressed = event->button() == Qt::LeftButton;
    emit OnMouseDown(this, event->button(), event->modifiers(), event->position().toPoint());
}

void CoverElement::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    emit OnMouseMove(this, event->modifiers(), event->position().toPoint());
}

void CoverElement::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const QPoint pos = event->position().toPoint();
    const bool clicked = FPressed && rect().contains(pos);
    FPressed = false;
    // Either handler may delete the element.
    QPointer<CoverElement> alive(this);
    if (clicked)
        emit OnClick(this);
    if (alive)
        emit OnMouseUp(this, event->button(), event->modifiers(), pos);
}

void CoverElement::mouseDoubleClickEvent(QMouseEvent *event)
{
    QPointer<CoverElement> alive(this);
    mousePressEvent(event);
    if (alive && event->button() == Qt::LeftButton)
        emit OnDblClick(this);
}
