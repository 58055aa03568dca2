#include "editor/SelectionEditor.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTimer>

#include "ui/CommandGuard.h"
#include "editor/TextPage.h"
#include "editor/TextPanelOps.h"
#include "editor/EditorContext.h"
#include "editor/ModelBinding.h"
#include "editor/ElementRecords.h"
#include "elements/HandleGeometry.h"
#include "elements/StretchHandle.h"
#include "elements/PictureElement.h"
#include "elements/TextLabel.h"

SelectionEditor::SelectionEditor(EditorContext &context, TextPage &textPage, QObject *parent)
    : QObject(parent), m_ctx(context), m_text(textPage), m_spinX(context.pages().SpinX()),
      m_spinY(context.pages().SpinY()), m_imagePage(context.pages().TabImage())
{
    qRegisterMetaType<PictureElement *>();
    m_text.setSelection(this);
    QWidget *guardParent = m_text.tabText;
    if (m_spinX)
        connect(m_spinX, &QDoubleSpinBox::valueChanged, this, Guarded(guardParent, [this] { SpinXChange(Qt::Horizontal); }));
    if (m_spinY)
        connect(m_spinY, &QDoubleSpinBox::valueChanged, this, Guarded(guardParent, [this] { SpinXChange(Qt::Vertical); }));
    // The boxes show the first selected element's place as the model holds it, however
    // the element came and whatever moved it.
    connect(&m_ctx.model(), &CoverModel::slotChanged, this, Guarded(guardParent, [this](SlotRef ref) { showPlace(ref); }));
    if (StretchHandle *sh = m_ctx.selection().SH()) {
        connect(sh, &StretchHandle::OnKeyDown, this,
                Guarded(guardParent, [this](int key, Qt::KeyboardModifiers) { shKeyDown(key); }));
        connect(sh, &StretchHandle::OnMouseDown, this,
                Guarded(guardParent, [this](Qt::MouseButton button, Qt::KeyboardModifiers, int, int) {
                    shMouseDown(button);
                }));
        connect(sh, &StretchHandle::OnMouseUp, this, Guarded(guardParent, [this] { shMouseUp(); }));
        // Drags, sizing and nudges write the model; the elements follow it.
        sh->setTargetPlacer([this](QWidget *target, const QRect &bounds) {
            return SetPixelBoundsInModel(m_ctx, target, bounds) || SetPixelBoundsOnElement(target, bounds);
        });
        // A move of several targets is one command, so one undo step holds all of them.
        sh->setCommandRunner([guardParent](const std::function<void()> &command) { RunGuarded(guardParent, command); });
        sh->setStepNudger([this](int dx, int dy) { nudgeByStep(dx, dy); });
    }
    for (QWidget *panel : {m_ctx.covers().pnlFrontCover(), m_ctx.covers().pnlInsideCover(), m_ctx.covers().pnlBackCover(),
                           m_ctx.covers().pnlDiscLabel()}) {
        watchPanel(panel);
        // The sheet around a cover: a click there selects none, and a band may start there.
        if (panel)
            watchPanel(panel->parentWidget());
    }
    // Whoever selects none (this editor, the unit switch, a tab change, the files code),
    // the panel is reset the same way.
    connect(&m_ctx.selection(), &Selection::aboutToSelectNone, this,
            Guarded(guardParent, [this] { selectedNone(); }));
    // Every element that enters the tables (typed, opened, pasted, undone, made by the
    // wizard) answers clicks without its maker having to ask; each is hooked as it joins
    // (a look over all of them per change made rebuilding a full cover set quadratic).
    connect(&m_ctx.elements(), &ElementStore::elementAdded, this,
            [this](QWidget *element) { hookElement(qobject_cast<CoverElement *>(element)); });
    hookNewElements();
}

void SelectionEditor::setLockAction(QAction *mnuLockcomponents)
{
    m_lock = mnuLockcomponents;
    if (m_lock)
        m_lock->setCheckable(true);
}

bool SelectionEditor::lockChecked() const
{
    return m_lock && m_lock->isChecked();
}

