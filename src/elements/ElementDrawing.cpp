#include "elements/ElementDrawing.h"

#include <QCoreApplication>
#include <QFontMetrics>

#include <algorithm>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>

#include "common/Units.h"

namespace {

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

CoverTextLook TextElementLook(const TextElementData &data)
{
    CoverTextLook look;
    look.caption = data.Caption;
    look.family = data.FontFamily;
    look.bold = data.Bold;
    look.italic = data.Italic;
    look.underline = data.Underline;
    look.strikeOut = data.StrikeOut;
    look.pointSize = data.RealFontSize;
    look.color = data.FontColor;
    look.background = data.Color;
    look.transparent = data.Transparent;
    look.angle = data.Angle;
    look.style = data.TextStyle == tsRaised     ? CoverTextLook::Style::Raised
                 : data.TextStyle == tsRecessed ? CoverTextLook::Style::Recessed
                                                : CoverTextLook::Style::Flat;
    look.alignment = data.Alignment == taRightJustify ? CoverTextLook::Align::Right
                     : data.Alignment == taCenter     ? CoverTextLook::Align::Center
                                                      : CoverTextLook::Align::Left;
    look.autoSize = data.AutoSize;
    look.wordWrap = data.WordWrap;
    look.showAccelChar = data.ShowAccelChar;
    return look;
}

QSize TextElementUprightSize(const TextElementData &data, int ppi, float zoom, int width)
{
    return CoverTextUprightSize(TextElementLook(data), TextScale::screen(ppi, zoom), width);
}

RotatedPlacement TextElementTurnedBox(const TextElementData &data, int ppi, float zoom)
{
    return CoverTextTurnedBox(TextElementLook(data), TextScale::screen(ppi, zoom));
}

void DrawTextElement(QPainter &painter, const TextElementData &data, const QRect &rect, int ppi, float zoom,
                     const ElementColors &colors)
{
    DrawCoverText(painter, TextElementLook(data), rect, TextScale::screen(ppi, zoom), colors);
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
        return QCoreApplication::translate("ElementDrawing", "Missing picture\n") + name;
    QString why = reason;
    if (!fileName.isEmpty())
        why.replace(fileName, name);
    return QCoreApplication::translate("ElementDrawing", "Picture not shown\n%1\n%2").arg(name, why);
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

void DrawSizelessPicture(QPainter &painter, const QRect &target)
{
    if (target.isEmpty())
        return;
    painter.save();
    painter.setClipRect(target, Qt::IntersectClip);
    painter.fillRect(target, QColor(255, 236, 236));
    const QRect box = target.adjusted(0, 0, -1, -1);
    painter.setPen(QPen(QColor(208, 0, 0), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box);
    painter.drawLine(box.topLeft(), box.bottomRight());
    painter.drawLine(box.topRight(), box.bottomLeft());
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
