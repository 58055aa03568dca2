#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

#include "editor/SnapGeometry.h"
#include "elements/HandleGeometry.h"

class EditorContext;
class QWidget;

// Snapping while the handle is dragged or sized with the mouse: onto the cover's edges,
// centre lines and spine lines and the edges and centres of the other elements of that
// cover, with a guide line shown while snapped, and onto the grid where no guide is near.
// Alt suspends both for as long as it is held. Also shows the grid over the covers.
class DragSnapping : public QObject
{
    Q_OBJECT
public:
    // Hooks the editor's handle; the snapping is a child of the editor context.
    explicit DragSnapping(EditorContext &editor);
    static DragSnapping *of(EditorContext &editor);

    // Snapping to the guides (the cover's lines and the other elements).
    bool enabled() const { return m_enabled; }
    void setEnabled(bool on);
    // The grid: shown over the covers, snapped to, every spacing inches of the cover.
    bool gridShown() const { return m_gridShown; }
    void setGridShown(bool on);
    bool snapToGrid() const { return m_gridSnap; }
    void setSnapToGrid(bool on) { m_gridSnap = on; }
    double gridSpacingInches() const { return m_gridInches; }
    void setGridSpacingInches(double inches);
    // The spacing in the panels' pixels at the view's zoom.
    double gridSpacingPixels() const;
    // Pixels from a line within which an edge snaps onto it.
    static constexpr int Threshold = 6;

    // What the handle asks while dragging: the bounds to use instead.
    QRect snap(const QRect &handleBounds, THandleZone mode, Qt::KeyboardModifiers keys);
    // The guides shown, on the panel of the drag (hidden ones are null rects).
    QRect guideX() const;
    QRect guideY() const;
    void hideGuides();

private:
    void updateGrids();
    // The cover's lines and the other elements' edges and centres on the drag's panel.
    SnapLines guideLines(QWidget *panel) const;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showGuide(QPointer<QWidget> &guide, QWidget *panel, const QRect &geometry);

    EditorContext &m_editor;
    bool m_enabled = true;
    bool m_gridShown = false;
    bool m_gridSnap = false;
    double m_gridInches = 0.5 / 2.54;
    QPointer<QWidget> m_guideX, m_guideY;
};