void SelectionEditor::markChanged()
{
    m_ctx.elements().setChanged(true);
}

SelectionEditor *SelectionEditor::of(EditorContext &editor)
{
    return editor.findChild<SelectionEditor *>(QString(), Qt::FindDirectChildrenOnly);
}

// Walks the whole of both tables at each change of the store and hands over empty slots too;
// hookElement skips null and already hooked elements, so the repeated walk adds nothing twice.
void SelectionEditor::hookNewElements()
{
    const ElementStore &store = m_ctx.elements();
    for (int slot = 0; slot < ElementStore::TextSlots; ++slot)
        hookElement(store.TextElement(slot));
    for (int slot = 0; slot < ElementStore::ImageSlots; ++slot)
        hookElement(store.ImageElement(slot));
}

void SelectionEditor::hookElement(CoverElement *element)
{
    static const char *const Hooked = "mivoraSelectionHooked";
    if (!element || element->property(Hooked).toBool())
        return;
    element->setProperty(Hooked, true);
    QWidget *guardParent = m_text.tabText;
    if (qobject_cast<TextLabel *>(element))
        element->installEventFilter(this);
    connect(element, &CoverElement::OnMouseDown, this,
            Guarded(guardParent, [this](QWidget *sender, Qt::MouseButton, Qt::KeyboardModifiers shift,
                                        const QPoint &) { VyxRotateLabelMouseDown(sender, shift); }));
    // The menu opens once the press has selected the element.
    element->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(element, &QWidget::customContextMenuRequested, this,
            [this, element](const QPoint &pos) {
                StretchHandle *sh = m_ctx.selection().SH();
                if (m_popup && sh && sh->HasTargets())
                    m_popup->popup(element->mapToGlobal(pos));
            });
}

void SelectionEditor::watchPanel(QWidget *panel)
{
    if (panel)
        panel->installEventFilter(this);
}

bool SelectionEditor::eventFilter(QObject *watched, QEvent *event)
{
    // A turned text takes its turned size only when it is painted: the handle then
    // follows, once the paint is over. A sizing drag of the handle sizes it itself.
    if (event->type() == QEvent::Resize && qobject_cast<TextLabel *>(watched)) {
        const StretchHandle *sh = m_ctx.selection().SH();
        if (!m_refitQueued && sh && !sh->Dragging()
            && m_ctx.selection().SelectedElements().contains(static_cast<QWidget *>(watched))) {
            m_refitQueued = true;
            QTimer::singleShot(0, this, [this] {
                m_refitQueued = false;
                const StretchHandle *handle = m_ctx.selection().SH();
                if (handle && !handle->Dragging())
                    m_text.refitHandle();
            });
        }
        return false;
    }
    auto *widget = qobject_cast<QWidget *>(watched);
    QWidget *panel = panelOf(widget);
    if (!panel)
        return QObject::eventFilter(watched, event);
    // Places on the sheet around a cover are taken in the cover's own coordinates.
    const auto at = [&] {
        return panel->mapFrom(widget, static_cast<QMouseEvent *>(event)->position().toPoint());
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const QPoint point = at();
        RunGuarded(panel, [&] { pnlFrontCoverMouseDown(panel, point); });
        return true;
    }
    case QEvent::MouseMove:
        if (m_bandActive) {
            const QPoint point = at();
            RunGuarded(panel, [&] { pnlFrontCoverMouseMove(point); });
        }
        return true;
    case QEvent::MouseButtonRelease:
        // Pressed and released on the panel, it is a click, which selects none; the
        // band's own end then selects none again. A release alone (a locked handle
        // passes on the end of a press it kept) is neither.
        if (m_bandActive) {
            RunGuarded(panel, [&] { pnlFrontCoverClick(); });
            RunGuarded(panel, [&] { pnlFrontCoverMouseUp(); });
        }
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}

