#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

#include "elements/HandleGeometry.h"

class EditorContext;
class QWidget;

// Snapping while the handle is dragged or sized with the mouse: onto the cover's edges,
// centre lines and spine lines and the edges and centres of the other elements of that
// cover, with a guide line shown while snapped. Alt suspends it for as long as it is held.
class DragSnapping : public QObject
{
    Q_OBJECT
public:
    // Hooks the editor's handle; the snapping is a child of the editor context.
    explicit DragSnapping(EditorContext &editor);
    static DragSnapping *of(EditorContext &editor);

    bool enabled() const { return m_enabled; }
    void setEnabled(bool on);
    // Pixels from a line within which an edge snaps onto it.
    static constexpr int Threshold = 6;

    // What the handle asks while dragging: the bounds to use instead.
    QRect snap(const QRect &handleBounds, THandleZone mode, Qt::KeyboardModifiers keys);
    // The guides shown, on the panel of the drag (hidden ones are null rects).
    QRect guideX() const;
    QRect guideY() const;
    void hideGuides();

private:
    void showGuide(QPointer<QWidget> &guide, QWidget *panel, const QRect &geometry);

    EditorContext &m_editor;
    bool m_enabled = true;
    QPointer<QWidget> m_guideX, m_guideY;
};
