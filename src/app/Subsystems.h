#pragma once

class CommandRegistry;
class EditorContext;
class QWidget;

// Runs the command connect function of every subsystem, once, when the main window is
// made (window). A subsystem adds its one call here, e.g.
// ConnectFileCommands(editor, commands).
void ConnectSubsystemCommands(EditorContext &editor, CommandRegistry &commands, QWidget *window);
