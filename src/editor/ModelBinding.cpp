#include "editor/ModelBinding.h"

#include <QPointer>

#include <functional>

#include "common/MivoraError.h"
#include "common/ScreenMetrics.h"
#include "common/Units.h"
#include "editor/DiscLabelPanel.h"
#include "editor/EditorContext.h"
#include "editor/ElementRecords.h"
#include "elements/PictureElement.h"
#include "elements/TextLabel.h"
#include "pictures/Picture.h"

ModelBinding::ModelBinding(EditorContext &editor)
    : QObject(&editor), m_editor(editor)
{
    connect(&editor.elements(), &ElementStore::elementAdded, this, &ModelBinding::bind);
    connect(&editor.selection(), &Selection::selectionChanged, this, &ModelBinding::writeSelection);
    const CoverModel *model = &editor.model();
    connect(model, &CoverModel::slotAdded, this, &ModelBinding::rebuild);
    connect(model, &CoverModel::slotChanged, this, &ModelBinding::rebuild);
    connect(model, &CoverModel::slotRemoved, this, &ModelBinding::drop);
    connect(model, &CoverModel::restacked, this, &ModelBinding::showStacking);
}

namespace {
struct Writing
{
    explicit Writing(int &count) : count(count) { ++count; }
    ~Writing() { --count; }
    int &count;
};
} // namespace

namespace {
// The label's centre, inches from its panel's corner.
QPointF DiscCentreInches(const CoverView &covers)
{
    const auto *panel = qobject_cast<const DiscLabelPanel *>(covers.pnlDiscLabel());
    const double half = (panel ? panel->discSize().outerMm : DiscSize().outerMm) / 25.4 / 2;
    return {half, half};
}
} // namespace

void ModelBinding::rebuildOnDisc(SlotRef ref)
{
    ElementStore &store = m_editor.elements();
    const CoverModel &model = m_editor.model();
    const CoverView &covers = m_editor.covers();
    // Without the label's panel (a window without it) the label has no views.
    if (!covers.pnlDiscLabel())
        return;
    if (ref.table == SlotRef::DiscText) {
        const DiscText stored = model.discText(ref.slot);
        TextSlotRecord slot = Sanitized(stored.text);
        slot.Cover = quint8(CoverView::DiscKind); // its panel; the record keeps its own
        slot.ArrayIndex = ref.slot;
        const RingPath ring = SanitizedRing(stored.ring);
        if (auto *e = qobject_cast<TextLabel *>(store.ElementOf(ref)); e && !e->isHidden()) {
            applying(e, [&] {
                ApplyTextSlot(e, slot, covers);
                e->setRingPath(ring, DiscCentreInches(covers));
                return true;
            });
            return;
        }
        drop(ref);
        TextLabel *e = TextElementFromSlot(slot, covers);
        e->setRingPath(ring, DiscCentreInches(covers));
        if (store.AddDiscText(e, ref.slot) < 0)
            delete e;
    } else {
        const DiscPicture stored = model.discPicture(ref.slot);
        ImageSlotRecord slot = Sanitized(stored.picture);
        slot.Cover = quint8(CoverView::DiscKind);
        slot.FitStyle = 0;
        slot.ArrayIndex = ref.slot;
        if (stored.fitLabel) {
            // Covers the label's square, its proportions kept, as on paper.
            TPicture probe(ScreenMetrics::pixelsPerInch());
            QSizeF pixels;
            try {
                probe.LoadFromFile(slot.ImageFileName);
                pixels = QSizeF(probe.naturalSize());
            } catch (const MivoraError &) {
            }
            const auto *panel = qobject_cast<const DiscLabelPanel *>(covers.pnlDiscLabel());
            const double side = (panel ? panel->discSize().outerMm : DiscSize().outerMm) / 25.4;
            const QRectF r = FillDiscSquare(pixels, side);
            slot.XPosInches = float(r.x());
            slot.YPosInches = float(r.y());
            slot.WidthInches = float(r.width());
            slot.HeightInches = float(r.height());
            slot.XPosCm = InchesToCm(slot.XPosInches);
            slot.YPosCm = InchesToCm(slot.YPosInches);
            slot.WidthCm = InchesToCm(slot.WidthInches);
            slot.HeightCm = InchesToCm(slot.HeightInches);
        }
        if (auto *e = qobject_cast<PictureElement *>(store.ElementOf(ref)); e && !e->isHidden()) {
            if (applying(e, [&] { return ApplyImageSlot(e, slot, covers); }))
                return;
        }
        drop(ref);
        PictureElement *e = ImageElementFromSlot(slot, covers, model.fileName());
        if (store.AddDiscImage(e, ref.slot) < 0)
            delete e;
    }
}

