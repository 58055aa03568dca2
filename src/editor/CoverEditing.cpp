#include "editor/CoverEditing.h"

#include <QAction>
#include <QMenu>

#include <initializer_list>

#include "editor/EditorContext.h"
#include "editor/SelectionEditor.h"
#include "editor/TextPage.h"
#include "ui/CommandRegistry.h"

namespace {
// The pop-up menu that holds a command's action, if any.
QMenu *menuHolding(QAction *action)
{
    if (!action)
        return nullptr;
    // An action knows the widgets it was added to, toolbars included, so only a QMenu among them
    // counts; the first one found wins.
    for (QObject *o : action->associatedObjects()) {
        if (auto *menu = qobject_cast<QMenu *>(o))
            return menu;
    }
    return nullptr;
}
} // namespace

CoverEditing ConnectCoverEditingCommands(EditorContext &editor, CommandRegistry &commands)
{
    CoverEditing editing;
    editing.text = new TextPage(editor, &editor);
    editing.selection = new SelectionEditor(editor, *editing.text, &editor);
    editing.text->LoadStyles();
    editing.text->SetStartValues();

    TextPage *text = editing.text;
    SelectionEditor *selection = editing.selection;
    editing.selection->setLockAction(commands.action(QStringLiteral("mnuLockcomponents")));
    editing.selection->setPopupMenu(menuHolding(commands.action(QStringLiteral("mnuPopDelete"))));

    const auto each = [&](std::initializer_list<const char *> ids,
                          const CommandRegistry::Handler &handler) {
        for (const char *id : ids)
            commands.connect(QLatin1String(id), handler);
    };
    // One action per command: the toolbar's button and the pop-up's item show it too.
    each({"mnuInsertText"}, [text](QObject *) { text->insertTextCommand(); });
    each({"Selectnone1"}, [selection](QObject *) { selection->pnlFrontCoverClick(); });
    each({"mnuSelectAll"}, [selection](QObject *) { selection->mnuSelectAllClick(); });
    each({"mnuDelete"}, [selection](QObject *) { selection->mnuPopDeleteClick(); });
    each({"mnuBringtofront"}, [selection](QObject *) { selection->mnuPopBringtoFrontClick(); });
    each({"mnuSendtoBack"}, [selection](QObject *) { selection->mnuPopSendtoBackClick(); });
    each({"mnuLockcomponents"}, [selection](QObject *) { selection->mnuLockcomponentsClick(); });
    return editing;
}
