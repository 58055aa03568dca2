#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <array>

#include "document/CoverDocument.h"

// One slot of the cover set: a text slot or a picture slot and its index.
struct SlotRef
{
    enum Table : quint8 { Text = 0, Image = 1 };
    Table table = Text;
    int slot = -1;

    bool isValid() const
    {
        return slot >= 0 && slot < (table == Text ? TextSlotCount : ImageSlotCount);
    }
    friend bool operator==(const SlotRef &, const SlotRef &) = default;
};

// What a save writes, in a form that is cheap to make after every command: the filled
// slots field by field, floats by their bits and strings whole. Two cover sets give the
// same bytes here exactly when they give the same cover file (which keeps every string
// whole too). An empty slot counts as empty whatever else it holds, as the codec writes
// it.
QByteArray StoredForm(const CoverDocument &document);

// The cover set while the program runs: every slot's record in its stored, true-size
// units with the strings whole, the stacking of the three cover panels, the selection
// as slots, the file it belongs to and whether it differs from what was last opened or
// saved. Save, undo, recovery, the print-out, export and the check before printing read
// it; the editor writes every edit into it as it happens. No widgets.
class CoverModel : public QObject
{
    Q_OBJECT
public:
    explicit CoverModel(QObject *parent = nullptr);

    // ---------------------------------------------------------------------------------
    // The slots
    // ---------------------------------------------------------------------------------
    // What a save writes now (version "0.9", reserved empty).
    const CoverDocument &document() const { return m_document; }
    // The record of a slot; an empty record for an empty or out-of-range one.
    const TextSlotRecord &text(int slot) const;
    const ImageSlotRecord &image(int slot) const;
    bool isFilled(SlotRef ref) const;

    // Writes one slot; an empty record (no text, no file name) empties it. Out-of-range
    // slots are ignored. Emits slotAdded, slotRemoved or slotChanged, nothing for the
    // record the slot already holds.
    void setText(int slot, const TextSlotRecord &record);
    void setImage(int slot, const ImageSlotRecord &record);
    void clearSlot(SlotRef ref);
    // Replaces every slot (open, New, undo): one slot signal per slot that differs.
    void setDocument(const CoverDocument &document);
    // The CD label's elements, kept whole (no element controls show them yet).
    void setDisc(const DiscLabel &disc) { m_document.Disc = disc; }

    int textCount() const;
    int imageCount() const;

    // ---------------------------------------------------------------------------------
    // Stacking and selection
    // ---------------------------------------------------------------------------------
    // The elements of one cover panel (0 front, 1 inside, 2 back), bottom first, as the
    // paper prints them: a front & inside spread lowest (on both panels), the other
    // pictures by slot and then ranked by `Order`, then the texts in their own order.
    // Kept so as every slot is written; the views stack as it says.
    QList<SlotRef> stacking(int panel) const;
    // Takes the texts' order from `order` (undo gives a whole state back); pictures keep
    // the place their records give them, and slots missing from `order` come above the
    // others. Emits restacked(panel) for a new order.
    void setStacking(int panel, const QList<SlotRef> &order);
    // Puts a text above or below the other texts of its panel. A picture's place follows
    // its `Order`, which its record holds.
    void bringToFront(SlotRef ref);
    void sendToBack(SlotRef ref);
    static constexpr int PanelCount = 3;
    // The panels a slot lies on (none for an empty one).
    QList<int> panelsOf(SlotRef ref) const;

    // The selected slots, in the order they were selected.
    QList<SlotRef> selection() const { return m_selection; }
    void setSelection(const QList<SlotRef> &refs);
    bool isSelected(SlotRef ref) const { return m_selection.contains(ref); }

    // ---------------------------------------------------------------------------------
    // File and changed state
    // ---------------------------------------------------------------------------------
    // The cover file of the set; empty for a new one.
    QString fileName() const { return m_fileName; }
    void setFileName(const QString &fileName);

    // Whether what a save would write differs from what was last opened or saved.
    bool isChanged() const { return m_changed; }
    // The set as it is now counts as saved (after an open, a save, New).
    void markSaved();
    // The stored form the changed state compares with, and putting back an earlier one
    // (undo of New brings the opened file back unchanged).
    QByteArray savedForm() const { return m_saved; }
    void restoreSavedForm(const QByteArray &form);
    // Compares with the saved form now; emits changedStateChanged for a new state.
    void checkChanged();

signals:
    void slotAdded(SlotRef ref);
    void slotRemoved(SlotRef ref);
    void slotChanged(SlotRef ref);
    void restacked(int panel);
    void selectionChanged();
    void changedStateChanged(bool changed);
    void fileNameChanged();

private:
    template <typename Record>
    void write(Record &stored, const Record &record, SlotRef ref);
    // Puts a panel's list in the printed order, keeping the texts' order from `order`.
    void restack(int panel, const QList<SlotRef> &order);
    void restackAll();

    CoverDocument m_document;
    std::array<QList<SlotRef>, PanelCount> m_stacking;
    QList<SlotRef> m_selection;
    QString m_fileName;
    QByteArray m_saved;
    bool m_changed = false;
    bool m_replacing = false; // setDocument restacks once, at the end
};

Q_DECLARE_METATYPE(SlotRef)
