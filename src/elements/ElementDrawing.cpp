#include "elements/ElementDrawing.h"

#include <QFontMetrics>

#include <algorithm>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QTextLayout>

#include "common/Units.h"

namespace {

int LabelFlags(const TextElementData &data)
{
    int flags = Qt::AlignTop | Qt::TextExpandTabs;
    if (data.WordWrap)
        flags |= Qt::TextWordWrap;
    if (data.ShowAccelChar)
        flags |= Qt::TextShowMnemonic;
    switch (data.Alignment) {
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
    return flags;
}

// Lays the caption out as upright label text (lines, wrapping at width, tabs, prefixes
// as the flags say) and returns the size it takes; underline receives the position of
// the accelerator character in the laid-out text, or -1.
QSize LayOutCaption(QTextLayout &layout, const QString &caption, const QFont &font, const QPaintDevice *device,
                    int flags, int width, int *underline = nullptr)
{
    // Lines are one character cell apart and as wide as their text, so that a one-line
    // caption measures exactly what the turned path measures (advance by cell height).
    const QFontMetrics metrics(font, device);
    QString text = caption;
    text.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    text.replace(QLatin1Char('\r'), QChar::LineSeparator);
    AcceleratedText shown{text, -1};
    if (flags & Qt::TextShowMnemonic)
        shown = StripAccelerators(text);

    layout.setText(shown.text);
    // Resolved for the device, or the layout would measure at the screen's resolution.
    layout.setFont(device ? QFont(font, device) : font);
    QTextOption option;
    const bool wrap = flags & Qt::TextWordWrap;
    option.setWrapMode(wrap ? QTextOption::WordWrap : QTextOption::ManualWrap);
    if (flags & Qt::TextExpandTabs) {
        // The layout scales tab stops by the font's resolution over the default one (a
        // new image's), in steps of 1/64, so a device of another resolution gets its
        // tabs where the screen has them.
        qreal scale = 1;
        if (device) {
            const int defaultDpi = QImage(1, 1, QImage::Format_Mono).logicalDpiY();
            if (defaultDpi > 0 && device->logicalDpiY() != defaultDpi)
                scale = 64.0 / qRound(64.0 * device->logicalDpiY() / defaultDpi);
        }
        option.setTabStopDistance(8 * metrics.averageCharWidth() * scale);
    }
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

void DrawFormattedText(QPainter &canvas, const QRect &rect, int flags, const QString &text, const QFont &font)
{
    QPaintDevice *device = canvas.device();
    QTextLayout layout(QString(), font, device);
    int underline = -1;
    LayOutCaption(layout, text, font, device, flags, rect.width(), &underline);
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
            const QFontMetrics metrics(font, device);
            const qreal left = line.cursorToX(underline);
            const qreal right = line.cursorToX(underline + 1);
            const qreal y = line.y() + line.ascent() + metrics.underlinePos();
            canvas.fillRect(QRectF(rect.x() + left, rect.y() + y, right - left, metrics.lineWidth()),
                            canvas.pen().color());
        }
    }
    canvas.restore();
}

void DrawTurnedText(QPainter &canvas, const TextElementData &data, const QRect &rect, const QFont &font)
{
    const RotatedPlacement p = TextElementTurnedBox(data, font, canvas.device());
    QPoint origin = rect.topLeft() + QPoint(p.dx, p.dy);
    // A box that does not size itself to the turned text places it by its alignment.
    if (!data.AutoSize && data.Alignment == taCenter)
        origin.rx() += AlignRotatedBox(BoxAlignment::Center, rect.width(), p.width);
    else if (!data.AutoSize && data.Alignment == taRightJustify)
        origin.rx() += AlignRotatedBox(BoxAlignment::Right, rect.width(), p.width);
    canvas.save();
    canvas.translate(origin);
    // QPainter turns clockwise for positive angles; the element's angles go the other way.
    canvas.rotate(-data.Angle);
    // The start point is the top-left of the character cell, not the baseline.
    canvas.drawText(QPoint(0, QFontMetrics(font, canvas.device()).ascent()), data.Caption);
    canvas.restore();
}

void DrawCaption(QPainter &canvas, const TextElementData &data, const QRect &rect, int flags, const QFont &font)
{
    if (data.Angle == 0)
        DrawFormattedText(canvas, rect, flags, data.Caption, font);
    else
        DrawTurnedText(canvas, data, rect, font);
}

void DrawPicture(QPainter &painter, const QRect &target, const QSize &size, auto draw)
{
    if (size.isEmpty() || target.isEmpty())
        return;
    painter.save();
    if (size != target.size())
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    draw();
    painter.restore();
}

} // namespace

QFont TextElementFont(const TextElementData &data, float zoom, int ppi, const QPaintDevice *device)
{
    QFont font(data.FontFamily);
    font.setBold(data.Bold);
    font.setItalic(data.Italic);
    font.setUnderline(data.Underline);
    font.setStrikeOut(data.StrikeOut);
    const int points = ScreenFontSize(data.RealFontSize, zoom);
    const int deviceDpi = device ? device->logicalDpiY() : ppi;
    if (ppi <= 0 || deviceDpi == ppi)
        font.setPointSize(points);
    else
        font.setPointSizeF(qreal(points) * ppi / deviceDpi);
    return font;
}

