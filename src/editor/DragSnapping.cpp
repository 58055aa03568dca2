#include "editor/DragSnapping.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include "common/ScreenMetrics.h"

#include "editor/EditorContext.h"
#include "editor/SnapGeometry.h"
#include "elements/CoverElement.h"
#include "elements/StretchHandle.h"

namespace {
// The grid's lines over one cover panel, one device pixel wide, passing every event on.
class CoverGrid : public QWidget
{
public:
    explicit CoverGrid(QWidget *panel) : QWidget(panel)
    {
        setObjectName(QStringLiteral("CoverGrid"));
        setAccessibleName(QCoreApplication::translate("DragSnapping", "Grid"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }
    void setSpacing(double pixels)
    {
        if (pixels != m_spacing) {
            m_spacing = pixels;
            update();
        }
    }
    double spacing() const { return m_spacing; }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // Lines closer than a few pixels would only grey the cover.
        if (m_spacing < 4.0)
            return;
        QPainter painter(this);
        QPen pen(QColor(40, 110, 220, 90));
        pen.setWidth(0); // cosmetic: one device pixel at any scale factor
        painter.setPen(pen);
        const QRect area = event->rect();
        for (int x : GridLines(width(), m_spacing))
            if (x >= area.left() && x <= area.right())
                painter.drawLine(QPointF(x + 0.5, area.top()), QPointF(x + 0.5, area.bottom() + 1));
        for (int y : GridLines(height(), m_spacing))
            if (y >= area.top() && y <= area.bottom())
                painter.drawLine(QPointF(area.left(), y + 0.5), QPointF(area.right() + 1, y + 0.5));
    }

private:
    double m_spacing = 0;
};
} // namespace

DragSnapping::DragSnapping(EditorContext &editor)
    : QObject(&editor), m_editor(editor)
{
    setObjectName(QStringLiteral("DragSnapping"));
    if (StretchHandle *sh = editor.selection().SH()) {
        sh->setSnapper([this](const QRect &b, THandleZone mode, Qt::KeyboardModifiers keys) {
            return snap(b, mode, keys);
        });
        connect(sh, &StretchHandle::OnMouseUp, this, [this] { hideGuides(); });
    }
    // The grid follows the zoom, and the panels' sizes with it.
    connect(&editor.covers(), &CoverView::viewZoomChanged, this, [this] { updateGrids(); });
}

void DragSnapping::setGridShown(bool on)
{
    m_gridShown = on;
    updateGrids();
}

void DragSnapping::setGridSpacingInches(double inches)
{
    if (inches > 0)
        m_gridInches = inches;
    updateGrids();
}

double DragSnapping::gridSpacingPixels() const
{
    return m_gridInches * ScreenMetrics::pixelsPerInch() * m_editor.covers().placementZoom();
}

void DragSnapping::updateGrids()
{
    const CoverView &covers = m_editor.covers();
    for (QWidget *panel : {covers.pnlFrontCover(), covers.pnlInsideCover(), covers.pnlBackCover(), covers.pnlDiscLabel()}) {
        if (!panel)
            continue;
        auto *grid = panel->findChild<CoverGrid *>(QStringLiteral("CoverGrid"), Qt::FindDirectChildrenOnly);
        if (!m_gridShown) {
            if (grid)
                grid->hide();
            continue;
        }
        if (!grid) {
            grid = new CoverGrid(panel);
            panel->installEventFilter(this);
        }
        grid->setSpacing(gridSpacingPixels());
        grid->setGeometry(panel->rect());
        grid->show();
        // Over the elements, under the spine lines and the handle.
        grid->raise();
        for (QWidget *w : {covers.LineLeft(), covers.LineRight(), static_cast<QWidget *>(m_editor.selection().SH())})
            if (w && w->parentWidget() == panel)
                w->raise();
    }
}

bool DragSnapping::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && m_gridShown) {
        auto *panel = static_cast<QWidget *>(watched);
        if (auto *grid = panel->findChild<CoverGrid *>(QStringLiteral("CoverGrid"), Qt::FindDirectChildrenOnly))
            grid->setGeometry(panel->rect());
    }
    return QObject::eventFilter(watched, event);
}

