#include "editor/UndoStack.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QWidget>

#include <algorithm>

#include "editor/EditorContext.h"
#include "editor/ElementRecords.h"
#include "elements/PictureElement.h"
#include "elements/TextLabel.h"
#include "pictures/PictureCache.h"
#include "ui/CommandGuard.h"
#include "ui/CommandRegistry.h"

namespace {

QWidget *widgetOf(const ElementStore &store, SlotRef ref)
{
    return store.ElementOf(ref);
}

qsizetype stringBytes(const QString &s)
{
    return s.capacity() * qsizetype(sizeof(QChar));
}

// What changed in one slot, as a step name.
QString textChange(const TextSlotRecord &a, const TextSlotRecord &b)
{
    if (a.isEmpty() != b.isEmpty())
        return a.isEmpty() ? QStringLiteral(QT_TRANSLATE_NOOP("UndoStack", "Insert")) : QStringLiteral(QT_TRANSLATE_NOOP("UndoStack", "Delete"));
    TextSlotRecord moved = a;
    moved.XPosCm = b.XPosCm;
    moved.YPosCm = b.YPosCm;
    moved.XPosInches = b.XPosInches;
    moved.YPosInches = b.YPosInches;
    if (moved == b)
        return QStringLiteral(QT_TRANSLATE_NOOP("UndoStack", "Move"));
    TextSlotRecord typed = a;
    typed.Text = b.Text;
    if (typed == b)
        return QStringLiteral(QT_TRANSLATE_NOOP("UndoStack", "Typing"));
    return QStringLiteral(QT_TRANSLATE_NOOP("UndoStack", "Change"));
}

QString imageChange(const ImageSlotRecord &a, const ImageSlotRecord &b)
{
    if (a.isEmpty() != b.isEmpty())
        return a.isEmpty() ? QStringLiteral(QT_TRANSLATE_NOOP("UndoStack", "Insert")) : QStringLiteral(QT_TRANSLATE_NOOP("UndoStack", "Delete"));
    if (a.ImageFileName != b.ImageFileName)
        return QStringLiteral(QT_TRANSLATE_NOOP("UndoStack", "Change Image"));
    if (a.FitStyle != b.FitStyle)
        return QStringLiteral(QT_TRANSLATE_NOOP("UndoStack", "Fit"));
    ImageSlotRecord moved = a;
    moved.XPosCm = b.XPosCm;
    moved.YPosCm = b.YPosCm;
    moved.XPosInches = b.XPosInches;
    moved.YPosInches = b.YPosInches;
    if (moved == b)
        return QStringLiteral(QT_TRANSLATE_NOOP("UndoStack", "Move"));
    moved.WidthCm = b.WidthCm;
    moved.HeightCm = b.HeightCm;
    moved.WidthInches = b.WidthInches;
    moved.HeightInches = b.HeightInches;
    if (moved == b)
        return QStringLiteral(QT_TRANSLATE_NOOP("UndoStack", "Resize"));
    if (moved.Order != b.Order) {
        moved.Order = b.Order;
        if (moved == b)
            return QStringLiteral(QT_TRANSLATE_NOOP("UndoStack", "Order"));
    }
    return QStringLiteral(QT_TRANSLATE_NOOP("UndoStack", "Change"));
}

// The names of the commands that change the cover set, by component; a command not
// listed here is named by what it changed.
QString commandStepName(const QString &id)
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("mnuNew"), QStringLiteral(QT_TRANSLATE_NOOP("UndoStack", "New"))},
        {QStringLiteral("btnNew"), QStringLiteral(QT_TRANSLATE_NOOP("UndoStack", "New"))},
        {QStringLiteral("mnuCut"), QStringLiteral(QT_TRANSLATE_NOOP("UndoStack", "Cut"))},
        {QStringLiteral("btnCut"), QStringLiteral(QT_TRANSLATE_NOOP("UndoStack", "Cut"))},
        {QStringLiteral("mnuPaste"), QStringLiteral(QT_TRANSLATE_NOOP("UndoStack", "Paste"))},
        {QStringLiteral("mnuPopCut"), QStringLiteral(QT_TRANSLATE_NOOP("UndoStack", "Cut"))},
        {QStringLiteral("mnuPopPaste"), QStringLiteral(QT_TRANSLATE_NOOP("UndoStack", "Paste"))},
        {QStringLiteral("btnPaste"), QStringLiteral(QT_TRANSLATE_NOOP("UndoStack", "Paste"))},
        {QStringLiteral("mnuDelete"), QStringLiteral(QT_TRANSLATE_NOOP("UndoStack", "Delete"))},
        {QStringLiteral("mnuPopDelete"), QStringLiteral(QT_TRANSLATE_NOOP("UndoStack", "Delete"))},
        {QStringLiteral("mnuBringtofront"), QStringLiteral(QT_TRANSLATE_NOOP("UndoStack", "Bring to Front"))},
        {QStringLiteral("mnuPopBringtoFront"), QStringLiteral(QT_TRANSLATE_NOOP("UndoStack", "Bring to Front"))},
        {QStringLiteral("mnuSendtoBack"), QStringLiteral(QT_TRANSLATE_NOOP("UndoStack", "Send to Back"))},
        {QStringLiteral("mnuPopSendtoBack"), QStringLiteral(QT_TRANSLATE_NOOP("UndoStack", "Send to Back"))},
        {QStringLiteral("mnuAlign"), QStringLiteral(QT_TRANSLATE_NOOP("UndoStack", "Align"))},
        {QStringLiteral("mnuPopAlign"), QStringLiteral(QT_TRANSLATE_NOOP("UndoStack", "Align"))},
        {QStringLiteral("mnuInsertText"), QStringLiteral(QT_TRANSLATE_NOOP("UndoStack", "Insert Text"))},
        {QStringLiteral("btnInsertText"), QStringLiteral(QT_TRANSLATE_NOOP("UndoStack", "Insert Text"))},
        {QStringLiteral("mnuInsertImage"), QStringLiteral(QT_TRANSLATE_NOOP("UndoStack", "Insert Image"))},
        {QStringLiteral("btnImage"), QStringLiteral(QT_TRANSLATE_NOOP("UndoStack", "Insert Image"))},
        // Starting the wizard clears the cover set as New does; its Finish is "Wizard".
        {QStringLiteral("mnuUseMivoraWizard"), QStringLiteral(QT_TRANSLATE_NOOP("UndoStack", "New"))},
        {QStringLiteral("btnWizard"), QStringLiteral(QT_TRANSLATE_NOOP("UndoStack", "New"))},
        {QStringLiteral("mnuLeft"), QStringLiteral(QT_TRANSLATE_NOOP("UndoStack", "Align Left"))},
        {QStringLiteral("btnLeft"), QStringLiteral(QT_TRANSLATE_NOOP("UndoStack", "Align Left"))},
        {QStringLiteral("mnuCenter"), QStringLiteral(QT_TRANSLATE_NOOP("UndoStack", "Center"))},
        {QStringLiteral("btnCenter"), QStringLiteral(QT_TRANSLATE_NOOP("UndoStack", "Center"))},
        {QStringLiteral("mnuRight"), QStringLiteral(QT_TRANSLATE_NOOP("UndoStack", "Align Right"))},
        {QStringLiteral("btnRight"), QStringLiteral(QT_TRANSLATE_NOOP("UndoStack", "Align Right"))},
        {QStringLiteral("mnuTop"), QStringLiteral(QT_TRANSLATE_NOOP("UndoStack", "Align Top"))},
        {QStringLiteral("btnTop"), QStringLiteral(QT_TRANSLATE_NOOP("UndoStack", "Align Top"))},
        {QStringLiteral("mnuMiddle"), QStringLiteral(QT_TRANSLATE_NOOP("UndoStack", "Align Middle"))},
        {QStringLiteral("btnMiddle"), QStringLiteral(QT_TRANSLATE_NOOP("UndoStack", "Align Middle"))},
        {QStringLiteral("mnuBottom"), QStringLiteral(QT_TRANSLATE_NOOP("UndoStack", "Align Bottom"))},
        {QStringLiteral("btnBottom"), QStringLiteral(QT_TRANSLATE_NOOP("UndoStack", "Align Bottom"))},
    };
    return names.value(id);
}

