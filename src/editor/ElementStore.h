#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>

#include "common/CoverGeometry.h"
#include "document/CoverDocument.h"

class QWidget;
class TVyxElement;
class TVyxImageElement;
class TVyxRotateLabel;

// The elements of the cover set and the state of the document they make up.
//
// The two tables TextElements (text slots) and ImageElements (picture slots) hold the
// element controls by slot; an element's ArrayIndex is always its slot. The elements
// are children of their cover panel (a picture that could not be found may have none);
// the store owns them in the sense that remove and clear delete them. An element that
// some handler deleted leaves its slot empty by itself and emits changed().
//
// It is also the one place that decides whether the cover set has changed since it
// was last saved or opened (DocumentChanged). Without a snapshot hook that is a flag;
// with one (setSnapshot, the stored form of the cover set) it follows the content.
class ElementStore : public QObject
{
    Q_OBJECT
public:
    static constexpr int TextSlots = TextSlotCount;
    static constexpr int ImageSlots = ImageSlotCount;

    explicit ElementStore(QObject *parent = nullptr);

    // --- the tables ----------------------------------------------------------------
    // nullptr for an empty or out-of-range slot.
    TVyxRotateLabel *TextElement(int slot) const;
    TVyxImageElement *ImageElement(int slot) const;
    // The first empty slot, or -1 when the table is full.
    int FreeTextSlot() const;
    int FreeImageSlot() const;
    // Puts an element into a slot (slot -1: the first free one) and sets its ArrayIndex.
    // Returns the slot, or -1 when the slot is out of range or taken or the table is
    // full (the element is then left alone). Emits changed().
    int AddText(TVyxRotateLabel *element, int slot = -1);
    int AddImage(TVyxImageElement *element, int slot = -1);
    // The slot of an element in its table, -1 when it is in neither.
    int SlotOf(const QWidget *element) const;
    // Takes an element out of its table and deletes it; false when it is not listed.
    bool Remove(QWidget *element);
    // Deletes every element and empties both tables (the panels keep their other
    // widgets: spine lines, rubber band, handle). Emits changed() when one was listed.
    void RemoveAllElements();
    int TextCount() const;
    // The CD label's elements as the cover set was opened (no element controls show
    // them yet): kept so that a save writes them back; RemoveAllElements empties it.
    const DiscLabel &discLabel() const { return m_disc; }
    void setDiscLabel(const DiscLabel &disc) { m_disc = disc; }
    int ImageCount() const;

    // --- changed state -------------------------------------------------------------
    // Whether the cover set differs from the one last saved or opened.
    bool isChanged() const { return m_changed; }
    // Marks the cover set changed or unchanged (after a save or an open); emits
    // changedStateChanged for a new state. With a snapshot hook, setChanged(false)
    // takes the snapshot that later comparisons start from, and setChanged(true) only
    // asks for a comparison (CheckChanged): typing a letter and erasing it again is no
    // change.
    void setChanged(bool changed);
    // The stored form of the cover set (what a save would write); with it, the cover
    // set counts as changed exactly when that differs from the last saved or opened.
    void setSnapshot(std::function<QByteArray()> snapshot) { m_snapshot = std::move(snapshot); }
    QByteArray savedSnapshot() const { return m_savedSnapshot; }
    // Puts back the snapshot of an earlier saved or opened state (undo of New or of an
    // open brings that document back) and compares with it at once.
    void restoreSavedSnapshot(const QByteArray &snapshot)
    {
        m_savedSnapshot = snapshot;
        CheckChanged();
    }
    // Compares the content with the saved snapshot now and updates the changed state;
    // nothing without a snapshot hook. Run after every command.
    void CheckChanged();

    // The cover file of the document; empty for a new one.
    QString CurrentFileName() const { return m_fileName; }
    void setCurrentFileName(const QString &fileName)
    {
        if (fileName == m_fileName)
            return;
        m_fileName = fileName;
        emit currentFileNameChanged();
    }

    // --- panel updates -------------------------------------------------------------
    // True while code fills the property pages from an element, so that their change
    // handlers do not write back into it.
    bool isUpdatingPanel() const { return m_updatingPanel > 0; }
    // Marks a panel update for its lifetime; nests.
    class UpdatingPanel
    {
    public:
        explicit UpdatingPanel(ElementStore &store) : m_store(store) { ++m_store.m_updatingPanel; }
        ~UpdatingPanel() { --m_store.m_updatingPanel; }
        UpdatingPanel(const UpdatingPanel &) = delete;
        UpdatingPanel &operator=(const UpdatingPanel &) = delete;

    private:
        ElementStore &m_store;
    };

signals:
    // An element was added or removed (also one deleted by someone else).
    void changed();
    // An element was put into a table slot (after changed()), for the code that
    // connects every element's events.
    void elementAdded(QWidget *element);
    void changedStateChanged(bool changed);
    // The cover set's file name changed (open, save, New, or an undo that crosses them).
    void currentFileNameChanged();

private:
    template <typename T, std::size_t N>
    int add(std::array<QPointer<T>, N> &table, T *element, int slot);
    void watch(QObject *element);

    std::array<QPointer<TVyxRotateLabel>, TextSlots> m_text;
    std::array<QPointer<TVyxImageElement>, ImageSlots> m_image;
    void applyChanged(bool changed);

    bool m_changed = false;
    std::function<QByteArray()> m_snapshot;
    QByteArray m_savedSnapshot;
    QString m_fileName;
    DiscLabel m_disc;
    int m_updatingPanel = 0;
};
