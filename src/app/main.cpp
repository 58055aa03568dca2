#include "app/Application.h"
#include "common/ChildMode.h"
#include "document/CoverCommandLine.h"
#include "wizard/TrackImport.h"
#include "printing/ExportCommandLine.h"

int main(int argc, char **argv)
{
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