QString selectionKey(const QList<SlotRef> &selection)
{
    QString key;
    for (const SlotRef &e : selection)
        key += QStringLiteral("%1:%2 ").arg(int(e.table)).arg(e.slot);
    return key;
}

} // namespace

// --- the state ---------------------------------------------------------------------------

bool CoverState::sameContent(const CoverState &other) const
{
    return document == other.document && stacking == other.stacking;
}

qsizetype CoverState::memoryBytes() const
{
    qsizetype bytes = qsizetype(sizeof(CoverState));
    for (const TextSlotRecord &t : document.TextSlots)
        bytes += stringBytes(t.Text) + stringBytes(t.FontName);
    for (const ImageSlotRecord &i : document.ImageSlots)
        bytes += stringBytes(i.ImageFileName);
    for (const QList<SlotRef> &list : stacking)
        bytes += list.capacity() * qsizetype(sizeof(SlotRef));
    bytes += selection.capacity() * qsizetype(sizeof(SlotRef)) + stringBytes(fileName);
    return bytes;
}

CoverState CaptureCoverState(const EditorContext &editor)
{
    CoverState state;
    const CoverModel &model = editor.model();
    state.document = model.document();
    const ElementStore &store = editor.elements();
    for (int i = 0; i < CoverModel::PanelCount; ++i)
        state.stacking[std::size_t(i)] = model.stacking(i);
    state.selection = model.selection();
    state.fileName = store.CurrentFileName();
    state.saved = store.savedSnapshot();
    return state;
}

