#pragma once

#include <QObject>
#include <Qt>

#include <functional>

class EditorContext;
class QWidget;
class TVyxElement;
class TVyxImageElement;

// The calls the selection code and the image page make of each other, one set per
// editor. The selection code fills in select none, the element click and re-selection;
// the image page fills in what shows a picture on its page. Until the selection code
// sets its own, minimal local versions stand in (InstallMinimalSelection).
class SelectionCalls : public QObject
{
    Q_OBJECT
public:
    explicit SelectionCalls(QObject *parent = nullptr) : QObject(parent) {}

    // The one set of the editor, made on first use as a child of it.
    static SelectionCalls &of(EditorContext &editor);

    // --- filled in by the selection code -------------------------------------------
    // pnlFrontCoverClick: empties the selection and resets the panel.
    std::function<void()> SelectNone;
    // VyxRotateLabelMouseDown: no modifier selects the element alone, Shift adds it.
    std::function<void(QWidget *element, Qt::KeyboardModifiers shift)> ElementMouseDown;
    // Selects the same elements again, so that the handle and boxes follow them.
    std::function<void()> ReselectAll;
    // Connects a new element's mouse (and menu) events to the selection, once.
    std::function<void(TVyxElement *element)> HookElement;

    // --- filled in by the image page -----------------------------------------------
    std::function<void(TVyxImageElement *picture)> ShowImgInfos;
    std::function<void()> EmptyImgInfos;

    // Each call does nothing while its side has not set it.
    void selectNone() const { if (SelectNone) SelectNone(); }
    void elementMouseDown(QWidget *element, Qt::KeyboardModifiers shift) const
    {
        if (ElementMouseDown)
            ElementMouseDown(element, shift);
    }
    void reselectAll() const { if (ReselectAll) ReselectAll(); }
    void hookElement(TVyxElement *element) const { if (HookElement) HookElement(element); }
    void showImgInfos(TVyxImageElement *picture) const { if (ShowImgInfos) ShowImgInfos(picture); }
    void emptyImgInfos() const { if (EmptyImgInfos) EmptyImgInfos(); }
};

// Stand-ins for select none, the element click and re-selection over the editor's
// owners, for as long as the selection code has not set its own: they select, fill the
// image page and lock fitted pictures, but know nothing of the text page or the lock
// item. Sets only the calls that are still empty.
void InstallMinimalSelection(EditorContext &editor);
