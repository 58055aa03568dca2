#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QImage;
class QSize;
class QWidget;

// What an open-picture dialog needs to show beside its file list: the chosen file as a
// picture no larger than the box (decoded at that small scale), or a null image when
// it cannot be shown. It may throw; the dialog then shows no preview. It is called on a
// worker thread, so that a slow file never holds up the dialog.
using PicturePreview = std::function<QImage(const QString &fileName, const QSize &box)>;

// An open-picture dialog's question.
struct PictureRequest
{
    QString caption;
    QString folder;   // where it opens (ignored when fileName names a folder)
    QString fileName; // preset name; empty for none
    QString filter;   // QFileDialog's syntax
    PicturePreview preview;
};

// The caption of the program's message boxes: the application's name, "Mivora" before
// one is set.
QString ApplicationTitle();

// A file name to save to, asked through the current dialogs: the suffix is added when the
// name has none, and replacing an existing file is asked about (the desktop dialog does
// not ask, so that the name with its added suffix is the one asked about). Empty when the
// user cancels or does not want the file replaced.
QString AskSaveName(QWidget *parent, const QString &caption, const QString &start,
                    const QString &filter, const QString &suffix);

// Every dialog and question the program puts to the user goes through this seam, so
// that tests can answer them. Dialogs::current() is the Qt implementation unless a
// test has installed another one.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // A question with the given buttons; returns the button chosen (Cancel or the
    // escape button when the box is closed).
    virtual QMessageBox::StandardButton ask(QWidget *parent, const QString &caption,
                                            const QString &text,
                                            QMessageBox::StandardButtons buttons,
                                            QMessageBox::Icon icon) = 0;
    // A notice with an OK button.
    virtual void tell(QWidget *parent, const QString &caption, const QString &text,
                      QMessageBox::Icon icon) = 0;
    // A notice with buttons of the given captions, the first being OK; returns the index
    // of the one chosen (0 when the box is closed).
    virtual int choose(QWidget *parent, const QString &caption, const QString &text,
                       const QStringList &buttons, QMessageBox::Icon icon) = 0;
    // The application's error box: caption the application title, stop icon.
    virtual void showError(QWidget *parent, const QString &message) = 0;

    // File names; empty when the user cancels. The save dialog does not ask about
    // replacing an existing file: its caller does.
    virtual QString openFileName(QWidget *parent, const QString &caption,
                                 const QString &folder, const QString &filter) = 0;
    virtual QString saveFileName(QWidget *parent, const QString &caption,
                                 const QString &folder, const QString &filter) = 0;
    // Several existing files; empty when the user cancels.
    virtual QStringList openFileNames(QWidget *parent, const QString &caption,
                                      const QString &folder, const QString &filter) = 0;
    // A folder; empty when the user cancels.
    virtual QString openFolder(QWidget *parent, const QString &caption, const QString &folder) = 0;
    virtual std::optional<QColor> color(QWidget *parent, const QColor &initial) = 0;
    virtual std::optional<QFont> font(QWidget *parent, const QFont &initial) = 0;
    // An open dialog for one picture with a preview of the file chosen; empty when the
    // user cancels.
    virtual QString openPicture(QWidget *parent, const PictureRequest &request) = 0;
    // A number between min and max with the given decimals and unit after it; empty
    // when the user cancels.
    virtual std::optional<double> number(QWidget *parent, const QString &caption, const QString &label,
                                         double value, double min, double max, int decimals,
                                         const QString &suffix) = 0;

    static Dialogs &current();
    // Installs a replacement (not owned); nullptr restores the Qt dialogs.
    static void install(Dialogs *dialogs);
};

// The real dialogs.
class QtDialogs : public Dialogs
{
public:
    QMessageBox::StandardButton ask(QWidget *parent, const QString &caption,
                                    const QString &text, QMessageBox::StandardButtons buttons,
                                    QMessageBox::Icon icon) override;
    void tell(QWidget *parent, const QString &caption, const QString &text,
              QMessageBox::Icon icon) override;
    int choose(QWidget *parent, const QString &caption, const QString &text, const QStringList &buttons,
               QMessageBox::Icon icon) override;
    void showError(QWidget *parent, const QString &message) override;
    QString openFileName(QWidget *parent, const QString &caption, const QString &folder,
                         const QString &filter) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &folder,
                         const QString &filter) override;
    QStringList openFileNames(QWidget *parent, const QString &caption, const QString &folder,
                              const QString &filter) override;
    QString openFolder(QWidget *parent, const QString &caption, const QString &folder) override;
    std::optional<QColor> color(QWidget *parent, const QColor &initial) override;
    std::optional<QFont> font(QWidget *parent, const QFont &initial) override;
    QString openPicture(QWidget *parent, const PictureRequest &request) override;
    std::optional<double> number(QWidget *parent, const QString &caption, const QString &label, double value,
                                 double min, double max, int decimals, const QString &suffix) override;
};

// A test double: answers from queues filled by the test (an empty queue answers
// Cancel / nothing) and records every call as one line ("ask: <text>",
// "error: <message>", "open: <folder>", ...). Installs itself while it lives.
class ScriptedDialogs : public Dialogs
{
public:
    ScriptedDialogs() { Dialogs::install(this); }
    ~ScriptedDialogs() override { Dialogs::install(nullptr); }
    ScriptedDialogs(const ScriptedDialogs &) = delete;
    ScriptedDialogs &operator=(const ScriptedDialogs &) = delete;

    QList<QMessageBox::StandardButton> answers;
    QStringList fileNames; // for open, save and pictures
    QList<std::optional<QColor>> colors;
    QList<std::optional<QFont>> fonts;
    QList<std::optional<double>> numbers;

    QStringList calls;
    QStringList errors;
    QList<int> choices; // for choose; 0 when empty

    QMessageBox::StandardButton ask(QWidget *parent, const QString &caption,
                                    const QString &text, QMessageBox::StandardButtons buttons,
                                    QMessageBox::Icon icon) override;
    void tell(QWidget *parent, const QString &caption, const QString &text,
              QMessageBox::Icon icon) override;
    int choose(QWidget *parent, const QString &caption, const QString &text, const QStringList &buttons,
               QMessageBox::Icon icon) override;
    void showError(QWidget *parent, const QString &message) override;
    QString openFileName(QWidget *parent, const QString &caption, const QString &folder,
                         const QString &filter) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &folder,
                         const QString &filter) override;
    // Records "open files: <folder>" and answers with all of fileNames.
    QStringList openFileNames(QWidget *parent, const QString &caption, const QString &folder,
                              const QString &filter) override;
    // Records "folder: <folder>"; answers from fileNames.
    QString openFolder(QWidget *parent, const QString &caption, const QString &folder) override;
    std::optional<QColor> color(QWidget *parent, const QColor &initial) override;
    std::optional<QFont> font(QWidget *parent, const QFont &initial) override;
    // Records "picture: <folder> | <preset file name>".
    QString openPicture(QWidget *parent, const PictureRequest &request) override;
    // Records "number: <label> <value>"; answers from numbers.
    std::optional<double> number(QWidget *parent, const QString &caption, const QString &label, double value,
                                 double min, double max, int decimals, const QString &suffix) override;
};
