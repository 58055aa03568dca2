#include "elements/DragFrameOverlay.h"

#include <QPainter>
#include <QPen>

DragFrameOverlay::DragFrameOverlay(QWidget *panel)
    : QWidget(panel->window()), m_panel(panel)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(parentWidget()->rect());
    raise();
    show();
}

void DragFrameOverlay::setFrame(const QRect &panelRect)
{
    if (geometry() != parentWidget()->rect())
        setGeometry(parentWidget()->rect());
    if (panelRect == m_frame)
        return;
    const QPoint offset = m_panel->mapTo(parentWidget(), QPoint(0, 0));
    // Repaint only the old and the new outline, not the whole window.
    update(m_frame.translated(offset).adjusted(-1, -1, 1, 1));
    m_frame = panelRect;
    update(m_frame.translated(offset).adjusted(-1, -1, 1, 1));
}

void DragFrameOverlay::paintEvent(QPaintEvent *)
{
    if (m_frame.width() <= 0 || m_frame.height() <= 0)
        return;
    const QRect r = m_frame.translated(m_panel->mapTo(parentWidget(), QPoint(0, 0)))
                        .adjusted(0, 0, -1, -1);
    QPainter painter(this);
    // White beneath black dots keeps the frame visible on any background, as the
    // inverted dots of a focus rectangle are.
    painter.setPen(QPen(Qt::white, 1, Qt::SolidLine));
    painter.drawRect(r);
    QPen dots(Qt::black, 1, Qt::CustomDashLine);
    dots.setDashPattern({1, 1});
    painter.setPen(dots);
    painter.drawRect(r);
}
