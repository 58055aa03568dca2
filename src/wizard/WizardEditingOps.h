#pragma once

#include <QString>

#include <functional>

#include "editor/AlignmentGeometry.h"
#include "styles/DefaultStyles.h"

class QWidget;

// The main window's own editing operations the wizard drives on Finish. The wizard
// never creates or styles an element itself: it goes through the same handlers a user
// would, so the result is a cover like any other. The application fills these from the
// editor's handlers; tests fill them with recording fakes.
struct WizardEditingOps
{
    // The New command: offers to save unsaved changes, then empties all covers.
    // False when the user cancelled the save question (nothing was cleared).
    std::function<bool()> newCover;
    // Selects a position of the style list and runs its pick handler; with nothing
    // selected this only loads the style into the text panel.
    std::function<void(int position)> pickStyle;
    // Puts a text into the text box; its change handler inserts a new text element on
    // the active cover with the panel's values and selects it.
    std::function<void(const QString &text)> typeText;
    // One of the direct alignment commands on the selection.
    std::function<void(TAlignCommand command)> align;
    // Inserts a picture file as a new picture element on the active cover and returns
    // it (nullptr when no picture slot is free); raises MivoraError for a file that
    // cannot be read.
    std::function<QWidget *(const QString &fileName)> insertPicture;
    // Selects an element as a plain click on it does.
    std::function<void(QWidget *element)> clickElement;
    // Selects a position of the fit list and runs its pick handler.
    std::function<void(int position)> pickFit;

    // Filled by WizardOpsFromEditor from the editor's owners; the application may
    // replace them with richer handlers.
    // Writes the X or Y position box; its change handler moves the selected element.
    std::function<void(double value)> setSpinX;
    std::function<void(double value)> setSpinY;
    // The select-none action of a click on an empty cover.
    std::function<void()> selectNone;
    // The open dialog for one picture: the full file name chosen, empty when the user
    // cancelled.
    std::function<QString(QWidget *parent, const QString &folder)> choosePicture;

    // The run's default style table: the font buttons change its entries 0 to 5.
    DefaultStyleTable *styles = nullptr;

    // The names of the operations still missing (empty when the wizard can run).
    QStringList missing() const;
};
