#include "editor/Clipboard.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPointer>

#include <algorithm>

#include "common/Colors.h"
#include "common/MivoraError.h"
#include "common/ScreenMetrics.h"
#include "editor/EditorContext.h"
#include "editor/ElementRecords.h"
#include "editor/ImagePage.h"
#include "editor/SelectionEditor.h"
#include "editor/TextPage.h"
#include "elements/ElementDrawing.h"
#include "elements/PictureElement.h"
#include "elements/TextLabel.h"
#include "ui/CommandRegistry.h"
#include "ui/Dialogs.h"

namespace {
// Texts and pictures that new elements take first; slots above them only once these
// are full.
constexpr int FirstSlotsForNew = 50;

template<typename Record>
void shiftRecord(Record &r, float cm)
{
    r.XPosCm += cm;
    r.YPosCm += cm;
    r.XPosInches += cm / 2.54f;
    r.YPosInches += cm / 2.54f;
}

// --- stand-ins ------------------------------------------------------------------------
// Plain versions of what the editing code provides, used until it sets its own on the
// clipboard (replace them there, not here).

int firstFreeTextSlot(const ElementStore &store)
{
    const auto search = [&store](int from, int to) {
        for (int i = from; i < to; ++i) {
            const TextLabel *e = store.TextElement(i);
            if (!e || e->isHidden())
                return i;
        }
        return -1;
    };
    const int low = search(0, FirstSlotsForNew);
    return low >= 0 ? low : search(FirstSlotsForNew, ElementStore::TextSlots);
}

int firstFreeImageSlot(const ElementStore &store)
{
    // Unlike texts, a hidden picture still occupies its slot here.
    for (int i = 0; i < ElementStore::ImageSlots; ++i) {
        if (!store.ImageElement(i))
            return i;
    }
    return -1;
}

int nextImgOrder(const ElementStore &store, const QWidget *panel)
{
    int shown = 0;
    for (int i = 0; i < ElementStore::ImageSlots; ++i) {
        const PictureElement *e = store.ImageElement(i);
        if (e && e->parentWidget() == panel && !e->isHidden() && e->Order() > 0)
            ++shown;
    }
    return shown + 1;
}

} // namespace

// --- the clipboard object ---------------------------------------------------------------

ElementClipboard::ElementClipboard(EditorContext &editor, QObject *parent)
    : QObject(parent)
    , m_editor(editor)
{
    // The lookup in of() goes by this name; change both together or each call makes a new
    // clipboard object.
    setObjectName(QStringLiteral("ElementClipboard"));
    installStandIns();
}

ElementClipboard &ElementClipboard::of(EditorContext &editor)
{
    if (auto *existing = editor.findChild<ElementClipboard *>(QStringLiteral("ElementClipboard"),
                                                               Qt::FindDirectChildrenOnly))
        return *existing;
    // The editor becomes the parent and so owns the object; later calls find it among the direct
    // children.
    return *new ElementClipboard(editor, &editor);
}

void ElementClipboard::installStandIns()
{
    // The functions hold the editor, not this object, so the editor must outlive them; as the
    // parent set in of(), it does.
    EditorContext &ed = m_editor;
    FindFreeTextSlot = [&ed] { return firstFreeTextSlot(ed.elements()); };
    FindFreeImageSlot = [&ed] { return firstFreeImageSlot(ed.elements()); };
    NextImgOrder = [&ed](const QWidget *panel) { return nextImgOrder(ed.elements(), panel); };
    // Replaces the whole selection with the one element.
    ElementMouseDown = [&ed](QWidget *element) {
        Selection &sel = ed.selection();
        sel.Clear();
        sel.Add(element);
    };
    LockChecked = [] { return false; };
}

QWidget *ElementClipboard::messageParent() const
{
    QWidget *panel = m_editor.covers().ActiveCoverPanel();
    return panel ? panel->window() : nullptr;
}

// --- the block on the clipboard -----------------------------------------------------------

void ElementClipboard::PutElementBlock(const TMivoraData &block, const QImage &picture,
                                       const QString &text)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(ElementMimeType, EncodeElementClipboard(block));
    if (!picture.isNull())
        data->setImageData(picture);
    if (!text.isEmpty())
        data->setText(text);
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        throw MivoraError(tr("The clipboard cannot be used."));
    clipboard->setMimeData(data.release()); // the clipboard owns it now
}

bool ElementClipboard::HoldsElementBlock(const QMimeData *data)
{
    // Checks only that the format is present; the block itself is not decoded.
    return data && data->hasFormat(ElementMimeType);
}

