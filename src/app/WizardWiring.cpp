#include "app/WizardWiring.h"

#include "app/MainWindow.h"
#include "editor/CoverFiles.h"
#include "editor/EditorContext.h"
#include "editor/SelectionEditor.h"
#include "editor/TextPage.h"
#include "wizard/CoverWizard.h"

WizardEditingOps WizardEditingOpsOf(TfrmMivora &main)
{
    EditorContext &editor = main.editor();
    TextPage *text = TextPage::of(editor);
    WizardEditingOps ops = WizardOpsFromEditor(editor, text ? &text->styleTable() : nullptr);
    if (SelectionEditor *selection = SelectionEditor::of(editor))
        ops.selectNone = [selection] { selection->pnlFrontCoverClick(); };
    if (CoverFiles *files = CoverFilesOf(editor))
        ops.newCover = [files] { return files->btnNewClick(); };
    return ops;
}
