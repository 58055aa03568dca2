#include "elements/VyxHandles.h"

#include <algorithm>

TVyxStretchHandle::TVyxStretchHandle(QWidget *parent)
    : QWidget(parent)
{
    resize(24, 24);
    setEnabled(false);
    setVisible(false);
}

TVyxStretchHandle::~TVyxStretchHandle() = default;

// Null means either an index outside the list or a target that no longer exists.
QWidget *TVyxStretchHandle::TargetAt(int index) const
{
    if (index < 0 || index >= FTargets.size())
        return nullptr;
    return FTargets.at(index);
}

void TVyxStretchHandle::ClearTargets()
{
    FTargets.clear();
    FLocked = false;
    resize(24, 24);
    setEnabled(false);
    setVisible(false);
}

void TVyxStretchHandle::setColor(const QColor &color)
{
    FColor = color;
    update();
}

void TVyxStretchHandle::setSecondaryColor(const QColor &color)
{
    FSecondaryColor = color;
    update();
}

void TVyxStretchHandle::setGridX(int grid)
{
    // A step of 1 means no snapping. A value of 0 or less becomes 1, and 100 becomes 32.
    FGridX = std::clamp(grid, 1, 32);
}

void TVyxStretchHandle::setGridY(int grid)
{
    FGridY = std::clamp(grid, 1, 32);
}

// Overwrites both steps: a GridX of 4 set earlier is lost, giving 8 when on and 1 when off.
void TVyxStretchHandle::setSnapToGrid(bool snap)
{
    setGridX(snap ? 8 : 1);
    setGridY(snap ? 8 : 1);
}