QWidget *SelectionEditor::panelOf(QWidget *widget) const
{
    if (!widget)
        return nullptr;
    const CoverView &c = m_ctx.covers();
    for (QWidget *panel : {c.pnlFrontCover(), c.pnlInsideCover(), c.pnlBackCover(), c.pnlDiscLabel()}) {
        if (panel && (widget == panel || widget == panel->parentWidget()))
            return panel;
    }
    return nullptr;
}

// --- selecting ---------------------------------------------------------------------

void SelectionEditor::pnlFrontCoverClick()
{
    // Resets nothing itself: SelectNone leads to aboutToSelectNone, and the connection made in the
    // constructor runs selectedNone.
    m_ctx.selection().SelectNone();
}

void SelectionEditor::selectedNone()
{
    m_ctx.selection().Clear();
    StretchHandle *sh = m_ctx.selection().SH();
    if (sh)
        sh->setResizable(false);
    m_text.EmptyTxtInfos();
    emit EmptyImgInfos();
    if (!m_spinX->isEnabled()) {
        m_spinX->setEnabled(true);
        m_spinY->setEnabled(true);
    }
    if (m_imagePage && !m_imagePage->isEnabled())
        EnableTabSheet(m_imagePage, true);
    if (!m_text.tabText->isEnabled())
        EnableTabSheet(m_text.tabText, true);
}

TSelectionKind SelectionEditor::SelectionKind() const
{
    const StretchHandle *sh = m_ctx.selection().SH();
    if (!sh || !sh->HasTargets())
        return skEmpty;
    int texts = 0;
    int pictures = 0;
    for (int i = 0; i < sh->TargetCount(); ++i)
        (qobject_cast<const TextLabel *>(sh->TargetAt(i)) ? texts : pictures) += 1;
    return SelectionKindOf(texts, pictures);
}

void SelectionEditor::VyxRotateLabelMouseDown(QWidget *element, Qt::KeyboardModifiers shift)
{
    StretchHandle *sh = m_ctx.selection().SH();
    if (!element || !sh)
        return;
    {
        const ElementStore::UpdatingPanel quiet(m_ctx.elements());
        const bool add = sh->HasTargets()
                         && (shift & (Qt::ShiftModifier | Qt::ControlModifier));
        if (sh->HasTargets() && !add)
            pnlFrontCoverClick();
        m_ctx.selection().Add(element);
        sh->setLocked(lockChecked());
        sh->setResizable(false);
        if (add) {
            switch (SelectionKind()) {
            case skImages:
                if (m_imagePage && m_ctx.pages().pagEdit())
                    m_ctx.pages().pagEdit()->setCurrentWidget(m_imagePage);
                emit EmptyImgInfos();
                EnableTabSheet(m_imagePage, false);
                m_spinX->setEnabled(false);
                m_spinY->setEnabled(false);
                break;
            case skMixed:
                emit EmptyImgInfos();
                m_text.EmptyTxtInfos();
                EnableTabSheet(m_imagePage, false);
                EnableTabSheet(m_text.tabText, false);
                m_spinX->setEnabled(false);
                m_spinY->setEnabled(false);
                break;
            default:
                break;
            }
        } else if (auto *picture = qobject_cast<PictureElement *>(element)) {
            if (picture->FitStyle() != fsNone)
                sh->setLocked(true); // and it stays behind the others, by its rank
            emit ShowImgInfos(picture);
        } else if (auto *text = qobject_cast<TextLabel *>(element)) {
            m_text.ShowTxtInfos(text);
            m_text.txtText->setFocus(Qt::OtherFocusReason);
            raiseTargetTexts(roToFront);
            sh->BringTargetsToFront();
        }
    }
    sh->update();
    rememberPlaces();
}

void SelectionEditor::ReselectAll()
{
    StretchHandle *sh = m_ctx.selection().SH();
    if (!sh || !sh->HasTargets())
        return;
    if (QWidget *panel = sh->TargetAt(0)->parentWidget())
        panel->update();
    // By slot (a cover's or the label's): the elements may be built anew meanwhile.
    QList<SlotRef> noted;
    for (int i = 0; i < sh->TargetCount(); ++i) {
        if (const SlotRef ref = m_ctx.elements().RefOf(sh->TargetAt(i)); ref.isValid())
            noted.append(ref);
    }
    pnlFrontCoverClick();
    for (const SlotRef &ref : std::as_const(noted)) {
        if (QWidget *e = m_ctx.elements().ElementOf(ref))
            VyxRotateLabelMouseDown(e, Qt::ShiftModifier);
    }
}