void ModelBinding::rebuild(SlotRef ref)
{
    if (m_writing)
        return;
    if (ref.onDisc()) {
        rebuildOnDisc(ref);
        return;
    }
    ElementStore &store = m_editor.elements();
    const CoverModel &model = m_editor.model();
    // Taken before an old element goes, which empties the slot.
    const TextSlotRecord text = model.text(ref.slot);
    const ImageSlotRecord image = model.image(ref.slot);
    // A shown element takes the values in place, keeping its picture and its place in
    // the selection; the element then writes its record back (the sanitized form).
    if (ref.table == SlotRef::Text) {
        TextSlotRecord slot = Sanitized(text);
        slot.ArrayIndex = ref.slot;
        if (TextLabel *e = store.TextElement(ref.slot); e && !e->isHidden()) {
            applying(e, [&] {
                ApplyTextSlot(e, slot, m_editor.covers());
                return true;
            });
            return;
        }
        drop(ref);
        TextLabel *e = TextElementFromSlot(slot, m_editor.covers());
        if (store.AddText(e, ref.slot) < 0)
            delete e;
    } else {
        ImageSlotRecord slot = Sanitized(image);
        slot.ArrayIndex = ref.slot;
        if (PictureElement *e = store.ImageElement(ref.slot); e && !e->isHidden()) {
            if (applying(e, [&] { return ApplyImageSlot(e, slot, m_editor.covers()); }))
                return;
        }
        drop(ref);
        PictureElement *e = ImageElementFromSlot(slot, m_editor.covers(), model.fileName());
        if (store.AddImage(e, ref.slot) < 0)
            delete e;
    }
}

bool ModelBinding::applying(QWidget *element, const std::function<bool()> &apply)
{
    {
        // The values arrive one by one; the model hears of the element once they all
        // have.
        const Writing quiet(m_applying);
        if (!apply())
            return false;
    }
    writeElement(element);
    return true;
}

void ModelBinding::drop(SlotRef ref)
{
    if (m_writing)
        return;
    ElementStore &store = m_editor.elements();
    QWidget *old = store.ElementOf(ref);
    if (old) {
        const Writing quiet(m_writing);
        store.Remove(old);
    }
}

void ModelBinding::bind(QWidget *element)
{
    auto *e = qobject_cast<CoverElement *>(element);
    if (!e)
        return;
    connect(e, &CoverElement::valuesChanged, this, &ModelBinding::writeElement);
    const SlotRef ref = m_editor.elements().RefOf(e);
    // Its slot cannot have been given to another element while it was in it. (QWidget
    // says destroyed while the tables still point at it, as a plain QWidget by then, so
    // they are not asked.)
    connect(e, &QObject::destroyed, this, [this, ref] {
        const Writing quiet(m_writing);
        m_editor.model().clearSlot(ref);
    });
    writeElement(e);
    // Its record's place in the stacking is known now; the widget takes it.
    RestackPanel(m_editor, e->parentWidget());
}

