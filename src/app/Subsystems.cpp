#include "app/Subsystems.h"

#include "editor/EditorContext.h"
#include "ui/CommandRegistry.h"
#include "wizard/CoverWizard.h"

void ConnectSubsystemCommands(EditorContext &editor, CommandRegistry &commands)
{
    // The shell's commands are connected by the main window itself.
    ConnectWizardCommands(editor, commands);
}
