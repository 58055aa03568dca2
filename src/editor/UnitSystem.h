#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QDoubleSpinBox;

// The unit lengths are shown in, and the spin boxes that show lengths.
class UnitSystem : public QObject
{
    Q_OBJECT
public:
    explicit UnitSystem(QObject *parent = nullptr);

    // Centimetres until the stored unit is applied at the first activation (the Cm
    // item starts checked), although the print settings start in inches.
    bool unitIsCm() const { return m_unitIsCm; }
    bool unitIsInches() const { return !m_unitIsCm; }
    // Sets the unit and gives every registered length spin box its decimals and step;
    // emits unitChanged every time (the print settings follow it).
    void setUnitInches(bool inches);
    // A spin box that shows a length; it gets the format of the current unit at once
    // and at every switch. Only a guarded pointer is kept: the page owns the box.
    void registerLengthSpinBox(QDoubleSpinBox *spin);
    int lengthSpinBoxCount() const;

signals:
    void unitChanged(bool inches);

private:
    QList<QPointer<QDoubleSpinBox>> m_lengthSpins;
    bool m_unitIsCm = true;
};
