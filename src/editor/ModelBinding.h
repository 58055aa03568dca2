#pragma once

#include <QObject>

class EditorContext;
class QWidget;

// Keeps the cover model in step with the element controls as they are edited: every
// change of an element's values is written into its slot's record at once (in the
// stored form, see ElementRecords.h), an element that goes empties its slot, and the
// stacking of each panel and the selection follow as they change. Made by the editor
// context; nothing else writes element values into the model.
class ModelBinding : public QObject
{
    Q_OBJECT
public:
    explicit ModelBinding(EditorContext &editor);

    // Writes one element's record (or an empty slot, for a hidden or empty element).
    void writeElement(QWidget *element);
    // Writes the stacking of the panel an element stands on, and of all three.
    void writeStacking(const QWidget *panel);
    void writeAllStacking();
    void writeSelection();

private:
    void bind(QWidget *element);

    EditorContext &m_editor;
};