void RestoreCoverState(EditorContext &editor, const CoverState &state, bool document)
{
    ElementStore &store = editor.elements();
    // As the select-none command: the pages let go of what they show (and may write it
    // back, which the rebuild below then corrects).
    editor.selection().SelectNone();
    // Pictures stored by name alone are looked for beside the cover file.
    if (document && store.CurrentFileName() != state.fileName)
        store.setCurrentFileName(state.fileName);
    bool rebuiltPicture = false;
    for (int j = 0; j < ElementStore::ImageSlots && !rebuiltPicture; ++j) {
        const ImageSlotRecord &want = state.document.ImageSlots[std::size_t(j)];
        rebuiltPicture = !want.isEmpty() && editor.model().image(j) != want;
    }
    // The model takes the state; the views of the slots that differ are built anew.
    // Each element shown on a shown panel makes Qt ask the display where the pointer is
    // (for enter and leave): with many to build, the panel is hidden meanwhile and asks
    // once when it shows again.
    int differing = 0;
    const CoverDocument &now = editor.model().document();
    for (std::size_t i = 0; i < now.TextSlots.size(); ++i)
        differing += now.TextSlots[i] != state.document.TextSlots[i];
    for (std::size_t j = 0; j < now.ImageSlots.size(); ++j)
        differing += now.ImageSlots[j] != state.document.ImageSlots[j];
    differing += int(now.Disc.texts.size() + now.Disc.pictures.size() + state.document.Disc.texts.size()
                     + state.document.Disc.pictures.size())
                 * (now.Disc != state.document.Disc);
    QWidget *shownPanel = editor.covers().ActiveCoverPanel();
    const bool quietPanel = differing > 8 && shownPanel && shownPanel->isVisible() && !shownPanel->isWindow();
    {
        // Shown again however the building ends.
        struct Hidden
        {
            QPointer<QWidget> panel;
            ~Hidden()
            {
                if (panel)
                    panel->show();
            }
        } hidden{quietPanel ? shownPanel : nullptr};
        if (hidden.panel)
            hidden.panel->hide();
        // The label's elements into the slots they had, which its selection names.
        editor.model().setDocument(state.document, state.stacking[std::size_t(CoverModel::DiscPanel)]);
    }

    // A picture spread over front and inside covers shows its half, as after an open.
    if (rebuiltPicture)
        editor.RefitFrontInside();
    // The selection as a click makes it, so the pages show the element again; the
    // stacking a click changes is put back below.
    for (qsizetype k = 0; k < state.selection.size(); ++k) {
        QWidget *w = widgetOf(store, state.selection[k]);
        if (!w)
            continue;
        const QPointer<QWidget> alive(w);
        if (auto *e = qobject_cast<CoverElement *>(w); e && k == 0)
            emit e->OnMouseDown(e, Qt::LeftButton, Qt::NoModifier, QPoint());
        if (alive && !editor.selection().SelectedElements().contains(w))
            editor.selection().Add(w);
    }
    // Stacking: the texts' order comes back into the model; the panels follow it.
    for (int p = 0; p < CoverModel::PanelCount; ++p)
        editor.model().setStacking(p, state.stacking[std::size_t(p)]);
    RestackCovers(editor);
    if (document && store.savedSnapshot() != state.saved)
        store.restoreSavedSnapshot(state.saved);
    else
        store.CheckChanged();
}

