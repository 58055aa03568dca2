#pragma once

#include <QRect>
#include <QWidget>

// The feedback of a running drag: a dotted frame where the dragged elements will land.
// It is a see-through child of the panel's top-level window, stacked above everything
// in it and ignoring the mouse, so the frame may reach beyond the panel itself.
class DragFrameOverlay : public QWidget
{
    Q_OBJECT
public:
    // The frame is given in the coordinates of panel; the overlay lives on its window.
    explicit DragFrameOverlay(QWidget *panel);

    void setFrame(const QRect &panelRect);
    // The frame in the panel's coordinates.
    QRect frame() const { return m_frame; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_panel;
    QRect m_frame;
};