void ModelBinding::writeElement(QWidget *element)
{
    if (m_applying)
        return;
    const ElementStore &store = m_editor.elements();
    CoverModel &model = m_editor.model();
    const Writing quiet(m_writing);
    const SlotRef ref = store.RefOf(element);
    if (ref.table == SlotRef::DiscText) {
        auto *text = static_cast<TextLabel *>(element);
        DiscText stored = model.discText(ref.slot);
        TextSlotRecord record;
        if (text->Caption().isEmpty() || !TextElementToSlot(text, m_editor.covers(), record)) {
            model.setDiscText(ref.slot, {});
            return;
        }
        // The label's own values stay as stored: its Cover and ArrayIndex are not its
        // panel's, and a text along the ring keeps the place it has (its pixels are the
        // ring's).
        const bool isNew = stored.text.isEmpty();
        record.Cover = isNew ? quint8(CoverKind::Front) : stored.text.Cover;
        record.ArrayIndex = isNew ? ref.slot : stored.text.ArrayIndex;
        if (!isNew && text->followsRing()) {
            record.XPosCm = stored.text.XPosCm;
            record.YPosCm = stored.text.YPosCm;
            record.XPosInches = stored.text.XPosInches;
            record.YPosInches = stored.text.YPosInches;
        }
        stored.text = record;
        stored.ring = text->ringPath();
        model.setDiscText(ref.slot, stored);
        return;
    }
    if (ref.table == SlotRef::DiscImage) {
        auto *picture = static_cast<PictureElement *>(element);
        DiscPicture stored = model.discPicture(ref.slot);
        ImageSlotRecord record;
        if (picture->ImageFileName().isEmpty() || !ImageElementToSlot(picture, m_editor.covers(), record)) {
            model.setDiscPicture(ref.slot, {});
            return;
        }
        const bool isNew = stored.picture.isEmpty();
        record.Cover = isNew ? quint8(CoverKind::Front) : stored.picture.Cover;
        record.ArrayIndex = isNew ? ref.slot : stored.picture.ArrayIndex;
        record.FitStyle = isNew ? quint8(0) : stored.picture.FitStyle; // not used on the label
        if (!isNew && stored.fitLabel) {
            // Placed by its fit: the stored place and size stay.
            record.XPosCm = stored.picture.XPosCm;
            record.YPosCm = stored.picture.YPosCm;
            record.XPosInches = stored.picture.XPosInches;
            record.YPosInches = stored.picture.YPosInches;
            record.WidthCm = stored.picture.WidthCm;
            record.HeightCm = stored.picture.HeightCm;
            record.WidthInches = stored.picture.WidthInches;
            record.HeightInches = stored.picture.HeightInches;
        }
        stored.picture = record;
        model.setDiscPicture(ref.slot, stored);
        return;
    }
    if (auto *text = qobject_cast<TextLabel *>(element)) {
        const int slot = text->ArrayIndex();
        if (store.TextElement(slot) != text)
            return;
        TextSlotRecord record;
        if (!text->Caption().isEmpty() && TextElementToSlot(text, m_editor.covers(), record))
            model.setText(slot, record);
        else
            model.setText(slot, {});
    } else if (auto *picture = qobject_cast<PictureElement *>(element)) {
        const int slot = picture->ArrayIndex();
        if (store.ImageElement(slot) != picture)
            return;
        ImageSlotRecord record;
        if (!picture->ImageFileName().isEmpty() && ImageElementToSlot(picture, m_editor.covers(), record))
            model.setImage(slot, record);
        else
            model.setImage(slot, {});
    }
}

void ModelBinding::showStacking(int panel)
{
    const CoverView &covers = m_editor.covers();
    QWidget *widget = panel == 0                        ? covers.pnlFrontCover()
                      : panel == 1                      ? covers.pnlInsideCover()
                      : panel == CoverModel::DiscPanel ? covers.pnlDiscLabel()
                                                        : covers.pnlBackCover();
    RestackPanel(m_editor, widget);
}

void ModelBinding::writeSelection()
{
    const ElementStore &store = m_editor.elements();
    QList<SlotRef> refs;
    for (QWidget *w : m_editor.selection().SelectedElements()) {
        if (const SlotRef ref = store.RefOf(w); ref.isValid())
            refs.append(ref);
    }
    m_editor.model().setSelection(refs);
}

