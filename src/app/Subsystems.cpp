#include "app/Subsystems.h"

#include "editor/EditorContext.h"
#include "ui/CommandRegistry.h"

void ConnectSubsystemCommands(EditorContext &editor, CommandRegistry &commands)
{
    // No editing subsystem has commands of its own yet; the shell's are connected by
    // the main window itself.
    (void)editor;
    (void)commands;
}