// --- the history -------------------------------------------------------------------------

UndoHistory::UndoHistory(EditorContext &editor, QObject *parent)
    : QObject(parent), m_editor(editor), m_current(CaptureCoverState(editor))
{
    setObjectName(QStringLiteral("UndoHistory"));
}

QString UndoHistory::undoName() const
{
    return m_undo.empty() ? QString() : m_undo.back().name;
}

QString UndoHistory::redoName() const
{
    return m_redo.empty() ? QString() : m_redo.back().name;
}

qsizetype UndoHistory::memoryBytes() const
{
    // The saved snapshot is shared by every state of one document: counted once each.
    QSet<const char *> saved;
    qsizetype bytes = 0;
    const auto count = [&](const CoverState &state) {
        bytes += state.memoryBytes();
        if (!saved.contains(state.saved.constData())) {
            saved.insert(state.saved.constData());
            bytes += state.saved.capacity();
        }
    };
    count(m_current);
    for (const auto *list : {&m_undo, &m_redo}) {
        for (const Step &s : *list) {
            count(s.before);
            count(s.after);
            bytes += qsizetype(sizeof(Step));
        }
    }
    return bytes;
}

void UndoHistory::setLimits(int steps, qsizetype bytes)
{
    m_stepLimit = std::max(1, steps);
    m_memoryLimit = bytes;
    trim();
    emit historyChanged();
}

void UndoHistory::trim()
{
    while (!m_undo.empty() && int(m_undo.size()) > m_stepLimit)
        m_undo.pop_front();
    while (m_undo.size() > 1 && memoryBytes() > m_memoryLimit)
        m_undo.pop_front();
}

void UndoHistory::clear()
{
    m_undo.clear();
    m_redo.clear();
    m_runOpen = false;
    m_current = CaptureCoverState(m_editor);
    emit historyChanged();
}

void UndoHistory::apply(const Step &step, bool back)
{
    // Only a step that replaced the document (New) takes its file and saved state along;
    // a save in between stays what "changed" compares with.
    const bool document = step.before.fileName != step.after.fileName || step.before.saved != step.after.saved;
    const CoverState &state = back ? step.before : step.after;
    ++m_restoring;
    try {
        RestoreCoverState(m_editor, state, document);
    } catch (...) {
        --m_restoring;
        m_current = CaptureCoverState(m_editor);
        throw;
    }
    --m_restoring;
    m_current = CaptureCoverState(m_editor);
    m_runOpen = false;
}

void UndoHistory::undo()
{
    travel(m_undo, m_redo, true);
}

void UndoHistory::redo()
{
    travel(m_redo, m_undo, false);
}

// Undo and redo are one move in opposite directions: the newest step of one list goes
// to the other and is applied before (back) or after.
void UndoHistory::travel(std::deque<Step> &from, std::deque<Step> &to, bool back)
{
    if (from.empty())
        return;
    to.push_back(std::move(from.back()));
    from.pop_back();
    apply(to.back(), back);
    emit historyChanged();
}

void UndoHistory::commandStarting()
{
    if (m_restoring)
        return;
    // The step a command makes starts from what was selected when it began.
    m_current.selection = m_editor.model().selection();
}

