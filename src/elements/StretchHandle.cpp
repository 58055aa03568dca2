#include "elements/StretchHandle.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "elements/DragFrameOverlay.h"
#include "elements/CoverElement.h"

using namespace HandleGeometry;

namespace {

// Lets a widget that received a forwarded press keep the mouse until the buttons are
// up, as the widget under a real press would: the rubber band of a panel needs the
// moves that follow a press between two selected elements.
class GrabUntilButtonsUp : public QObject
{
public:
    explicit GrabUntilButtonsUp(QWidget *widget)
        : QObject(widget)
    {
        widget->installEventFilter(this);
        widget->grabMouse();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent *>(event)->buttons() == Qt::NoButton) {
            auto *widget = static_cast<QWidget *>(watched);
            if (QWidget::mouseGrabber() == widget)
                widget->releaseMouse();
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

bool IsHandleLayer(const QWidget *w)
{
    return qobject_cast<const StretchHandle *>(w) || qobject_cast<const DragFrameOverlay *>(w);
}

} // namespace

StretchHandle::StretchHandle(QWidget *parent)
    : QWidget(parent)
{
    resize(24, 24);
    setEnabled(false);
    setVisible(false);
    setMouseTracking(true); // zone cursors need moves without a button
    setFocusPolicy(Qt::ClickFocus);
}

StretchHandle::~StretchHandle()
{
    ReleaseGrab();
    RemoveOverlay();
}

// --- targets -----------------------------------------------------------------

void StretchHandle::AddTarget(QWidget *control)
{
    if (!control || control == this)
        return;
    if (control->isWindow())
        throw EBadChild(QStringLiteral("Handles can not be attached to a Form!"));
    const bool attached = std::any_of(FTargets.cbegin(), FTargets.cend(),
                                      [control](const QPointer<QWidget> &t) { return t == control; });
    if (attached)
        return;
    if (HasTargets() && control->parentWidget() != parentWidget())
        ClearTargets();

    if (!HasTargets()) {
        if (parentWidget() != control->parentWidget())
            setParent(control->parentWidget());
        RemoveOverlay();
        FDragFrame = QRect(0, 0, 0, 0);
        setGeometry(HandleBoundsFor(control->geometry()));
        setEnabled(true);
        setVisible(true);
    } else {
        setGeometry(UnionHandleBounds(geometry(), control->geometry()));
    }
    FTargets.append(control);
    connect(control, &QObject::destroyed, this, &StretchHandle::TargetDestroyed,
            Qt::UniqueConnection);
    FDragMode = hzMove;

    raise();
    GrabIfButtonDown();
    TakeFocus();
}

void StretchHandle::ClearTargets()
{
    for (const QPointer<QWidget> &t : std::as_const(FTargets)) {
        if (t)
            disconnect(t, &QObject::destroyed, this, &StretchHandle::TargetDestroyed);
    }
    FTargets.clear();
    FLocked = false;
    FDragging = false;
    RemoveOverlay();
    FDragFrame = QRect(0, 0, 0, 0);
    ReleaseGrab();
    resize(24, 24);
    setEnabled(false);
    setVisible(false);
}

QWidget *StretchHandle::TargetAt(int index) const
{
    if (index < 0 || index >= FTargets.size())
        return nullptr;
    return FTargets.at(index);
}

void StretchHandle::BringTargetsToFront()
{
    if (!HasTargets() || FLocked)
        return;
    for (const QPointer<QWidget> &t : std::as_const(FTargets)) {
        if (t)
            t->raise();
    }
    raise();
    TakeFocus();
}

void StretchHandle::SendTargetsToBack()
{
    if (!HasTargets() || FLocked)
        return;
    for (const QPointer<QWidget> &t : std::as_const(FTargets)) {
        if (t)
            t->lower();
    }
    raise();
    TakeFocus();
}

void StretchHandle::TargetDestroyed(QObject *object)
{
    FTargets.removeIf([object](const QPointer<QWidget> &t) {
        return t.isNull() || static_cast<QObject *>(t.data()) == object;
    });
    if (FTargets.isEmpty())
        ClearTargets();
    else
        update();
}

void StretchHandle::SetBounds(int left, int top, int width, int height)
{
    if (FLocked)
        return;
    const QRect old = geometry();
    // A copy: a placer may rebuild what it places.
    const QList<QPointer<QWidget>> targets = FTargets;
    bool asAsked = true;
    for (const QPointer<QWidget> &t : targets) {
        if (!t)
            continue;
        const QRect bounds(t->x() + left - old.x(), t->y() + top - old.y(),
                           t->width() + width - old.width(), t->height() + height - old.height());
        if (!FPlacer || !FPlacer(t, bounds))
            t->setGeometry(bounds);
        else if (t && t->geometry() != bounds)
            asAsked = false;
    }
    if (asAsked) {
        setGeometry(left, top, width, height);
        return;
    }
    // The placer put a target elsewhere (or left it): the squares go around where the
    // targets are.
    QRect around;
    for (const QPointer<QWidget> &t : targets) {
        if (t)
            around = around.isNull() ? HandleBoundsFor(t->geometry()) : UnionHandleBounds(around, t->geometry());
    }
    if (!around.isNull())
        setGeometry(around);
}

bool StretchHandle::PointOnTargets(const QPoint &parentPoint) const
{
    return HandleGeometry::PointOnTargets(parentPoint, TargetRects());
}

QList<QRect> StretchHandle::TargetRects() const
{
    QList<QRect> rects;
    rects.reserve(FTargets.size());
    for (const QPointer<QWidget> &t : FTargets) {
        if (t)
            rects.append(t->geometry());
    }
    return rects;
}

// --- properties --------------------------------------------------------------

void StretchHandle::setColor(const QColor &color)
{
    FColor = color;
    update();
}

void StretchHandle::setSecondaryColor(const QColor &color)
{
    FSecondaryColor = color;
    update();
}

void StretchHandle::setGridX(int grid)
{
    FGridX = std::clamp(grid, 1, 32);
}

void StretchHandle::setGridY(int grid)
{
    FGridY = std::clamp(grid, 1, 32);
}

void StretchHandle::setSnapToGrid(bool snap)
{
    setGridX(snap ? 8 : 1);
    setGridY(snap ? 8 : 1);
}

// --- painting ----------------------------------------------------------------

void StretchHandle::paintEvent(QPaintEvent *)
{
    const QList<QRect> targets = TargetRects();
    if (targets.isEmpty())
        return;
    QPainter painter(this);
    const QColor color = targets.size() == 1 ? FColor : FSecondaryColor;
    for (const QRect &square : HandleSquares(geometry(), targets))
        painter.fillRect(square, color);
}

// --- mouse -------------------------------------------------------------------

void StretchHandle::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    MouseDown(event->button(), event->modifiers(), p.x(), p.y());
    event->accept();
}

void StretchHandle::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    MouseMove(event->buttons(), event->modifiers(), p.x(), p.y());
    event->accept();
}

