#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class CommandRegistry;
class EditorContext;
class QWidget;

// The document workflow of the main window: New, Open, Save, Save As, templates, the
// recently used files, the window title and the changed state that follows the
// content.
//
// Nothing is ever lost unasked: New and Open ask about unsaved changes first and stop
// on Cancel; Open reads and checks the whole file before it touches the document, so a
// bad file leaves everything as it was; a failed save leaves the name, the settings and
// the changed state alone. Failures are raised as MivoraError with the file and the
// reason, for the command guard to show.
class CoverFiles : public QObject
{
    Q_OBJECT
public:
    static constexpr int MaxRecentFiles = 8;

    explicit CoverFiles(EditorContext &editor, QObject *parent = nullptr);

    // New: after the question about unsaved changes, an empty cover set without a name.
    // False when the user chose Cancel (or cancelled the save it asked for): nothing
    // changed then.
    bool btnNewClick();
    // Open (btnOpen, mnuOpen): asks for the file with the open dialog, then opens it.
    // open(fileName) opens a named file (the command line, a drop). A template (".mvt")
    // becomes a new, unnamed cover set. True when the document was replaced.
    bool openWithDialog();
    bool open(const QString &fileName);
    // Save (mnuSave, btnSave): to the cover set's file, or as Save As while it has no
    // name. Save As (mnuSaveAs): to a file chosen in the save dialog. False when the
    // user cancelled.
    bool save();
    bool saveAs();
    // Writes the cover set as a template, chosen in a save dialog; the document keeps
    // its name and state. False when cancelled.
    bool SaveAsTemplate();
    // Opens the n-th recently used file (0 = the latest). A file that no longer
    // exists is said to be missing and taken off the list.
    bool OpenRecent(int index);

    // Most recent first; at most MaxRecentFiles.
    static QStringList RecentFiles();

    // "Mivora", or "Mivora - name.mvf" for a named cover set, with a trailing "*"
    // while it has unsaved changes.
    QString Title() const;

    // The question asked before the cover set is replaced; true to go on.
    bool AskToSaveChanges();

signals:
    void recentFilesChanged();

private:
    bool openFile(const QString &path);
    // Puts the pictures found for missing ones at their new paths (one change).
    void takeLocatedPictures(const QHash<QString, QString> &found);
    bool saveTo(const QString &path);
    bool saveUnder(bool askForName);
    QString askSaveName(const QString &caption, const QString &start, const QString &filter,
                        const QString &suffix);
    void clearDocument();
    void updateTitle();
    void rememberRecent(const QString &path);
    void forgetRecent(const QString &path);
    QWidget *window() const;

    EditorContext &m_editor;
};

// The cover files code of an editor, made by ConnectFileCommands (nullptr before).
CoverFiles *CoverFilesOf(EditorContext &editor);

// Connects New, Open, Save, Save As, "Save as template" and the recent files, and
// serves the editor's save and open requests (close question, command line, drop).
void ConnectFileCommands(EditorContext &editor, CommandRegistry &commands);

// The missing pictures (their stored paths) found by file name in a folder or the
// folders below it: the stored path to the one found. A name found at several places
// takes the one nearest the folder; a name in another case is taken only when no file
// has the name exactly. At most maxFiles files are looked at.
QHash<QString, QString> FindMissingPictures(const QStringList &missing, const QString &folder,
                                            int maxFiles = 100000);

// Whether a file name names a template: it ends in ".mvt" (any case).
bool IsTemplateFileName(const QString &path);
