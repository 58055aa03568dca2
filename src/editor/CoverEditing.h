#pragma once

#include <QString>

#include <functional>

class QDoubleSpinBox;
class QObject;
class QWidget;
class SelectionEditor;
class TextPage;
class Workspace;

// The text page and the selection commands of the cover editor, made together because
// each calls the other.
struct CoverEditing
{
    TextPage *text = nullptr;
    SelectionEditor *selection = nullptr;
};

// Builds the text page into tabText and the selection commands over the workspace's
// panels and handle; both belong to owner. The start values are given at once.
CoverEditing SetUpCoverEditing(Workspace &workspace, QWidget *tabText, QWidget *tabImage,
                               QDoubleSpinBox *spinX, QDoubleSpinBox *spinY, QObject *owner);

// Connects a command by its component name; the handler gets the command's sender.
using CommandConnector =
    std::function<void(const QString &name, std::function<void(QObject *sender)> handler)>;

// The commands these serve: insert text, select none, delete, bring to front, send to
// back and the lock, from the menus, the toolbar and the element pop-up menu.
void ConnectCoverEditingCommands(const CoverEditing &editing, const CommandConnector &connect);
