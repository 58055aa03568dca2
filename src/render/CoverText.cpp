#include "render/CoverText.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

#include "common/Colors.h"
#include "common/Units.h"
#include "document/CoverDocument.h"

namespace {

// Texts are laid out at this many pixels per inch and drawn scaled from there.
constexpr double LayoutDpi = 1200;
constexpr int MinPointSize = 1;
constexpr int MaxPointSize = 1000; // sizes from a damaged file must not reach the font engine

int PointSizeOf(const CoverTextLook &look)
{
    return std::clamp(look.pointSize, MinPointSize, MaxPointSize);
}

// The layout font: the true size at the layout resolution, in whole pixels, without
// hinting, so that advances are the outline's own and scale with the size.
QFont LayoutFont(const CoverTextLook &look)
{
    QFont font(look.family.isEmpty() ? QStringLiteral("Arial") : look.family);
    font.setPixelSize(std::max(1, Round(PointSizeOf(look) * LayoutDpi / 72.0)));
    font.setBold(look.bold);
    font.setItalic(look.italic);
    font.setUnderline(look.underline);
    font.setStrikeOut(look.strikeOut);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::PreferQuality));
    return font;
}

// Device pixels per layout pixel along x and y: the layout font's pixel size is the
// true size, so this also corrects its rounding to whole layout pixels.
struct LayoutScale
{
    double x;
    double y;
};

LayoutScale ScaleOf(const CoverTextLook &look, const QFont &font, const TextScale &scale)
{
    const double inchesPerLayoutPixel = double(PointSizeOf(look)) / 72.0 / font.pixelSize();
    return {scale.x * inchesPerLayoutPixel, scale.y * inchesPerLayoutPixel};
}

} // namespace

QFont CoverTextLayoutFont(const CoverTextLook &look)
{
    return LayoutFont(look);
}

double CoverTextInchesPerLayoutPixel(const CoverTextLook &look, const QFont &font)
{
    return double(PointSizeOf(look)) / 72.0 / font.pixelSize();
}

namespace {

QString OneLine(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

struct UprightLayout
{
    double width = 0;  // the widest line, layout pixels
    double height = 0; // all lines
    int underline = -1;
};

// Lays the caption out as upright label text: lines one character cell apart, as wide
// as their text, tabs at eight average widths, wrapping at wrapWidth layout pixels when
// asked, "&" prefixes resolved when shown.
UprightLayout LayOutUpright(QTextLayout &layout, const CoverTextLook &look, const QFont &font, double wrapWidth,
                            const QString &caption)
{
    const QFontMetricsF metrics(font);
    QString text = caption;
    text.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    text.replace(QLatin1Char('\r'), QChar::LineSeparator);
    AcceleratedText shown{text, -1};
    if (look.showAccelChar)
        shown = StripAccelerators(text);
    layout.setText(shown.text);
    layout.setFont(font);
    QTextOption option;
    option.setUseDesignMetrics(true);
    option.setWrapMode(look.wordWrap ? QTextOption::WordWrap : QTextOption::ManualWrap);
    option.setTabStopDistance(8 * metrics.averageCharWidth());
    layout.setTextOption(option);

    UprightLayout out;
    out.underline = shown.underline;
    int lines = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(look.wordWrap ? std::max(wrapWidth, 0.0) : 1e9);
        line.setPosition(QPointF(0, lines * metrics.height()));
        out.width = std::max(out.width, line.naturalTextWidth());
        ++lines;
    }
    layout.endLayout();
    out.height = lines * metrics.height();
    return out;
}

// The caption as one line for the turned path; its extent in layout pixels.
QSizeF LayOutTurned(QTextLayout &layout, const CoverTextLook &look, const QFont &font)
{
    const QFontMetricsF metrics(font);
    layout.setText(OneLine(look.caption));
    layout.setFont(font);
    QTextOption option;
    option.setUseDesignMetrics(true);
    option.setWrapMode(QTextOption::ManualWrap);
    option.setTabStopDistance(8 * metrics.averageCharWidth());
    layout.setTextOption(option);
    layout.beginLayout();
    double width = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(1e9);
        line.setPosition(QPointF(0, 0));
        width = std::max(width, line.horizontalAdvance());
    }
    layout.endLayout();
    return QSizeF(width, metrics.height());
}

