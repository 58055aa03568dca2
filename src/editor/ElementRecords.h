#pragma once

#include <QString>
#include <QStringList>

#include "document/CoverDocument.h"

class CoverView;
class EditorContext;
class QWidget;
class PictureElement;
class TextLabel;

// Between the element controls on the cover panels and the slot records of a cover
// document: the record of an element (which ModelBinding writes into the cover model at
// every change, and the clipboard copies), building elements after an open, a paste or
// an undo.
//
// An element built from a slot remembers the slot it came from. Whatever the element
// still holds as it was built is written back with the stored bytes (a system colour,
// a screen font size that is not the true size at the zoom, centimetres that are not
// exactly the inches times 2.54), so opening a cover and saving it again gives the same
// record; whatever was changed since is written from the element.

// --- covers ----------------------------------------------------------------------------

// The stored cover kind of a panel: pnlInsideCover 1, pnlBackCover 3, any other 0.
quint8 CoverOfPanel(const CoverView &covers, const QWidget *panel);
// The panel of a stored cover kind: 1 pnlInsideCover, 3 pnlBackCover, any other value
// pnlFrontCover.
QWidget *PanelOfCover(const CoverView &covers, int kind);

// Whether the font list used for printing holds exactly this family name (case
// matters). Print and PDF output use the fonts installed for the screen, so this is
// the same list whether or not a printer is usable.
bool PrinterFontExists(const QString &name);

// --- one element -----------------------------------------------------------------------

// Fill one slot from an element. Nothing happens (false) when there is no element or
// it is hidden; the slot is then left as it was.
bool TextElementToSlot(const TextLabel *element, const CoverView &covers, TextSlotRecord &slot);
bool ImageElementToSlot(const PictureElement *element, const CoverView &covers, ImageSlotRecord &slot);

// A new, shown text element on the panel of the slot's cover, built from the slot (take
// it through Sanitized first when it comes from outside). The font keeps its stored
// name even when no such font is installed: it is drawn with the closest face and
// saved under its own name. The caller puts it into a table slot.
TextLabel *TextElementFromSlot(const TextSlotRecord &slot, const CoverView &covers);

// Gives an existing element the values of a slot (moving it to the slot's cover), as a
// new element built from it would have them; the element then writes the slot back as
// given. A picture is given them only when it shows the same file (false: build it
// anew); a spread over front and inside keeps the panel of the tab that shows it.
void ApplyTextSlot(TextLabel *element, const TextSlotRecord &slot, const CoverView &covers);
bool ApplyImageSlot(PictureElement *element, const ImageSlotRecord &slot, const CoverView &covers);

// A new, shown picture element built from the slot. Its picture is loaded from the
// stored path, or else from the folder of coverFileName (the file-name part of the
// stored path there), which then becomes its path. When neither can be read, the
// element keeps its place, size, fit and reference and shows a placeholder; found is
// then false. When a file is there but refused (damaged, too large, not a regular file),
// refusal gets the loader's message, which the placeholder shows too; it stays empty
// when no file is there.
PictureElement *ImageElementFromSlot(const ImageSlotRecord &slot, const CoverView &covers,
                                       const QString &coverFileName, bool *found = nullptr,
                                       QString *refusal = nullptr);

// --- the whole cover set ---------------------------------------------------------------

// Builds the elements of `document` into the (empty) tables: pictures first, their
// stacking restored, then the texts above them. Stored values are sanitized first.
// Returns the stored names of the pictures that could not be found, in slot order;
// refused gets the loader's messages of those that are there but cannot be shown.
QStringList LoadDocument(EditorContext &editor, const CoverDocument &document,
                         const QString &coverFileName, QStringList *refused = nullptr);

// The one message after opening for the pictures not shown: those not found ("could not
// be found") and those refused, each with its loader's message. Empty when both are.
QString UnshownPicturesMessage(const QStringList &missing, const QStringList &refused);

// Stacks the elements of each cover panel as the print-out does (RestackPanel).
void RestoreImageStacking(EditorContext &editor);

// Stacks the elements of one panel as the print-out lays them down: a picture spread
// over front and inside lowest, then the other pictures by Order (larger in front, a
// negative rank stays where slot order puts it, equal ones in slot order), then every
// text in its present order. Other widgets keep their places, except that the spine
// lines and then the handle stay on top. Restacks nothing when the order holds already.
void RestackPanel(EditorContext &editor, QWidget *panel);
void RestackCovers(EditorContext &editor);
