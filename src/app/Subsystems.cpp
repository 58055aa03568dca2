#include "app/Subsystems.h"

#include "editor/CoverFiles.h"
#include "editor/EditorContext.h"
#include "ui/CommandRegistry.h"

void ConnectSubsystemCommands(EditorContext &editor, CommandRegistry &commands)
{
    // The shell's own commands are connected by the main window itself.
    ConnectFileCommands(editor, commands);
}
