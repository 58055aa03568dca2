#pragma once

// What a benchmark's main() does first.
#include <QByteArray>
#include <QtGlobal>

#include "common/ChildMode.h"

// A run started as the program's decoding child does that work and leaves: returns its
// exit code. Otherwise returns -1 after choosing the offscreen platform, unless one is set
// (QT_QPA_PLATFORM=xcb under Xvfb measures real window repaints).
inline int StartBenchmark(int argc, char **argv)
{
    int childExit = 0;
    if (runChildModeIfRequested(argc, argv, childExit))
        return childExit;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return -1;
}
