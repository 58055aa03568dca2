#pragma once

#include <QColor>
#include <QPointF>
#include <QPolygonF>
#include <QString>

#include "common/DiscGeometry.h"

#include "elements/ElementData.h"
#include "elements/ElementDrawing.h"
#include "elements/CoverElement.h"

class QPainter;

// One text element of a cover: a window-less label that paints itself on its cover
// panel, upright or turned, at the workspace's on-screen scale. Besides its position it
// keeps its font size at true and at screen size; a screen font size set directly gives
// the true size from it at once.
class TextLabel : public CoverElement
{
    Q_OBJECT
public:
    explicit TextLabel(QWidget *parent = nullptr);

    // --- properties of the element ---------------------------------------------
    // Every setter does nothing when given the value it already holds.
    int Angle() const { return FData.Angle; }
    void setAngle(int value);
    TTextStyle TextStyle() const { return FData.TextStyle; }
    void setTextStyle(TTextStyle value);
    int RealFontSize() const { return FData.RealFontSize; }
    void setRealFontSize(int value);

    // --- label properties --------------------------------------------------------
    // The font is QWidget::font(); its point size is the screen size ("Font.Size").
    QString Caption() const { return FData.Caption; }
    void setCaption(const QString &value);
    QColor FontColor() const { return FData.FontColor; }
    void setFontColor(const QColor &value);
    // Background fill, used unless Transparent.
    QColor Color() const { return FData.Color; }
    void setColor(const QColor &value);
    bool Transparent() const { return FData.Transparent; }
    void setTransparent(bool value);
    bool AutoSize() const { return FData.AutoSize; }
    void setAutoSize(bool value);
    TAlignment Alignment() const { return FData.Alignment; }
    void setAlignment(TAlignment value);
    bool WordWrap() const { return FData.WordWrap; }
    void setWordWrap(bool value);
    bool ShowAccelChar() const { return FData.ShowAccelChar; }
    void setShowAccelChar(bool value);

    // The screen font size in points, as the font now reads.
    int FontSize() const;

    // --- the values as one record ------------------------------------------------
    // Everything the element stores, its font's family, flags and size included, as
    // ElementDrawing draws it.
    const TextElementData &data() const { return FData; }
    // Applies every value through its setter (the font as one change), so the control
    // follows as it would for each setter on its own.
    void setData(const TextElementData &value);
    // The colours raised, recessed and disabled text take from the palette.
    ElementColors colors() const;

    // --- along the CD label's ring -------------------------------------------------
    // A side other than Straight draws the caption along the circle around the centre
    // (inches from the parent's corner) instead of in a box: the element stands on the
    // outline of its glyphs, only that outline takes the mouse, and its stored place is
    // left as it is (a move in pixels is not taken back).
    void setRingPath(const RingPath &ring, QPointF centreInches);
    const RingPath &ringPath() const { return FRing; }
    bool followsRing() const { return FRing.side != RingSide::Straight; }
    // The glyphs' cells as drawn, in the parent's pixels (none for a straight text).
    std::vector<QPolygonF> ringOutline() const;
    // Stands on the ring again (after a move in pixels, a new zoom).
    void placeOnRing();

    // --- drawing -----------------------------------------------------------------
    // Draws the caption turned by angle in the painter's pen, at the element's true size,
    // its start point inside rect as CalcRotatedOrigin places it (which may resize the
    // control).
    void DrawRotatedText(QPainter &canvas, const QRect &rect, const QString &text, int angle);
    // Moves rect's top-left corner to the start point of the turned caption; with
    // AutoSize sets the control to the turned box, else shifts it by Alignment.
    void CalcRotatedOrigin(QRect &rect, int angle, const QString &text);

protected:
    // The screen font follows the new zoom before the position is re-derived.
    void zoomChanged() override;
    void viewScaleChanged() override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    // Sizes the control to its caption measured upright, as a plain label does, or to
    // its turned box.
    void AdjustBounds();
    void setScreenFontSize(int size);
    // Copies the font's family, flags and size into the values.
    void takeFont();
    // The values as drawn: the true size follows a screen size set directly.
    TextElementData drawnData() const;

    int FLastFontSize = 0;
    TextElementData FData;
    RingPath FRing;
    QPointF FRingCentre; // inches
};
