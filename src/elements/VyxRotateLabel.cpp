#include "elements/VyxRotateLabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

#include "common/ScreenMetrics.h"
#include "common/Units.h"
#include "elements/RotatedText.h"

TVyxRotateLabel::TVyxRotateLabel(QWidget *parent)
    : TVyxElement(parent)
{
    FColor = palette().color(QPalette::Window);
    resize(65, 17);
    // The font is the element's own: a panel's font must not change it. Sizing to the
    // caption starts only after construction, so a new element keeps 65 x 17.
    FAutoSize = false;
    QFont f = font();
    f.setFamily(QStringLiteral("Arial"));
    f.setResolveMask(QFont::AllPropertiesResolved);
    setFont(f);
    FAutoSize = true;
}

// --- properties of the element ----------------------------------------------------

void TVyxRotateLabel::setAngle(int value)
{
    if (value == FAngle)
        return;
    FAngle = FoldAngle(value);
    invalidate();
}

void TVyxRotateLabel::setTextStyle(TTextStyle value)
{
    if (value == FTextStyle)
        return;
    FTextStyle = value;
    invalidate();
}

void TVyxRotateLabel::zoomChanged()
{
    setScreenFontSize(ScreenFontSize(FRealFontSize, zoom()));
    // The screen size now follows the true size; without this the next paint would take
    // the rounded screen size for a direct change and rewrite RealFontSize from it.
    FLastFontSize = FontSize();
    rederivePosition();
}

void TVyxRotateLabel::setRealFontSize(int value)
{
    if (value == FRealFontSize)
        return;
    FRealFontSize = value;
    setScreenFontSize(ScreenFontSize(value, zoom()));
    FLastFontSize = FontSize();
}

// --- label properties -------------------------------------------------------------

void TVyxRotateLabel::setCaption(const QString &value)
{
    if (value == FCaption)
        return;
    FCaption = value;
    AdjustBounds();
    invalidate();
}

void TVyxRotateLabel::setFontColor(const QColor &value)
{
    if (value == FFontColor)
        return;
    FFontColor = value;
    invalidate();
}

void TVyxRotateLabel::setColor(const QColor &value)
{
    if (value == FColor)
        return;
    FColor = value;
    invalidate();
}

void TVyxRotateLabel::setTransparent(bool value)
{
    if (value == FTransparent)
        return;
    FTransparent = value;
    invalidate();
}

void TVyxRotateLabel::setAutoSize(bool value)
{
    if (value == FAutoSize)
        return;
    FAutoSize = value;
    AdjustBounds();
}

void TVyxRotateLabel::setAlignment(TAlignment value)
{
    if (value == FAlignment)
        return;
    FAlignment = value;
    invalidate();
}

void TVyxRotateLabel::setWordWrap(bool value)
{
    if (value == FWordWrap)
        return;
    FWordWrap = value;
    AdjustBounds();
    invalidate();
}

void TVyxRotateLabel::setShowAccelChar(bool value)
{
    if (value == FShowAccelChar)
        return;
    FShowAccelChar = value;
    AdjustBounds();
    invalidate();
}

int TVyxRotateLabel::FontSize() const
{
    const QFont f = font();
    if (f.pointSize() > 0)
        return f.pointSize();
    if (f.pixelSize() > 0)
        return Round(static_cast<long double>(f.pixelSize()) * 72 / ScreenMetrics::pixelsPerInch());
    return 0;
}

void TVyxRotateLabel::setScreenFontSize(int size)
{
    QFont f = font();
    f.setPointSize(size);
    setFont(f);
}

// --- sizing -----------------------------------------------------------------------

void TVyxRotateLabel::AdjustBounds()
{
    if (!FAutoSize)
        return;
    // Measured upright whatever the angle: a turned element takes its turned box at its
    // next paint.
    QString text = FCaption;
    if (text.isEmpty() || (FShowAccelChar && text == QLatin1String("&")))
        text += QLatin1Char(' ');
    int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs;
    if (FWordWrap)
        flags |= Qt::TextWordWrap;
    if (FShowAccelChar)
        flags |= Qt::TextShowMnemonic;
    QTextLayout layout(QString(), font(), this);
    const QSize size = LayOutCaption(layout, text, flags, width());
    int left = x();
    if (FAlignment == taRightJustify)
        left += width() - size.width();
    setGeometry(left, y(), size.width(), size.height());
}

QSize TVyxRotateLabel::LayOutCaption(QTextLayout &layout, const QString &caption, int flags, int width,
                                     int *underline)
{
    // Lines are one character cell apart and as wide as their text, so that a one-line
    // caption measures exactly what the turned path measures (advance by cell height).
    const QFontMetrics metrics = fontMetrics();
    QString text = caption;
    text.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    text.replace(QLatin1Char('\r'), QChar::LineSeparator);
    AcceleratedText shown{text, -1};
    if (flags & Qt::TextShowMnemonic)
        shown = StripAccelerators(text);

    layout.setText(shown.text);
    layout.setFont(font());
    QTextOption option;
    const bool wrap = flags & Qt::TextWordWrap;
    option.setWrapMode(wrap ? QTextOption::WordWrap : QTextOption::ManualWrap);
    if (flags & Qt::TextExpandTabs)
        option.setTabStopDistance(8 * metrics.averageCharWidth());
    layout.setTextOption(option);
    // The accelerator's underline is drawn over the laid-out text, not as a format:
    // a format splits the text into runs whose rounded widths need not add up.
    if (underline)
        *underline = shown.underline;

    int lines = 0;
    int widest = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(wrap ? qMax(width, 0) : 1e7);
        line.setPosition(QPointF(0, qreal(lines) * metrics.height()));
        widest = qMax(widest, Round(line.naturalTextWidth()));
        ++lines;
    }
    layout.endLayout();
    return QSize(widest, lines * metrics.height());
}

