#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

#include "common/CoverGeometry.h"
#include "document/CoverDocument.h"
#include "styles/DefaultStyles.h"
#include "wizard/WizardPlacement.h"

// The cover set the wizard's Finish builds, as a pure function of its fields, the style
// table, the unit and the screen's scale: no window, no element, no dialog. The wizard
// applies the result to the editor the way Open loads a document.

struct TWizardCoverInputs
{
    TWizardFields fields;
    DefaultStyleTable styles;
    bool inches = false; // the unit of the position boxes the placement rules name
    // The pixel rules (centring, "4 pixels below") are the screen's, at this scale.
    int pixelsPerInch = 96;
    float zoom = DefaultCoverZoom;
    TCoverDimensions dims = CoverDimensions();
    // Slots already holding an element: the new ones take the first free slots.
    std::array<bool, TextSlotCount> textTaken{};
    std::array<bool, ImageSlotCount> imageTaken{};
    // Why a picture file cannot be used (empty when it can); unset: every file can.
    std::function<QString(const QString &fileName)> pictureProblem;
    // The CD label's stock, for the texts along its ring.
    DiscSize disc;
};

struct TWizardCoverSet
{
    CoverDocument document; // only the slots the wizard fills; strings whole
    QStringList notPlaced;  // texts and pictures that found no free slot, in order
    QStringList unreadable; // one message per picture left out
    TWizardPlacementState state; // as the last text left it
};

// Every text of WizardFinishActions with its style's font, colours and angle at its
// placed position, every picture fitted to exactly its cover's size.
//
// A text's position follows TextPlacementSteps on the screen's pixels, with the text's
// unturned extent as the renderer measures it at pixelsPerInch and zoom. Each axis is
// stored as the step that set it last gives it: a position box value as typed in the
// unit (1.6 cm, with the inches worked out from it), a pixel coordinate as the screen
// takes pixels back into true size, so the window shows each text exactly where the
// placement put it and a save stores that.
TWizardCoverSet BuildWizardCover(const TWizardCoverInputs &inputs);

// With fields.onDiscLabel, the CD label as well: the title along the top of the ring and
// the author along the bottom, each in its style, centred, just inside the outer edge
// (DiscWizardRadius), and the front picture fitted to the whole label when one was
// chosen and can be used.
//
// The radius of a wizard text along the ring: the title's baseline so far inside the
// outer edge that its capitals keep 3 mm clear of it, the author's (its glyphs hanging
// inwards) 3 mm inside the edge plus its descent; never closer to the hole than the
// text's size.
float DiscWizardRadius(RingSide side, int pointSize, const DiscSize &disc);

// The text slot of one wizard text at a pixel place, its values as the text panel gives
// a new element of that style.
TextSlotRecord WizardTextSlot(const QString &text, const DefaultStyleRecord &style, quint8 cover, float zoom);

// The picture slot of a fit box item (1 front, 2 inside, 4 back between the spines):
// at the cover's corner (the back: after the left spine), exactly the cover's size.
ImageSlotRecord WizardPictureSlot(const QString &fileName, int fitIndex, float zoom,
                                  const TCoverDimensions &dims = CoverDimensions());
