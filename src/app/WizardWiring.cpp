/*
 * Fills the table of operations through which the cover wizard works the editor. It begins with
 * the set from WizardOpsFromEditor and replaces entries with calls to the window's own controls
 * and handlers, so a wizard step takes the same path as user input. Where an owner is not found,
 * its entries keep what the base set gave them. The callbacks hold plain pointers and must not run
 * after those owners are gone.
 */
#include "app/WizardWiring.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include "app/MainWindow.h"
#include "editor/Alignment.h"
#include "editor/CoverFiles.h"
#include "editor/EditorContext.h"
#include "editor/ImagePage.h"
#include "editor/SelectionEditor.h"
#include "editor/TextPage.h"
#include "elements/VyxImageElement.h"
#include "wizard/CoverWizard.h"

WizardEditingOps WizardEditingOpsOf(TfrmMivora &main)
{
    EditorContext &editor = main.editor();
    TextPage *text = TextPage::of(editor);
    SelectionEditor *selection = SelectionEditor::of(editor);
    ImagePage *image = ImagePage::of(editor);
    WizardEditingOps ops = WizardOpsFromEditor(editor, text ? &text->styleTable() : nullptr);
    if (text) {
        ops.pickStyle = [text](int position) {
            text->cmbStyle->setCurrentIndex(position);
            // Called directly, so that picking the style that is already current still applies it.
            text->cmbStyleClick();
        };
        ops.typeText = [text](const QString &value) {
            // The same text twice in a row (a track on both covers) must still make a
            // new element: only a change of the box runs its handler.
            if (text->txtText->text() == value) {
                // The blocker lasts only for this block: the box is emptied silently, and the
                // setText below then changes it from empty to the value and is noticed.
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
    ops.align = [&editor](TAlignCommand command) { btnLeftClick(editor, command); };
    if (image) {
        ops.insertPicture = [image, &editor](const QString &fileName) -> QWidget * {
            const int slot = image->AddImageElement(fileName);
            return editor.elements().ImageElement(slot);
        };
        ops.pickFit = [image](int position) {
            // The box is asked for on each call, and without one the step does nothing.
            if (QComboBox *fit = image->cmbFitTo()) {
                fit->setCurrentIndex(position);
                image->cmbFitToClick();
            }
        };
    }
    if (CoverFiles *files = CoverFilesOf(editor))
        ops.newCover = [files] { return files->btnNewClick(); };
    return ops;
}
