#include "editor/CoverEditing.h"

#include "editor/SelectionEditor.h"
#include "editor/TextPage.h"
#include "editor/Workspace.h"

CoverEditing SetUpCoverEditing(Workspace &workspace, QWidget *tabText, QWidget *tabImage,
                               QDoubleSpinBox *spinX, QDoubleSpinBox *spinY, QObject *owner)
{
    CoverEditing editing;
    editing.text = new TextPage(workspace, tabText, spinX, spinY, owner);
    editing.selection = new SelectionEditor(workspace, *editing.text, spinX, spinY, tabImage, owner);
    // Every command of the shell that deselects (unit, tabs, files) gets the real select none.
    workspace.selectNone = [selection = editing.selection] { selection->pnlFrontCoverClick(); };
    editing.text->LoadStyles();
    editing.text->SetStartValues();
    return editing;
}

void ConnectCoverEditingCommands(const CoverEditing &editing, const CommandConnector &connect)
{
    TextPage *text = editing.text;
    SelectionEditor *selection = editing.selection;
    const auto each = [&](std::initializer_list<const char *> names,
                          const std::function<void(QObject *)> &handler) {
        for (const char *name : names)
            connect(QLatin1String(name), handler);
    };
    each({"btnInsertText", "mnuInsertText"}, [text](QObject *) { text->btnInsertTextClick(); });
    each({"bntSelectNone", "Selectnone1"}, [selection](QObject *) { selection->pnlFrontCoverClick(); });
    each({"mnuDelete", "mnuPopDelete"}, [selection](QObject *) { selection->mnuPopDeleteClick(); });
    each({"mnuBringtofront", "mnuPopBringtoFront"},
         [selection](QObject *) { selection->mnuPopBringtoFrontClick(); });
    each({"mnuSendtoBack", "mnuPopSendtoBack"},
         [selection](QObject *) { selection->mnuPopSendtoBackClick(); });
    each({"mnuLockcomponents"}, [selection](QObject *) { selection->mnuLockcomponentsClick(); });
}
