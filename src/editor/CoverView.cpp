#include "editor/CoverView.h"

#include <cmath>

#include "common/ViewZoom.h"
#include "editor/UserTabs.h"

CoverView::CoverView(QObject *parent)
    : QObject(parent)
{
}

void CoverView::attach(UserTabs *pagCover, QWidget *front, QWidget *inside, QWidget *back,
                       QWidget *lineLeft, QWidget *lineRight)
{
    // Without this, a second attach() would leave the old tabs connected, or connect the same ones
    // twice and emit each change twice.
    if (m_tabs)
        disconnect(m_tabs, nullptr, this, nullptr);
    m_tabs = pagCover;
    m_front = front;
    m_inside = inside;
    m_back = back;
    m_lineLeft = lineLeft;
    m_lineRight = lineRight;
    if (m_tabs)
        connect(m_tabs, &UserTabs::userChangedPage, this, &CoverView::coverTabChangedByUser);
}

QWidget *CoverView::ActiveCoverPanel() const
{
    if (!m_tabs)
        return m_front;
    switch (m_tabs->currentIndex()) {
    case 1: return m_inside;
    case 2: return m_back;
    case 3: return m_disc ? m_disc.data() : m_front.data();
    default: return m_front;
    }
}

int CoverView::CoverKindOfPanel(const QWidget *panel) const
{
    if (!panel)
        return NoKind;
    if (panel == m_front)
        return FrontKind;
    if (panel == m_inside)
        return InsideKind;
    if (panel == m_back)
        return BackKind;
    if (panel == m_disc)
        return DiscKind;
    return NoKind;
}

QWidget *CoverView::PanelOfCoverKind(int kind) const
{
    switch (kind) {
    case FrontKind: return m_front;
    case InsideKind: return m_inside;
    case BackKind: return m_back;
    case DiscKind: return m_disc;
    default: return nullptr;
    }
}

void CoverView::setCoverZoom(float zoom)
{
    if (!std::isfinite(zoom) || zoom <= 0.0f || zoom == m_zoom)
        return;
    m_zoom = zoom;
    emit zoomChanged(zoom);
}

void CoverView::setViewZoom(double zoom)
{
    zoom = ClampViewZoom(zoom);
    if (zoom == m_viewZoom)
        return;
    m_viewZoom = zoom;
    emit viewZoomChanged(zoom);
}

float CoverView::placementZoom() const
{
    return PlacementZoom(m_zoom, m_viewZoom);
}
