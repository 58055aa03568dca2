#include "editor/SelectionCalls.h"

#include <QPointer>

#include "editor/EditorContext.h"
#include "elements/VyxHandles.h"
#include "elements/VyxImageElement.h"
#include "ui/CommandGuard.h"

SelectionCalls &SelectionCalls::of(EditorContext &editor)
{
    auto *calls = editor.findChild<SelectionCalls *>(QString(), Qt::FindDirectChildrenOnly);
    if (!calls)
        calls = new SelectionCalls(&editor);
    return *calls;
}

void InstallMinimalSelection(EditorContext &editor)
{
    SelectionCalls &calls = SelectionCalls::of(editor);
    EditorContext *ed = &editor;
    // Undoes the disabling that ElementMouseDown does when it adds to a selection.
    const auto enablePages = [ed] {
        PropertyPages &pages = ed->pages();
        for (QWidget *w : {static_cast<QWidget *>(pages.SpinX()), static_cast<QWidget *>(pages.SpinY()),
                           pages.TabImage(), pages.tabText()})
            if (w && !w->isEnabled())
                w->setEnabled(true);
    };
    if (!calls.SelectNone) {
        calls.SelectNone = [ed, enablePages] {
            ed->selection().SelectNone(); // subscribers empty what they show
            if (TVyxStretchHandle *sh = ed->selection().SH())
                sh->setResizable(false);
            enablePages();
        };
    }
    if (!calls.ElementMouseDown) {
        calls.ElementMouseDown = [ed, &calls](QWidget *element, Qt::KeyboardModifiers shift) {
            Selection &selection = ed->selection();
            ElementStore::UpdatingPanel updating(ed->elements());
            // A modifier counts only when something is already selected; a Shift-click on an empty
            // selection takes the single-element path below.
            const bool add = selection.HasSelection() && (shift & (Qt::ShiftModifier | Qt::ControlModifier));
            if (selection.HasSelection() && !add)
                calls.selectNone();
            selection.Add(element);
            TVyxStretchHandle *sh = selection.SH();
            if (sh) {
                sh->setLocked(false);
                sh->setResizable(false);
            }
            if (add) {
                // True once one selected element is not a picture. Two pictures bring the image
                // page forward and disable it; a picture with another kind of element disables
                // both pages and switches nothing.
                bool anyText = false;
                for (QWidget *w : selection.SelectedElements())
                    anyText = anyText || !qobject_cast<TVyxImageElement *>(w);
                PropertyPages &pages = ed->pages();
                if (!anyText && pages.pagEdit() && pages.TabImage())
                    pages.pagEdit()->setCurrentWidget(pages.TabImage());
                calls.emptyImgInfos();
                if (pages.TabImage())
                    pages.TabImage()->setEnabled(false);
                if (anyText && pages.tabText())
                    pages.tabText()->setEnabled(false);
                if (pages.SpinX())
                    pages.SpinX()->setEnabled(false);
                if (pages.SpinY())
                    pages.SpinY()->setEnabled(false);
            } else if (auto *picture = qobject_cast<TVyxImageElement *>(element)) {
                // A fitted picture gets a locked handle and goes beneath its siblings, so that
                // elements overlapping it stay visible and clickable.
                if (picture->FitStyle() != fsNone) {
                    if (sh)
                        sh->setLocked(true);
                    picture->lower();
                }
                calls.showImgInfos(picture);
            } else {
                element->raise();
                if (sh)
                    sh->BringTargetsToFront();
            }
            if (sh)
                sh->update();
        };
    }
    if (!calls.HookElement) {
        // Call this once per element: a second call connects again, and one click would then be
        // handled twice.
        calls.HookElement = [&calls](TVyxElement *element) {
            QObject::connect(element, &TVyxElement::OnMouseDown, &calls,
                             [&calls, element](QWidget *, Qt::MouseButton, Qt::KeyboardModifiers shift,
                                               const QPoint &) {
                                 RunGuarded(element->window(), [&] { calls.elementMouseDown(element, shift); });
                             });
        };
    }
    if (!calls.ReselectAll) {
        calls.ReselectAll = [ed, &calls] {
            Selection &selection = ed->selection();
            const QList<QWidget *> selected = selection.SelectedElements();
            if (selected.isEmpty())
                return;
            if (QWidget *panel = selected.first()->parentWidget())
                panel->update();
            // selectNone emits signals whose handlers may delete an element, so guarded pointers
            // are kept and null ones skipped. With A, B and C selected, A takes the single path
            // because the selection is empty by then, and Shift adds B and C.
            QList<QPointer<QWidget>> order;
            for (QWidget *w : selected)
                order << w;
            calls.selectNone();
            for (const QPointer<QWidget> &w : std::as_const(order))
                if (w)
                    calls.elementMouseDown(w, Qt::ShiftModifier);
        };
    }
}
