#pragma once

#include <QString>
#include <QStringList>

// What the command-state timer looks at.
struct TCommandStateInput
{
    bool hasTargets = false;           // the selection handle holds an element
    bool textBoxFocused = false;       // txtText has the focus
    int textBoxSelectionLength = 0;
    bool clipboardHasText = false;
    bool clipboardHasElements = false; // the element clipboard format
    bool imageTabShown = false;
    int fitToIndex = 0;                // cmbFitTo's entry; 0 is "none"
};

// What it makes of it.
struct TCommandState
{
    bool selectionCommands = false; // align, delete, bring to front, send to back
    bool paste = false;
    bool cutCopy = false;           // cut (and copy, see below)
    bool lockHandle = false;        // set the handle's Locked (never cleared here)
    bool imageSizeReadOnly = false; // SpinImgWidth and SpinImgHeight
    // Copy alone: also with nothing marked in the focused text box while elements are
    // selected (Ctrl+C there copies them; a cut of nothing marked stays off).
    bool copy = false;

    bool operator==(const TCommandState &) const = default;
};

TCommandState ComputeCommandState(const TCommandStateInput &in);

// The extension of a path's file-name part: the text from its last dot, dot included;
// empty when the file name has no dot.
QString FileNameExtension(const QString &path);
// The cover file to open at the first activation: the first argument after the
// program's name when it ends in ".mvf" or ".mvt" (case-sensitive); empty otherwise.
QString StartupCoverFile(const QStringList &arguments);
