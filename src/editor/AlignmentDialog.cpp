#include "editor/AlignmentDialog.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include "editor/Alignment.h"
#include "editor/EditorContext.h"
#include "editor/SelectionEditor.h"
#include "ui/CommandGuard.h"

TAlignRadioGroup::TAlignRadioGroup(const QString &caption, QWidget *parent)
    : QWidget(parent)
    , m_box(new QGroupBox(caption, this))
    , m_column(new QVBoxLayout(m_box))
    , m_group(new QButtonGroup(this))
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_box);
    // The stretch stays last in the column, because setItems inserts each radio button at its own
    // index, ahead of it.
    m_column->addStretch(1);
    m_group->setExclusive(true);
}

void TAlignRadioGroup::setItems(const QStringList &items)
{
    // This is a snapshot from before the additions, so the loops below compare against the old
    // count. Going from six items to four rewrites 0 to 3 and deletes 5, then 4; from four to six
    // it adds ids 4 and 5.
    QList<QAbstractButton *> buttons = m_group->buttons();
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i < buttons.size()) {
            buttons[i]->setText(items[i]);
        } else {
            auto *radio = new QRadioButton(items[i], m_box);
            m_group->addButton(radio, int(i));
            m_column->insertWidget(int(i), radio);
        }
    }
    // Removing from the end keeps the remaining ids contiguous from 0.
    for (qsizetype i = buttons.size() - 1; i >= items.size(); --i) {
        m_group->removeButton(buttons[i]);
        delete buttons[i];
    }
}

QStringList TAlignRadioGroup::items() const
{
    QStringList texts;
    for (QAbstractButton *b : m_group->buttons())
        texts << b->text();
    return texts;
}

int TAlignRadioGroup::itemIndex() const
{
    // Gives -1 when no item is checked, which AlignmentDialogPositions treats like no change.
    return m_group->checkedId();
}

void TAlignRadioGroup::setItemIndex(int index)
{
    // An index without a button leaves the current choice alone.
    if (QAbstractButton *b = m_group->button(index))
        b->setChecked(true);
}

TfrmAlignment::TfrmAlignment(EditorContext &editor, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_editor(editor)
{
    setObjectName(QStringLiteral("frmAlignment"));
    setWindowTitle(QCoreApplication::translate("AlignmentDialog", "Alignment"));
    setModal(false);
    m_horizontal = new TAlignRadioGroup(QCoreApplication::translate("AlignmentDialog", "Horizontal"), this);
    m_horizontal->setObjectName(QStringLiteral("rgHorizontal"));
    m_vertical = new TAlignRadioGroup(QCoreApplication::translate("AlignmentDialog", "Vertical"), this);
    m_vertical->setObjectName(QStringLiteral("rgVertical"));
    // Laid out for the larger item lists, so that the size stays fixed.
    m_horizontal->setItems(HorizontalAlignItems(TAlignMode::amSeveral));
    m_vertical->setItems(VerticalAlignItems(TAlignMode::amSeveral));
    m_ok = new QPushButton(QCoreApplication::translate("AlignmentDialog", "O&K"), this);
    m_ok->setObjectName(QStringLiteral("bntOk"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QCoreApplication::translate("AlignmentDialog", "C&ancel"), this);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));

    auto *column = new QVBoxLayout(this);
    auto *groups = new QHBoxLayout;
    groups->addWidget(m_horizontal, 1, Qt::AlignTop);
    groups->addWidget(m_vertical, 1, Qt::AlignTop);
    column->addLayout(groups);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    column->addLayout(buttons);
    adjustSize();
    setFixedSize(sizeHint());
    FormActivate();

    connect(m_ok, &QPushButton::clicked, this, Guarded(this, [this] { bntOkClick(); }));
    connect(m_cancel, &QPushButton::clicked, this, Guarded(this, [this] { btnCancelClick(); }));
}

bool TfrmAlignment::event(QEvent *event)
{
    // Returning to the dialog after clicking elsewhere also lands here, so choices made before
    // that are dropped.
    if (event->type() == QEvent::WindowActivate)
        RunGuarded(this, [this] { FormActivate(); });
    return QDialog::event(event);
}

void TfrmAlignment::mnuPopAlignClick()
{
    if (!m_editor.selection().HasSelection())
        return;
    // Centres the dialog in the usable area of the parent window's screen, or of its own screen
    // when it has no parent.
    if (QScreen *screen = (parentWidget() ? parentWidget()->screen() : this->screen()))
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
    // Set at once too: a window manager may not activate it (or not yet).
    FormActivate();
}

void TfrmAlignment::FormActivate()
{
    // No selection or one element gives amSingle, two or more give amSeveral.
    m_mode = AlignModeFor(int(m_editor.selection().SelectedElements().size()));
    m_horizontal->setItems(HorizontalAlignItems(m_mode));
    m_vertical->setItems(VerticalAlignItems(m_mode));
    // Rewriting an item's text leaves it checked, so the choice has to be reset explicitly, once
    // the lists are in place.
    m_horizontal->setItemIndex(haNoChange);
    m_vertical->setItemIndex(vaNoChange);
}

// Repaints the panel of the first selected element only; without a selection it does nothing.
void TfrmAlignment::invalidateReferencePanel()
{
    const QList<QWidget *> selected = m_editor.selection().SelectedElements();
    if (!selected.isEmpty() && selected.first()->parentWidget())
        selected.first()->parentWidget()->update();
}

void TfrmAlignment::bntOkClick()
{
    hide();
    const QList<QWidget *> selected = m_editor.selection().SelectedElements();
    if (!selected.isEmpty()) {
        const QList<QPoint> places = AlignmentDialogPositions(m_mode, m_horizontal->itemIndex(),
                                                              m_vertical->itemIndex(), AlignTargets(selected));
        bool moved = false;
        for (qsizetype i = 0; i < selected.size() && i < places.size(); ++i)
            moved = moved || selected[i]->pos() != places[i];
        MoveElements(m_editor, selected, places);
        // The handle goes around the elements where they now stand, as after the
        // direct commands.
        if (SelectionEditor *selection = SelectionEditor::of(m_editor))
            selection->ReselectAll();
        // Moving elements changes the cover, whichever way it was asked for.
        if (moved)
            m_editor.elements().setChanged(true);
    }
    invalidateReferencePanel();
    close();
}

void TfrmAlignment::btnCancelClick()
{
    hide();
    invalidateReferencePanel();
    close();
}