void StretchHandle::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    MouseUp(event->button(), event->modifiers(), p.x(), p.y());
    // A release ends the capture, whether or not a drag was running.
    if (event->buttons() == Qt::NoButton)
        ReleaseGrab();
    event->accept();
}

void StretchHandle::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                                  int y)
{
    const QPoint parentPoint(x + this->x(), y + this->y());
    // Shift or Ctrl on an element seen through the handle adds it to the selection, as
    // the same click does where no handle lies over it; a press on the sizing squares
    // still sizes.
    if (shift & (Qt::ShiftModifier | Qt::ControlModifier)) {
        const THandleZone zone = TargetCount() == 1 ? ZoneAt(x, y, width(), height()) : hzMove;
        if (zone == hzMove) {
            if (QWidget *other = OtherElementUnder(parentPoint)) {
                setCursor(Qt::ArrowCursor);
                ForwardMouseMessage(Forward::Press, button, parentPoint, other, shift);
                return;
            }
        }
    }
    if (PointOnTargets(parentPoint)) {
        if (button == Qt::LeftButton && !FLocked) {
            FDragStart = QPoint(x, y);
            FDragging = true;
        }
        SelectInnerControl(x, y);
        emit OnMouseDown(button, shift, x, y);
    } else {
        setCursor(Qt::ArrowCursor);
        ForwardMouseMessage(Forward::Press, button, parentPoint, nullptr, shift);
    }
}

