#include "app/WizardWiring.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include "app/MainWindow.h"
#include "editor/EditorContext.h"
#include "editor/SelectionEditor.h"
#include "editor/TextPage.h"
#include "wizard/CoverWizard.h"

WizardEditingOps WizardEditingOpsOf(TfrmMivora &main)
{
    EditorContext &editor = main.editor();
    TextPage *text = TextPage::of(editor);
    SelectionEditor *selection = SelectionEditor::of(editor);
    WizardEditingOps ops = WizardOpsFromEditor(editor, text ? &text->styleTable() : nullptr);
    if (text) {
        ops.pickStyle = [text](int position) {
            text->cmbStyle->setCurrentIndex(position);
            text->cmbStyleClick();
        };
        ops.typeText = [text](const QString &value) {
            // The same text twice in a row (a track on both covers) must still make a
            // new element: only a change of the box runs its handler.
            if (text->txtText->text() == value) {
                const QSignalBlocker quiet(text->txtText);
                text->txtText->clear();
            }
            text->txtText->setText(value);
        };
    }
    if (selection) {
        ops.selectNone = [selection] { selection->pnlFrontCoverClick(); };
        ops.clickElement = [selection](QWidget *element) {
            selection->VyxRotateLabelMouseDown(element, Qt::NoModifier);
        };
    }
    // Still to join as their handlers reach the main window: New (newCover), the
    // direct alignment commands (align), picture insertion (insertPicture) and the fit
    // list (pickFit). Until then the wizard says which are missing.
    return ops;
}
