#include <cstdio>
#include <cstring>

#include "app/Application.h"
#include "app/CommandLineHelp.h"
#include "common/ChildMode.h"
#include "document/CoverCommandLine.h"
#include "wizard/TrackImport.h"
#include "printing/ExportCommandLine.h"

int main(int argc, char **argv)
{
    // Answered before any Qt application object exists, so that neither needs a display.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(CommandLineHelpText().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::fputs(VersionText().toLocal8Bit().constData(), stdout);
        return 0;
    }
    int exitCode = 0;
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