void StretchHandle::MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x,
                                  int y)
{
    const bool leftDown = buttons.testFlag(Qt::LeftButton);
    if (leftDown && !FDragging && !FLocked && HasTargets()) {
        // The first move with the button down after AddTarget starts the drag here.
        FDragStart = QPoint(x, y);
        FDragging = true;
        emit OnMouseMove(buttons, shift, x, y);
        return;
    }
    if (!leftDown) {
        ReleaseGrab();
        // The release of a running drag went elsewhere (a popup took the mouse, say):
        // drop the drag rather than let the frame follow a mouse with no button held.
        if (FDragging) {
            FDragging = false;
            DrawDragFrame(0, 0, false);
        }
    }

    FDragKeys = shift;
    THandleZone zone = hzMove;
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (TargetCount() == 1) {
        zone = ZoneAt(x, y, width(), height());
        shape = ZoneCursor(zone);
    }
    if (FLocked)
        shape = Qt::ForbiddenCursor;
    if (FDragging) {
        const QPoint clamped = ClampToParent(QPoint(x, y), pos(),
                                             parentWidget() ? parentWidget()->size() : QSize());
        if (FDragMode == hzMove)
            shape = FDragCursor;
        setCursor(shape);
        DrawDragFrame(clamped.x(), clamped.y(), true);
    } else {
        FDragMode = zone;
        setCursor(shape);
    }
    emit OnMouseMove(buttons, shift, x, y);
}

void StretchHandle::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                                int y)
{
    if (!FDragging || button != Qt::LeftButton) {
        ForwardMouseMessage(Forward::Release, button, QPoint(x + this->x(), y + this->y()));
        return;
    }
    FDragKeys = shift;
    const QPoint clamped = ClampToParent(QPoint(x, y), pos(),
                                         parentWidget() ? parentWidget()->size() : QSize());
    const bool moved = clamped != FDragStart;
    const QRect bounds = moved ? CalcDragBounds(clamped.x(), clamped.y()) : QRect();
    DrawDragFrame(0, 0, false);
    TakeFocus();
    FDragging = false;
    setCursor(Qt::ArrowCursor);
    ReleaseGrab();
    runCommand([&] {
        if (moved) {
            update();
            SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
        }
        emit OnMouseUp(button, shift, clamped.x(), clamped.y());
    });
}

QRect StretchHandle::CalcDragBounds(int x, int y) const
{
    const QRect bounds = HandleGeometry::CalcDragBounds(FDragMode, geometry(), x - FDragStart.x(),
                                                        y - FDragStart.y(), FGridX, FGridY);
    return FSnapper ? FSnapper(bounds, FDragMode, FDragKeys) : bounds;
}

void StretchHandle::DrawDragFrame(int x, int y, bool show)
{
    FDragFrame = QRect(0, 0, 0, 0);
    QWidget *panel = parentWidget();
    if (show && panel) {
        const QRect bounds = CalcDragBounds(x, y);
        if (!FOverlay)
            FOverlay = new DragFrameOverlay(panel);
        FOverlay->setFrame(DragFrameRect(bounds));
        FDragFrame = bounds;
        return;
    }
    RemoveOverlay();
    if (panel)
        panel->update();
    update();
}

void StretchHandle::RemoveOverlay()
{
    delete FOverlay.data();
}

// --- passing the mouse on ----------------------------------------------------

QWidget *StretchHandle::WidgetUnder(const QPoint &parentPoint) const
{
    QWidget *panel = parentWidget();
    const QObjectList &children = panel->children();
    // Topmost first: the widget the user sees under the point.
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        auto *w = qobject_cast<QWidget *>(*it);
        if (!w || w->isWindow() || w->isHidden() || IsHandleLayer(w)
            || w->testAttribute(Qt::WA_TransparentForMouseEvents))
            continue;
        if (w->geometry().contains(parentPoint)) {
            QWidget *inner = w->childAt(w->mapFromParent(parentPoint));
            return inner ? inner : w;
        }
    }
    return panel;
}