QSize TextElementUprightSize(const TextElementData &data, const QFont &font, const QPaintDevice *device, int width)
{
    QString text = data.Caption;
    if (text.isEmpty() || (data.ShowAccelChar && text == QLatin1String("&")))
        text += QLatin1Char(' ');
    int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs;
    if (data.WordWrap)
        flags |= Qt::TextWordWrap;
    if (data.ShowAccelChar)
        flags |= Qt::TextShowMnemonic;
    QTextLayout layout(QString(), font, device);
    return LayOutCaption(layout, text, font, device, flags, width);
}

RotatedPlacement TextElementTurnedBox(const TextElementData &data, const QFont &font, const QPaintDevice *device)
{
    // Measured whole, however long the caption.
    const QFontMetrics metrics(font, device);
    return CalcRotatedPlacement(data.Angle, metrics.horizontalAdvance(data.Caption), metrics.height());
}

void DrawTextElementWithFont(QPainter &painter, const TextElementData &data, const QRect &rect, const QFont &font,
                             const ElementColors &colors)
{
    painter.save();
    // Nothing leaves the element's box, as on screen: not the shifted copies of raised
    // text, not an italic overhang, not a turned caption wider than a fixed box.
    painter.setClipRect(rect, Qt::IntersectClip);
    if (!data.Transparent)
        painter.fillRect(rect, data.Color);
    const int flags = LabelFlags(data);
    painter.setFont(font);
    painter.setBrush(Qt::NoBrush);

    if (data.TextStyle == tsRaised || data.TextStyle == tsRecessed) {
        const bool raised = data.TextStyle == tsRaised;
        painter.setPen(raised ? colors.shadow : colors.highlight);
        DrawCaption(painter, data, rect.translated(1, 1), flags, font);
        painter.setPen(raised ? colors.highlight : colors.shadow);
        DrawCaption(painter, data, rect.translated(-1, -1), flags, font);
    }

    painter.setPen(colors.enabled ? data.FontColor : colors.disabledText);
    DrawCaption(painter, data, rect, flags, font);
    painter.restore();
}

void DrawTextElement(QPainter &painter, const TextElementData &data, const QRect &rect, int ppi, float zoom,
                     const ElementColors &colors)
{
    DrawTextElementWithFont(painter, data, rect, TextElementFont(data, zoom, ppi, painter.device()), colors);
}

void DrawImageElement(QPainter &painter, const ImageElementData &, const QPixmap &picture, const QRect &target)
{
    DrawPicture(painter, target, picture.size(), [&] {
        if (picture.size() == target.size())
            painter.drawPixmap(target.topLeft(), picture);
        else
            painter.drawPixmap(target, picture);
    });
}

void DrawImageElement(QPainter &painter, const ImageElementData &, const QImage &picture, const QRect &target)
{
    DrawPicture(painter, target, picture.size(), [&] {
        if (picture.size() == target.size())
            painter.drawImage(target.topLeft(), picture);
        else
            painter.drawImage(target, picture);
    });
}

QString MissingPictureText(const QString &fileName, const QString &reason)
{
    const qsizetype cut = std::max(fileName.lastIndexOf(u'/'), fileName.lastIndexOf(u'\\'));
    const QString name = fileName.mid(cut + 1);
    if (reason.isEmpty())
        return QStringLiteral("Missing picture\n") + name;
    QString why = reason;
    if (!fileName.isEmpty())
        why.replace(fileName, name);
    return QStringLiteral("Picture not shown\n%1\n%2").arg(name, why);
}

void DrawMissingPicture(QPainter &painter, const QRect &target, const QString &fileName, const QString &reason)
{
    if (target.isEmpty())
        return;
    painter.save();
    painter.setClipRect(target, Qt::IntersectClip);
    painter.fillRect(target, QColor(236, 236, 236));
    const QRect box = target.adjusted(0, 0, -1, -1);
    painter.setPen(QPen(QColor(192, 0, 0), 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box);
    painter.drawLine(box.topLeft(), box.bottomRight());
    painter.drawLine(box.topRight(), box.bottomLeft());
    const qsizetype cut = std::max(fileName.lastIndexOf(u'/'), fileName.lastIndexOf(u'\\'));
    const QString name = fileName.mid(cut + 1);
    QFont font = painter.font();
    font.setPixelSize(std::clamp(target.height() / 8, 8, 12));
    painter.setFont(font);
    const QRect textBox = target.adjusted(3, 3, -3, -3);
    QStringList lines = MissingPictureText(fileName, reason).split(u'\n');
    lines[1] = QFontMetrics(font).elidedText(name, Qt::ElideMiddle, textBox.width());
    const QString text = lines.join(u'\n');
    painter.setPen(Qt::black);
    painter.drawText(textBox, Qt::AlignCenter | Qt::TextWordWrap, text);
    painter.restore();
}

QRect ImageElementRect(const ImageElementData &data, int ppi, float zoom)
{
    return QRect(ElementOrigin(data, ppi, zoom), QSize(InchesToScreenPixels(data.WidthInches, ppi, zoom),
                                                       InchesToScreenPixels(data.HeightInches, ppi, zoom)));
}

QPoint ElementOrigin(const ElementPlace &place, int ppi, float zoom)
{
    return QPoint(InchesToScreenPixels(place.XPosInches, ppi, zoom), InchesToScreenPixels(place.YPosInches, ppi, zoom));
}
