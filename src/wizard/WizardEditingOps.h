#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "document/CoverDocument.h"
#include "styles/DefaultStyles.h"

class QWidget;

// What the wizard needs of the main window. Finish builds the cover set as a pure
// function (BuildWizardCover) and hands it over in one piece, the way Open loads a
// document; the application fills these from the editor's handlers, tests with fakes.
struct WizardEditingOps
{
    // The New command: offers to save unsaved changes, then empties all covers.
    // False when the user cancelled the save question (nothing was cleared).
    std::function<bool()> newCover;
    // Builds the elements of the cover set's filled slots (the others are empty) on the
    // covers and marks the cover set changed.
    std::function<void(const CoverDocument &coverSet)> applyCover;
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
