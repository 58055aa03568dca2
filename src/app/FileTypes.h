#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The desktop's file types of the program: cover files (*.mvf) and cover templates
// (*.mvt), both opened by the program and shown with its icons.

inline constexpr char CoverFileMimeType[] = "application/x-mivora-cover";
inline constexpr char TemplateFileMimeType[] = "application/x-mivora-template";

// A path as one quoted argument of a desktop entry's Exec key, escaped for the
// quoting rules and then for the string rules of the Desktop Entry Specification.
// Raises MivoraError for a path holding control characters, which no Exec can carry.
QString DesktopExecArgument(const QString &path);

QByteArray DesktopEntryText(const QString &executable);
QByteArray MimePackageText();

// Writes the MIME package, the desktop entry and the three icons below dataHome
// (overwriting our own files only) and tells the desktop's caches when their tools
// are installed. Returns the files written. Raises MivoraError when a file cannot be
// written.
QStringList RegisterFileTypes(const QString &executable, const QString &dataHome);

// The same for the running executable, below $XDG_DATA_HOME (default ~/.local/share);
// on Windows, the eight values below HKEY_CURRENT_USER\Software\Classes.
void RegisterFileTypes();
