/*
 * Decides from the arguments whether the program prints its help, acts as a child process, runs
 * one command-line tool or starts the editor. Each runner returns whether it took the command line
 * and leaves its result in exitCode. The first to accept ends the program, and the editor starts
 * when none does.
 */
#include <cstdio>
#include <cstring>

#include "app/Application.h"
#include "common/ChildMode.h"
#include "document/CoverCommandLine.h"
#include "wizard/TrackImport.h"
#include "printing/ExportCommandLine.h"

namespace {

// The command lines a script can use; none of them needs a display.
constexpr const char *Usage =
    "usage: mivora [FILE.mvf|FILE.mvt]                 start the editor, opening FILE\n"
    "       mivora --to-json FILE.mvf                  the cover set as JSON\n"
    "       mivora --from-json FILE.json OUT.mvf       a cover file from JSON\n"
    "       mivora --export-pdf FILE.mvf OUT.pdf [options]\n"
    "       mivora --export-png FILE.mvf OUT.png --cover COVER [--dpi N]\n"
    "       mivora --export-svg FILE.mvf OUT.svg --cover COVER\n"
    "       mivora --check FILE.mvf                    what would print wrong\n"
    "       mivora --tracks-from FILE_OR_FOLDER [--number] [--lengths]\n"
    "Each command prints its own options when called without its arguments.\n";

} // namespace

int main(int argc, char **argv)
{
    // Help is given only for a lone flag; with further arguments the line goes on to the runners.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(Usage, stdout);
        return 0;
    }
    int exitCode = 0;
    // Stays ahead of the other runners, since a child mode must start before any Qt application
    // object exists.
    if (runChildModeIfRequested(argc, argv, exitCode))
        return exitCode;
    if (runCoverCommandLine(argc, argv, exitCode))
        return exitCode;
    if (runTrackImportCommandLine(argc, argv, exitCode))
        return exitCode;
    if (runExportCommandLine(argc, argv, exitCode))
        return exitCode;
    if (runCheckCommandLine(argc, argv, exitCode))
        return exitCode;
    return runMivora(argc, argv);
}
