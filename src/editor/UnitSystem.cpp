#include "editor/UnitSystem.h"

#include <QCoreApplication>
#include <QDoubleSpinBox>

#include "common/CoverGeometry.h"

UnitSystem::UnitSystem(QObject *parent)
    : QObject(parent)
{
}

namespace {
// After the number, so that a length never stands without its unit.
QString UnitSuffix(bool inches)
{
    return inches ? QCoreApplication::translate("UnitSystem", " in") : QCoreApplication::translate("UnitSystem", " cm");
}
} // namespace

void UnitSystem::setUnitInches(bool inches)
{
    m_unitIsCm = !inches;
    emit unitChanged(inches);
    const TLengthSpinFormat format = LengthSpinFormat(inches);
    for (const QPointer<QDoubleSpinBox> &spin : std::as_const(m_lengthSpins)) {
        if (!spin)
            continue;
        spin->setDecimals(format.decimals);
        spin->setSingleStep(format.step);
        spin->setSuffix(UnitSuffix(inches));
    }
}

void UnitSystem::registerLengthSpinBox(QDoubleSpinBox *spin)
{
    if (!spin || m_lengthSpins.contains(spin))
        return;
    m_lengthSpins.append(spin);
    const TLengthSpinFormat format = LengthSpinFormat(!m_unitIsCm);
    spin->setDecimals(format.decimals);
    spin->setSingleStep(format.step);
    spin->setSuffix(UnitSuffix(!m_unitIsCm));
}

int UnitSystem::lengthSpinBoxCount() const
{
    // Destroyed boxes stay listed as null pointers: three registered and one deleted gives 2.
    int n = 0;
    for (const QPointer<QDoubleSpinBox> &spin : m_lengthSpins)
        n += spin ? 1 : 0;
    return n;
}
