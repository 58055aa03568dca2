#include "editor/ElementStore.h"

#include <QSignalBlocker>

#include <algorithm>
#include <utility>

#include "elements/PictureElement.h"
#include "elements/TextLabel.h"

ElementStore::ElementStore(QObject *parent)
    : QObject(parent), m_ownModel(std::make_unique<CoverModel>())
{
    m_model = m_ownModel.get();
    connect(m_model, &CoverModel::changedStateChanged, this, &ElementStore::changedStateChanged);
    connect(m_model, &CoverModel::fileNameChanged, this, &ElementStore::currentFileNameChanged);
}

ElementStore::ElementStore(CoverModel &model, QObject *parent)
    : QObject(parent), m_model(&model)
{
    connect(m_model, &CoverModel::changedStateChanged, this, &ElementStore::changedStateChanged);
    connect(m_model, &CoverModel::fileNameChanged, this, &ElementStore::currentFileNameChanged);
}

ElementStore::~ElementStore() = default;

TextLabel *ElementStore::TextElement(int slot) const
{
    return slot >= 0 && slot < TextSlots ? m_text[std::size_t(slot)].data() : nullptr;
}

PictureElement *ElementStore::ImageElement(int slot) const
{
    return slot >= 0 && slot < ImageSlots ? m_image[std::size_t(slot)].data() : nullptr;
}

namespace {
// Lowest empty slot first; one whose element was deleted reads as null and is used again.
template <typename Table>
int freeSlot(const Table &table)
{
    for (std::size_t i = 0; i < table.size(); ++i)
        if (!table[i])
            return int(i);
    return -1;
}
} // namespace

int ElementStore::FreeTextSlot() const
{
    return freeSlot(m_text);
}

int ElementStore::FreeImageSlot() const
{
    return freeSlot(m_image);
}

template <typename T, std::size_t N>
int ElementStore::add(std::array<QPointer<T>, N> &table, std::array<const QObject *, N> &addresses, T *element,
                      int slot)
{
    if (!element || SlotOf(element) >= 0)
        return -1;
    if (slot < 0)
        slot = freeSlot(table);
    if (slot < 0 || slot >= int(N) || table[std::size_t(slot)])
        return -1;
    table[std::size_t(slot)] = element;
    addresses[std::size_t(slot)] = element;
    element->setArrayIndex(slot);
    watch(element);
    emit changed();
    emit elementAdded(element);
    return slot;
}

int ElementStore::AddText(TextLabel *element, int slot)
{
    return add(m_text, m_textAt, element, slot);
}

int ElementStore::AddImage(PictureElement *element, int slot)
{
    return add(m_image, m_imageAt, element, slot);
}

int ElementStore::AddDiscText(TextLabel *element, int slot)
{
    return slot < 0 ? -1 : add(m_discText, m_discTextAt, element, slot);
}

int ElementStore::AddDiscImage(PictureElement *element, int slot)
{
    return slot < 0 ? -1 : add(m_discImage, m_discImageAt, element, slot);
}

QWidget *ElementStore::ElementOf(SlotRef ref) const
{
    if (!ref.isValid())
        return nullptr;
    const auto at = std::size_t(ref.slot);
    switch (ref.table) {
    case SlotRef::Text: return m_text[at].data();
    case SlotRef::Image: return m_image[at].data();
    case SlotRef::DiscText: return m_discText[at].data();
    case SlotRef::DiscImage: return m_discImage[at].data();
    }
    return nullptr;
}

void ElementStore::watch(QObject *element)
{
    // QPointer empties the slot; this tells the listeners.
    connect(element, &QObject::destroyed, this, [this] { emit changed(); });
}

int ElementStore::SlotOf(const QWidget *element) const
{
    return RefOf(element).slot;
}

SlotRef ElementStore::RefOf(const QWidget *element) const
{
    // By address alone: the element may be gone already, and so may a slot's element.
    if (!element)
        return {};
    const QObject *wanted = element;
    const auto find = [wanted](const auto &table, const auto &addresses, SlotRef::Table kind) -> SlotRef {
        for (std::size_t i = 0; i < table.size(); ++i)
            if (addresses[i] == wanted && !table[i].isNull())
                return {kind, int(i)};
        return {};
    };
    for (SlotRef ref : {find(m_text, m_textAt, SlotRef::Text), find(m_image, m_imageAt, SlotRef::Image),
                        find(m_discText, m_discTextAt, SlotRef::DiscText),
                        find(m_discImage, m_discImageAt, SlotRef::DiscImage)})
        if (ref.isValid())
            return ref;
    return {};
}

bool ElementStore::Remove(QWidget *element)
{
    const int slot = SlotOf(element);
    if (slot < 0)
        return false;
    delete element; // the slot empties and changed() follows through destroyed()
    return true;
}

void ElementStore::RemoveAllElements()
{
    // The label goes with the elements (New, Open).
    bool any = !m_model->document().Disc.isEmpty();
    m_model->setDisc({});
    {
        // One changed() for the lot, not one per element.
        const QSignalBlocker quiet(this);
        // One may have no panel (a picture that could not be found), and the panels hold
        // other widgets (spine lines, the rubber band) that stay.
        for (QPointer<TextLabel> &e : m_text) {
            any = any || e;
            delete std::exchange(e, nullptr).data();
        }
        for (QPointer<PictureElement> &e : m_image) {
            any = any || e;
            delete std::exchange(e, nullptr).data();
        }
        for (QPointer<TextLabel> &e : m_discText)
            delete std::exchange(e, nullptr).data();
        for (QPointer<PictureElement> &e : m_discImage)
            delete std::exchange(e, nullptr).data();
    }
    if (any)
        emit changed();
}

int ElementStore::TextCount() const
{
    return int(m_text.size()) - int(std::count(m_text.begin(), m_text.end(), nullptr));
}

int ElementStore::ImageCount() const
{
    return int(m_image.size()) - int(std::count(m_image.begin(), m_image.end(), nullptr));
}

void ElementStore::setChanged(bool changed)
{
    if (changed) {
        m_model->checkChanged();
    } else {
        m_model->markSaved();
    }
}
