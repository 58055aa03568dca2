#pragma once

class CommandRegistry;
class EditorContext;
class SelectionEditor;
class TextPage;

// The text page and the selection commands of the cover editor, made together because
// each calls the other. Both belong to the editor context.
struct CoverEditing
{
    TextPage *text = nullptr;
    SelectionEditor *selection = nullptr;
};

// Builds the text page into the Text tab and the selection commands over the covers and
// the handle, gives the page its start values, and connects the commands they serve:
// insert text, select none, delete, bring to front, send to back and the lock, from the
// menus, the toolbar and the element pop-up menu.
CoverEditing ConnectCoverEditingCommands(EditorContext &editor, CommandRegistry &commands);