QString UndoHistory::nameOf(const CommandInfo &command, const CoverState &before, const CoverState &after,
                            QString *runKey) const
{
    runKey->clear();
    QString byCommand = commandStepName(command.id);
    // A name given as it is, not a component's id (nameCommand("Wizard")).
    static const QRegularExpression componentId(QStringLiteral("^(mnu|btn|bnt)[A-Z]"));
    if (byCommand.isEmpty() && !command.id.isEmpty() && !componentId.match(command.id).hasMatch())
        byCommand = command.id;
    if (!byCommand.isEmpty())
        return byCommand;
    QStringList kinds;
    int typedSlot = -1;
    for (int i = 0; i < ElementStore::TextSlots; ++i) {
        const TextSlotRecord &a = before.document.TextSlots[std::size_t(i)];
        const TextSlotRecord &b = after.document.TextSlots[std::size_t(i)];
        if (!(a == b)) {
            kinds << textChange(a, b);
            typedSlot = i;
        }
    }
    for (int j = 0; j < ElementStore::ImageSlots; ++j) {
        const ImageSlotRecord &a = before.document.ImageSlots[std::size_t(j)];
        const ImageSlotRecord &b = after.document.ImageSlots[std::size_t(j)];
        if (!(a == b))
            kinds << imageChange(a, b);
    }
    kinds.removeDuplicates();
    QString name;
    if (kinds.isEmpty())
        name = QStringLiteral(QT_TRANSLATE_NOOP("UndoStack", "Order"));
    else if (kinds.size() == 1)
        name = kinds.first();
    else
        name = QStringLiteral(QT_TRANSLATE_NOOP("UndoStack", "Change"));
    // A control that says what it sets names a change of something else ("Bold").
    if (name == QLatin1String("Change")) {
        for (auto *w = qobject_cast<QWidget *>(command.receiver.data()); w; w = w->parentWidget()) {
            const QString tip = w->toolTip();
            if (!tip.isEmpty()) {
                if (tip.size() <= 30 && !tip.contains(u'\n'))
                    name = tip;
                break;
            }
            if (w->isWindow())
                break;
        }
    }
    // Keys typed into one box (or on the handle) for one selection, or turns of the
    // wheel over one control, are one step.
    const bool key = command.inputType == QEvent::KeyPress || command.inputType == QEvent::KeyRelease;
    const QString receiver = QString::number(quintptr(command.receiver.data()), 16);
    if (key && command.receiver)
        *runKey = QStringLiteral("keys %1 %2").arg(receiver, selectionKey(after.selection));
    else if (command.inputType == QEvent::Wheel && command.receiver)
        *runKey = QStringLiteral("wheel %1 %2").arg(receiver, selectionKey(after.selection));
    else if (name == QLatin1String("Typing") && typedSlot >= 0)
        *runKey = QStringLiteral("typing %1").arg(typedSlot);
    return name;
}

void UndoHistory::commandFinished()
{
    // A paint changes nothing of the cover: a command run from one is no step.
    if (m_restoring || CommandEvents::inPaint())
        return;
    const CommandInfo info{CommandEvents::commandName(), CommandEvents::inputType(), CommandEvents::inputKey(),
                           CommandEvents::inputReceiver()};
    CoverState now = CaptureCoverState(m_editor);
    const ElementStore &store = m_editor.elements();
    // Another cover file was opened: its history starts here.
    if (now.fileName != m_current.fileName && !now.fileName.isEmpty() && !store.isChanged()
        && !now.sameContent(m_current)) {
        m_undo.clear();
        m_redo.clear();
        m_runOpen = false;
        m_current = std::move(now);
        emit historyChanged();
        return;
    }
    // A click, another command or another selection ends a run of keys.
    const bool mouse = info.inputType == QEvent::MouseButtonPress || info.inputType == QEvent::MouseButtonRelease
                       || info.inputType == QEvent::MouseButtonDblClick;
    if (mouse || !info.id.isEmpty() || now.selection != m_current.selection)
        m_runOpen = false;
    if (now.sameContent(m_current)) {
        // A save (As) names the document and moves its saved state; no step.
        m_current.selection = now.selection;
        m_current.fileName = now.fileName;
        m_current.saved = now.saved;
        return;
    }
    // Selecting a text brings it to the front, and a fitted picture goes to the back: a
    // click that only restacks is no step of its own (the next step keeps that order).
    if (info.id.isEmpty() && now.document == m_current.document) {
        m_current = std::move(now);
        return;
    }
    QString runKey;
    const QString name = nameOf(info, m_current, now, &runKey);
    m_redo.clear();
    if (m_runOpen && !runKey.isEmpty() && !m_undo.empty() && m_undo.back().runKey == runKey) {
        Step &top = m_undo.back();
        top.after = now;
        if (top.after.sameContent(top.before)) {
            m_undo.pop_back();
            m_runOpen = false;
        }
    } else {
        m_undo.push_back(Step{m_current, now, name, runKey});
        m_runOpen = !runKey.isEmpty();
    }
    m_current = std::move(now);
    trim();
    emit historyChanged();
}

UndoHistory *UndoHistoryOf(EditorContext &editor)
{
    return editor.findChild<UndoHistory *>(QStringLiteral("UndoHistory"), Qt::FindDirectChildrenOnly);
}

