#pragma once

// The command-line face of cover files: "--to-json FILE.mvf" and
// "--from-json FILE.json OUT.mvf". Runs without a display or a window.
// Returns true when argv asked for one of them; exitCode then holds the result.
bool runCoverCommandLine(int argc, char **argv, int &exitCode);
