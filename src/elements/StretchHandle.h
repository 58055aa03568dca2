#pragma once

#include <functional>

#include <QColor>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>

#include "common/MivoraError.h"
#include "elements/DragFrameOverlay.h"
#include "elements/HandleGeometry.h"

// Raised by AddTarget for a top-level window.
class EBadChild : public MivoraError
{
public:
    using MivoraError::MivoraError;
};

// The selection tool of the cover editor: laid over the selected elements of one cover
// panel, it draws their squares and moves or sizes them with the mouse and the keyboard.
//
// It is a see-through child of the panel, stacked above the elements: it paints only
// its squares but receives the mouse over its whole rectangle, and takes the focus for
// the arrow keys. Presses and releases beside the targets are passed on, as real mouse
// events, to whatever lies under the point.
class StretchHandle : public QWidget
{
    Q_OBJECT
public:
    explicit StretchHandle(QWidget *parent = nullptr);
    ~StretchHandle() override;

    // --- targets -------------------------------------------------------------
    // Throws EBadChild for a top-level window. A target that is destroyed while
    // attached leaves the list by itself.
    void AddTarget(QWidget *control);
    // Detaches: hidden, disabled and unlocked. The handle stays a child of its last
    // panel, so that Qt still owns it and it never turns into a window of its own.
    void ClearTargets();
    int TargetCount() const { return int(FTargets.size()); }
    QWidget *TargetAt(int index) const;
    bool HasTargets() const { return !FTargets.isEmpty(); }
    void BringTargetsToFront();
    void SendTargetsToBack();

    // Moves and sizes every target by the same amounts as the handle; nothing while
    // Locked. Each target goes through the placer when one is set.
    void SetBounds(int left, int top, int width, int height);

    // Places one target at its new pixel bounds in place of the handle: the editor
    // writes the element's true-size values, and the element takes its pixels from
    // them. Returning false leaves the move to the handle, which sets the bounds.
    using TargetPlacer = std::function<bool(QWidget *target, const QRect &bounds)>;
    void setTargetPlacer(TargetPlacer placer) { FPlacer = std::move(placer); }
    // Runs a move made by the keys or the mouse, with the signal that reports it, as one
    // command of the editor's: each target writes the cover on its own, and the step
    // that records the move must hold every one of them. Without a runner the move
    // simply runs.
    using CommandRunner = std::function<void(const std::function<void()> &command)>;
    void setCommandRunner(CommandRunner runner) { FRunner = std::move(runner); }

    // Parent point on some target grown by 2 pixels.
    bool PointOnTargets(const QPoint &parentPoint) const;

    // --- published properties ------------------------------------------------
    bool Locked() const { return FLocked; }
    void setLocked(bool locked) { FLocked = locked; }
    // Stored only: sizing squares are offered whenever exactly one control is attached.
    bool Resizable() const { return FResizable; }
    void setResizable(bool resizable) { FResizable = resizable; }
    QColor Color() const { return FColor; }
    void setColor(const QColor &color);
    QColor SecondaryColor() const { return FSecondaryColor; }
    void setSecondaryColor(const QColor &color);
    int GridX() const { return FGridX; }
    void setGridX(int grid);
    int GridY() const { return FGridY; }
    void setGridY(int grid);
    bool SnapToGrid() const { return FGridX > 1 || FGridY > 1; }
    void setSnapToGrid(bool snap);
    Qt::CursorShape DragCursor() const { return FDragCursor; }
    void setDragCursor(Qt::CursorShape cursor) { FDragCursor = cursor; }
    // Given the bounds a mouse drag would give the handle (its kind and the keys held),
    // returns the bounds to use: the editor's snapping. None by default.
    using Snapper = std::function<QRect(const QRect &bounds, THandleZone mode, Qt::KeyboardModifiers keys)>;
    void setSnapper(Snapper snapper) { FSnapper = std::move(snapper); }
    // Shift+arrow moves the targets by a step of true size (the editor's unit) instead of
    // one pixel; dx and dy are -1, 0 or 1. Without one, Shift+arrow moves a pixel too.
    using StepNudger = std::function<void(int dx, int dy)>;
    void setStepNudger(StepNudger nudger) { FStepNudger = std::move(nudger); }

    int SnapToGridX(int value) const { return HandleGeometry::SnapToGrid(value, FGridX); }
    int SnapToGridY(int value) const { return HandleGeometry::SnapToGrid(value, FGridY); }

    // --- drag state, read by the editor and by tests -------------------------
    bool Dragging() const { return FDragging; }
    THandleZone DragMode() const { return FDragMode; }
    // Handle bounds whose drag frame is shown (parent coordinates); all zero when none.
    QRect DragFrame() const { return FDragFrame; }
    // The overlay that shows the frame during a drag, or null.
    DragFrameOverlay *DragFrameWidget() const { return FOverlay; }
    // New handle bounds if the running drag ended at client point (x, y).
    QRect CalcDragBounds(int x, int y) const;

signals:
    // A button went down on the targets (not when the press was passed on).
    void OnMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    // Every mouse move over the handle or captured by it.
    void OnMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y);
    // Only at the end of a left-button drag, with the clamped point.
    void OnMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    // Every key, after the arrow keys have been handled.
    void OnKeyDown(int key, Qt::KeyboardModifiers shift);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    enum class Forward { Press, Release };

    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void DrawDragFrame(int x, int y, bool show);
    void ForwardMouseMessage(Forward kind, Qt::MouseButton button, const QPoint &parentPoint,
                             QWidget *receiver = nullptr, Qt::KeyboardModifiers shift = Qt::NoModifier);
    // The element the user sees at a parent point when it is not one of the targets
    // (a text lying on a selected picture, say), or null.
    QWidget *OtherElementUnder(const QPoint &parentPoint) const;
    void SelectInnerControl(int x, int y);

    QWidget *WidgetUnder(const QPoint &parentPoint) const;
    QList<QRect> TargetRects() const;
    void TakeFocus();
    void runCommand(const std::function<void()> &command);
    void GrabIfButtonDown();
    void ReleaseGrab();
    void TargetDestroyed(QObject *object);
    void RemoveOverlay();

    QPoint FDragStart;
    THandleZone FDragMode = hzMove;
    bool FDragging = false;
    Snapper FSnapper;
    StepNudger FStepNudger;
    Qt::KeyboardModifiers FDragKeys;
    bool FResizable = false;
    QRect FDragFrame{0, 0, 0, 0};
    bool FLocked = false;
    QColor FColor = Qt::black;
    QColor FSecondaryColor = QColor(128, 128, 128);
    int FGridX = 1;
    int FGridY = 1;
    Qt::CursorShape FDragCursor = Qt::DragMoveCursor;
    QList<QPointer<QWidget>> FTargets;
    TargetPlacer FPlacer;
    CommandRunner FRunner;

    QPointer<DragFrameOverlay> FOverlay;
    // Counts the grabs AddTarget made, so a forwarded press can tell whether its
    // receiver selected an element (and so the drag continues here).
    int m_grabSerial = 0;
};
