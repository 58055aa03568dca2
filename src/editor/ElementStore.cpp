#include "editor/ElementStore.h"

#include <QSignalBlocker>

#include <algorithm>
#include <utility>

#include "elements/VyxImageElement.h"
#include "elements/VyxRotateLabel.h"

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

TVyxRotateLabel *ElementStore::TextElement(int slot) const
{
    return slot >= 0 && slot < TextSlots ? m_text[std::size_t(slot)].data() : nullptr;
}

TVyxImageElement *ElementStore::ImageElement(int slot) const
{
    return slot >= 0 && slot < ImageSlots ? m_image[std::size_t(slot)].data() : nullptr;
}

namespace {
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
int ElementStore::add(std::array<QPointer<T>, N> &table, T *element, int slot)
{
    if (!element || SlotOf(element) >= 0)
        return -1;
    if (slot < 0)
        slot = freeSlot(table);
    if (slot < 0 || slot >= int(N) || table[std::size_t(slot)])
        return -1;
    table[std::size_t(slot)] = element;
    element->setArrayIndex(slot);
    watch(element);
    emit changed();
    emit elementAdded(element);
    return slot;
}

int ElementStore::AddText(TVyxRotateLabel *element, int slot)
{
    return add(m_text, element, slot);
}

int ElementStore::AddImage(TVyxImageElement *element, int slot)
{
    return add(m_image, element, slot);
}

void ElementStore::watch(QObject *element)
{
    // QPointer empties the slot; this tells the listeners.
    connect(element, &QObject::destroyed, this, [this] { emit changed(); });
}

int ElementStore::SlotOf(const QWidget *element) const
{
    if (!element)
        return -1;
    for (std::size_t i = 0; i < m_text.size(); ++i)
        if (m_text[i] == element)
            return int(i);
    for (std::size_t i = 0; i < m_image.size(); ++i)
        if (m_image[i] == element)
            return int(i);
    return -1;
}

SlotRef ElementStore::RefOf(const QWidget *element) const
{
    if (!element)
        return {};
    for (std::size_t i = 0; i < m_text.size(); ++i)
        if (m_text[i] == element)
            return {SlotRef::Text, int(i)};
    for (std::size_t i = 0; i < m_image.size(); ++i)
        if (m_image[i] == element)
            return {SlotRef::Image, int(i)};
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
        for (QPointer<TVyxRotateLabel> &e : m_text) {
            any = any || e;
            delete std::exchange(e, nullptr).data();
        }
        for (QPointer<TVyxImageElement> &e : m_image) {
            any = any || e;
            delete std::exchange(e, nullptr).data();
        }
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
