/*
 * Finds the cover panel in view, empties the element tables and keeps the length spin boxes on the
 * current unit. Registering a box formats it at once and remembers it, so that a later unit switch
 * reaches it too. Deselecting goes to the plugged-in handler, or straight to the handle when there
 * is none.
 */
#include "editor/Workspace.h"

#include <QDoubleSpinBox>
#include <QTabWidget>

#include <utility>

#include "common/CoverGeometry.h"
#include "elements/VyxHandles.h"
#include "elements/VyxImageElement.h"
#include "elements/VyxRotateLabel.h"

Workspace::Workspace(QObject *parent)
    : QObject(parent)
{
}

QWidget *Workspace::ActiveCoverPanel() const
{
    if (!pagCover)
        return pnlFrontCover;
    // With no current tab the index is -1, which falls to the front panel too.
    switch (pagCover->currentIndex()) {
    case 1: return pnlInsideCover;
    case 2: return pnlBackCover;
    default: return pnlFrontCover;
    }
}

void Workspace::RemoveAllElements()
{
    // Emptied while its targets still exist, so that the handle is not left holding deleted
    // elements.
    if (SH)
        SH->ClearTargets();
    // The slots own the elements; one may have no panel (a picture that could not be
    // found), and the panels hold other widgets (spine lines, the rubber band) that stay.
    for (TVyxRotateLabel *&element : TextElements)
        delete std::exchange(element, nullptr);
    for (TVyxImageElement *&element : ImageElements)
        delete std::exchange(element, nullptr);
}

void Workspace::setUnitInches(bool inches)
{
    m_unitIsCm = !inches;
    PrintSettings.UseInches = inches;
    const TLengthSpinFormat format = LengthSpinFormat(inches);
    for (const QPointer<QDoubleSpinBox> &spin : std::as_const(m_lengthSpins)) {
        // A box destroyed since it was registered leaves a null entry.
        if (!spin)
            continue;
        // Fewer decimals make Qt round the box's value, so a switch can change it.
        spin->setDecimals(format.decimals);
        spin->setSingleStep(format.step);
    }
}

void Workspace::registerLengthSpinBox(QDoubleSpinBox *spin)
{
    if (!spin || m_lengthSpins.contains(spin))
        return;
    m_lengthSpins.append(spin);
    const TLengthSpinFormat format = LengthSpinFormat(!m_unitIsCm);
    spin->setDecimals(format.decimals);
    spin->setSingleStep(format.step);
}

int Workspace::lengthSpinBoxCount() const
{
    int n = 0;
    for (const QPointer<QDoubleSpinBox> &spin : m_lengthSpins)
        n += spin ? 1 : 0;
    return n;
}

void Workspace::SelectNone()
{
    if (selectNone) {
        selectNone();
        return;
    }
    if (SH && SH->HasTargets())
        SH->ClearTargets();
}
