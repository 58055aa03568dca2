#include "editor/DiscLabelPanel.h"

#include <QPainter>
#include <QRegion>

namespace {
// The cut circles, over the elements and transparent for the mouse.
class DiscCutLines : public QWidget
{
public:
    explicit DiscCutLines(DiscLabelPanel *panel) : QWidget(panel), m_panel(panel)
    {
        setObjectName(QStringLiteral("DiscCutLines"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::black, 1));
        // Half a pixel in, so that the whole line lies on the panel.
        const auto inset = [](QRectF r) { return r.adjusted(0.5, 0.5, -0.5, -0.5); };
        p.drawEllipse(inset(m_panel->outerCircle()));
        p.drawEllipse(m_panel->holeCircle().adjusted(-0.5, -0.5, 0.5, 0.5));
    }

private:
    DiscLabelPanel *m_panel;
};
} // namespace

DiscLabelPanel::DiscLabelPanel(QWidget *parent)
    : QWidget(parent), m_cuts(new DiscCutLines(this))
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    m_cuts->show();
}

void DiscLabelPanel::setDiscSize(const DiscSize &size)
{
    if (!IsValidDiscSize(size) || size == m_size)
        return;
    m_size = size;
    cutToRing();
}

QRectF DiscLabelPanel::outerCircle() const
{
    return QRectF(rect());
}

QRectF DiscLabelPanel::holeCircle() const
{
    const QRectF outer = outerCircle();
    const double side = outer.width() * m_size.holeMm / m_size.outerMm;
    QRectF hole(0, 0, side, side);
    hole.moveCenter(outer.center());
    return hole;
}

void DiscLabelPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    cutToRing();
}

void DiscLabelPanel::cutToRing()
{
    m_cuts->setGeometry(rect());
    // The mask cuts the children too, on screen as the ring cuts them on paper, and
    // leaves clicks outside the ring to the sheet.
    const QRegion outer(rect(), QRegion::Ellipse);
    const QRegion hole(holeCircle().toAlignedRect(), QRegion::Ellipse);
    setMask(outer.subtracted(hole));
    m_cuts->raise();
    update();
}