std::optional<TMivoraData> ElementClipboard::GetElementBlock()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!HoldsElementBlock(data))
        return std::nullopt;
    // The decoder takes at most the block's size and reads missing bytes as zero; the
    // whole strings come from the part after it.
    return DecodeElementClipboard(data->data(ElementMimeType));
}

QImage ElementClipboard::ElementsPicture(const QList<QWidget *> &elements)
{
    QRect bounds;
    for (const QWidget *e : elements)
        bounds |= e->geometry();
    if (bounds.isEmpty())
        return {};
    QList<QWidget *> stacked = elements;
    // Siblings are painted in child order: the last child lies on top.
    if (QWidget *panel = elements.front()->parentWidget()) {
        const QObjectList order = panel->children();
        std::sort(stacked.begin(), stacked.end(), [&order](QWidget *a, QWidget *b) {
            return order.indexOf(a) < order.indexOf(b);
        });
    }
    QImage image(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    const int ppi = ScreenMetrics::pixelsPerInch();
    for (QWidget *w : stacked) {
        const QRect rect = w->geometry().translated(-bounds.topLeft());
        if (auto *text = qobject_cast<TextLabel *>(w)) {
            DrawTextElement(painter, text->data(), rect, ppi, text->placementZoom(), text->colors());
        } else if (auto *picture = qobject_cast<PictureElement *>(w)) {
            try {
                picture->PreparePicture();
            } catch (const MivoraError &) {
                continue; // a picture that cannot be decoded shows nothing here either
            }
            DrawImageElement(painter, picture->data(), picture->Picture()->shownPixmap(), rect);
        }
    }
    return image;
}

// --- commands -------------------------------------------------------------------------

void ElementClipboard::copySelection(bool cut, bool elementsOnly)
{
    // In the text box, its marked text; a copy with nothing marked there copies the
    // selected elements (a cut does not: it would take away more than the user sees).
    if (auto *box = qobject_cast<QLineEdit *>(m_editor.pages().txtText());
        box && box->hasFocus() && !elementsOnly
        && (cut || box->hasSelectedText() || !m_editor.selection().HasSelection())) {
        if (cut)
            box->cut();
        else
            box->copy();
        return;
    }
    Selection &selection = m_editor.selection();
    if (!selection.HasSelection())
        return;

    const QList<QWidget *> selected = selection.SelectedElements();
    TMivoraData block;
    QList<QWidget *> copied;
    QStringList texts;
    std::vector<RingPath> rings;
    std::vector<bool> fits;
    const CoverModel &model = m_editor.model();
    for (QWidget *w : selected) {
        bool added = false;
        const SlotRef ref = m_editor.elements().RefOf(w);
        if (auto *text = qobject_cast<TextLabel *>(w)) {
            TextSlotRecord slot;
            // A label text as the model keeps it: its place is not its ring's pixels.
            if (ref.table == SlotRef::DiscText)
                slot = model.discText(ref.slot).text;
            added = (ref.table == SlotRef::DiscText || TextElementToSlot(text, m_editor.covers(), slot))
                    && AppendText(block, slot);
            if (added) {
                texts << text->Caption();
                rings.push_back(ref.table == SlotRef::DiscText ? model.discText(ref.slot).ring : RingPath{});
            }
        } else if (auto *picture = qobject_cast<PictureElement *>(w)) {
            ImageSlotRecord slot;
            if (ref.table == SlotRef::DiscImage)
                slot = model.discPicture(ref.slot).picture;
            added = (ref.table == SlotRef::DiscImage || ImageElementToSlot(picture, m_editor.covers(), slot))
                    && AppendImage(block, slot);
            if (added)
                fits.push_back(ref.table == SlotRef::DiscImage && model.discPicture(ref.slot).fitLabel);
        }
        if (added)
            copied << w;
    }
    if (copied.isEmpty())
        return;
    PutElementBlock(block, ElementsPicture(copied), texts.join(QLatin1Char('\n')));
    // A copy pasted back onto its own cover is moved aside, so that it is seen.
    m_copiedBlock = EncodeMivoraData(block);
    m_copiedRings = std::move(rings);
    m_copiedFits = std::move(fits);
    m_copiedFrom = cut ? CoverView::NoKind : m_editor.covers().CoverKindOfPanel(copied.front()->parentWidget());
    m_pastesOnSource = 0;

    if (cut) {
        for (QWidget *w : copied)
            m_editor.elements().Remove(w);
        selection.SelectNone();
        m_editor.elements().setChanged(true);
    }
    const qsizetype left = selected.size() - copied.size();
    if (left > 0) {
        Dialogs::current().tell(
            messageParent(), ApplicationTitle(),
            tr("%1 of the %2 selected elements could not be %3: the clipboard "
                           "takes at most %4 elements, of them at most %5 pictures.%6")
                .arg(left)
                .arg(selected.size())
                .arg(cut ? tr("cut") : tr("copied"))
                .arg(MivoraDataLayout::KindCount)
                .arg(CoverDocumentLayout::ImageSlotCount)
                .arg(cut ? tr(" They stay on the cover.") : QString()),
            QMessageBox::Warning);
    }
}

void ElementClipboard::mnuPasteClick(bool elementsOnly)
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (HoldsElementBlock(data)) {
        Selection &selection = m_editor.selection();
        ElementStore &store = m_editor.elements();
        CoverView &covers = m_editor.covers();
        selection.SelectNone();
        const std::optional<TMivoraData> block = GetElementBlock();
        QWidget *target = covers.ActiveCoverPanel();
        if (!target)
            return; // no covers to paste onto yet
        const int shownTab = covers.pagCover() ? covers.pagCover()->currentIndex() : -1;
        // Onto the cover it came from, each paste of a copy lies 0.5 cm further right and
        // down; onto another cover it keeps its place.
        const bool ours = block && EncodeMivoraData(*block) == m_copiedBlock;
        float shiftCm = 0;
        if (ours && m_copiedFrom != CoverView::NoKind && covers.CoverKindOfPanel(target) == m_copiedFrom)
            shiftCm = PasteShiftCm * float(++m_pastesOnSource);
        const bool onLabel = covers.isDiscPanel(target);
        CoverModel &model = m_editor.model();

        QList<QWidget *> created;
        QStringList missing;
        int noRoom = 0;
        for (const BlockEntry &entry : block ? BlockEntries(*block) : std::vector<BlockEntry>{}) {
            selection.SelectNone();
            if (entry.kind == BlockKindText) {
                TextSlotRecord slot = Sanitized(block->TextSlots[entry.position]);
                if (slot.isEmpty())
                    continue;
                shiftRecord(slot, shiftCm);
                if (onLabel) {
                    const int d = model.freeDiscSlot(SlotRef::DiscText);
                    if (d < 0) {
                        ++noRoom;
                        continue;
                    }
                    DiscText text;
                    text.text = slot;
                    if (ours && size_t(entry.position) < m_copiedRings.size())
                        text.ring = m_copiedRings[size_t(entry.position)];
                    model.setDiscText(d, text);
                    if (QWidget *e = store.ElementOf({SlotRef::DiscText, d}))
                        created << e;
                    continue;
                }
                const int d = FindFreeTextSlot();
                if (d < 0) {
                    ++noRoom;
                    continue;
                }
                // A hidden element in the slot found is no longer on any cover.
                if (QWidget *old = store.TextElement(d))
                    store.Remove(old);
                // Into the model, on the cover shown; the binding builds its element.
                TextSlotRecord placed = slot;
                placed.ArrayIndex = d;
                placed.Cover = CoverOfPanel(covers, target);
                m_editor.model().setText(d, placed);
                if (TextLabel *e = store.TextElement(d))
                    created << e;
            } else {
                ImageSlotRecord slot = Sanitized(block->ImageSlots[entry.position]);
                if (slot.isEmpty())
                    continue;
                shiftRecord(slot, shiftCm);
                if (onLabel) {
                    const int d = model.freeDiscSlot(SlotRef::DiscImage);
                    if (d < 0) {
                        ++noRoom;
                        continue;
                    }
                    DiscPicture picture;
                    picture.picture = slot;
                    picture.picture.FitStyle = fsNone;
                    picture.picture.Order = 0;
                    picture.fitLabel = ours && size_t(entry.position) < m_copiedFits.size()
                                       && m_copiedFits[size_t(entry.position)];
                    model.setDiscPicture(d, picture);
                    if (auto *e = qobject_cast<PictureElement *>(store.ElementOf({SlotRef::DiscImage, d}))) {
                        if (!e->LoadError().isEmpty())
                            missing << e->LoadError();
                        else if (e->Picture()->isEmpty())
                            missing << tr("The Image %1 could not be found!").arg(slot.ImageFileName);
                        created << e;
                    }
                    continue;
                }
                const int d = FindFreeImageSlot();
                if (d < 0) {
                    ++noRoom;
                    continue;
                }
                if (QWidget *old = store.ImageElement(d))
                    store.Remove(old);
                ImageSlotRecord placed = slot;
                placed.ArrayIndex = d;
                placed.Cover = CoverOfPanel(covers, target);
                placed.Order = NextImgOrder(target);
                placed.FitStyle = fsNone;
                m_editor.model().setImage(d, placed);
                if (PictureElement *e = store.ImageElement(d)) {
                    // Refused by its loader, or neither at its path nor beside the cover file.
                    if (!e->LoadError().isEmpty())
                        missing << e->LoadError();
                    else if (e->Picture()->isEmpty())
                        missing << tr("The Image %1 could not be found!").arg(slot.ImageFileName);
                    created << e;
                }
            }
        }
        if (shownTab >= 0)
            covers.pagCover()->setCurrentIndex(shownTab);

        StretchHandle *handle = selection.SH();
        for (QWidget *e : created) {
            selection.Add(e);
            if (handle)
                handle->setLocked(LockChecked());
        }
        if (created.size() == 1) {
            ElementMouseDown(created.front());
            if (handle)
                handle->setLocked(LockChecked());
        }
        if (!created.isEmpty())
            store.setChanged(true);

        if (!missing.isEmpty()) {
            QStringList lines;
            for (const QString &line : missing)
                lines << line;
            Dialogs::current().tell(messageParent(), ApplicationTitle(), lines.join(QLatin1Char('\n')),
                                    QMessageBox::Critical);
        }
        if (noRoom > 0) {
            Dialogs::current().tell(
                messageParent(), ApplicationTitle(),
                (onLabel ? tr("%1 of the pasted elements found no free place: the CD label holds "
                                          "at most %2 texts and %3 pictures.")
                                 .arg(noRoom)
                                 .arg(MaxDiscTexts)
                                 .arg(MaxDiscPictures)
                         : tr("%1 of the pasted elements found no free place: the covers hold "
                                          "at most %2 texts and %3 pictures.")
                               .arg(noRoom)
                               .arg(ElementStore::TextSlots)
                               .arg(ElementStore::ImageSlots)),
                QMessageBox::Warning);
        }
    }
    // Text from any program goes into a one-line text box that has the focus; the text
    // that comes with copied elements is for other programs only.
    if (data && data->hasText() && !HoldsElementBlock(data) && !elementsOnly) {
        if (auto *box = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
            box->paste();
    }
}

void ConnectClipboardCommands(EditorContext &editor, CommandRegistry &commands)
{
    editor.setElementMimeType(ElementMimeType);
    ElementClipboard &clipboard = ElementClipboard::of(editor);
    // Cut and copy differ by the command, never by the name of what sent it. The
    // element pop-up menu's commands work on the elements, even while the text box
    // (which a click on a text focuses) has the focus.
    const auto cut = [&clipboard](QObject *) { clipboard.copySelection(true); };
    const auto copy = [&clipboard](QObject *) { clipboard.copySelection(false); };
    const auto paste = [&clipboard](QObject *) { clipboard.mnuPasteClick(); };
    commands.connect(QStringLiteral("mnuPopCut"), [&clipboard](QObject *) { clipboard.copySelection(true, true); });
    commands.connect(QStringLiteral("mnuPopCopy"), [&clipboard](QObject *) { clipboard.copySelection(false, true); });
    commands.connect(QStringLiteral("mnuPopPaste"), [&clipboard](QObject *) { clipboard.mnuPasteClick(true); });
    // One action each, shared by the menu and the toolbar.
    commands.connect(QStringLiteral("mnuCut"), cut);
    commands.connect(QStringLiteral("mnuCopy"), copy);
    commands.connect(QStringLiteral("mnuPaste"), paste);
    if (QAction *lock = commands.action(QStringLiteral("mnuLockcomponents")))
        clipboard.LockChecked = [lock = QPointer<QAction>(lock)] { return lock && lock->isChecked(); };
    // Paste finds slots and makes a single pasted element the current one as typing
    // and clicking do.
    if (TextPage *page = TextPage::of(editor))
        clipboard.FindFreeTextSlot = [page = QPointer<TextPage>(page), &editor] {
            return page ? page->FindFreeTextSlot() : firstFreeTextSlot(editor.elements());
        };
    if (ImagePage *images = ImagePage::of(editor)) {
        const QPointer<ImagePage> page(images);
        clipboard.FindFreeImageSlot = [page, &editor] {
            return page ? page->FindFreeImageSlot() : firstFreeImageSlot(editor.elements());
        };
        clipboard.NextImgOrder = [page, &editor](const QWidget *panel) {
            return page ? page->NextImgOrder(panel) : nextImgOrder(editor.elements(), panel);
        };
    }
    if (SelectionEditor *selection = SelectionEditor::of(editor))
        clipboard.ElementMouseDown = [selection = QPointer<SelectionEditor>(selection)](QWidget *element) {
            if (selection)
                selection->VyxRotateLabelMouseDown(element, Qt::NoModifier);
        };
}