namespace {
template <typename Record>
void setAxis(Record &r, Qt::Orientation axis, float value, bool cm)
{
    float &inches = axis == Qt::Horizontal ? r.XPosInches : r.YPosInches;
    float &centimetres = axis == Qt::Horizontal ? r.XPosCm : r.YPosCm;
    // As CoverElement's setters: the unit typed is kept, the other derived from it.
    if (cm) {
        centimetres = value;
        inches = CmToInches(value);
    } else {
        inches = value;
        centimetres = InchesToCm(value);
    }
}
// A slot's record, on a cover or on the label, and writing it back (a label element keeps
// its ring; a label picture given a place or size of its own is no longer fitted).
TextSlotRecord textOf(const CoverModel &model, SlotRef ref)
{
    return ref.table == SlotRef::DiscText ? model.discText(ref.slot).text : model.text(ref.slot);
}

void setTextOf(CoverModel &model, SlotRef ref, const TextSlotRecord &r)
{
    if (ref.table == SlotRef::DiscText) {
        DiscText t = model.discText(ref.slot);
        t.text = r;
        model.setDiscText(ref.slot, t);
    } else {
        model.setText(ref.slot, r);
    }
}

ImageSlotRecord imageOf(const CoverModel &model, SlotRef ref)
{
    return ref.table == SlotRef::DiscImage ? model.discPicture(ref.slot).picture : model.image(ref.slot);
}

void setImageOf(CoverModel &model, SlotRef ref, const ImageSlotRecord &r, bool placed)
{
    if (ref.table == SlotRef::DiscImage) {
        DiscPicture p = model.discPicture(ref.slot);
        p.picture = r;
        if (placed)
            p.fitLabel = false;
        model.setDiscPicture(ref.slot, p);
    } else {
        model.setImage(ref.slot, r);
    }
}

// A text along the label's ring stands where its ring puts it.
bool placedByRing(const CoverModel &model, SlotRef ref)
{
    return ref.table == SlotRef::DiscText && model.discText(ref.slot).ring.side != RingSide::Straight;
}

void backOnRing(QWidget *element)
{
    if (auto *text = qobject_cast<TextLabel *>(element))
        text->placeOnRing();
}
} // namespace

bool SetPlaceInModel(EditorContext &editor, QWidget *element, Qt::Orientation axis, float value, bool cm)
{
    const SlotRef ref = editor.elements().RefOf(element);
    CoverModel &model = editor.model();
    if (!model.isFilled(ref))
        return false;
    if (placedByRing(model, ref)) {
        backOnRing(element);
        return true;
    }
    if (ref.isText()) {
        TextSlotRecord r = textOf(model, ref);
        setAxis(r, axis, value, cm);
        setTextOf(model, ref, r);
    } else {
        ImageSlotRecord r = imageOf(model, ref);
        if (r.FitStyle == fsFrontInside)
            return true; // stays over both covers from their corner, where it prints
        setAxis(r, axis, value, cm);
        setImageOf(model, ref, r, true);
    }
    return true;
}

bool SetCaptionInModel(EditorContext &editor, QWidget *element, const QString &caption)
{
    if (caption.isEmpty())
        return false;
    return EditTextInModel(editor, element, [&caption](TextSlotRecord &r) { r.Text = caption; });
}

bool EditTextInModel(EditorContext &editor, QWidget *element, const std::function<void(TextSlotRecord &)> &edit)
{
    const SlotRef ref = editor.elements().RefOf(element);
    CoverModel &model = editor.model();
    if (!ref.isText() || !model.isFilled(ref))
        return false;
    TextSlotRecord r = textOf(model, ref);
    edit(r);
    if (r.isEmpty())
        return false;
    setTextOf(model, ref, r);
    return true;
}

bool EditImageInModel(EditorContext &editor, QWidget *element, const std::function<void(ImageSlotRecord &)> &edit)
{
    const SlotRef ref = editor.elements().RefOf(element);
    CoverModel &model = editor.model();
    if (ref.isText() || !model.isFilled(ref))
        return false;
    const ImageSlotRecord before = imageOf(model, ref);
    ImageSlotRecord r = before;
    edit(r);
    if (r.ImageFileName != before.ImageFileName)
        return false;
    const bool placed = r.XPosInches != before.XPosInches || r.YPosInches != before.YPosInches
                        || r.WidthInches != before.WidthInches || r.HeightInches != before.HeightInches;
    setImageOf(model, ref, r, placed);
    return true;
}

bool SetSizeInModel(EditorContext &editor, QWidget *element, Qt::Orientation dimension, float inches)
{
    // As the picture's setters: the inches given, the centimetres derived. A spread keeps
    // the size of the covers it lies over.
    return EditImageInModel(editor, element, [dimension, inches](ImageSlotRecord &r) {
        if (r.FitStyle == fsFrontInside)
            return;
        (dimension == Qt::Horizontal ? r.WidthInches : r.HeightInches) = inches;
        (dimension == Qt::Horizontal ? r.WidthCm : r.HeightCm) = InchesToCm(inches);
    });
}

