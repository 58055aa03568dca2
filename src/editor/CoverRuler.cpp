#include "editor/CoverRuler.h"

#include <QPainter>

#include <cmath>

std::vector<RulerTick> RulerTicks(double origin, double pixelsPerUnit, int length, bool inches)
{
    std::vector<RulerTick> ticks;
    if (!(pixelsPerUnit > 0) || length <= 0)
        return ticks;
    static constexpr int InchParts[] = {8, 4, 2};
    static constexpr int CmParts[] = {10, 2};
    int parts = 1;
    const auto finest = [&](const auto &choices) {
        for (int p : choices) {
            if (pixelsPerUnit / p >= 4) {
                parts = p;
                return;
            }
        }
    };
    inches ? finest(InchParts) : finest(CmParts);
    const double step = pixelsPerUnit / parts;
    const long long first = static_cast<long long>(std::ceil(-origin / step));
    const long long last = static_cast<long long>(std::floor((length - 1 - origin) / step));
    for (long long i = first; i <= last; ++i) {
        const bool major = i % parts == 0;
        ticks.push_back({int(std::lround(origin + double(i) * step)), major, major ? int(i / parts) : 0});
    }
    return ticks;
}

CoverRuler::CoverRuler(Qt::Orientation orientation, QWidget *parent)
    : QWidget(parent), m_orientation(orientation)
{
    setAccessibleName(orientation == Qt::Horizontal ? tr("Horizontal ruler") : tr("Vertical ruler"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CoverRuler::setScale(double origin, double pixelsPerInch, bool inches)
{
    if (origin == m_origin && pixelsPerInch == m_pixelsPerInch && inches == m_inches)
        return;
    m_origin = origin;
    m_pixelsPerInch = pixelsPerInch;
    m_inches = inches;
    update();
}

void CoverRuler::setPointer(int pixel)
{
    if (pixel == m_pointer)
        return;
    m_pointer = pixel;
    update();
}

void CoverRuler::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Base));
    const bool across = m_orientation == Qt::Horizontal;
    const int length = across ? width() : height();
    const int depth = across ? height() : width();
    const double perUnit = m_inches ? m_pixelsPerInch : m_pixelsPerInch / 2.54;
    p.setPen(palette().color(QPalette::Text));
    QFont f = font();
    f.setPixelSize(std::max(7, depth / 2 - 1));
    p.setFont(f);
    for (const RulerTick &t : RulerTicks(m_origin, perUnit, length, m_inches)) {
        const int tick = t.major ? depth : depth / 4;
        if (across) {
            p.drawLine(t.pixel, depth - tick, t.pixel, depth - 1);
            if (t.major)
                p.drawText(t.pixel + 2, f.pixelSize(), QString::number(t.number));
        } else {
            p.drawLine(depth - tick, t.pixel, depth - 1, t.pixel);
            if (t.major)
                p.drawText(1, t.pixel + f.pixelSize() + 1, QString::number(t.number));
        }
    }
    // The edge toward the cover, and the pointer's place.
    if (across)
        p.drawLine(0, depth - 1, length - 1, depth - 1);
    else
        p.drawLine(depth - 1, 0, depth - 1, length - 1);
    if (m_pointer >= 0) {
        p.setPen(QColor(230, 0, 160));
        if (across)
            p.drawLine(m_pointer, 0, m_pointer, depth - 1);
        else
            p.drawLine(0, m_pointer, depth - 1, m_pointer);
    }
}
