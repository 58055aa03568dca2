#include "model/CoverModel.h"

#include "document/DiscLabel.h"
#include "document/PrintRank.h"

#include <algorithm>
#include <tuple>

namespace {
template <typename T>
void put(QByteArray &out, const T &value)
{
    out.append(reinterpret_cast<const char *>(&value), sizeof value);
}

void put(QByteArray &out, const QString &text)
{
    put(out, qint32(text.size()));
    out.append(reinterpret_cast<const char *>(text.utf16()), text.size() * qsizetype(sizeof(char16_t)));
}

const TextSlotRecord kEmptyText{};
const ImageSlotRecord kEmptyImage{};
const DiscText kEmptyDiscText{};
const DiscPicture kEmptyDiscPicture{};

bool isEmptyRecord(const TextSlotRecord &t) { return t.isEmpty(); }
bool isEmptyRecord(const ImageSlotRecord &i) { return i.isEmpty(); }
bool isEmptyRecord(const DiscText &t) { return t.text.isEmpty(); }
bool isEmptyRecord(const DiscPicture &p) { return p.picture.isEmpty(); }

// What places a slot in its panel's stacking (on the label: nothing a record holds).
std::tuple<int, int, int> stackingKey(const TextSlotRecord &t) { return {t.Cover, 0, 0}; }
std::tuple<int, int, int> stackingKey(const ImageSlotRecord &i) { return {i.Cover, i.FitStyle, i.Order}; }
std::tuple<int, int, int> stackingKey(const DiscText &) { return {0, 0, 0}; }
std::tuple<int, int, int> stackingKey(const DiscPicture &) { return {0, 0, 0}; }
} // namespace

QByteArray StoredForm(const CoverDocument &d)
{
    QByteArray out;
    out.reserve(16 * 1024);
    for (const TextSlotRecord &t : d.TextSlots) {
        if (t.isEmpty()) {
            out.append('\0');
            continue;
        }
        out.append('T');
        put(out, t.Text);
        for (float v : {t.XPosCm, t.YPosCm, t.XPosInches, t.YPosInches, t.zoom})
            put(out, v);
        for (qint32 v : {t.RealFontSize, t.FontSize, t.FontColor, t.Angle, t.BackColor, t.ArrayIndex})
            put(out, v);
        put(out, t.FontName);
        for (quint8 v : {t.FontStyle, quint8(t.Transparent), t.Cover})
            put(out, v);
    }
    for (const ImageSlotRecord &i : d.ImageSlots) {
        if (i.isEmpty()) {
            out.append('\0');
            continue;
        }
        out.append('I');
        put(out, i.ImageFileName);
        for (float v : {i.XPosCm, i.YPosCm, i.XPosInches, i.YPosInches, i.WidthCm, i.HeightCm,
                        i.WidthInches, i.HeightInches, i.zoom})
            put(out, v);
        for (qint32 v : {i.Angle, i.ArrayIndex, i.Order})
            put(out, v);
        for (quint8 v : {i.ImageType, i.FitStyle, i.Cover})
            put(out, v);
    }
    put(out, d.Version);
    put(out, d.Reserved);
    out.append(EncodeDiscPart(d)); // the CD label, as the file keeps it
    return out;
}

CoverModel::CoverModel(QObject *parent)
    : QObject(parent), m_saved(StoredForm(m_document))
{
    qRegisterMetaType<SlotRef>();
}

// --- slots -------------------------------------------------------------------------------

const TextSlotRecord &CoverModel::text(int slot) const
{
    return slot >= 0 && slot < TextSlotCount ? m_document.TextSlots[std::size_t(slot)] : kEmptyText;
}

const ImageSlotRecord &CoverModel::image(int slot) const
{
    return slot >= 0 && slot < ImageSlotCount ? m_document.ImageSlots[std::size_t(slot)] : kEmptyImage;
}

const DiscText &CoverModel::discText(int slot) const
{
    return slot >= 0 && slot < MaxDiscTexts ? m_discTexts[std::size_t(slot)] : kEmptyDiscText;
}