// --- rubber band -------------------------------------------------------------------

void SelectionEditor::pnlFrontCoverMouseDown(QWidget *panel, const QPoint &point)
{
    Q_UNUSED(panel);
    m_bandStart = point;
    m_bandEnd = point;
    m_bandActive = true;
    QWidget *band = m_ctx.selection().RectSel();
    QWidget *shown = m_ctx.covers().ActiveCoverPanel();
    if (!band || !shown)
        return;
    if (band->parentWidget() != shown)
        band->setParent(shown);
    band->setGeometry(point.x(), point.y(), 0, 0);
    band->lower();
    band->hide();
}

void SelectionEditor::pnlFrontCoverMouseMove(const QPoint &point)
{
    if (!m_bandActive)
        return;
    m_bandEnd = point;
    if (QWidget *band = m_ctx.selection().RectSel()) {
        // Dragged from (50, 40) to (20, 90), the band becomes left 20, top 40, 30 wide and 50
        // high.
        const TEdges e = NormalizedBand(m_bandStart, m_bandEnd);
        band->setGeometry(e.left, e.top, e.right - e.left, e.bottom - e.top);
        band->show();
    }
}

void SelectionEditor::pnlFrontCoverMouseUp()
{
    if (!m_bandActive)
        return;
    m_bandActive = false;
    QWidget *band = m_ctx.selection().RectSel();
    if (band)
        band->hide();
    pnlFrontCoverClick();
    const TEdges edges = NormalizedBand(m_bandStart, m_bandEnd);
    QWidget *panel = band ? band->parentWidget() : m_ctx.covers().ActiveCoverPanel();
    if (!panel)
        return;
    selectOnPanel(panel, [&edges](const QWidget *e) { return BandTakes(edges, e->geometry()); });
    // A click (not a drag) on an empty place may be where an inserted text goes.
    if (!m_ctx.selection().HasSelection()
        && (m_bandEnd - m_bandStart).manhattanLength() < QApplication::startDragDistance()
        && panel == m_ctx.covers().ActiveCoverPanel())
        m_text.placeInsertedText(m_bandStart);
}

void SelectionEditor::selectOnPanel(QWidget *panel, const std::function<bool(const QWidget *)> &takes)
{
    QList<QWidget *> texts;
    QList<QWidget *> pictures;
    for (QObject *child : panel->children()) {
        auto *e = qobject_cast<CoverElement *>(child);
        if (!e || e->isHidden() || !takes(e))
            continue;
        (qobject_cast<TextLabel *>(e) ? texts : pictures).append(e);
    }
    for (QWidget *e : std::as_const(texts) + pictures)
        VyxRotateLabelMouseDown(e, Qt::ShiftModifier);
}

void SelectionEditor::mnuSelectAllClick()
{
    // In a text or number box, the box's own text (an empty one has none).
    QWidget *focus = QApplication::focusWidget();
    if (auto *line = qobject_cast<QLineEdit *>(focus); line && !line->text().isEmpty()) {
        line->selectAll();
        return;
    }
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(focus)) {
        spin->selectAll();
        return;
    }
    pnlFrontCoverClick();
    if (QWidget *panel = m_ctx.covers().ActiveCoverPanel())
        selectOnPanel(panel, [](const QWidget *) { return true; });
    // The keys go to the selection then (Delete deletes it), not to the text box that
    // the first text selected gave the focus.
    StretchHandle *sh = m_ctx.selection().SH();
    if (sh && sh->HasTargets() && sh->isVisible())
        sh->setFocus(Qt::OtherFocusReason);
}

// --- commands on the selection -----------------------------------------------------

