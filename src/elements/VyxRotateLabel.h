#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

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
// panel, upright or turned, at the workspace's on-screen scale. It keeps its position in
// centimetres and in inches and its font size at true and at screen size; the pixel
// bounds are the working copy. After the element was moved or its screen font was
// changed directly, the next paint re-derives the true-size values from the pixels and
// reports a move through OnChangingPos: later placement code relies on this happening
// at paint time and not at the moment of the move.
class TVyxRotateLabel : public QWidget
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
    float zoom() const { return Fzoom; }
    // Ignores a zoom that is not a finite number above 0.
    void setZoom(float value);
    int RealFontSize() const { return FRealFontSize; }
    void setRealFontSize(int value);
    int ArrayIndex() const { return FArrayIndex; }
    void setArrayIndex(int value) { FArrayIndex = value; }

    float XPosCm() const { return FXPosCm; }
    void setXPosCm(float value);
    float YPosCm() const { return FYPosCm; }
    void setYPosCm(float value);
    float XPosInches() const { return FXPosInches; }
    void setXPosInches(float value);
    float YPosInches() const { return FYPosInches; }
    void setYPosInches(float value);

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
    // Shown unless hidden itself, whether or not its panel is on screen.
    bool Visible() const { return !isHidden(); }

    // The screen font size in points, as the font now reads.
    int FontSize() const;

    // --- drawing -----------------------------------------------------------------
    // Draws the caption turned by angle with the current painter font, its start point
    // moved inside rect by CalcRotatedOrigin (which may resize the control).
    void DrawRotatedText(QPainter &canvas, const QRect &rect, const QString &text, int angle);
    // Moves rect's top-left corner to the start point of the turned caption; with
    // AutoSize sets the control to the turned box, else shifts it by Alignment.
    void CalcRotatedOrigin(QRect &rect, int angle, const QString &text);

signals:
    void OnChangingPos(QWidget *sender);
    void OnMouseDown(QWidget *sender, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                     const QPoint &pos);
    void OnMouseMove(QWidget *sender, Qt::KeyboardModifiers shift, const QPoint &pos);
    void OnMouseUp(QWidget *sender, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                   const QPoint &pos);
    void OnClick(QWidget *sender);
    void OnDblClick(QWidget *sender);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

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
    void invalidate();
    void setScreenFontSize(int size);

    int FAngle = 0;
    int FLastLeft = 0;
    int FLastTop = 0;
    int FLastFontSize = 0;
    TTextStyle FTextStyle = tsNone;
    int FArrayIndex = 0;
    int FRealFontSize = 12;
    float FXPosCm = 0;
    float FYPosCm = 0;
    float FXPosInches = 0;
    float FYPosInches = 0;
    float Fzoom = 1.0f;

    QString FCaption;
    QColor FFontColor = Qt::black;
    QColor FColor;
    bool FTransparent = false;
    bool FAutoSize = true;
    TAlignment FAlignment = taLeftJustify;
    bool FWordWrap = false;
    bool FShowAccelChar = true;

    bool FInPaint = false;
    bool FPressed = false;
};
