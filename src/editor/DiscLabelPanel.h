#pragma once

#include <QWidget>

#include "common/DiscGeometry.h"

// The CD label's panel: the square around the label, its widgets (the label's elements)
// cut to the ring between the outer circle and the hole, as the paper cuts them, with
// the two circles drawn over them as cut lines (by a child of its own, "DiscCutLines",
// which the stacking keeps above the elements).
class DiscLabelPanel : public QWidget
{
    Q_OBJECT
public:
    explicit DiscLabelPanel(QWidget *parent = nullptr);

    DiscSize discSize() const { return m_size; }
    void setDiscSize(const DiscSize &size);
    // The ring in the panel's pixels (the square is the panel).
    QRectF outerCircle() const;
    QRectF holeCircle() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void cutToRing();

    DiscSize m_size;
    QWidget *m_cuts = nullptr;
};
