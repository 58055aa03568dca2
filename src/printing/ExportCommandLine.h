#pragma once

#include <QStringList>

#include <cstdio>

// Headless export of cover files, exactly the pages Print gives, without a display:
//   mivora --export-pdf FILE.mvf OUT.pdf [--covers all|front-inside|front|inside|back]
//          [--paper A4|Letter|...] [--margins X[,Y]] [--unit cm|in] [--crop-marks]
//          [--no-outlines] [--bleed MM]
//   mivora --export-png FILE.mvf OUT.png --cover front|inside|back|front-inside [--dpi N]
//          [--outlines]
//   mivora --export-svg FILE.mvf OUT.svg --cover ... [--dpi N] [--outlines]
// Returns true when argv asked for an export; exitCode then holds the result (0 done,
// 1 a file could not be read or written, 2 a wrong call). Errors are one line on stderr.
bool runExportCommandLine(int argc, char **argv, int &exitCode);

// The same on an existing QGuiApplication, with the arguments after the program name.
int runExportCommand(const QStringList &arguments, std::FILE *err);
