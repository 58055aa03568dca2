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
// The MIME package of both types.
QByteArray MimePackageText();

// The folders of $XDG_DATA_DIRS (default /usr/local/share and /usr/share).
QStringList SystemDataDirs();

// The desktop entry installed in one of dataDirs, together with the MIME package, whose
// Exec starts this executable (by its path, or by a name found on the PATH); empty when
// there is none, as for a run from the build folder.
QString InstalledDesktopEntry(const QStringList &dataDirs, const QString &executable);

// Writes the MIME package, the desktop entry and the three icons below dataHome
// (overwriting our own files only) and tells the desktop's caches when their tools
// are installed. Returns the files written. Raises MivoraError when a file cannot be
// written.
QStringList RegisterFileTypes(const QString &executable, const QString &dataHome);

// Removes what RegisterFileTypes wrote below dataHome (a desktop entry only when it is
// one for our types); returns the files removed.
QStringList RemoveHomeFileTypes(const QString &dataHome);

// The same for the running executable, below $XDG_DATA_HOME (default ~/.local/share),
// unless the program is installed for everyone (InstalledDesktopEntry): then it writes
// nothing and removes any copies of ours from the home;
// on Windows, the eight values below HKEY_CURRENT_USER\Software\Classes.
void RegisterFileTypes();