const DiscPicture &CoverModel::discPicture(int slot) const
{
    return slot >= 0 && slot < MaxDiscPictures ? m_discPictures[std::size_t(slot)] : kEmptyDiscPicture;
}

bool CoverModel::isFilled(SlotRef ref) const
{
    if (!ref.isValid())
        return false;
    switch (ref.table) {
    case SlotRef::Text: return !text(ref.slot).isEmpty();
    case SlotRef::Image: return !image(ref.slot).isEmpty();
    case SlotRef::DiscText: return !isEmptyRecord(discText(ref.slot));
    case SlotRef::DiscImage: return !isEmptyRecord(discPicture(ref.slot));
    }
    return false;
}

template <typename Record>
void CoverModel::write(Record &stored, const Record &record, SlotRef ref)
{
    // An emptied slot holds nothing else either, so equal covers compare equal.
    const Record next = isEmptyRecord(record) ? Record{} : record;
    if (stored == next)
        return;
    const bool was = !isEmptyRecord(stored);
    const bool moves = stackingKey(stored) != stackingKey(next);
    stored = next;
    if (ref.onDisc())
        syncDisc();
    if (!was && !isEmptyRecord(next)) {
        emit slotAdded(ref);
        restackAll();
    } else if (was && isEmptyRecord(next)) {
        if (m_selection.removeAll(ref) > 0)
            emit selectionChanged();
        for (int p = 0; p < PanelCount; ++p) {
            if (m_stacking[std::size_t(p)].removeAll(ref) > 0)
                emit restacked(p);
        }
        emit slotRemoved(ref);
    } else if (!isEmptyRecord(next)) {
        emit slotChanged(ref);
        // A new cover, fit or rank moves it.
        if (moves)
            restackAll();
    }
}

void CoverModel::setText(int slot, const TextSlotRecord &record)
{
    if (slot >= 0 && slot < TextSlotCount)
        write(m_document.TextSlots[std::size_t(slot)], record, SlotRef{SlotRef::Text, slot});
}

void CoverModel::setImage(int slot, const ImageSlotRecord &record)
{
    if (slot >= 0 && slot < ImageSlotCount)
        write(m_document.ImageSlots[std::size_t(slot)], record, SlotRef{SlotRef::Image, slot});
}

void CoverModel::setDiscText(int slot, const DiscText &text)
{
    if (slot >= 0 && slot < MaxDiscTexts)
        write(m_discTexts[std::size_t(slot)], text, SlotRef{SlotRef::DiscText, slot});
}

void CoverModel::setDiscPicture(int slot, const DiscPicture &picture)
{
    if (slot >= 0 && slot < MaxDiscPictures)
        write(m_discPictures[std::size_t(slot)], picture, SlotRef{SlotRef::DiscImage, slot});
}

int CoverModel::freeDiscSlot(SlotRef::Table table) const
{
    if (table != SlotRef::DiscText && table != SlotRef::DiscImage)
        return -1;
    for (int i = 0; i < SlotRef::capacity(table); ++i) {
        if (!isFilled({table, i}))
            return i;
    }
    return -1;
}

void CoverModel::clearSlot(SlotRef ref)
{
    switch (ref.table) {
    case SlotRef::Text: setText(ref.slot, {}); break;
    case SlotRef::Image: setImage(ref.slot, {}); break;
    case SlotRef::DiscText: setDiscText(ref.slot, {}); break;
    case SlotRef::DiscImage: setDiscPicture(ref.slot, {}); break;
    }
}