DragSnapping *DragSnapping::of(EditorContext &editor)
{
    return editor.findChild<DragSnapping *>(QStringLiteral("DragSnapping"), Qt::FindDirectChildrenOnly);
}

void DragSnapping::setEnabled(bool on)
{
    m_enabled = on;
    if (!on)
        hideGuides();
}

SnapLines DragSnapping::guideLines(QWidget *panel) const
{
    std::vector<int> extraX;
    const CoverView &covers = m_editor.covers();
    if (panel == covers.pnlBackCover()) {
        for (const QWidget *line : {covers.LineLeft(), covers.LineRight()})
            if (line)
                extraX.push_back(line->x());
    }
    const StretchHandle *sh = m_editor.selection().SH();
    std::vector<QRect> others;
    for (QObject *child : panel->children()) {
        auto *e = qobject_cast<CoverElement *>(child);
        if (!e || e->isHidden())
            continue;
        bool target = false;
        for (int i = 0; i < sh->TargetCount() && !target; ++i)
            target = sh->TargetAt(i) == e;
        if (!target)
            others.push_back(e->geometry());
    }
    return CoverSnapLines(panel->size(), extraX, others);
}

QRect DragSnapping::snap(const QRect &handleBounds, THandleZone mode, Qt::KeyboardModifiers keys)
{
    StretchHandle *sh = m_editor.selection().SH();
    QWidget *panel = sh ? sh->parentWidget() : nullptr;
    if ((!m_enabled && !m_gridSnap) || (keys & Qt::AltModifier) || !panel || !sh->HasTargets()) {
        hideGuides();
        return handleBounds;
    }
    // The targets' own rectangle inside the handle, moved with it.
    QRect targets = sh->TargetAt(0)->geometry();
    for (int i = 1; i < sh->TargetCount(); ++i)
        targets |= sh->TargetAt(i)->geometry();
    const QRect handle = sh->geometry();
    const QMargins inset(targets.left() - handle.left(), targets.top() - handle.top(),
                         handle.right() - targets.right(), handle.bottom() - targets.bottom());
    const QRect dragged = handleBounds.marginsRemoved(inset);

    SnapOutcome out{dragged};
    if (m_enabled)
        out = SnapRect(dragged, mode, guideLines(panel), Threshold);
    // The grid places what no guide took.
    if (m_gridSnap)
        out.rect = SnapRectToGrid(out.rect, mode, gridSpacingPixels(), out.guideX == SnapOutcome::NoGuide,
                                  out.guideY == SnapOutcome::NoGuide);
    if (out.guideX != SnapOutcome::NoGuide)
        showGuide(m_guideX, panel, QRect(std::min(out.guideX, panel->width() - 1), 0, 1, panel->height()));
    else if (m_guideX)
        m_guideX->hide();
    if (out.guideY != SnapOutcome::NoGuide)
        showGuide(m_guideY, panel, QRect(0, std::min(out.guideY, panel->height() - 1), panel->width(), 1));
    else if (m_guideY)
        m_guideY->hide();
    return out.rect.marginsAdded(inset);
}

void DragSnapping::showGuide(QPointer<QWidget> &guide, QWidget *panel, const QRect &geometry)
{
    if (guide && guide->parentWidget() != panel)
        delete guide.data();
    if (!guide) {
        guide = new QWidget(panel);
        guide->setObjectName(QStringLiteral("SnapGuide"));
        guide->setAttribute(Qt::WA_TransparentForMouseEvents);
        QPalette pal = guide->palette();
        pal.setColor(QPalette::Window, QColor(230, 0, 160));
        guide->setPalette(pal);
        guide->setAutoFillBackground(true);
    }
    guide->setGeometry(geometry);
    guide->show();
    guide->raise();
}

QRect DragSnapping::guideX() const
{
    return m_guideX && m_guideX->isVisible() ? m_guideX->geometry() : QRect();
}

QRect DragSnapping::guideY() const
{
    return m_guideY && m_guideY->isVisible() ? m_guideY->geometry() : QRect();
}

void DragSnapping::hideGuides()
{
    if (m_guideX)
        m_guideX->hide();
    if (m_guideY)
        m_guideY->hide();
}
