#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <memory>

#include "common/CoverGeometry.h"
#include "model/CoverModel.h"

class QWidget;
class CoverElement;
class PictureElement;
class TextLabel;

// The elements of the cover set and the state of the document they make up.
//
// The two tables TextElements (text slots) and ImageElements (picture slots) hold the
// element controls by slot, and two more the CD label's (the model's DiscText and
// DiscImage slots); an element's ArrayIndex is always its slot in its table. The elements
// are children of their cover panel (a picture that could not be found may have none);
// the store owns them in the sense that remove and clear delete them. An element that
// some handler deleted leaves its slot empty by itself and emits changed().
//
// The cover model behind it decides whether the cover set has changed since it was last
// saved or opened; the store passes those questions on.
class ElementStore : public QObject
{
    Q_OBJECT
public:
    static constexpr int TextSlots = TextSlotCount;
    static constexpr int ImageSlots = ImageSlotCount;

    // With a model of its own (tests of the tables alone), or the editor's.
    explicit ElementStore(QObject *parent = nullptr);
    explicit ElementStore(CoverModel &model, QObject *parent = nullptr);
    ~ElementStore() override;

    // --- the tables ----------------------------------------------------------------
    // nullptr for an empty or out-of-range slot.
    TextLabel *TextElement(int slot) const;
    PictureElement *ImageElement(int slot) const;
    // The first empty slot, or -1 when the table is full.
    int FreeTextSlot() const;
    int FreeImageSlot() const;
    // Puts an element into a slot (slot -1: the first free one) and sets its ArrayIndex.
    // Returns the slot, or -1 when the slot is out of range or taken or the table is
    // full (the element is then left alone). Emits changed().
    int AddText(TextLabel *element, int slot = -1);
    int AddImage(PictureElement *element, int slot = -1);
    // The CD label's elements, in tables of their own (the model's DiscText and
    // DiscImage slots); elementAdded is emitted for them too.
    int AddDiscText(TextLabel *element, int slot);
    int AddDiscImage(PictureElement *element, int slot);
    // The element of any slot, nullptr for an empty one.
    QWidget *ElementOf(SlotRef ref) const;
    // The slot of an element in its table, -1 when it is in none.
    int SlotOf(const QWidget *element) const;
    // The element's slot in the model; an invalid one when it is in neither table.
    SlotRef RefOf(const QWidget *element) const;
    // Takes an element out of its table and deletes it; false when it is not listed.
    bool Remove(QWidget *element);
    // Deletes every element and empties both tables (the panels keep their other
    // widgets: spine lines, rubber band, handle). Emits changed() when one was listed.
    void RemoveAllElements();
    int TextCount() const;
    int ImageCount() const;

    // --- changed state and file name -----------------------------------------------
    // Kept by the cover model (model()); these forward to it for the editing code.
    bool isChanged() const { return m_model->isChanged(); }
    // setChanged(false) takes the cover set as it is now as saved (after a save or an
    // open); setChanged(true) only asks for a comparison, as CheckChanged: typing a
    // letter and erasing it again is no change.
    void setChanged(bool changed);
    QByteArray savedSnapshot() const { return m_model->savedForm(); }
    // Puts back the saved form of an earlier state (undo of New or of an open brings that
    // document back) and compares with it at once.
    void restoreSavedSnapshot(const QByteArray &snapshot) { m_model->restoreSavedForm(snapshot); }
    // Compares the content with the saved form now and updates the changed state. Run
    // after every command.
    void CheckChanged() { m_model->checkChanged(); }

    // The cover file of the document; empty for a new one.
    QString CurrentFileName() const { return m_model->fileName(); }
    void setCurrentFileName(const QString &fileName) { m_model->setFileName(fileName); }

    // The model the elements are views of.
    CoverModel &model() { return *m_model; }
    const CoverModel &model() const { return *m_model; }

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
    int add(std::array<QPointer<T>, N> &table, std::array<const QObject *, N> &addresses, T *element, int slot);
    void watch(QObject *element);

    std::array<QPointer<TextLabel>, TextSlots> m_text;
    std::array<QPointer<PictureElement>, ImageSlots> m_image;
    std::array<QPointer<TextLabel>, MaxDiscTexts> m_discText;
    std::array<QPointer<PictureElement>, MaxDiscPictures> m_discImage;
    // Each slot's element by its address, for finding an element without reading a slot
    // whose element is being destroyed (a guarded pointer cast to the element's class
    // then, which is no longer what it points at); only read while the slot's guarded
    // pointer is set.
    std::array<const QObject *, TextSlots> m_textAt{};
    std::array<const QObject *, ImageSlots> m_imageAt{};
    std::array<const QObject *, MaxDiscTexts> m_discTextAt{};
    std::array<const QObject *, MaxDiscPictures> m_discImageAt{};
    std::unique_ptr<CoverModel> m_ownModel;
    CoverModel *m_model = nullptr;
    int m_updatingPanel = 0;
};