void CoverModel::setDisc(const DiscLabel &disc, const QList<SlotRef> &discSlots)
{
    // The slots named, when they are as many as the elements and distinct.
    std::vector<int> texts, pictures;
    for (const SlotRef &ref : discSlots) {
        if (!ref.isValid())
            continue;
        std::vector<int> &list = ref.table == SlotRef::DiscText ? texts : pictures;
        if (ref.onDisc() && std::find(list.begin(), list.end(), ref.slot) == list.end())
            list.push_back(ref.slot);
    }
    if (texts.size() != disc.texts.size() || pictures.size() != disc.pictures.size()) {
        texts.clear();
        pictures.clear();
        for (int i = 0; i < int(std::min<size_t>(disc.texts.size(), MaxDiscTexts)); ++i)
            texts.push_back(i);
        for (int j = 0; j < int(std::min<size_t>(disc.pictures.size(), MaxDiscPictures)); ++j)
            pictures.push_back(j);
    }
    QList<SlotRef> order;
    const bool replacing = m_replacing;
    m_replacing = true;
    for (int j = 0; j < MaxDiscPictures; ++j) {
        const auto at = std::find(pictures.begin(), pictures.end(), j);
        setDiscPicture(j, at == pictures.end() ? DiscPicture{} : disc.pictures[size_t(at - pictures.begin())]);
    }
    for (int i = 0; i < MaxDiscTexts; ++i) {
        const auto at = std::find(texts.begin(), texts.end(), i);
        setDiscText(i, at == texts.end() ? DiscText{} : disc.texts[size_t(at - texts.begin())]);
    }
    for (int j : pictures)
        order.append({SlotRef::DiscImage, j});
    for (int i : texts)
        order.append({SlotRef::DiscText, i});
    m_replacing = replacing;
    restack(DiscPanel, order);
    syncDisc();
}

void CoverModel::syncDisc()
{
    // The label's stacking first, then any slot not yet stacked (being added).
    DiscLabel disc;
    QList<SlotRef> order = m_stacking[DiscPanel];
    for (int j = 0; j < MaxDiscPictures; ++j)
        if (!order.contains(SlotRef{SlotRef::DiscImage, j}))
            order.append({SlotRef::DiscImage, j});
    for (int i = 0; i < MaxDiscTexts; ++i)
        if (!order.contains(SlotRef{SlotRef::DiscText, i}))
            order.append({SlotRef::DiscText, i});
    for (const SlotRef &ref : order) {
        if (ref.table == SlotRef::DiscImage && isFilled(ref))
            disc.pictures.push_back(discPicture(ref.slot));
        else if (ref.table == SlotRef::DiscText && isFilled(ref))
            disc.texts.push_back(discText(ref.slot));
    }
    m_document.Disc = std::move(disc);
}

void CoverModel::setDocument(const CoverDocument &document, const QList<SlotRef> &discSlots)
{
    m_replacing = true;
    // Pictures first: views made in this order stack the texts above them.
    for (int j = 0; j < ImageSlotCount; ++j)
        setImage(j, document.ImageSlots[std::size_t(j)]);
    for (int i = 0; i < TextSlotCount; ++i)
        setText(i, document.TextSlots[std::size_t(i)]);
    m_document.Version = CoverDocumentVersion;
    m_document.Reserved.clear();
    setDisc(document.Disc, discSlots);
    m_replacing = false;
    restackAll();
}

int CoverModel::textCount() const
{
    return int(std::count_if(m_document.TextSlots.begin(), m_document.TextSlots.end(),
                             [](const TextSlotRecord &t) { return !t.isEmpty(); }));
}

int CoverModel::imageCount() const
{
    return int(std::count_if(m_document.ImageSlots.begin(), m_document.ImageSlots.end(),
                             [](const ImageSlotRecord &i) { return !i.isEmpty(); }));
}

// --- stacking and selection ----------------------------------------------------------------

QList<SlotRef> CoverModel::stacking(int panel) const
{
    return panel >= 0 && panel < PanelCount ? m_stacking[std::size_t(panel)] : QList<SlotRef>{};
}

void CoverModel::setStacking(int panel, const QList<SlotRef> &order)
{
    if (panel >= 0 && panel < PanelCount)
        restack(panel, order);
}

QList<int> CoverModel::panelsOf(SlotRef ref) const
{
    if (!isFilled(ref))
        return {};
    if (ref.onDisc())
        return {DiscPanel};
    const quint8 cover = ref.table == SlotRef::Text ? text(ref.slot).Cover : image(ref.slot).Cover;
    constexpr quint8 fsFrontInside = 3;
    if (ref.table == SlotRef::Image && image(ref.slot).FitStyle == fsFrontInside)
        return {0, 1};
    // Any other stored number is shown on the front, as the element's panel is.
    return {cover == CoverKind::Inside ? 1 : cover == CoverKind::Back ? 2 : 0};
}

