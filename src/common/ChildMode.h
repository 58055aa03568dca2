#pragma once

#include <QStringList>

// Work that must not run inside the editor's process (decoding outside files with
// third-party C code) runs in a child process of the same executable. The child is
// started with a first argument naming the mode; every executable of the project
// (the program, the test runners, benchmarks) calls runChildModeIfRequested first
// thing in main, before any Qt application object exists.

using ChildModeEntry = int (*)(const QStringList &arguments);

// Registers a mode under its command-line flag (for example "--render-metafile").
// Returns true so that it can initialise a static.
bool registerChildMode(const char *flag, ChildModeEntry entry);

// When argv[1] names a registered mode, runs it with the remaining arguments and
// stores its exit code in exitCode; returns whether it ran.
bool runChildModeIfRequested(int argc, char **argv, int &exitCode);