void DrawUpright(QPainter &painter, const CoverTextLook &look, const QRect &box, const QFont &font,
                 const LayoutScale &k)
{
    QTextLayout layout;
    const UprightLayout laid = LayOutUpright(layout, look, font, box.width() / k.x, look.caption);
    const double boxWidth = box.width() / k.x;
    for (int i = 0; i < layout.lineCount(); ++i) {
        QTextLine line = layout.lineAt(i);
        const double spare = boxWidth - line.naturalTextWidth();
        const double shift = look.alignment == CoverTextLook::Align::Right    ? spare
                             : look.alignment == CoverTextLook::Align::Center ? spare / 2
                                                                              : 0;
        line.setPosition(QPointF(shift, line.position().y()));
    }
    painter.save();
    painter.translate(box.topLeft());
    painter.scale(k.x, k.y);
    layout.draw(&painter, QPointF(0, 0));
    if (laid.underline >= 0) {
        const QTextLine line = layout.lineForTextPosition(laid.underline);
        if (line.isValid()) {
            const QFontMetricsF metrics(font);
            const double left = line.cursorToX(laid.underline);
            const double right = line.cursorToX(laid.underline + 1);
            const double y = line.y() + line.ascent() + metrics.underlinePos();
            painter.fillRect(QRectF(line.x() + left, y, right - left, metrics.lineWidth()), painter.pen().color());
        }
    }
    painter.restore();
}

void DrawTurned(QPainter &painter, const CoverTextLook &look, const QRect &box, const QFont &font,
                const LayoutScale &k)
{
    QTextLayout layout;
    const QSizeF extent = LayOutTurned(layout, look, font);
    const RotatedPlacementF p = CalcRotatedPlacementF(look.angle, extent.width(), extent.height());
    QPointF origin(box.left() + p.dx * k.x, box.top() + p.dy * k.y);
    // A box that does not size itself to the turned text places it by its alignment.
    if (!look.autoSize && look.alignment != CoverTextLook::Align::Left) {
        const int turnedWidth = Round(p.width * k.x);
        origin.rx() += AlignRotatedBox(look.alignment == CoverTextLook::Align::Center ? BoxAlignment::Center
                                                                                       : BoxAlignment::Right,
                                       box.width(), turnedWidth);
    }
    painter.save();
    painter.translate(origin);
    painter.scale(k.x, k.y);
    // QPainter turns clockwise for positive angles; the element's angles go the other way.
    painter.rotate(-look.angle);
    // The line's top is the top-left of the character cell: the start point.
    layout.draw(&painter, QPointF(0, 0));
    painter.restore();
}

void DrawCaption(QPainter &painter, const CoverTextLook &look, const QRect &box, const QFont &font,
                 const LayoutScale &k)
{
    if (look.angle == 0)
        DrawUpright(painter, look, box, font, k);
    else
        DrawTurned(painter, look, box, font, k);
}

// Measuring is asked for at every paint of every element (the turned box), so the
// extents in layout pixels are kept per thread by what they depend on.
struct ExtentKey
{
    QString caption;
    QString family;
    int flags; // bold 1, italic 2, underline 4, strike-out 8, upright 16, wrap 32, prefixes 64
    int pointSize;
    double wrapWidth;
    friend bool operator==(const ExtentKey &, const ExtentKey &) = default;
};
size_t qHash(const ExtentKey &k, size_t seed = 0)
{
    return qHashMulti(seed, k.caption, k.family, k.flags, k.pointSize, k.wrapWidth);
}

ExtentKey KeyOf(const CoverTextLook &look, const QString &caption, bool upright, double wrapWidth)
{
    const int flags = (look.bold ? 1 : 0) | (look.italic ? 2 : 0) | (look.underline ? 4 : 0)
                      | (look.strikeOut ? 8 : 0) | (upright ? 16 : 0)
                      | (upright && look.wordWrap ? 32 : 0) | (upright && look.showAccelChar ? 64 : 0);
    return {caption, look.family, flags, PointSizeOf(look), upright && look.wordWrap ? wrapWidth : 0};
}