QWidget *StretchHandle::OtherElementUnder(const QPoint &parentPoint) const
{
    if (!parentWidget())
        return nullptr;
    QWidget *under = WidgetUnder(parentPoint);
    if (!qobject_cast<CoverElement *>(under))
        return nullptr;
    const bool attached = std::any_of(FTargets.cbegin(), FTargets.cend(),
                                      [under](const QPointer<QWidget> &t) { return t == under; });
    return attached ? nullptr : under;
}

void StretchHandle::ForwardMouseMessage(Forward kind, Qt::MouseButton button,
                                            const QPoint &parentPoint, QWidget *receiver,
                                            Qt::KeyboardModifiers shift)
{
    QWidget *panel = parentWidget();
    if (!panel)
        return;
    QPointer<QWidget> target = receiver ? receiver : WidgetUnder(parentPoint);
    const QPointF local = target->mapFrom(panel, QPointF(parentPoint));
    const QPointF scene = panel->mapTo(panel->window(), QPointF(parentPoint));
    const QPointF global = panel->mapToGlobal(QPointF(parentPoint));
    const bool press = kind == Forward::Press;
    QMouseEvent event(press ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, local,
                      scene, global, button, press ? Qt::MouseButtons(button) : Qt::NoButton,
                      shift);
    const int grabsBefore = m_grabSerial;
    QCoreApplication::sendEvent(target, &event);

    // If the receiver did not select an element (which moves the drag onto this handle),
    // it gets the rest of the click, as it would have without the handle in the way.
    if (press && target && grabsBefore == m_grabSerial
        && QGuiApplication::mouseButtons().testFlag(button) && QWidget::mouseGrabber() != target)
        new GrabUntilButtonsUp(target);
}

void StretchHandle::SelectInnerControl(int x, int y)
{
    if (TargetCount() != 1 || !FTargets.first())
        return;
    QWidget *outer = FTargets.first();
    QWidget *panel = parentWidget();
    const QPoint parentPoint(x + this->x(), y + this->y());

    QList<QWidget *> candidates;
    QList<QRect> rects;
    for (QObject *child : panel->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (!w || w == outer || w->isWindow() || w->isHidden() || IsHandleLayer(w))
            continue;
        candidates.append(w);
        rects.append(w->geometry());
    }
    const int found = FindInnerControl(parentPoint, outer->geometry(), rects);
    if (found < 0)
        return;
    QPointer<QWidget> inner = candidates.at(found);

    MouseUp(Qt::LeftButton, Qt::ShiftModifier, x, y);
    ForwardMouseMessage(Forward::Release, Qt::LeftButton, parentPoint);
    if (!inner)
        return;
    ClearTargets();
    AddTarget(inner);
    // Straight to the inner element: the point may also lie on the outer one, stacked
    // above it.
    if (inner)
        ForwardMouseMessage(Forward::Press, Qt::LeftButton, parentPoint, inner);
}

// --- keyboard ----------------------------------------------------------------

void StretchHandle::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up
        || key == Qt::Key_Down;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    runCommand([&] {
        if (arrow && !FLocked) {
            update();
            const int dx = key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : 0;
            const int dy = key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1 : 0;
            if ((modifiers & Qt::ShiftModifier) && FStepNudger && HasTargets())
                FStepNudger(dx, dy);
            else
                SetBounds(x() + dx, y() + dy, width(), height());
        }
        emit OnKeyDown(key, modifiers);
    });
    if (arrow)
        event->accept(); // never let a nudge scroll or move the focus further up
    else
        QWidget::keyPressEvent(event);
}

// --- helpers -----------------------------------------------------------------

void StretchHandle::runCommand(const std::function<void()> &command)
{
    if (FRunner)
        FRunner(command);
    else
        command();
}

void StretchHandle::TakeFocus()
{
    if (isVisible() && isEnabled())
        setFocus(Qt::OtherFocusReason);
}

void StretchHandle::GrabIfButtonDown()
{
    // The capture exists so that a press on an element continues as a drag here. With
    // no button down it would only swallow the next click, even one in another window.
    if (QGuiApplication::mouseButtons() == Qt::NoButton || !isVisible())
        return;
    grabMouse();
    ++m_grabSerial;
}

void StretchHandle::ReleaseGrab()
{
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
}
