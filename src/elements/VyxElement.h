#pragma once

#include <QWidget>

#include "elements/ElementData.h"

// What every element of a cover shares, text or picture: a window-less control on a
// cover panel that keeps its position twice, in centimetres and in inches at true size,
// with its pixel place derived from the inches at the screen's pixels per inch and the
// workspace's zoom. After it was moved in pixels, its next paint re-derives the inches
// and reports the move once through OnChangingPos: later placement code relies on this
// happening at paint time and not at the moment of the move. A place given through the
// setters is reported too, but kept as given. Mouse input is turned into
// the same signals for every element, so one handler serves all of them.
class TVyxElement : public QWidget
{
    Q_OBJECT
public:
    explicit TVyxElement(QWidget *parent = nullptr);

    // Every position setter does nothing when given the value it already holds.
    float zoom() const { return Fzoom; }
    // Keeps the pixel place and re-derives the true-size values from it at the new scale.
    // Ignores a zoom that is not a finite number above 0.
    void setZoom(float value);
    // The view's magnification on top of the stored zoom: it changes the pixel place and
    // size only, laid out anew from the true-size values, which it never touches.
    double viewScale() const { return FViewScale; }
    void setViewScale(double value);
    // Places (and sizes) the pixels from the true-size values, which stay as they are,
    // and counts them as followed: for a caller that set the values for a layout made
    // at another scale.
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

    // The current pixel bounds count as followed: the next paint derives nothing from
    // them. For a caller that has just set the true-size values itself, exactly.
    virtual void TakeBoundsAsFollowed();

    // Shown unless hidden itself, whether or not its panel is on screen.
    bool Visible() const { return !isHidden(); }

    // Whether a move (or resize) in pixels has not yet been taken back into the
    // true-size values, which paint does.
    virtual bool geometryPending() const { return x() != FLastLeft || y() != FLastTop; }
    // Takes such a move into the values now, as the next paint would, without painting:
    // a repaint asked for while another widget paints is skipped by Qt, and the values
    // would stay behind. Also for an element on a tab not shown, which paints only when
    // it is looked at. Nothing when none is pending.
    void FollowGeometryNow()
    {
        if (geometryPending())
            followGeometry();
    }

signals:
    // A stored value may have changed (any setter, the font, the panel it sits on,
    // shown or hidden): the editor writes the element's
    // record into the cover model at once. Also emitted for a value that stayed.
    void valuesChanged(QWidget *sender);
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
    // Sets the inches (and so the centimetres) from the current pixel place, x first.
    void rederivePosition();
    // The paint-time follow-up of a move: when the element stands elsewhere than at the
    // last paint, re-derives the position and emits OnChangingPos. Returns false when
    // the handler deleted the element; the caller must then return at once.
    bool followPosition();
    // Everything paint takes from the pixel bounds after drawing: by default the
    // position. Returns false when a handler deleted the element.
    virtual bool followGeometry() { return followPosition(); }
    // Asks for a repaint, except from a setter that paint's own follow-ups call while
    // FInPaint is set.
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
    int FLastLeft = 0;
    int FLastTop = 0;
    // The pixel place the position setters last gave; a paint re-derives an axis only
    // when the element stands elsewhere.
    int FPlacedLeft = 0;
    int FPlacedTop = 0;
    ElementPlace FOwnPlace;
    ElementPlace *FPlace = &FOwnPlace;
    float Fzoom = 1.0f;
    double FViewScale = 1.0;
    bool FPressed = false;
};
