#pragma once

class QString;
class QWidget;

// After a print to a PDF file: "Printed to FILE" in the main window's status bar, with a
// button that opens the file in the desktop's viewer. Nothing when window is no main
// window.
void ShowPrintedFile(QWidget *window, const QString &file);