void SelectionEditor::refitHandle()
{
    StretchHandle *sh = m_ctx.selection().SH();
    if (!sh || !sh->HasTargets())
        return;
    QRect bounds = HandleGeometry::HandleBoundsFor(sh->TargetAt(0)->geometry());
    for (int i = 1; i < sh->TargetCount(); ++i)
        bounds = HandleGeometry::UnionHandleBounds(bounds, sh->TargetAt(i)->geometry());
    sh->setGeometry(bounds);
    sh->update();
}

void SelectionEditor::showPlace(SlotRef ref)
{
    StretchHandle *sh = m_ctx.selection().SH();
    if (!sh || !sh->HasTargets() || !m_spinX || !m_spinY)
        return;
    QWidget *first = sh->TargetAt(0);
    const SlotRef firstRef = m_ctx.elements().RefOf(first);
    if (!(firstRef == ref))
        return;
    const bool cm = m_ctx.units().unitIsCm();
    float x = 0, y = 0;
    const CoverModel &model = m_ctx.model();
    if (ref.onDisc()) {
        const float xCm = ref.isText() ? model.discText(ref.slot).text.XPosCm : model.discPicture(ref.slot).picture.XPosCm;
        const float yCm = ref.isText() ? model.discText(ref.slot).text.YPosCm : model.discPicture(ref.slot).picture.YPosCm;
        const float xIn = ref.isText() ? model.discText(ref.slot).text.XPosInches
                                       : model.discPicture(ref.slot).picture.XPosInches;
        const float yIn = ref.isText() ? model.discText(ref.slot).text.YPosInches
                                       : model.discPicture(ref.slot).picture.YPosInches;
        x = cm ? xCm : xIn;
        y = cm ? yCm : yIn;
    } else if (ref.table == SlotRef::Text) {
        const TextSlotRecord &t = model.text(ref.slot);
        x = cm ? t.XPosCm : t.XPosInches;
        y = cm ? t.YPosCm : t.YPosInches;
    } else {
        const ImageSlotRecord &i = model.image(ref.slot);
        x = cm ? i.XPosCm : i.XPosInches;
        y = cm ? i.YPosCm : i.YPosInches;
    }
    const ElementStore::UpdatingPanel quiet(m_ctx.elements());
    // The box whose change is being written keeps what is typed in it.
    if (m_spinX != m_typedBox)
        ShowLengthUnlessShown(m_spinX, x);
    if (m_spinY != m_typedBox)
        ShowLengthUnlessShown(m_spinY, y);
}

void ShowLengthUnlessShown(QDoubleSpinBox *box, float value)
{
    // A box that already shows the value at its decimals is left alone, so that a number
    // being typed into it is not rewritten under the cursor as the element follows it.
    if (box && QString::number(value, 'f', box->decimals()).toDouble() != box->value())
        box->setValue(value);
}

void SelectionEditor::SpinXChange(Qt::Orientation axis)
{
    StretchHandle *sh = m_ctx.selection().SH();
    if (!sh || !sh->HasTargets() || !m_spinX->isEnabled() || m_ctx.elements().isUpdatingPanel())
        return;
    auto *first = qobject_cast<CoverElement *>(sh->TargetAt(0));
    if (!first)
        return;
    // Only the axis typed: the other box shows its place rounded to its decimals, and
    // writing that back would move the element.
    const bool cm = m_ctx.units().unitIsCm();
    QDoubleSpinBox *box = axis == Qt::Horizontal ? m_spinX : m_spinY;
    const QScopedValueRollback<QDoubleSpinBox *> typing(m_typedBox, box);
    const float value = float(box->value());
    // Into the model, which places the element; the element's own setters for what the
    // model does not place.
    if (!SetPlaceInModel(m_ctx, first, axis, value, cm)) {
        if (axis == Qt::Horizontal)
            cm ? first->setXPosCm(value) : first->setXPosInches(value);
        else
            cm ? first->setYPosCm(value) : first->setYPosInches(value);
    }
    if (QWidget *panel = first->parentWidget())
        panel->update();
    // The squares follow the element they surround.
    refitHandle();
    markChanged();
}