namespace {

// Ctrl+Z and the redo keys act on the cover set wherever the focus is in the main
// window: a box there drives its element live, and its own undo would make or remove
// elements behind the history's back. Dialogs keep their boxes' own undo.
class CoverUndoKeys : public QObject
{
public:
    CoverUndoKeys(EditorContext &editor, QList<QPointer<QAction>> actions, QObject *parent)
        : QObject(parent), m_editor(editor), m_actions(std::move(actions))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if ((event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            || !watched->isWidgetType())
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (!isUndoKey(key))
            return false;
        const QWidget *panel = m_editor.covers().pnlFrontCover();
        if (!panel || static_cast<QWidget *>(watched)->window() != panel->window())
            return false;
        if (event->type() == QEvent::ShortcutOverride) {
            // Not taken by the box: the window's undo and redo commands get the keys.
            event->ignore();
            return true;
        }
        // A key press reaches the box only when the command is disabled (nothing to
        // undo); the box's own undo must not run then either.
        event->accept();
        return true;
    }

private:
    bool isUndoKey(const QKeyEvent *key) const
    {
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo))
            return true;
        const QKeySequence pressed(QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
        for (const QPointer<QAction> &action : m_actions) {
            if (action && action->shortcuts().contains(pressed))
                return true;
        }
        return false;
    }

    EditorContext &m_editor;
    QList<QPointer<QAction>> m_actions;
};

} // namespace

void ConnectUndoCommands(EditorContext &editor, CommandRegistry &commands)
{
    // Undo and redo build picture elements anew: their pixels come from the cache.
    DecodedPictureCache::instance().setLimit(DecodedPictureCache::EditorLimit);
    auto *history = new UndoHistory(editor, &editor);
    CommandEvents &events = CommandEvents::instance();
    QObject::connect(&events, &CommandEvents::commandStarting, history, &UndoHistory::commandStarting);
    // The screen stacks as the paper prints whatever a command did (insert, replace,
    // fit, paste); before the history captures the cover set, so no step is only that.
    QObject::connect(&events, &CommandEvents::commandFinished, history, [&editor] {
        if (!CommandEvents::inPaint())
            RestackCovers(editor);
    });
    QObject::connect(&events, &CommandEvents::commandFinished, history, &UndoHistory::commandFinished);

    const auto undo = [history](QObject *) { history->undo(); };
    const auto redo = [history](QObject *) { history->redo(); };
    commands.connect(QStringLiteral("mnuUndo"), undo);
    commands.connect(QStringLiteral("mnuRedo"), redo);

    const QPointer<QAction> actions[] = {commands.action(QStringLiteral("mnuUndo")),
                                         commands.action(QStringLiteral("btnUndo")),
                                         commands.action(QStringLiteral("mnuRedo")),
                                         commands.action(QStringLiteral("btnRedo"))};
    const auto show = [history, actions] {
        // The history names its steps in English, as its rules compare them; they are
        // shown translated (a name taken from a control's tip is in the language already).
        const auto shown = [](const QString &name) {
            return QCoreApplication::translate("UndoStack", name.toUtf8().constData());
        };
        const QString undoName = history->undoName();
        const QString redoName = history->redoName();
        const QString undoText = undoName.isEmpty() ? QCoreApplication::translate("UndoStack", "Undo")
                                                    : QCoreApplication::translate("UndoStack", "Undo %1").arg(shown(undoName));
        const QString redoText = redoName.isEmpty() ? QCoreApplication::translate("UndoStack", "Redo")
                                                    : QCoreApplication::translate("UndoStack", "Redo %1").arg(shown(redoName));
        if (actions[0]) {
            actions[0]->setText(u'&' + undoText);
            actions[0]->setEnabled(history->canUndo());
        }
        if (actions[1]) {
            actions[1]->setToolTip(undoText);
            actions[1]->setEnabled(history->canUndo());
        }
        if (actions[2]) {
            actions[2]->setText(u'&' + redoText);
            actions[2]->setEnabled(history->canRedo());
        }
        if (actions[3]) {
            actions[3]->setToolTip(redoText);
            actions[3]->setEnabled(history->canRedo());
        }
    };
    QObject::connect(history, &UndoHistory::historyChanged, history, show);
    show();
    if (qApp)
        qApp->installEventFilter(new CoverUndoKeys(editor, {actions[0], actions[2]}, history));
}
