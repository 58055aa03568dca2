#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

#include "common/MivoraError.h"

// Raised by AddTarget for a top-level window.
class EBadChild : public MivoraError
{
public:
    using MivoraError::MivoraError;
};

// Which part of the handle the mouse is over, and so what a drag does.
enum THandleZone : unsigned char {
    hzMove = 0,
    hzTopLeft,
    hzTopRight,
    hzBottomLeft,
    hzBottomRight,
    hzTop,
    hzLeft,
    hzBottom,
    hzRight,
};

// The selection tool of the cover editor: laid over the selected elements of one cover
// panel, it draws their squares and moves or sizes them with the mouse and the keyboard.
class TVyxStretchHandle : public QWidget
{
    Q_OBJECT
public:
    explicit TVyxStretchHandle(QWidget *parent = nullptr);
    ~TVyxStretchHandle() override;

    // --- targets -------------------------------------------------------------
    void AddTarget(QWidget *control);
    void ClearTargets();
    int TargetCount() const { return int(FTargets.size()); }
    QWidget *TargetAt(int index) const;
    bool HasTargets() const { return !FTargets.isEmpty(); }
    void BringTargetsToFront();
    void SendTargetsToBack();

    // --- published properties ------------------------------------------------
    bool Locked() const { return FLocked; }
    void setLocked(bool locked) { FLocked = locked; }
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

private:
    QList<QPointer<QWidget>> FTargets;
    bool FLocked = false;
    bool FResizable = false;
    QColor FColor = Qt::black;
    QColor FSecondaryColor = QColor(128, 128, 128);
    int FGridX = 1;
    int FGridY = 1;
};
