#pragma once

#include <QDoubleSpinBox>

// A number box whose step may be negative: with a negative increment its up arrow
// (button, key or wheel) lowers the value. The Y position box counts down the cover, so
// that its up arrow moves an element up. The size of the step stays Qt's singleStep,
// which the unit sets.
class TWinSpinEdit : public QDoubleSpinBox
{
    Q_OBJECT
public:
    using QDoubleSpinBox::QDoubleSpinBox;

    bool stepsDown() const { return m_down; }
    // True: each step up lowers the value by singleStep.
    void setStepsDown(bool down) { m_down = down; }

    void stepBy(int steps) override { QDoubleSpinBox::stepBy(m_down ? -steps : steps); }

protected:
    StepEnabled stepEnabled() const override
    {
        const StepEnabled base = QDoubleSpinBox::stepEnabled();
        if (!m_down)
            return base;
        StepEnabled swapped;
        if (base & StepUpEnabled)
            swapped |= StepDownEnabled;
        if (base & StepDownEnabled)
            swapped |= StepUpEnabled;
        return swapped;
    }

private:
    bool m_down = false;
};
