#include "app/WizardWiring.h"

#include "app/MainWindow.h"
#include "editor/EditorContext.h"
#include "wizard/CoverWizard.h"

WizardEditingOps WizardEditingOpsOf(TfrmMivora &main)
{
    // The position boxes, select none and the picture dialog come from the editor's
    // owners. New, the style list and its table, the text box, the direct alignment
    // commands, picture insertion, the plain click and the fit list join here as their
    // handlers reach the main window; until then the wizard says which are missing.
    WizardEditingOps ops = WizardOpsFromEditor(main.editor(), nullptr);
    return ops;
}
