#include "app/Subsystems.h"
#include "app/PrintedFileNote.h"

#include <QPointer>

#include "editor/Alignment.h"
#include "editor/Clipboard.h"
#include "editor/CoverEditing.h"
#include "editor/CoverFiles.h"
#include "editor/CoverView.h"
#include "editor/EditorContext.h"
#include "editor/ElementRecords.h"
#include "editor/ElementStore.h"
#include "editor/Recovery.h"
#include "editor/ImagePage.h"
#include "editor/Selection.h"
#include "editor/UndoStack.h"
#include "editor/UnitSystem.h"
#include "editor/UserTabs.h"
#include "elements/PictureElement.h"
#include "elements/TextLabel.h"
#include "printing/TfrmPrinting.h"
#include "ui/CommandRegistry.h"
#include "wizard/CoverWizard.h"

namespace {

// The elements of each cover panel as the model stacks them, bottom first.
TScreenStacking PanelStacking(const EditorContext &editor)
{
    const auto list = [&editor](int panel) {
        std::vector<TStackedElement> out;
        for (const SlotRef &ref : editor.model().stacking(panel))
            out.push_back({ref.table == SlotRef::Text ? TPreflightElement::Text : TPreflightElement::Picture, ref.slot});
        return out;
    };
    return {list(0), list(1), list(2)};
}

// Shows the element's cover and selects it alone, as a click on it would.
void SelectElement(EditorContext &editor, TPreflightElement kind, int slot, quint8 cover)
{
    QWidget *element = nullptr;
    if (cover == PreflightDiscLabel) {
        // The label's problems count its texts and its pictures in the label's order.
        const SlotRef::Table table = kind == TPreflightElement::Text ? SlotRef::DiscText : SlotRef::DiscImage;
        int k = 0;
        for (const SlotRef &ref : editor.model().stacking(CoverModel::DiscPanel)) {
            if (ref.table == table && k++ == slot) {
                element = editor.elements().ElementOf(ref);
                break;
            }
        }
    } else {
        element = kind == TPreflightElement::Text ? static_cast<QWidget *>(editor.elements().TextElement(slot))
                                                  : editor.elements().ImageElement(slot);
    }
    if (!element)
        return;
    if (UserTabs *tabs = editor.covers().pagCover()) {
        for (QWidget *w = element->parentWidget(); w; w = w->parentWidget()) {
            if (tabs->indexOf(w) >= 0) {
                tabs->setCurrentWidget(w);
                break;
            }
        }
    }
    const QPointer<QWidget> guard(element);
    if (auto *e = qobject_cast<CoverElement *>(element))
        emit e->OnMouseDown(e, Qt::LeftButton, Qt::NoModifier, QPoint());
    // Without an editor serving the click, the element is still selected.
    Selection &selection = editor.selection();
    if (guard && selection.SelectedElements() != QList<QWidget *>{element}) {
        selection.SelectNone();
        selection.Add(element);
    }
}

void ConnectPrinting(EditorContext &editor, CommandRegistry &commands, QWidget *window)
{
    PrintingHooks hooks;
    hooks.currentCovers = [&editor] { return editor.model().document(); };
    hooks.currentFileName = [&editor] { return editor.elements().CurrentFileName(); };
    hooks.unitIsCm = [&editor] { return editor.units().unitIsCm(); };
    hooks.settings = &editor.printSettings();
    hooks.screenStacking = [&editor] { return PanelStacking(editor); };
    hooks.selectElement = [&editor](TPreflightElement kind, int slot, quint8 cover) {
        SelectElement(editor, kind, slot, cover);
    };
    hooks.printedToFile = [window](const QString &file) { ShowPrintedFile(window, file); };
    ConnectPrintingCommands(
        [&commands, &editor](const QString &name, std::function<void(QObject *)> handler) {
            // Printing is where a driver may take the program down: keep the unsaved
            // work on disk first.
            if (name == QLatin1String("mnuPrint") || name == QLatin1String("mnuPrintPreview")) {
                handler = [&editor, run = std::move(handler)](QObject *sender) {
                    WriteRecoveryNow(editor);
                    run(sender);
                };
            }
            commands.connect(name, std::move(handler));
        },
        std::move(hooks), window);
}

} // namespace

void ConnectSubsystemCommands(EditorContext &editor, CommandRegistry &commands, QWidget *window)
{
    ConnectPrinting(editor, commands, window);
    ConnectCoverEditingCommands(editor, commands);
    ConnectImageCommands(editor, commands);
    ConnectAlignmentCommands(editor, commands);
    ConnectClipboardCommands(editor, commands);
    ConnectFileCommands(editor, commands);
    ConnectWizardCommands(editor, commands);
    ConnectUndoCommands(editor, commands);
    ConnectRecovery(editor);
}
