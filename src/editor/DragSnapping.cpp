#include "editor/DragSnapping.h"

#include <QWidget>

#include "editor/EditorContext.h"
#include "editor/SnapGeometry.h"
#include "elements/VyxElement.h"
#include "elements/VyxHandles.h"

DragSnapping::DragSnapping(EditorContext &editor)
    : QObject(&editor), m_editor(editor)
{
    setObjectName(QStringLiteral("DragSnapping"));
    if (TVyxStretchHandle *sh = editor.selection().SH()) {
        sh->setSnapper([this](const QRect &b, THandleZone mode, Qt::KeyboardModifiers keys) {
            return snap(b, mode, keys);
        });
        connect(sh, &TVyxStretchHandle::OnMouseUp, this, [this] { hideGuides(); });
    }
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

QRect DragSnapping::snap(const QRect &handleBounds, THandleZone mode, Qt::KeyboardModifiers keys)
{
    TVyxStretchHandle *sh = m_editor.selection().SH();
    QWidget *panel = sh ? sh->parentWidget() : nullptr;
    if (!m_enabled || (keys & Qt::AltModifier) || !panel || !sh->HasTargets()) {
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

    std::vector<int> extraX;
    const CoverView &covers = m_editor.covers();
    if (panel == covers.pnlBackCover()) {
        for (const QWidget *line : {covers.LineLeft(), covers.LineRight()})
            if (line)
                extraX.push_back(line->x());
    }
    std::vector<QRect> others;
    for (QObject *child : panel->children()) {
        auto *e = qobject_cast<TVyxElement *>(child);
        if (!e || e->isHidden())
            continue;
        bool target = false;
        for (int i = 0; i < sh->TargetCount() && !target; ++i)
            target = sh->TargetAt(i) == e;
        if (!target)
            others.push_back(e->geometry());
    }
    const SnapOutcome out = SnapRect(dragged, mode, CoverSnapLines(panel->size(), extraX, others), Threshold);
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
