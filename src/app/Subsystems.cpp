#include "app/Subsystems.h"

#include "editor/CoverView.h"
#include "editor/CoverEditing.h"
#include "editor/EditorContext.h"
#include "editor/ElementRecords.h"
#include "editor/ElementStore.h"
#include "editor/UnitSystem.h"
#include "printing/TfrmPrinting.h"
#include "ui/CommandRegistry.h"
#include "wizard/CoverWizard.h"

namespace {

void ConnectPrinting(EditorContext &editor, CommandRegistry &commands, QWidget *window)
{
    PrintingHooks hooks;
    hooks.currentCovers = [&editor] { return FillDocument(editor); };
    hooks.currentFileName = [&editor] { return editor.elements().CurrentFileName(); };
    hooks.unitIsCm = [&editor] { return editor.units().unitIsCm(); };
    hooks.settings = &editor.printSettings();
    ConnectPrintingCommands(
        [&commands](const QString &name, std::function<void(QObject *)> handler) {
            commands.connect(name, std::move(handler));
        },
        std::move(hooks), window);
}

} // namespace

void ConnectSubsystemCommands(EditorContext &editor, CommandRegistry &commands, QWidget *window)
{
    ConnectPrinting(editor, commands, window);
    ConnectCoverEditingCommands(editor, commands);
    ConnectWizardCommands(editor, commands);
}