// --- drawing ----------------------------------------------------------------------

void TVyxRotateLabel::paintEvent(QPaintEvent *)
{
    // The setters that paint's own follow-ups call must not ask for yet another paint.
    FInPaint = true;
    {
        QPainter canvas(this);
        if (!FTransparent)
            canvas.fillRect(rect(), FColor);
        int flags = Qt::AlignTop | Qt::TextExpandTabs;
        if (FWordWrap)
            flags |= Qt::TextWordWrap;
        switch (FAlignment) {
        case taLeftJustify:
            flags |= Qt::AlignLeft;
            break;
        case taRightJustify:
            flags |= Qt::AlignRight;
            break;
        case taCenter:
            flags |= Qt::AlignHCenter;
            break;
        }
        DrawLabelText(canvas, rect(), flags);
    }

    // Someone set the screen font size directly: take the true size from it.
    const int size = FontSize();
    if (size != FLastFontSize) {
        FRealFontSize = RealFontSizeFromScreen(size, zoom());
        FLastFontSize = size;
    }

    if (!followPosition())
        return;
    FInPaint = false;
}

void TVyxRotateLabel::DrawLabelText(QPainter &canvas, const QRect &rect, int flags)
{
    if (FShowAccelChar)
        flags |= Qt::TextShowMnemonic;
    canvas.setFont(font());
    canvas.setBrush(Qt::NoBrush);

    if (FTextStyle == tsRaised || FTextStyle == tsRecessed) {
        const QPalette &pal = palette();
        const QColor shadow = pal.color(QPalette::Active, QPalette::Dark);
        const QColor highlight = pal.color(QPalette::Active, QPalette::Light);
        const bool raised = FTextStyle == tsRaised;
        canvas.setPen(raised ? shadow : highlight);
        DrawCaption(canvas, rect.translated(1, 1), flags, FCaption);
        canvas.setPen(raised ? highlight : shadow);
        DrawCaption(canvas, rect.translated(-1, -1), flags, FCaption);
    }

    canvas.setPen(isEnabled() ? FFontColor : palette().color(QPalette::Disabled, QPalette::Text));
    DrawCaption(canvas, rect, flags, FCaption);
}

void TVyxRotateLabel::DrawCaption(QPainter &canvas, const QRect &rect, int flags, const QString &text)
{
    if (FAngle == 0)
        DrawFormattedText(canvas, rect, flags, text);
    else
        DrawRotatedText(canvas, rect, text, FAngle);
}

void TVyxRotateLabel::DrawFormattedText(QPainter &canvas, const QRect &rect, int flags, const QString &text)
{
    QTextLayout layout(QString(), font(), this);
    int underline = -1;
    LayOutCaption(layout, text, flags, rect.width(), &underline);
    for (int i = 0; i < layout.lineCount(); ++i) {
        QTextLine line = layout.lineAt(i);
        const int spare = rect.width() - Round(line.naturalTextWidth());
        const int shift = (flags & Qt::AlignRight) ? spare : (flags & Qt::AlignHCenter) ? spare / 2 : 0;
        line.setPosition(QPointF(shift, line.position().y()));
    }
    canvas.save();
    canvas.setClipRect(rect, Qt::IntersectClip);
    layout.draw(&canvas, rect.topLeft());
    if (underline >= 0) {
        const QTextLine line = layout.lineForTextPosition(underline);
        if (line.isValid()) {
            const QFontMetrics metrics = fontMetrics();
            const qreal left = line.cursorToX(underline);
            const qreal right = line.cursorToX(underline + 1);
            const qreal y = line.y() + line.ascent() + metrics.underlinePos();
            canvas.fillRect(QRectF(rect.x() + left, rect.y() + y, right - left, metrics.lineWidth()),
                            canvas.pen().color());
        }
    }
    canvas.restore();
}

void TVyxRotateLabel::DrawRotatedText(QPainter &canvas, const QRect &rect, const QString &text, int angle)
{
    QRect origin = rect;
    CalcRotatedOrigin(origin, angle, text);
    canvas.save();
    canvas.translate(origin.topLeft());
    // QPainter turns clockwise for positive angles; the element's angles go the other way.
    canvas.rotate(-angle);
    // The start point is the top-left of the character cell, not the baseline.
    canvas.drawText(QPoint(0, canvas.fontMetrics().ascent()), text);
    canvas.restore();
}

void TVyxRotateLabel::CalcRotatedOrigin(QRect &rect, int angle, const QString &text)
{
    // Measured on the screen with the control's font, whole, however long the caption.
    const QFontMetrics metrics = fontMetrics();
    const RotatedPlacement p = CalcRotatedPlacement(angle, metrics.horizontalAdvance(text), metrics.height());
    rect.moveTopLeft(rect.topLeft() + QPoint(p.dx, p.dy));
    if (FAutoSize) {
        if (width() != p.width || height() != p.height)
            resize(p.width, p.height);
    } else if (FAlignment == taCenter) {
        rect.translate(AlignRotatedBox(BoxAlignment::Center, width(), p.width), 0);
    } else if (FAlignment == taRightJustify) {
        rect.translate(AlignRotatedBox(BoxAlignment::Right, width(), p.width), 0);
    }
}

// --- events -----------------------------------------------------------------------

void TVyxRotateLabel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        AdjustBounds();
        invalidate();
    }
}

void TVyxRotateLabel::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // Always repaint after a move, even where Qt could copy the old pixels: the paint
    // is what brings the true-size position up to date.
    invalidate();
}
