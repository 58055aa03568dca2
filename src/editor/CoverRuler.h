#pragma once

#include <QWidget>

#include <vector>

// One tick of a ruler: its place in the ruler's pixels, whether it is a whole unit (with
// its number) or a part of one.
struct RulerTick
{
    int pixel;
    bool major;
    int number;
};

// The ticks of a ruler length pixels long whose 0 lies at origin, at pixelsPerUnit, with
// parts of the unit as small as they stay at least 4 pixels apart (of 2, 4, 8 or 10
// parts: tenths for centimetres, eighths for inches).
std::vector<RulerTick> RulerTicks(double origin, double pixelsPerUnit, int length, bool inches);

// A ruler along the top or left of a cover panel, in the unit, with the pointer's place
// marked.
class CoverRuler : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Thickness = 18;

    CoverRuler(Qt::Orientation orientation, QWidget *parent);

    // Where the cover's 0 lies in the ruler's pixels, the pixels of one inch at true
    // size, and the unit.
    void setScale(double origin, double pixelsPerInch, bool inches);
    // The pointer's place in the ruler's pixels; a negative one hides the mark.
    void setPointer(int pixel);
    int pointer() const { return m_pointer; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Qt::Orientation m_orientation;
    double m_origin = 0;
    double m_pixelsPerInch = 72;
    bool m_inches = false;
    int m_pointer = -1;
};
