#pragma once

#include <QObject>

#include <functional>

#include "common/DiscGeometry.h"
#include "model/CoverModel.h"

class EditorContext;
class QRect;
class QWidget;

// Keeps the cover model and the element controls, its views, in step.
//
// From the views: every change of an element's values is written into its slot's record
// at once (in the stored form, see ElementRecords.h), an element that goes empties its
// slot, and the stacking of each panel and the selection follow as they change.
// From the model: a slot that someone else writes (undo and redo put a whole state back)
// gets its element built anew from the record, and an emptied slot loses its element;
// pictures come from the decoded-picture cache, so none is decoded again.
// Made by the editor context.
class ModelBinding : public QObject
{
    Q_OBJECT
public:
    explicit ModelBinding(EditorContext &editor);

    // Writes one element's record (or an empty slot, for a hidden or empty element).
    void writeElement(QWidget *element);
    // Stacks a panel's elements as the model's list says.
    void showStacking(int panel);
    void writeSelection();

private:
    void bind(QWidget *element);
    // The model's slot changed by someone other than this binding.
    void rebuild(SlotRef ref);
    // The same for a slot of the CD label, whose views stand on its panel.
    void rebuildOnDisc(SlotRef ref);
    void drop(SlotRef ref);
    // Runs apply on an element without writing its intermediate values, then writes it;
    // false (nothing written) when apply could not give it the values.
    bool applying(QWidget *element, const std::function<bool()> &apply);

    // Set while this binding writes the model, whose signals then need no view change.
    int m_writing = 0;
    // Set while a record is applied to an element.
    int m_applying = 0;

    EditorContext &m_editor;
};

// Edits that write the model first; the element follows as its view. Each returns false,
// changing nothing, when the element has no filled slot (hidden, empty, not listed); the
// caller then sets the element itself.
// One axis of the place, in centimetres or inches, the other unit following as the
// element's setters derive it.
bool SetPlaceInModel(EditorContext &editor, QWidget *element, Qt::Orientation axis, float value, bool cm);
bool SetCaptionInModel(EditorContext &editor, QWidget *element, const QString &caption);
// Any change of a text's record (style, font, colours, angle); edit may not empty it.
bool EditTextInModel(EditorContext &editor, QWidget *element, const std::function<void(TextSlotRecord &)> &edit);
// Any change of a picture's record that keeps its file (its rank, its size).
bool EditImageInModel(EditorContext &editor, QWidget *element, const std::function<void(ImageSlotRecord &)> &edit);
// One dimension of a picture's size in inches, the centimetres derived.
bool SetSizeInModel(EditorContext &editor, QWidget *element, Qt::Orientation dimension, float inches);

// A move or resize made in pixels (the handle's drag or sizing, an arrow-key nudge): each
// axis and dimension that differs from the element's pixel bounds is taken into inches
// once, in extended precision (ScreenPixelsToInches), the centimetres derived; the
// others keep their stored values. A text's size is not stored: its element only takes
// the new pixel size.
bool SetPixelBoundsInModel(EditorContext &editor, QWidget *element, const QRect &bounds);
// The same for an element the model does not hold (not listed, hidden): through its own
// setters, from which it places itself. False for a widget that is no element.
bool SetPixelBoundsOnElement(QWidget *element, const QRect &bounds);

// On the CD label: a text's ring (side, radius, start angle or centred), and a picture
// fitted to the whole label. False for an element that is not one of the label's.
bool EditRingInModel(EditorContext &editor, QWidget *element, const std::function<void(RingPath &)> &edit);
bool FitToLabelInModel(EditorContext &editor, QWidget *element);

// Puts a whole cover set into the model (the wizard's, a template's): the views of the
// slots that differ are built or given their values, then stacked as the paper prints
// them, and a picture spread over front and inside shows its half of the tab shown.
void ApplyCoverSet(EditorContext &editor, const CoverDocument &document);
