#pragma once

#include <QList>

#include <functional>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QMenu>

#include "editor/SelectionOps.h"
#include "model/CoverModel.h"

class QAction;
class QDoubleSpinBox;
class QMenu;
class TextPage;
class CoverElement;
class PictureElement;
class EditorContext;

// Shows a length in a position or size box unless the box shows it already at its
// decimals (then a number being typed stays as it is).
void ShowLengthUnlessShown(QDoubleSpinBox *box, float value);

// What selecting means on the covers, and the commands on the selection as a whole:
// select none, element clicks with and without Shift/Ctrl, the rubber band, moving by
// typed coordinates, delete, bring to front, send to back and the lock. The selection
// itself is the ordered target list of the stretch handle SH.
class SelectionEditor : public QObject
{
    Q_OBJECT
public:
    // The Image tab is enabled, disabled and shown from here; its controls are filled
    // and emptied by the image page, through ShowImgInfos and EmptyImgInfos.
    SelectionEditor(EditorContext &context, TextPage &textPage, QObject *parent = nullptr);

    // The lock item (checkable) and the element pop-up menu; both may come later.
    void setLockAction(QAction *mnuLockcomponents);
    void setPopupMenu(QMenu *txtMenu);

    // The one made for an editor context by ConnectCoverEditingCommands, or null.
    static SelectionEditor *of(EditorContext &editor);

    // Connects an element's mouse and menu events (and a text's position read-out),
    // once. Every element put into the element store is hooked by itself; this is for
    // an element shown on a cover without being in the tables.
    void hookElement(CoverElement *element);
    // Watches the three cover panels for clicks and the rubber band.
    void watchPanel(QWidget *panel);

    // --- handlers ------------------------------------------------------------------
    void pnlFrontCoverClick();
    void VyxRotateLabelMouseDown(QWidget *element, Qt::KeyboardModifiers shift);
    TSelectionKind SelectionKind() const;
    void ReselectAll();
    void pnlFrontCoverMouseDown(QWidget *panel, const QPoint &point);
    void pnlFrontCoverMouseMove(const QPoint &point);
    void pnlFrontCoverMouseUp();
    // Every element of the cover shown (in a text box that has the focus, its text).
    void mnuSelectAllClick();
    // Shows the place of the first selected element in the position boxes when ref is its
    // slot.
    void showPlace(SlotRef ref);
    // A position box changed: moves the first selected element along that axis.
    void SpinXChange(Qt::Orientation axis);
    void mnuPopDeleteClick();
    void mnuPopBringtoFrontClick();
    void mnuPopSendtoBackClick();
    void ReorderImages(PictureElement *picture, TReorderMode mode);
    void mnuLockcomponentsClick();
    void shKeyDown(int key);
    void shMouseDown(Qt::MouseButton button);
    void shMouseUp();

    bool BandActive() const { return m_bandActive; }

signals:
    // The image page fills these: a picture became the only selected element, and the
    // image page is to be emptied (at select none, and when several pictures or a mix
    // are selected).
    void ShowImgInfos(PictureElement *picture);
    void EmptyImgInfos();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *restackableFirst() const;
    // The cover panel of a watched widget (the panel or the sheet around it), or null.
    QWidget *panelOf(QWidget *widget) const;
    // Selects the shown elements of the panel that takes accepts, texts first.
    void selectOnPanel(QWidget *panel, const std::function<bool(const QWidget *)> &takes);
    void raiseTargetTexts(TReorderMode mode);
    void hookNewElements();
    // The rest of select none, once the handle is emptied: the pages and boxes reset.
    void selectedNone();
    bool lockChecked() const;
    void markChanged();
    QList<QRect> targetRects() const;
    void rememberPlaces();
    void refitHandle();
    // Shift+arrow: the selection by 1 mm (1/16 in in inches).
    void nudgeByStep(int dx, int dy);

    EditorContext &m_ctx;
    TextPage &m_text;
    QDoubleSpinBox *m_spinX;
    QDoubleSpinBox *m_spinY;
    // The position box whose change is being written, while it is.
    QDoubleSpinBox *m_typedBox = nullptr;
    QPointer<QWidget> m_imagePage;
    QPointer<QAction> m_lock;
    QPointer<QMenu> m_popup;
    bool m_refitQueued = false;

    bool m_bandActive = false;
    QPoint m_bandStart;
    QPoint m_bandEnd;
    // Where the targets stood when the last drag began, to tell a move from a click.
    QList<QRect> m_placesBefore;
};
