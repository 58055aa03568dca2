#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include "elements/StretchHandle.h"

// The selection of the cover editor: the stretch handle SH over the selected elements
// of one cover panel, and the rubber band RectSel. Code that changes what is selected
// goes through here, so that selectionChanged reaches everyone who shows it (a change
// made on SH() directly, or a selected element being deleted, is not signalled).
class Selection : public QObject
{
    Q_OBJECT
public:
    explicit Selection(QObject *parent = nullptr);

    // Hands over the widgets the main window made.
    void attach(StretchHandle *handle, QWidget *rubberBand);

    StretchHandle *SH() const { return m_handle; }
    QWidget *RectSel() const { return m_rubberBand; }

    bool HasSelection() const;
    // The selected elements, in the order they were selected.
    QList<QWidget *> SelectedElements() const;
    // Adds an element to the handle's targets (raises EBadChild for a window).
    void Add(QWidget *element);
    // Empties the handle (hidden, disabled, unlocked) when it holds anything.
    void Clear();

    // The select-none action: emits aboutToSelectNone, so that every subsystem can
    // finish what it shows of the selection (the text page takes back its edits), then
    // empties the handle.
    void SelectNone();

signals:
    void aboutToSelectNone();
    // Add, Clear or SelectNone changed what is selected.
    void selectionChanged();

private:
    QPointer<StretchHandle> m_handle;
    QPointer<QWidget> m_rubberBand;
};