bool SetPixelBoundsInModel(EditorContext &editor, QWidget *element, const QRect &bounds)
{
    auto *e = qobject_cast<CoverElement *>(element);
    const SlotRef ref = editor.elements().RefOf(element);
    CoverModel &model = editor.model();
    if (!e || !model.isFilled(ref))
        return false;
    const QRect now = element->geometry();
    const int ppi = ScreenMetrics::pixelsPerInch();
    const float zoom = e->placementZoom();
    const auto take = [&](int pixels, float &inches, float &centimetres) {
        inches = ScreenPixelsToInches(pixels, ppi, zoom);
        centimetres = InchesToCm(inches);
    };
    const auto place = [&](auto &r) {
        if (bounds.x() != now.x())
            take(bounds.x(), r.XPosInches, r.XPosCm);
        if (bounds.y() != now.y())
            take(bounds.y(), r.YPosInches, r.YPosCm);
    };
    if (placedByRing(model, ref)) {
        backOnRing(element);
        return true;
    }
    if (ref.isText()) {
        TextSlotRecord r = textOf(model, ref);
        place(r);
        setTextOf(model, ref, r);
        if (element->size() != bounds.size())
            element->resize(bounds.size());
    } else {
        ImageSlotRecord r = imageOf(model, ref);
        // A picture over front and inside prints from the covers' corner at their size,
        // whatever its record says: the handle does not move it off there.
        if (r.FitStyle == fsFrontInside)
            return true;
        place(r);
        if (bounds.width() != now.width())
            take(bounds.width(), r.WidthInches, r.WidthCm);
        if (bounds.height() != now.height())
            take(bounds.height(), r.HeightInches, r.HeightCm);
        setImageOf(model, ref, r, true);
    }
    return true;
}

bool SetPixelBoundsOnElement(QWidget *element, const QRect &bounds)
{
    auto *e = qobject_cast<CoverElement *>(element);
    if (!e)
        return false;
    const QPointer<CoverElement> alive(e);
    const QRect now = element->geometry();
    const int ppi = ScreenMetrics::pixelsPerInch();
    const float zoom = e->placementZoom();
    if (bounds.x() != now.x())
        e->setXPosInches(ScreenPixelsToInches(bounds.x(), ppi, zoom));
    if (alive && bounds.y() != now.y())
        e->setYPosInches(ScreenPixelsToInches(bounds.y(), ppi, zoom));
    if (auto *picture = qobject_cast<PictureElement *>(alive.data())) {
        if (bounds.width() != now.width())
            picture->setWidthInches(ScreenPixelsToInches(bounds.width(), ppi, zoom));
        if (alive && bounds.height() != now.height())
            picture->setHeightInches(ScreenPixelsToInches(bounds.height(), ppi, zoom));
    } else if (alive && element->size() != bounds.size()) {
        element->resize(bounds.size());
    }
    return true;
}

void ApplyCoverSet(EditorContext &editor, const CoverDocument &document)
{
    editor.model().setDocument(document);
    RestackCovers(editor);
    editor.RefitFrontInside();
}

bool EditRingInModel(EditorContext &editor, QWidget *element, const std::function<void(RingPath &)> &edit)
{
    const SlotRef ref = editor.elements().RefOf(element);
    CoverModel &model = editor.model();
    if (ref.table != SlotRef::DiscText || !model.isFilled(ref))
        return false;
    DiscText t = model.discText(ref.slot);
    edit(t.ring);
    t.ring = SanitizedRing(t.ring);
    model.setDiscText(ref.slot, t);
    return true;
}

bool FitToLabelInModel(EditorContext &editor, QWidget *element)
{
    const SlotRef ref = editor.elements().RefOf(element);
    CoverModel &model = editor.model();
    if (ref.table != SlotRef::DiscImage || !model.isFilled(ref))
        return false;
    DiscPicture p = model.discPicture(ref.slot);
    p.fitLabel = true;
    model.setDiscPicture(ref.slot, p);
    return true;
}
