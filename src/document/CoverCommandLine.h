#pragma once

#include <QStringList>

#include <cstdio>

// The command-line face of cover files: "--to-json FILE.mvf" and
// "--from-json FILE.json OUT.mvf". Runs without a display or a window.
// Returns true when argv asked for one of them; exitCode then holds the result.
bool runCoverCommandLine(int argc, char **argv, int &exitCode);

// The same with the arguments after the program name and the two output streams:
// 0 on success, 1 for bad input or a failed write, 2 for a wrong call.
int runCoverCommand(const QStringList &arguments, std::FILE *out, std::FILE *err);
