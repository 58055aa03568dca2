#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <array>

#include "document/CoverDocument.h"
#include "document/DiscLabel.h"

// One slot of the cover set: a text slot or a picture slot of the case's covers, or of
// the CD label, and its index.
struct SlotRef
{
    enum Table : quint8 { Text = 0, Image = 1, DiscText = 2, DiscImage = 3 };
    Table table = Text;
    int slot = -1;

    static constexpr int capacity(Table table)
    {
        return table == Text ? TextSlotCount
               : table == Image ? ImageSlotCount
               : table == DiscText ? MaxDiscTexts
                                   : MaxDiscPictures;
    }
    bool isValid() const { return table <= DiscImage && slot >= 0 && slot < capacity(table); }
    bool isText() const { return table == Text || table == DiscText; }
    bool onDisc() const { return table == DiscText || table == DiscImage; }
    friend bool operator==(const SlotRef &, const SlotRef &) = default;
};

// What a save writes, in a form that is cheap to make after every command: the filled
// slots field by field, floats by their bits and strings whole. Two cover sets give the
// same bytes here exactly when they give the same cover file (which keeps every string
// whole too). An empty slot counts as empty whatever else it holds, as the codec writes
// it.
QByteArray StoredForm(const CoverDocument &document);

// The cover set while the program runs: every slot's record in its stored, true-size
// units with the strings whole, the stacking of the three cover panels and the CD
// label, the selection as slots, the file it belongs to and whether it differs from what
// was last opened or saved. Save, undo, recovery, the print-out, export and the check
// before printing read it; the editor writes every edit into it as it happens. No
// widgets.
//
// The label's elements are slots too (tables DiscText and DiscImage, 100 and 50), so
// that its views are built, edited, selected and undone as the covers' are. The
// document's label (document().Disc) is those slots in the label's stacking order:
// its pictures lowest first, then its texts, as the paper prints them.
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
    // Replaces every slot (open, New, undo): one slot signal per slot that differs. The
    // label's elements go into the slots `discSlots` names in their order (an undo state's
    // label stacking), else into slots 0, 1, ...
    void setDocument(const CoverDocument &document, const QList<SlotRef> &discSlots = {});
    // The CD label's slots. A text slot is empty without text, a picture slot without a
    // file name, as on the covers; emptied slots hold default values.
    const DiscText &discText(int slot) const;
    const DiscPicture &discPicture(int slot) const;
    void setDiscText(int slot, const DiscText &text);
    void setDiscPicture(int slot, const DiscPicture &picture);
    // The first empty label slot of a table, or -1 when it is full.
    int freeDiscSlot(SlotRef::Table table) const;
    // Replaces the label's elements: its texts and pictures go into slots 0, 1, ... (or
    // the slots given, as setDocument) in their order, which becomes their stacking.
    void setDisc(const DiscLabel &disc, const QList<SlotRef> &discSlots = {});

    int textCount() const;
    int imageCount() const;

    // ---------------------------------------------------------------------------------
    // Stacking and selection
    // ---------------------------------------------------------------------------------
    // The elements of one cover panel (0 front, 1 inside, 2 back), bottom first, as the
    // paper prints them: a front & inside spread lowest (on both panels), the other
    // pictures by slot and then ranked by `Order`, then the texts in their own order.
    // On the label (DiscPanel) the pictures and then the texts keep their own order.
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
    static constexpr int PanelCount = 4;
    static constexpr int DiscPanel = 3;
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
    // The document's label from the label's slots and stacking.
    void syncDisc();
    // Puts a panel's list in the printed order, keeping the texts' order from `order`.
    void restack(int panel, const QList<SlotRef> &order);
    void restackAll();

    CoverDocument m_document;
    std::array<DiscText, MaxDiscTexts> m_discTexts;
    std::array<DiscPicture, MaxDiscPictures> m_discPictures;
    std::array<QList<SlotRef>, PanelCount> m_stacking;
    QList<SlotRef> m_selection;
    QString m_fileName;
    QByteArray m_saved;
    bool m_changed = false;
    bool m_replacing = false; // setDocument restacks once, at the end
};

Q_DECLARE_METATYPE(SlotRef)
