#pragma once

#include <QDialog>
#include <QStringList>

#include "editor/AlignmentGeometry.h"

class EditorContext;
class QButtonGroup;
class QGroupBox;
class QPushButton;
class QVBoxLayout;

// A captioned group of radio items whose list can be rewritten in place.
class TAlignRadioGroup : public QWidget
{
    Q_OBJECT
public:
    TAlignRadioGroup(const QString &caption, QWidget *parent = nullptr);

    // Overwrites existing items, appends missing ones, removes the surplus.
    void setItems(const QStringList &items);
    QStringList items() const;
    int itemIndex() const;
    void setItemIndex(int index);

private:
    QGroupBox *m_box;
    QVBoxLayout *m_column;
    QButtonGroup *m_group;
};

// The Alignment dialog: a horizontal and a vertical choice, against the cover panel for
// one element and against the first selected element for several. Made once, hidden
// between uses, modeless and kept on top; every activation resets both choices and
// decides the mode anew from the selection.
class TfrmAlignment : public QDialog
{
    Q_OBJECT
public:
    TfrmAlignment(EditorContext &editor, QWidget *parent = nullptr);

    TAlignRadioGroup *rgHorizontal() const { return m_horizontal; }
    TAlignRadioGroup *rgVertical() const { return m_vertical; }
    QPushButton *bntOk() const { return m_ok; }
    QPushButton *btnCancel() const { return m_cancel; }
    TAlignMode mode() const { return m_mode; }

    // Shows the dialog when something is selected.
    void mnuPopAlignClick();
    // What happens when the dialog becomes the active window.
    void FormActivate();
    void bntOkClick();
    void btnCancelClick();

protected:
    bool event(QEvent *event) override;

private:
    void invalidateReferencePanel();

    EditorContext &m_editor;
    TAlignRadioGroup *m_horizontal;
    TAlignRadioGroup *m_vertical;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    TAlignMode m_mode = TAlignMode::amSingle;
};