void SelectionEditor::nudgeByStep(int dx, int dy)
{
    StretchHandle *sh = m_ctx.selection().SH();
    if (!sh || sh->Locked())
        return;
    // 1 mm, or 1/16 in, added to the true-size place in the unit shown, so that the
    // boxes read a round step whatever the zoom.
    const bool cm = m_ctx.units().unitIsCm();
    const float step = cm ? 0.1f : 1.0f / 16.0f;
    for (int i = 0; i < sh->TargetCount(); ++i) {
        auto *e = qobject_cast<CoverElement *>(sh->TargetAt(i));
        if (!e)
            continue;
        if (dx != 0)
            SetPlaceInModel(m_ctx, e, Qt::Horizontal, (cm ? e->XPosCm() : e->XPosInches()) + dx * step, cm);
        if (dy != 0)
            SetPlaceInModel(m_ctx, e, Qt::Vertical, (cm ? e->YPosCm() : e->YPosInches()) + dy * step, cm);
    }
    refitHandle();
}

void SelectionEditor::mnuPopDeleteClick()
{
    StretchHandle *sh = m_ctx.selection().SH();
    if (!sh || !sh->HasTargets())
        return;
    ElementStore &store = m_ctx.elements();
    // By slot, a cover's or the label's (the same index names different elements there).
    QList<SlotRef> texts;
    QList<SlotRef> pictures;
    for (int i = 0; i < sh->TargetCount(); ++i) {
        QWidget *target = sh->TargetAt(i);
        const SlotRef ref = store.RefOf(target);
        if (auto *picture = qobject_cast<PictureElement *>(target)) {
            pictures << ref;
            if (!ref.onDisc())
                ReorderImages(picture, roRemoved);
        } else if (qobject_cast<TextLabel *>(target)) {
            texts << ref;
        }
    }
    m_ctx.selection().Clear();
    for (const SlotRef &ref : std::as_const(texts) + std::as_const(pictures)) {
        if (QWidget *e = store.ElementOf(ref))
            store.Remove(e);
    }
    pnlFrontCoverClick();
    markChanged();
}

void SelectionEditor::ReorderImages(PictureElement *picture, TReorderMode mode)
{
    if (!picture)
        return;
    // On the label the pictures keep their own order, in the model.
    if (const SlotRef ref = m_ctx.elements().RefOf(picture); ref.onDisc()) {
        if (mode == roToFront)
            m_ctx.model().bringToFront(ref);
        else if (mode == roToBack)
            m_ctx.model().sendToBack(ref);
        return;
    }
    QWidget *panel = picture->parentWidget();
    QList<PictureElement *> cover;
    int moved = -1;
    for (int slot = 0; slot < ElementStore::ImageSlots; ++slot) {
        PictureElement *e = m_ctx.elements().ImageElement(slot);
        if (!e || e->parentWidget() != panel)
            continue;
        if (e == picture)
            moved = int(cover.size());
        cover << e;
    }
    if (moved < 0) {
        moved = int(cover.size());
        cover << picture;
    }
    QList<int> orders;
    for (const PictureElement *e : std::as_const(cover))
        orders << e->Order();
    ReorderOrders(orders, moved, mode);
    // Into the model, which ranks the pictures.
    for (int i = 0; i < cover.size(); ++i) {
        const int order = orders[i];
        if (!EditImageInModel(m_ctx, cover[i], [order](ImageSlotRecord &r) { r.Order = order; }))
            cover[i]->setOrder(order);
    }
}

// The selected texts above (or below) the other texts of their panels, in the model;
// the panels follow it.
void SelectionEditor::raiseTargetTexts(TReorderMode mode)
{
    StretchHandle *sh = m_ctx.selection().SH();
    if (!sh)
        return;
    QList<SlotRef> texts;
    for (int i = 0; i < sh->TargetCount(); ++i)
        if (auto *text = qobject_cast<TextLabel *>(sh->TargetAt(i)))
            texts.append(m_ctx.elements().RefOf(text));
    CoverModel &model = m_ctx.model();
    if (mode == roToFront) {
        for (const SlotRef &ref : std::as_const(texts))
            model.bringToFront(ref);
    } else {
        for (auto it = texts.crbegin(); it != texts.crend(); ++it)
            model.sendToBack(*it);
    }
}

