#include "editor/ElementRecords.h"

#include "elements/FontList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>

#include <algorithm>
#include <vector>

#include "common/Colors.h"
#include "common/MivoraError.h"
#include "document/PrintRank.h"
#include "editor/EditorContext.h"
#include "elements/StretchHandle.h"
#include "elements/PictureElement.h"
#include "elements/TextLabel.h"

namespace {
// What an element built from a slot was given and how it stood right after: a value
// it still holds as built is written back as stored. A child of the element, so it goes
// with it.
template <typename Record, typename Data>
class StoredSlot : public QObject
{
public:
    StoredSlot(QObject *element, const Record &slot, const Data &built)
        : QObject(element), stored(slot), asBuilt(built)
    {
    }
    Record stored;
    Data asBuilt;
    // Compared with element->zoom() rather than with a field of asBuilt, so the building function
    // sets it after construction.
    float zoomAsBuilt = 0;
};
using StoredTextSlot = StoredSlot<TextSlotRecord, TextElementData>;
using StoredImageSlot = StoredSlot<ImageSlotRecord, ImageElementData>;

// Finds the memo among the direct children. The memo class is a template without Q_OBJECT, so
// qobject_cast could not tell it apart and dynamic_cast does. An element that was not built from a
// slot has no memo; the null result makes the writers use its live values.
template <typename T>
const T *storedSlot(const QObject *element)
{
    for (const QObject *child : element->children())
        if (auto *s = dynamic_cast<const T *>(child))
            return s;
    return nullptr;
}

// Packs the four flags into the bits that TextElementFromSlot unpacks: bold with underline gives 1
// | 4 = 5.
quint8 fontStyle(const TextElementData &d)
{
    return quint8((d.Bold ? 1 : 0) | (d.Italic ? 2 : 0) | (d.Underline ? 4 : 0) | (d.StrikeOut ? 8 : 0));
}

// The file-name part of a stored path, which may come from Windows.
QString fileNamePart(const QString &path)
{
    // The later of the two separators wins, and -1 for none makes mid(0) return the whole string.
    // For C:\art\cat.png the cut is at 6 and cat.png remains.
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

// Loads the picture; when a file is there but refused, refusal gets why.
bool tryLoad(PictureElement &element, const QString &path, QString *refusal)
{
    if (path.isEmpty())
        return false;
    try {
        element.Picture()->LoadFromFile(path);
        return true;
    } catch (const MivoraError &error) {
        if (refusal && refusal->isEmpty() && QFileInfo::exists(path))
            *refusal = error.message();
    } catch (const std::exception &error) {
        if (refusal && refusal->isEmpty() && QFileInfo::exists(path))
            *refusal = QCoreApplication::translate("ElementRecords", "The picture file %1 cannot be loaded (%2).").arg(path, QString::fromLocal8Bit(error.what()));
    }
    return false;
}
} // namespace

// --- covers ----------------------------------------------------------------------------

quint8 CoverOfPanel(const CoverView &covers, const QWidget *panel)
{
    // The null test keeps an element without a parent from matching a panel that is itself null;
    // such an element counts as on the front.
    if (panel && panel == covers.pnlInsideCover())
        return CoverKind::Inside;
    if (panel && panel == covers.pnlBackCover())
        return CoverKind::Back;
    return CoverKind::Front;
}

QWidget *PanelOfCover(const CoverView &covers, int kind)
{
    if (kind == CoverView::DiscKind && covers.pnlDiscLabel())
        return covers.pnlDiscLabel();
    if (kind == CoverKind::Inside)
        return covers.pnlInsideCover();
    if (kind == CoverKind::Back)
        return covers.pnlBackCover();
    return covers.pnlFrontCover();
}

bool PrinterFontExists(const QString &name)
{
    return InstalledFamilies().contains(name, Qt::CaseSensitive);
}

// --- one element -----------------------------------------------------------------------

bool TextElementToSlot(const TextLabel *element, const CoverView &covers, TextSlotRecord &slot)
{
    if (!element || !element->Visible())
        return false;
    const TextElementData &d = element->data();
    const StoredTextSlot *memo = storedSlot<StoredTextSlot>(element);
    const auto kept = [memo](auto TextElementData::*field, const TextElementData &now) {
        return memo && now.*field == memo->asBuilt.*field;
    };

    slot.Text = d.Caption;
    slot.Angle = kept(&TextElementData::Angle, d) ? memo->stored.Angle : d.Angle;
    slot.ArrayIndex = element->ArrayIndex();
    slot.BackColor = kept(&TextElementData::Color, d) ? memo->stored.BackColor : QColorToColor(d.Color);
    slot.FontColor = kept(&TextElementData::FontColor, d) ? memo->stored.FontColor : QColorToColor(d.FontColor);
    slot.FontName = kept(&TextElementData::FontFamily, d) ? memo->stored.FontName : d.FontFamily;
    slot.FontSize = kept(&TextElementData::FontSize, d) ? memo->stored.FontSize : d.FontSize;
    slot.FontStyle = memo && fontStyle(d) == fontStyle(memo->asBuilt) ? memo->stored.FontStyle : fontStyle(d);
    slot.Cover = CoverOfPanel(covers, element->parentWidget());
    slot.RealFontSize = kept(&TextElementData::RealFontSize, d) ? memo->stored.RealFontSize : d.RealFontSize;
    slot.Transparent = d.Transparent;
    // Each axis as a pair: centimetres and inches were given together.
    if (memo && d.XPosCm == memo->asBuilt.XPosCm && d.XPosInches == memo->asBuilt.XPosInches) {
        slot.XPosCm = memo->stored.XPosCm;
        slot.XPosInches = memo->stored.XPosInches;
    } else {
        slot.XPosCm = d.XPosCm;
        slot.XPosInches = d.XPosInches;
    }
    if (memo && d.YPosCm == memo->asBuilt.YPosCm && d.YPosInches == memo->asBuilt.YPosInches) {
        slot.YPosCm = memo->stored.YPosCm;
        slot.YPosInches = memo->stored.YPosInches;
    } else {
        slot.YPosCm = d.YPosCm;
        slot.YPosInches = d.YPosInches;
    }
    slot.zoom = memo && element->zoom() == memo->zoomAsBuilt ? memo->stored.zoom : element->zoom();
    return true;
}

bool ImageElementToSlot(const PictureElement *element, const CoverView &covers, ImageSlotRecord &slot)
{
    if (!element || !element->Visible())
        return false;
    const ImageElementData &d = element->data();
    const StoredImageSlot *memo = storedSlot<StoredImageSlot>(element);
    const auto pair = [memo, &d](float ImageElementData::*cm, float ImageElementData::*inches,
                                 float ImageSlotRecord::*slotCm, float ImageSlotRecord::*slotInches,
                                 ImageSlotRecord &out) {
        const bool kept = memo && d.*cm == memo->asBuilt.*cm && d.*inches == memo->asBuilt.*inches;
        out.*slotCm = kept ? memo->stored.*slotCm : d.*cm;
        out.*slotInches = kept ? memo->stored.*slotInches : d.*inches;
    };

    slot.Angle = d.Angle;
    slot.ArrayIndex = element->ArrayIndex();
    slot.ImageFileName = d.ImageFileName;
    slot.ImageType = d.ImageType;
    slot.FitStyle = d.FitStyle;
    slot.Cover = CoverOfPanel(covers, element->parentWidget());
    pair(&ImageElementData::XPosCm, &ImageElementData::XPosInches, &ImageSlotRecord::XPosCm,
         &ImageSlotRecord::XPosInches, slot);
    pair(&ImageElementData::YPosCm, &ImageElementData::YPosInches, &ImageSlotRecord::YPosCm,
         &ImageSlotRecord::YPosInches, slot);
    pair(&ImageElementData::WidthCm, &ImageElementData::WidthInches, &ImageSlotRecord::WidthCm,
         &ImageSlotRecord::WidthInches, slot);
    pair(&ImageElementData::HeightCm, &ImageElementData::HeightInches, &ImageSlotRecord::HeightCm,
         &ImageSlotRecord::HeightInches, slot);
    slot.Order = d.Order;
    slot.zoom = memo && element->zoom() == memo->zoomAsBuilt ? memo->stored.zoom : element->zoom();

    // A picture spread over front and inside is shown on the front or the inside panel,
    // whichever tab is shown, and printed across both covers: the panel it sits on is
    // the view's, not the cover's. It keeps the cover it was given (as on the front,
    // which every fit and open shows first, when it was given none as a spread).
    // (Slots past the refitted ones stay where they are put.)
    if (d.FitStyle == fsFrontInside && element->ArrayIndex() >= 0
        && element->ArrayIndex() < EditorContext::RefittedImageSlots) {
        const bool given = memo && memo->stored.FitStyle == fsFrontInside
                           && d.ImageFileName == memo->asBuilt.ImageFileName;
        slot.Cover = given ? memo->stored.Cover : quint8(CoverKind::Front);
    }
    return true;
}

namespace {
// The slot an element was last given, and how it stood right after.
template <typename Memo, typename Element, typename Record>
void rememberAsBuilt(Element *element, const Record &slot)
{
    QList<Memo *> old;
    for (QObject *child : element->children())
        if (auto *m = dynamic_cast<Memo *>(child))
            old.append(m);
    qDeleteAll(old);
    auto *memo = new Memo(element, slot, element->data());
    memo->zoomAsBuilt = element->zoom();
}

void moveToCover(QWidget *element, const CoverView &covers, int kind)
{
    QWidget *panel = PanelOfCover(covers, kind);
    if (panel && element->parentWidget() != panel) {
        const bool hidden = element->isHidden();
        element->setParent(panel);
        element->setVisible(!hidden);
    }
}
} // namespace

void ApplyTextSlot(TextLabel *element, const TextSlotRecord &slot, const CoverView &covers)
{
    moveToCover(element, covers, slot.Cover);
    // The zoom first: it re-derives the position from the pixels, which come next.
    element->setZoom(slot.zoom);
    TextElementData d = element->data();
    d.ArrayIndex = slot.ArrayIndex;
    d.Angle = slot.Angle;
    d.Color = ColorToQColor(slot.BackColor);
    d.FontColor = ColorToQColor(slot.FontColor);
    if (!slot.FontName.isEmpty())
        d.FontFamily = slot.FontName;
    d.Bold = slot.FontStyle & 1;
    d.Italic = slot.FontStyle & 2;
    d.Underline = slot.FontStyle & 4;
    d.StrikeOut = slot.FontStyle & 8;
    d.RealFontSize = slot.RealFontSize;
    d.Caption = slot.Text;
    d.Transparent = slot.Transparent;
    d.XPosCm = slot.XPosCm;
    d.XPosInches = slot.XPosInches;
    d.YPosCm = slot.YPosCm;
    d.YPosInches = slot.YPosInches;
    // Through the setters, so that the pixels, the screen font and the size follow.
    element->setData(d);
    // Pixels moved by anything but the values are no place of the element's.
    element->LayOutFromValues();
    rememberAsBuilt<StoredTextSlot>(element, slot);
}

TextLabel *TextElementFromSlot(const TextSlotRecord &slot, const CoverView &covers)
{
    auto *element = new TextLabel(PanelOfCover(covers, slot.Cover));
    element->setAutoSize(true); // not stored: a text is as large as its caption
    ApplyTextSlot(element, slot, covers);
    element->show();
    rememberAsBuilt<StoredTextSlot>(element, slot); // as it stands once shown
    return element;
}

namespace {
// A picture's stored values through the element's setters, in this order: the zoom
// first, then each unit as stored, so that the pixels follow and nothing is rounded.
void applyImageValues(PictureElement *element, const ImageSlotRecord &slot)
{
    element->setZoom(slot.zoom);
    element->setOrder(slot.Order);
    element->setAngle(slot.Angle);
    element->setImageType(TVyxImageType(slot.ImageType));
    element->setFitStyle(TFitStyle(slot.FitStyle));
    element->setXPosCm(slot.XPosCm);
    element->setXPosInches(slot.XPosInches);
    element->setYPosCm(slot.YPosCm);
    element->setYPosInches(slot.YPosInches);
    element->setWidthCm(slot.WidthCm);
    element->setWidthInches(slot.WidthInches);
    element->setHeightCm(slot.HeightCm);
    element->setHeightInches(slot.HeightInches);
}
} // namespace

bool ApplyImageSlot(PictureElement *element, const ImageSlotRecord &slot, const CoverView &covers)
{
    // Another file is loaded anew.
    if (slot.ImageFileName != element->ImageFileName())
        return false;
    const bool spread = slot.FitStyle == fsFrontInside;
    // A picture that showed one half of its spread shows its file's own picture again.
    if (!spread && element->FitStyle() == fsFrontInside && element->Picture()->kind() == PictureKind::Memory
        && !tryLoad(*element, slot.ImageFileName, nullptr))
        return false;
    // A spread stays on the front or inside panel that shows it.
    QWidget *panel = element->parentWidget();
    if (!spread || (panel != covers.pnlFrontCover() && panel != covers.pnlInsideCover()))
        moveToCover(element, covers, slot.Cover);
    applyImageValues(element, slot);
    element->LayOutFromValues();
    rememberAsBuilt<StoredImageSlot>(element, slot);
    return true;
}

PictureElement *ImageElementFromSlot(const ImageSlotRecord &slot, const CoverView &covers,
                                       const QString &coverFileName, bool *found, QString *refusal)
{
    auto *element = new PictureElement(PanelOfCover(covers, slot.Cover));
    element->setAutoSize(false);
    QString path = slot.ImageFileName;
    QString why;
    bool loaded = tryLoad(*element, path, &why);
    if (!loaded && !coverFileName.isEmpty()) {
        // A picture moved together with its cover file is still found.
        const QString beside =
            QDir(QFileInfo(coverFileName).absolutePath()).filePath(fileNamePart(slot.ImageFileName));
        if (beside != path && tryLoad(*element, beside, &why)) {
            path = beside;
            loaded = true;
        }
    }
    if (loaded)
        why.clear();
    if (found)
        *found = loaded;
    if (refusal)
        *refusal = why;
    element->setLoadError(why);

    element->setImageFileName(path);
    element->setArrayIndex(slot.ArrayIndex);
    applyImageValues(element, slot);
    element->setStretch(true);
    element->show();
    ImageSlotRecord stored = slot;
    stored.ImageFileName = path;
    auto *memo = new StoredImageSlot(element, stored, element->data());
    memo->zoomAsBuilt = element->zoom();
    return element;
}

// --- the whole cover set ---------------------------------------------------------------

QStringList LoadDocument(EditorContext &editor, const CoverDocument &document,
                         const QString &coverFileName, QStringList *refused)
{
    QStringList missing;
    ElementStore &store = editor.elements();
    editor.model().setDisc(document.Disc);
    for (int j = 0; j < ElementStore::ImageSlots; ++j) {
        const ImageSlotRecord &stored = document.ImageSlots[std::size_t(j)];
        if (stored.isEmpty())
            continue;
        ImageSlotRecord slot = Sanitized(stored);
        slot.ArrayIndex = j;
        bool found = true;
        QString refusal;
        PictureElement *e = ImageElementFromSlot(slot, editor.covers(), coverFileName, &found, &refusal);
        if (store.AddImage(e, j) < 0) {
            delete e;
            continue;
        }
        if (!refusal.isEmpty()) {
            if (refused)
                *refused << refusal;
        } else if (!found) {
            missing << stored.ImageFileName;
        }
    }
    RestoreImageStacking(editor);
    for (int i = 0; i < ElementStore::TextSlots; ++i) {
        const TextSlotRecord &stored = document.TextSlots[std::size_t(i)];
        if (stored.isEmpty())
            continue;
        TextSlotRecord slot = Sanitized(stored);
        slot.ArrayIndex = i;
        TextLabel *e = TextElementFromSlot(slot, editor.covers());
        if (store.AddText(e, i) < 0)
            delete e;
    }
    return missing;
}

void RestoreImageStacking(EditorContext &editor)
{
    RestackCovers(editor);
}

void RestackPanel(EditorContext &editor, QWidget *panel)
{
    if (!panel)
        return;
    const ElementStore &store = editor.elements();
    const CoverView &covers = editor.covers();
    const int kind = covers.CoverKindOfPanel(panel);
    const int index = kind == CoverKind::Front      ? 0
                      : kind == CoverKind::Inside   ? 1
                      : kind == CoverKind::Back     ? 2
                      : kind == CoverView::DiscKind ? CoverModel::DiscPanel
                                                    : -1;
    if (index < 0)
        return;
    const QList<SlotRef> stacking = editor.model().stacking(index);
    QList<QWidget *> current;
    for (QObject *child : panel->children()) {
        if (child->isWidgetType())
            current.append(static_cast<QWidget *>(child));
    }
    // The model's order; an element it does not list (yet, or no longer) keeps its
    // place among the others below the listed ones.
    const auto rankOf = [&](QWidget *w) -> qsizetype {
        // Only elements are asked for their slot (a widget being destroyed is none).
        if (!qobject_cast<PictureElement *>(w) && !qobject_cast<TextLabel *>(w))
            return -1;
        const SlotRef ref = store.RefOf(w);
        return ref.isValid() ? stacking.indexOf(ref) : -1;
    };
    QList<QWidget *> elements;
    for (QWidget *w : std::as_const(current)) {
        if (qobject_cast<PictureElement *>(w) || qobject_cast<TextLabel *>(w))
            elements.append(w);
    }
    std::stable_sort(elements.begin(), elements.end(),
                     [&](QWidget *a, QWidget *b) { return rankOf(a) < rankOf(b); });

    // The elements take the places elements had; the rest stays, but for the widgets
    // that belong on top.
    QList<QWidget *> onTop;
    // The grid lies over the elements, under the spine lines and the handle.
    if (auto *grid = panel->findChild<QWidget *>(QStringLiteral("CoverGrid"), Qt::FindDirectChildrenOnly))
        onTop.append(grid);
    // The label's cut circles show over its pictures.
    if (auto *cuts = panel->findChild<QWidget *>(QStringLiteral("DiscCutLines"), Qt::FindDirectChildrenOnly))
        onTop.append(cuts);
    for (QWidget *w : {covers.LineLeft(), covers.LineRight()})
        if (w && w->parentWidget() == panel)
            onTop.append(w);
    // A snap guide shows over the spine line it snapped to.
    for (QWidget *guide : panel->findChildren<QWidget *>(QStringLiteral("SnapGuide"), Qt::FindDirectChildrenOnly))
        onTop.append(guide);
    if (QWidget *sh = editor.selection().SH(); sh && sh->parentWidget() == panel)
        onTop.append(sh);
    QList<QWidget *> order;
    qsizetype next = 0;
    for (QWidget *w : std::as_const(current)) {
        if (onTop.contains(w))
            continue;
        const bool element = qobject_cast<PictureElement *>(w) || qobject_cast<TextLabel *>(w);
        order.append(element ? elements[next++] : w);
    }
    order.append(onTop);
    if (order == current)
        return;
    for (QWidget *w : std::as_const(order))
        w->raise();
}

void RestackCovers(EditorContext &editor)
{
    const CoverView &covers = editor.covers();
    for (QWidget *panel : {covers.pnlFrontCover(), covers.pnlInsideCover(), covers.pnlBackCover(), covers.pnlDiscLabel()})
        RestackPanel(editor, panel);
}

QString UnshownPicturesMessage(const QStringList &missing, const QStringList &refused)
{
    if (missing.isEmpty() && refused.isEmpty())
        return {};
    QStringList parts;
    if (missing.size() == 1 && refused.isEmpty())
        parts << QCoreApplication::translate("ElementRecords", "The Image %1 could not be found!").arg(missing.first());
    else if (!missing.isEmpty())
        parts << QCoreApplication::translate("ElementRecords", "These images could not be found:\n%1").arg(missing.join(u'\n'));
    if (refused.size() == 1 && missing.isEmpty())
        parts << QCoreApplication::translate("ElementRecords", "An image cannot be shown:\n%1").arg(refused.first());
    else if (!refused.isEmpty())
        parts << QCoreApplication::translate("ElementRecords", "These images cannot be shown:\n%1").arg(refused.join(u'\n'));
    parts << (missing.size() + refused.size() == 1
                  ? QCoreApplication::translate("ElementRecords", "It keeps its place and is saved with the cover.")
                  : QCoreApplication::translate("ElementRecords", "They keep their place and are saved with the cover."));
    return parts.join(QStringLiteral("\n\n"));
}
