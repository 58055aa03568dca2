#pragma once

#include <QString>

#include <span>

// The program's command-line options, listed once: --help and the manual page are both
// written from this table, so that they cannot tell different stories.
struct CommandLineOption
{
    const char *name;      // "--export-pdf"; empty for the plain start with a file
    const char *arguments; // "FILE.mvf OUT.pdf [options]"; may be empty
    const char *summary;   // one line, for --help
    const char *details;   // a paragraph, for the manual page
    const char *command;   // for an option of one command, that command's name; else nullptr
};

std::span<const CommandLineOption> CommandLineOptions();

// What --help prints.
QString CommandLineHelpText();

// The manual page mivora(1) in roff.
QString ManualPageText(const QString &version, const QString &date);

// What --version prints.
QString VersionText();