// The first selected element when the selection may be restacked: a picture fitted
// to a cover keeps its place behind the others. nullptr otherwise.
QWidget *SelectionEditor::restackableFirst() const
{
    StretchHandle *sh = m_ctx.selection().SH();
    if (!sh || !sh->HasTargets())
        return nullptr;
    QWidget *first = sh->TargetAt(0);
    auto *picture = qobject_cast<PictureElement *>(first);
    if (picture && picture->FitStyle() != fsNone)
        return nullptr;
    return first;
}

void SelectionEditor::mnuPopBringtoFrontClick()
{
    QWidget *first = restackableFirst();
    if (!first)
        return;
    StretchHandle *sh = m_ctx.selection().SH();
    auto *picture = qobject_cast<PictureElement *>(first);
    if (picture)
        ReorderImages(picture, roToFront);
    raiseTargetTexts(roToFront);
    sh->BringTargetsToFront();
    // A picture goes to the front of the pictures only, a text of the texts.
    RestackPanel(m_ctx, first->parentWidget());
    pnlFrontCoverClick();
    markChanged();
}

void SelectionEditor::mnuPopSendtoBackClick()
{
    QWidget *first = restackableFirst();
    if (!first)
        return;
    StretchHandle *sh = m_ctx.selection().SH();
    auto *picture = qobject_cast<PictureElement *>(first);
    if (picture)
        ReorderImages(picture, roToBack);
    raiseTargetTexts(roToBack);
    sh->SendTargetsToBack();
    // A picture goes to the back of the pictures (by Order, the spread lowest), a text
    // to the back of the texts: never under a picture.
    RestackPanel(m_ctx, first->parentWidget());
    pnlFrontCoverClick();
    markChanged();
}

void SelectionEditor::mnuLockcomponentsClick()
{
    StretchHandle *sh = m_ctx.selection().SH();
    if (!sh)
        return;
    sh->setLocked(!sh->Locked());
    if (m_lock)
        m_lock->setChecked(sh->Locked());
}

// --- the handle's events -----------------------------------------------------------

QList<QRect> SelectionEditor::targetRects() const
{
    QList<QRect> rects;
    if (const StretchHandle *sh = m_ctx.selection().SH()) {
        for (int i = 0; i < sh->TargetCount(); ++i)
            rects << sh->TargetAt(i)->geometry();
    }
    return rects;
}

void SelectionEditor::rememberPlaces()
{
    // The list follows target order and is compared whole, so a changed size counts as well as a
    // changed place.
    m_placesBefore = targetRects();
}

void SelectionEditor::shKeyDown(int key)
{
    StretchHandle *sh = m_ctx.selection().SH();
    if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
        mnuPopDeleteClick();
        return;
    }
    // The handle has already moved its targets by the arrow keys.
    if (sh && sh->HasTargets() && !sh->Locked()
        && (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down)) {
        markChanged();
        rememberPlaces();
    }
}

void SelectionEditor::shMouseDown(Qt::MouseButton button)
{
    StretchHandle *sh = m_ctx.selection().SH();
    if (button == Qt::LeftButton && sh)
        sh->setCursor(Qt::SizeAllCursor);
    rememberPlaces();
}

void SelectionEditor::shMouseUp()
{
    StretchHandle *sh = m_ctx.selection().SH();
    if (!sh)
        return;
    sh->unsetCursor();
    sh->update();
    // A drag that moved or sized something is a change to the cover.
    if (sh->HasTargets() && targetRects() != m_placesBefore)
        markChanged();
    rememberPlaces();
}

void SelectionEditor::setPopupMenu(QMenu *txtMenu)
{
    m_popup = txtMenu;
}