template<typename Measure>
QSizeF CachedExtent(const ExtentKey &key, Measure measure)
{
    thread_local QHash<ExtentKey, QSizeF> cache;
    if (const auto found = cache.constFind(key); found != cache.cend())
        return *found;
    if (cache.size() > 4096)
        cache.clear();
    const QSizeF extent = measure();
    cache.insert(key, extent);
    return extent;
}

} // namespace

TextScale TextScale::screen(int pixelsPerInch, float zoom)
{
    const double s = double(static_cast<long double>(pixelsPerInch) * static_cast<long double>(zoom));
    return {s, s};
}

CoverTextLook CoverTextOfSlot(const TextSlotRecord &slot)
{
    CoverTextLook look;
    look.caption = slot.Text;
    if (!slot.FontName.isEmpty())
        look.family = slot.FontName;
    look.bold = slot.FontStyle & 1;
    look.italic = slot.FontStyle & 2;
    look.underline = slot.FontStyle & 4;
    look.strikeOut = slot.FontStyle & 8;
    look.pointSize = slot.RealFontSize;
    look.color = ColorToQColor(slot.FontColor);
    look.background = ColorToQColor(slot.BackColor);
    look.transparent = slot.Transparent;
    // The print-out always drew stored text as one line, "&" as a character.
    look.angle = slot.Angle == 0 ? 360 : slot.Angle;
    look.showAccelChar = false;
    return look;
}

QSize CoverTextUprightSize(const CoverTextLook &look, const TextScale &scale, int wrapWidth)
{
    const QFont font = LayoutFont(look);
    const LayoutScale k = ScaleOf(look, font, scale);
    QString caption = look.caption;
    if (caption.isEmpty() || (look.showAccelChar && caption == QLatin1String("&")))
        caption += QLatin1Char(' ');
    const double width = wrapWidth / k.x;
    const QSizeF extent = CachedExtent(KeyOf(look, caption, true, width), [&] {
        QTextLayout layout;
        const UprightLayout laid = LayOutUpright(layout, look, font, width, caption);
        return QSizeF(laid.width, laid.height);
    });
    return QSize(Round(extent.width() * k.x), Round(extent.height() * k.y));
}

RotatedPlacement CoverTextTurnedBox(const CoverTextLook &look, const TextScale &scale)
{
    const QFont font = LayoutFont(look);
    const LayoutScale k = ScaleOf(look, font, scale);
    const QSizeF extent = CachedExtent(KeyOf(look, look.caption, false, 0), [&] {
        QTextLayout layout;
        return LayOutTurned(layout, look, font);
    });
    const RotatedPlacementF p = CalcRotatedPlacementF(look.angle, extent.width(), extent.height());
    return {Round(p.dx * k.x), Round(p.dy * k.y), Round(p.width * k.x), Round(p.height * k.y)};
}

QRect CoverTextBox(const CoverTextLook &look, const QPoint &origin, const TextScale &scale)
{
    if (look.angle == 0)
        return QRect(origin, CoverTextUprightSize(look, scale));
    const RotatedPlacement p = CoverTextTurnedBox(look, scale);
    return QRect(origin, QSize(p.width, p.height));
}

void DrawCoverText(QPainter &painter, const CoverTextLook &look, const QRect &box, const TextScale &scale,
                   const TextPens &pens)
{
    if (box.isEmpty())
        return;
    const QFont font = LayoutFont(look);
    const LayoutScale k = ScaleOf(look, font, scale);
    painter.save();
    // Nothing leaves the box: not the shifted copies of raised text, not an italic
    // overhang, not a turned caption wider than a fixed box.
    painter.setClipRect(box, Qt::IntersectClip);
    if (!look.transparent)
        painter.fillRect(box, look.background);
    painter.setFont(font);
    painter.setBrush(Qt::NoBrush);
    if (look.style == CoverTextLook::Style::Raised || look.style == CoverTextLook::Style::Recessed) {
        const bool raised = look.style == CoverTextLook::Style::Raised;
        painter.setPen(raised ? pens.shadow : pens.highlight);
        DrawCaption(painter, look, box.translated(1, 1), font, k);
        painter.setPen(raised ? pens.highlight : pens.shadow);
        DrawCaption(painter, look, box.translated(-1, -1), font, k);
    }
    painter.setPen(pens.enabled ? look.color : pens.disabledText);
    DrawCaption(painter, look, box, font, k);
    painter.restore();
}
