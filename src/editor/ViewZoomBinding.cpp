#include "editor/ViewZoomBinding.h"

#include "common/CoverGeometry.h"
#include "editor/EditorContext.h"
#include "elements/HandleGeometry.h"
#include "elements/CoverElement.h"
#include "elements/StretchHandle.h"
#include "elements/PictureElement.h"
#include "elements/TextLabel.h"

namespace {
void scaleElement(QWidget *widget, double zoom)
{
    if (auto *element = qobject_cast<CoverElement *>(widget))
        element->setViewScale(zoom);
}
} // namespace

void ApplyViewZoom(EditorContext &editor)
{
    const double zoom = editor.covers().viewZoom();
    ElementStore &store = editor.elements();
    for (int i = 0; i < TextSlotCount; ++i)
        scaleElement(store.TextElement(i), zoom);
    for (int i = 0; i < ImageSlotCount; ++i)
        scaleElement(store.ImageElement(i), zoom);
    StretchHandle *sh = editor.selection().SH();
    if (!sh || !sh->HasTargets())
        return;
    // Targets outside the tables (a preview) are laid out here too.
    for (int i = 0; i < sh->TargetCount(); ++i)
        scaleElement(sh->TargetAt(i), zoom);
    QRect bounds = HandleGeometry::HandleBoundsFor(sh->TargetAt(0)->geometry());
    for (int i = 1; i < sh->TargetCount(); ++i)
        bounds = HandleGeometry::UnionHandleBounds(bounds, sh->TargetAt(i)->geometry());
    sh->setGeometry(bounds);
    sh->update();
}

void BindViewZoom(EditorContext &editor)
{
    QObject::connect(&editor.elements(), &ElementStore::elementAdded, &editor.covers(),
                     [&editor](QWidget *element) { scaleElement(element, editor.covers().viewZoom()); });
    QObject::connect(&editor.covers(), &CoverView::viewZoomChanged, &editor.elements(),
                     [&editor] { ApplyViewZoom(editor); });
}
