#include "app/Subsystems.h"

#include "editor/Clipboard.h"
#include "editor/EditorContext.h"
#include "ui/CommandRegistry.h"

void ConnectSubsystemCommands(EditorContext &editor, CommandRegistry &commands)
{
    ConnectClipboardCommands(editor, commands);
}
