#include "editor/Selection.h"

#include "elements/StretchHandle.h"

Selection::Selection(QObject *parent)
    : QObject(parent)
{
}

void Selection::attach(StretchHandle *handle, QWidget *rubberBand)
{
    m_handle = handle;
    m_rubberBand = rubberBand;
}

bool Selection::HasSelection() const
{
    return m_handle && m_handle->HasTargets();
}

QList<QWidget *> Selection::SelectedElements() const
{
    QList<QWidget *> list;
    if (!m_handle)
        return list;
    for (int i = 0; i < m_handle->TargetCount(); ++i)
        if (QWidget *w = m_handle->TargetAt(i))
            list << w;
    return list;
}

void Selection::Add(QWidget *element)
{
    if (!m_handle || !element)
        return;
    const int before = m_handle->TargetCount();
    m_handle->AddTarget(element);
    // The count is compared so that an add which leaves it the same sends no signal.
    if (m_handle->TargetCount() != before)
        emit selectionChanged();
}

void Selection::Clear()
{
    if (!HasSelection())
        return;
    m_handle->ClearTargets();
    emit selectionChanged();
}

void Selection::SelectNone()
{
    emit aboutToSelectNone();
    Clear();
}
