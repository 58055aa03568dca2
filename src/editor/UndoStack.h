#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <deque>

#include "document/CoverDocument.h"
#include "model/CoverModel.h"

class CommandRegistry;
class EditorContext;
class QWidget;

// The cover set as undo brings it back: the stored form of every slot, the stacking
// of each cover panel (bottom first) and what was selected.
struct CoverState
{
    CoverDocument document;
    // The model's lists: the elements of each panel (front, inside, back), bottom first,
    // and the selected slots in their order.
    std::array<QList<SlotRef>, CoverModel::PanelCount> stacking;
    QList<SlotRef> selection;
    // The document's file and the saved state "changed" compares with: New and an open
    // replace them, and undoing those brings them back.
    QString fileName;
    QByteArray saved;

    // Same document and the same order of the elements on each panel.
    bool sameContent(const CoverState &other) const;
    // A bound on the memory the state holds (its strings counted unshared).
    qsizetype memoryBytes() const;
};

CoverState CaptureCoverState(const EditorContext &editor);
// Brings the elements to `state`: only the slots whose stored form differs are built
// anew (pictures through the decoded-picture cache), then the stacking and the
// selection are restored. With `document`, also its file name and saved state (the
// document New replaced comes back).
void RestoreCoverState(EditorContext &editor, const CoverState &state, bool document = false);

// The undo history of the cover set. It is told after every outermost command (menu
// items, toolbar buttons, guarded handlers and user input events alike, see
// CommandEvents) and compares the cover set with the one after the last step, so no
// command has to report its change. A run of typing into one text, or of arrow-key
// nudges of one selection, is one step.
class UndoHistory : public QObject
{
    Q_OBJECT
public:
    explicit UndoHistory(EditorContext &editor, QObject *parent = nullptr);

    static constexpr int DefaultStepLimit = 200;
    static constexpr qsizetype DefaultMemoryLimit = 64 * 1024 * 1024;

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    // The name of the step undo or redo would take back ("Move", "Typing", "Wizard").
    QString undoName() const;
    QString redoName() const;
    int undoCount() const { return int(m_undo.size()); }
    int redoCount() const { return int(m_redo.size()); }
    qsizetype memoryBytes() const;

    void undo();
    void redo();
    // Forgets every step; the cover set as it is now becomes the start.
    void clear();
    // The oldest steps go beyond either limit.
    void setLimits(int steps, qsizetype bytes);

    // Compares the cover set after a command; run by the command events.
    void commandStarting();
    void commandFinished();

signals:
    void historyChanged();

private:
    struct Step
    {
        CoverState before;
        CoverState after;
        QString name;
        QString runKey; // steps of one run share it
    };
    struct CommandInfo
    {
        QString id;
        int inputType = 0;
        int inputKey = 0;
        QPointer<QObject> receiver;
    };
    void apply(const Step &step, bool back);
    void travel(std::deque<Step> &from, std::deque<Step> &to, bool back);
    void trim();
    QString nameOf(const CommandInfo &command, const CoverState &before, const CoverState &after,
                   QString *runKey) const;

    EditorContext &m_editor;
    std::deque<Step> m_undo;
    std::deque<Step> m_redo;
    CoverState m_current;
    bool m_runOpen = false;
    int m_restoring = 0;
    int m_stepLimit = DefaultStepLimit;
    qsizetype m_memoryLimit = DefaultMemoryLimit;
};

// The history of the editor (made by ConnectUndoCommands), or nullptr.
UndoHistory *UndoHistoryOf(EditorContext &editor);

// Connects mnuUndo, mnuRedo, btnUndo, btnRedo and the history to the command events;
// their texts name the step ("&Undo Move").
void ConnectUndoCommands(EditorContext &editor, CommandRegistry &commands);