void CoverModel::restack(int panel, const QList<SlotRef> &order)
{
    if (panel == DiscPanel) {
        // Pictures, then texts, each in the order given, then those not in it by slot.
        QList<SlotRef> next;
        for (const SlotRef::Table table : {SlotRef::DiscImage, SlotRef::DiscText}) {
            for (const SlotRef &ref : order)
                if (ref.table == table && !next.contains(ref) && isFilled(ref))
                    next.append(ref);
            for (int i = 0; i < SlotRef::capacity(table); ++i)
                if (const SlotRef ref{table, i}; !next.contains(ref) && isFilled(ref))
                    next.append(ref);
        }
        QList<SlotRef> &stored = m_stacking[DiscPanel];
        if (stored == next)
            return;
        stored = next;
        syncDisc();
        emit restacked(panel);
        return;
    }
    constexpr quint8 fsFrontInside = 3;
    std::vector<int> spreads, pictures;
    for (int j = 0; j < ImageSlotCount; ++j) {
        const SlotRef ref{SlotRef::Image, j};
        if (panelsOf(ref).contains(panel))
            (image(j).FitStyle == fsFrontInside ? spreads : pictures).push_back(j);
    }
    SortByPrintRank(pictures, [this](int j) { return image(j).Order; });
    QList<SlotRef> next;
    for (int j : spreads)
        next.append({SlotRef::Image, j});
    for (int j : pictures)
        next.append({SlotRef::Image, j});
    for (const SlotRef &ref : order) {
        if (ref.table == SlotRef::Text && !next.contains(ref) && panelsOf(ref).contains(panel))
            next.append(ref);
    }
    for (int i = 0; i < TextSlotCount; ++i) {
        const SlotRef ref{SlotRef::Text, i};
        if (!next.contains(ref) && panelsOf(ref).contains(panel))
            next.append(ref);
    }
    QList<SlotRef> &stored = m_stacking[std::size_t(panel)];
    if (stored == next)
        return;
    stored = next;
    emit restacked(panel);
}

void CoverModel::restackAll()
{
    if (m_replacing)
        return;
    for (int p = 0; p < PanelCount; ++p)
        restack(p, m_stacking[std::size_t(p)]);
}

void CoverModel::bringToFront(SlotRef ref)
{
    for (int p : panelsOf(ref)) {
        QList<SlotRef> order = m_stacking[std::size_t(p)];
        order.removeAll(ref);
        order.append(ref);
        restack(p, order);
    }
}

void CoverModel::sendToBack(SlotRef ref)
{
    for (int p : panelsOf(ref)) {
        QList<SlotRef> order = m_stacking[std::size_t(p)];
        order.removeAll(ref);
        order.prepend(ref);
        restack(p, order);
    }
}

void CoverModel::setSelection(const QList<SlotRef> &refs)
{
    QList<SlotRef> kept;
    for (const SlotRef &ref : refs) {
        if (ref.isValid() && !kept.contains(ref))
            kept.append(ref);
    }
    if (kept == m_selection)
        return;
    m_selection = kept;
    emit selectionChanged();
}

// --- file and changed state ------------------------------------------------------------------

void CoverModel::setFileName(const QString &fileName)
{
    if (fileName == m_fileName)
        return;
    m_fileName = fileName;
    emit fileNameChanged();
}

void CoverModel::markSaved()
{
    m_saved = StoredForm(m_document);
    checkChanged();
}

void CoverModel::restoreSavedForm(const QByteArray &form)
{
    m_saved = form;
    checkChanged();
}

void CoverModel::checkChanged()
{
    const bool changed = StoredForm(m_document) != m_saved;
    if (changed == m_changed)
        return;
    m_changed = changed;
    emit changedStateChanged(changed);
}
