#include "app/Subsystems.h"

#include "editor/Alignment.h"
#include "editor/EditorContext.h"
#include "editor/ImagePage.h"
#include "ui/CommandRegistry.h"

void ConnectSubsystemCommands(EditorContext &editor, CommandRegistry &commands)
{
    // The shell's own commands are connected by the main window itself.
    ConnectImageCommands(editor, commands);
    ConnectAlignmentCommands(editor, commands);
}
