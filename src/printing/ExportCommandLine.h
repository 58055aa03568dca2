#pragma once

#include <QStringList>

#include <cstdio>

#include "document/CoverDocument.h"

// Headless commands on cover files. Export, exactly the pages Print gives, without a display:
//   mivora --export-pdf FILE.mvf OUT.pdf [--covers all|front-inside|front|inside|back|disc]
//          [--paper A4|Letter|...] [--margins X[,Y]] [--unit cm|in] [--crop-marks]
//          [--no-outlines] [--bleed MM]
//          (what would print wrong comes first, as warnings on stderr; "all" adds a
//          page for the CD label when it has elements, "disc" prints the label alone,
//          centred on the paper, at the diameters of the preferences)
//   mivora --export-png FILE.mvf OUT.png --cover front|inside|back|front-inside|disc [--dpi N]
//          [--outlines]
//   mivora --export-svg FILE.mvf OUT.svg --cover ... [--dpi N] [--outlines]
// Returns true when argv asked for an export; exitCode then holds the result (0 done,
// 1 a file could not be read or written, 2 a wrong call). Errors are one line on stderr.
bool runExportCommandLine(int argc, char **argv, int &exitCode);

// The same on an existing QGuiApplication, with the arguments after the program name.
int runExportCommand(const QStringList &arguments, std::FILE *err);

// The check before printing, on a cover file:
//   mivora --check FILE.mvf
// prints one line per problem on out and returns 0 when there is none, 1 when there
// are, 2 for a wrong call or a cover file that cannot be read (one line on err).
bool runCheckCommandLine(int argc, char **argv, int &exitCode);
int runCheckCommand(const QStringList &arguments, std::FILE *out, std::FILE *err);

// A cover file's record as the print-out takes it: stored values made sane. Throws
// MivoraError when the file is not a cover file or holds none.
CoverDocument ReadCoversForPrint(const QString &path);
