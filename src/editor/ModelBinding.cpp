#include "editor/ModelBinding.h"

#include <QPointer>

#include <functional>

#include "common/ScreenMetrics.h"
#include "common/Units.h"
#include "editor/EditorContext.h"
#include "editor/ElementRecords.h"
#include "elements/VyxImageElement.h"
#include "elements/VyxRotateLabel.h"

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

void ModelBinding::rebuild(SlotRef ref)
{
    if (m_writing)
        return;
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
        if (TVyxRotateLabel *e = store.TextElement(ref.slot); e && !e->isHidden()) {
            applying(e, [&] {
                ApplyTextSlot(e, slot, m_editor.covers());
                return true;
            });
            return;
        }
        drop(ref);
        TVyxRotateLabel *e = TextElementFromSlot(slot, m_editor.covers());
        if (store.AddText(e, ref.slot) < 0)
            delete e;
    } else {
        ImageSlotRecord slot = Sanitized(image);
        slot.ArrayIndex = ref.slot;
        if (TVyxImageElement *e = store.ImageElement(ref.slot); e && !e->isHidden()) {
            if (applying(e, [&] { return ApplyImageSlot(e, slot, m_editor.covers()); }))
                return;
        }
        drop(ref);
        TVyxImageElement *e = ImageElementFromSlot(slot, m_editor.covers(), model.fileName());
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
    QWidget *old = ref.table == SlotRef::Text ? static_cast<QWidget *>(store.TextElement(ref.slot))
                                              : static_cast<QWidget *>(store.ImageElement(ref.slot));
    if (old) {
        const Writing quiet(m_writing);
        store.Remove(old);
    }
}

void ModelBinding::bind(QWidget *element)
{
    auto *e = qobject_cast<TVyxElement *>(element);
    if (!e)
        return;
    connect(e, &TVyxElement::valuesChanged, this, &ModelBinding::writeElement);
    const SlotRef ref{qobject_cast<TVyxRotateLabel *>(e) ? SlotRef::Text : SlotRef::Image, e->ArrayIndex()};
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
    if (auto *text = qobject_cast<TVyxRotateLabel *>(element)) {
        const int slot = text->ArrayIndex();
        if (store.TextElement(slot) != text)
            return;
        TextSlotRecord record;
        if (!text->Caption().isEmpty() && TextElementToSlot(text, m_editor.covers(), record))
            model.setText(slot, record);
        else
            model.setText(slot, {});
    } else if (auto *picture = qobject_cast<TVyxImageElement *>(element)) {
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
    QWidget *widget = panel == 0 ? covers.pnlFrontCover() : panel == 1 ? covers.pnlInsideCover() : covers.pnlBackCover();
    RestackPanel(m_editor, widget);
}

void ModelBinding::writeSelection()
{
    const ElementStore &store = m_editor.elements();
    QList<SlotRef> refs;
    for (QWidget *w : m_editor.selection().SelectedElements()) {
        if (auto *text = qobject_cast<TVyxRotateLabel *>(w); text && store.TextElement(text->ArrayIndex()) == text)
            refs.append({SlotRef::Text, text->ArrayIndex()});
        else if (auto *picture = qobject_cast<TVyxImageElement *>(w);
                 picture && store.ImageElement(picture->ArrayIndex()) == picture)
            refs.append({SlotRef::Image, picture->ArrayIndex()});
    }
    m_editor.model().setSelection(refs);
}

namespace {
template <typename Record>
void setAxis(Record &r, Qt::Orientation axis, float value, bool cm)
{
    float &inches = axis == Qt::Horizontal ? r.XPosInches : r.YPosInches;
    float &centimetres = axis == Qt::Horizontal ? r.XPosCm : r.YPosCm;
    // As TVyxElement's setters: the unit typed is kept, the other derived from it.
    if (cm) {
        centimetres = value;
        inches = CmToInches(value);
    } else {
        inches = value;
        centimetres = InchesToCm(value);
    }
}
// The record is written whole: a move in pixels not yet taken into the element's values
// would be undone by it.
void followPending(QWidget *element)
{
    if (auto *e = qobject_cast<TVyxElement *>(element))
        e->FollowGeometryNow();
}
} // namespace

bool SetPlaceInModel(EditorContext &editor, QWidget *element, Qt::Orientation axis, float value, bool cm)
{
    const SlotRef ref = editor.elements().RefOf(element);
    CoverModel &model = editor.model();
    if (!model.isFilled(ref))
        return false;
    followPending(element);
    if (ref.table == SlotRef::Text) {
        TextSlotRecord r = model.text(ref.slot);
        setAxis(r, axis, value, cm);
        model.setText(ref.slot, r);
    } else {
        ImageSlotRecord r = model.image(ref.slot);
        if (r.FitStyle == fsFrontInside)
            return false;
        setAxis(r, axis, value, cm);
        model.setImage(ref.slot, r);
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
    if (ref.table != SlotRef::Text || !model.isFilled(ref))
        return false;
    followPending(element);
    TextSlotRecord r = model.text(ref.slot);
    edit(r);
    if (r.isEmpty())
        return false;
    model.setText(ref.slot, r);
    return true;
}

bool EditImageInModel(EditorContext &editor, QWidget *element, const std::function<void(ImageSlotRecord &)> &edit)
{
    const SlotRef ref = editor.elements().RefOf(element);
    CoverModel &model = editor.model();
    if (ref.table != SlotRef::Image || !model.isFilled(ref) || model.image(ref.slot).FitStyle == fsFrontInside)
        return false;
    followPending(element);
    ImageSlotRecord r = model.image(ref.slot);
    const QString file = r.ImageFileName;
    edit(r);
    if (r.ImageFileName != file)
        return false;
    model.setImage(ref.slot, r);
    return true;
}

bool SetSizeInModel(EditorContext &editor, QWidget *element, Qt::Orientation dimension, float inches)
{
    // As the picture's setters: the inches given, the centimetres derived.
    return EditImageInModel(editor, element, [dimension, inches](ImageSlotRecord &r) {
        (dimension == Qt::Horizontal ? r.WidthInches : r.HeightInches) = inches;
        (dimension == Qt::Horizontal ? r.WidthCm : r.HeightCm) = InchesToCm(inches);
    });
}

bool SetPixelBoundsInModel(EditorContext &editor, QWidget *element, const QRect &bounds)
{
    auto *e = qobject_cast<TVyxElement *>(element);
    const SlotRef ref = editor.elements().RefOf(element);
    CoverModel &model = editor.model();
    if (!e || !model.isFilled(ref))
        return false;
    followPending(element);
    const QPointer<TVyxElement> alive(e);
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
    if (ref.table == SlotRef::Text) {
        TextSlotRecord r = model.text(ref.slot);
        place(r);
        model.setText(ref.slot, r);
        if (element->size() != bounds.size())
            element->resize(bounds.size());
    } else {
        ImageSlotRecord r = model.image(ref.slot);
        if (r.FitStyle == fsFrontInside)
            return false;
        place(r);
        if (bounds.width() != now.width())
            take(bounds.width(), r.WidthInches, r.WidthCm);
        if (bounds.height() != now.height())
            take(bounds.height(), r.HeightInches, r.HeightCm);
        model.setImage(ref.slot, r);
    }
    // The element stands where the model puts it: nothing is left to take back later.
    if (alive)
        alive->TakeBoundsAsFollowed();
    return true;
}

void ApplyCoverSet(EditorContext &editor, const CoverDocument &document)
{
    editor.model().setDocument(document);
    RestackCovers(editor);
    editor.RefitFrontInside();
}
