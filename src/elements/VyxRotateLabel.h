#pragma once

#include <QColor>
#include <QString>

#include "elements/VyxElement.h"

class QPainter;
class QTextLayout;

// The look of a text element: flat, or with a highlight and a shadow copy.
enum TTextStyle : unsigned char {
    tsNone = 0,
    tsRaised = 1,
    tsRecessed = 2,
};

// Horizontal placement of the caption inside the control.
enum TAlignment : unsigned char {
    taLeftJustify = 0,
    taRightJustify = 1,
    taCenter = 2,
};

// One text element of a cover: a window-less label that paints itself on its cover
// panel, upright or turned, at the workspace's on-screen scale. Besides its position it
// keeps its font size at true and at screen size; after the screen font was changed
// directly, the next paint takes the true size from it.
class TVyxRotateLabel : public TVyxElement
{
    Q_OBJECT
public:
    explicit TVyxRotateLabel(QWidget *parent = nullptr);

    // --- properties of the element ---------------------------------------------
    // Every setter does nothing when given the value it already holds.
    int Angle() const { return FAngle; }
    void setAngle(int value);
    TTextStyle TextStyle() const { return FTextStyle; }
    void setTextStyle(TTextStyle value);
    int RealFontSize() const { return FRealFontSize; }
    void setRealFontSize(int value);

    // --- label properties --------------------------------------------------------
    // The font is QWidget::font(); its point size is the screen size ("Font.Size").
    QString Caption() const { return FCaption; }
    void setCaption(const QString &value);
    QColor FontColor() const { return FFontColor; }
    void setFontColor(const QColor &value);
    // Background fill, used unless Transparent.
    QColor Color() const { return FColor; }
    void setColor(const QColor &value);
    bool Transparent() const { return FTransparent; }
    void setTransparent(bool value);
    bool AutoSize() const { return FAutoSize; }
    void setAutoSize(bool value);
    TAlignment Alignment() const { return FAlignment; }
    void setAlignment(TAlignment value);
    bool WordWrap() const { return FWordWrap; }
    void setWordWrap(bool value);
    bool ShowAccelChar() const { return FShowAccelChar; }
    void setShowAccelChar(bool value);

    // The screen font size in points, as the font now reads.
    int FontSize() const;

    // --- drawing -----------------------------------------------------------------
    // Draws the caption turned by angle with the current painter font, its start point
    // moved inside rect by CalcRotatedOrigin (which may resize the control).
    void DrawRotatedText(QPainter &canvas, const QRect &rect, const QString &text, int angle);
    // Moves rect's top-left corner to the start point of the turned caption; with
    // AutoSize sets the control to the turned box, else shifts it by Alignment.
    void CalcRotatedOrigin(QRect &rect, int angle, const QString &text);

protected:
    // The screen font follows the new zoom before the position is re-derived.
    void zoomChanged() override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void DrawLabelText(QPainter &canvas, const QRect &rect, int flags);
    void DrawCaption(QPainter &canvas, const QRect &rect, int flags, const QString &text);
    void DrawFormattedText(QPainter &canvas, const QRect &rect, int flags, const QString &text);
    // Lays the caption out as upright label text (lines, wrapping at width, tabs,
    // prefixes as the flags say) and returns the size it takes; underline receives the
    // position of the accelerator character in the laid-out text, or -1.
    QSize LayOutCaption(QTextLayout &layout, const QString &caption, int flags, int width,
                        int *underline = nullptr);
    // Sizes the control to its caption measured upright, as a plain label does.
    void AdjustBounds();
    void setScreenFontSize(int size);

    int FAngle = 0;
    int FLastFontSize = 0;
    TTextStyle FTextStyle = tsNone;
    int FRealFontSize = 12;

    QString FCaption;
    QColor FFontColor = Qt::black;
    QColor FColor;
    bool FTransparent = false;
    bool FAutoSize = true;
    TAlignment FAlignment = taLeftJustify;
    bool FWordWrap = false;
    bool FShowAccelChar = true;
};
