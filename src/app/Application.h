#pragma once

// Starts the desktop program: application object, first-run step, windows, event loop.
int runMivora(int argc, char **argv);
