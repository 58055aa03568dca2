#pragma once

#include <QWidget>

#include "elements/ElementData.h"

// What every element of a cover shares, text or picture: a window-less control on a
// cover panel that keeps its position twice, in centimetres and in inches at true size,
// with its pixel place derived from the inches at the screen's pixels per inch and the
// workspace's zoom. It is a view: its pixels always follow its values, and a move in
// pixels (by anyone) is never taken back into them; an edit writes the values (through
// the cover model) and the element places itself from them. A position set through the
// setters is reported through OnChangingPos. Mouse input is turned into the same
// signals for every element, so one handler serves all of them.
class CoverElement : public QWidget
{
    Q_OBJECT
public:
    explicit CoverElement(QWidget *parent = nullptr);

    // Every position setter does nothing when given the value it already holds.
    float zoom() const { return Fzoom; }
    // Keeps the pixel place and re-derives the true-size values from it at the new scale.
    // Ignores a zoom that is not a finite number above 0.
    void setZoom(float value);
    // The view's magnification on top of the stored zoom: it changes the pixel place and
    // size only, laid out anew from the true-size values, which it never touches.
    double viewScale() const { return FViewScale; }
    void setViewScale(double value);
    // Places (and sizes) the pixels from the true-size values, which stay as they are.
    void LayOutFromValues();
    // The scale between true size and this element's pixels: zoom() times viewScale().
    float placementZoom() const;
    int ArrayIndex() const { return FPlace->ArrayIndex; }
    void setArrayIndex(int value) { FPlace->ArrayIndex = value; }

    float XPosCm() const { return FPlace->XPosCm; }
    void setXPosCm(float value);
    float YPosCm() const { return FPlace->YPosCm; }
    void setYPosCm(float value);
    float XPosInches() const { return FPlace->XPosInches; }
    void setXPosInches(float value);
    float YPosInches() const { return FPlace->YPosInches; }
    void setYPosInches(float value);

    // Shown unless hidden itself, whether or not its panel is on screen.
    bool Visible() const { return !isHidden(); }

signals:
    // A stored value may have changed (any setter, the font, the panel it sits on,
    // shown or hidden): the editor writes the element's
    // record into the cover model at once. Also emitted for a value that stayed.
    void valuesChanged(QWidget *sender);
    // The true-size position changed (and with it the pixel place).
    void OnChangingPos(QWidget *sender);
    void OnMouseDown(QWidget *sender, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                     const QPoint &pos);
    void OnMouseMove(QWidget *sender, Qt::KeyboardModifiers shift, const QPoint &pos);
    void OnMouseUp(QWidget *sender, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                   const QPoint &pos);
    void OnClick(QWidget *sender);
    void OnDblClick(QWidget *sender);

protected:
    // Called by setZoom with the new zoom stored, before the repaint is asked for. The
    // default re-derives the position; an element with more true-size values to follow
    // does so here too.
    virtual void zoomChanged();
    // Called by setViewScale after the position was laid out anew: lays out the size.
    virtual void viewScaleChanged() {}
    // Sets the inches (and so the centimetres) from the current pixel place, x first:
    // only for a new zoom, which keeps the pixel place.
    void rederivePosition();
    // Asks for a repaint, except while FInPaint is set (a paint that sizes the element
    // to what it draws), and reports the values.
    void invalidate();
    // Parent and visibility changes reach valuesChanged here.
    bool event(QEvent *event) override;

    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

    // Keeps the place in the element's own values from now on (a kind of element calls
    // this from its constructor with the place inside its value record).
    void usePlace(ElementPlace &place);

    bool FInPaint = false;

private:
    ElementPlace FOwnPlace;
    ElementPlace *FPlace = &FOwnPlace;
    float Fzoom = 1.0f;
    double FViewScale = 1.0;
    bool FPressed = false;
};
