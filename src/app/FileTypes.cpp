/*
 * Registers the program's cover and template files for the current user. On Windows the
 * parameterless RegisterFileTypes writes registry values one after another; elsewhere it finds the
 * data folder and passes it to the overload with two arguments, which builds the texts, writes the
 * files and then runs the cache tools. A text that cannot be built or a file that cannot be
 * written raises MivoraError, whereas a cache tool that hangs leaves a logged warning. The icon
 * names inside the texts must match the names of the icon files, so both sides take them from the
 * same constant and helper.
 */
#include "app/FileTypes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

#include "common/MivoraError.h"

namespace {
const QString AppIconName = QStringLiteral("mivora");

// A slash cannot stand in a file name, so application/x-mivora-cover becomes
// application-x-mivora-cover. The MIME package and the icon file paths both use this result and
// have to agree.
QString iconNameFor(const char *mimeType)
{
    return QString::fromLatin1(mimeType).replace(u'/', u'-');
}

void writeFile(const QString &path, const QByteArray &content)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw MivoraError(QStringLiteral("Cannot create the folder of %1").arg(QDir::toNativeSeparators(path)));
    // QSaveFile writes to a temporary file and puts it in place at commit(), so a failure before
    // that leaves an existing file as it was. A short write counts as a failure too.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        throw MivoraError(QStringLiteral("Cannot write %1: %2")
                              .arg(QDir::toNativeSeparators(path), file.errorString()));
}

QByteArray resource(const QString &name)
{
    QFile file(name);
    // Raising here keeps a missing icon from being written out as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        throw MivoraError(QStringLiteral("Missing resource %1").arg(name));
    return file.readAll();
}

// The caches are a convenience of the desktop: a missing or failing tool leaves our
// files in place, and the desktop picks them up at its next scan.
void runIfInstalled(const QString &tool, const QStringList &arguments)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return;
    QProcess process;
    // Their notes (a data folder outside the search path, in tests) are not for the user.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    // Blocks the caller for up to 15 seconds. The result is also false when the program could not
    // be started, and the exit code is not looked at.
    if (!process.waitForFinished(15000)) {
        process.kill();
        // Gives the killed process time to end before the QProcess is destroyed.
        process.waitForFinished(1000);
        qWarning("%s did not finish", qPrintable(tool));
    }
}
} // namespace

QString DesktopExecArgument(const QString &path)
{
    QString quoted;
    quoted.reserve(path.size() + 8);
    // Escaping runs in the reverse order of reading. A dollar sign becomes \$ in this loop and \\$
    // after the doubling below; a backslash in the path becomes two here and four in the end.
    for (const QChar c : path) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            throw MivoraError(QStringLiteral("The program's path contains a control character; "
                                             "file types cannot be registered for it."));
        // Quoting rule: these four are escaped inside a quoted argument.
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    // String rule (applied by readers before the quoting rule): a backslash is doubled.
    quoted.replace(u'\\', QStringLiteral("\\\\"));
    // A literal percent sign would start a field code.
    quoted.replace(u'%', QStringLiteral("%%"));
    return u'"' + quoted + u'"';
}

QByteArray DesktopEntryText(const QString &executable)
{
    // The call of arg() with all four values replaces the markers in one pass, so a percent sign
    // and digit inside the path are not taken for a marker. %f has no digit and stays for the
    // launcher, which puts the opened file there.
    const QString text = QStringLiteral(
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=Mivora\n"
        "GenericName=CD Cover Designer\n"
        "Comment=Design and print the inserts of a CD jewel case\n"
        "Exec=%1 %f\n"
        "Icon=%2\n"
        "Terminal=false\n"
        "Categories=Graphics;Publishing;\n"
        "MimeType=%3;%4;\n")
        .arg(DesktopExecArgument(executable), AppIconName,
             QLatin1String(CoverFileMimeType), QLatin1String(TemplateFileMimeType));
    return text.toUtf8();
}

QByteArray MimePackageText()
{
    // %1 and %2 belong to the cover type, %3 and %4 to the template type. The glob gives a file
    // its type by extension; the desktop entry then ties that type to the program.
    const QString text = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <mime-type type=\"%1\">\n"
        "    <comment>Mivora File</comment>\n"
        "    <icon name=\"%2\"/>\n"
        "    <glob pattern=\"*.mvf\"/>\n"
        "  </mime-type>\n"
        "  <mime-type type=\"%3\">\n"
        "    <comment>Mivora Template File</comment>\n"
        "    <icon name=\"%4\"/>\n"
        "    <glob pattern=\"*.mvt\"/>\n"
        "  </mime-type>\n"
        "</mime-info>\n")
        .arg(QLatin1String(CoverFileMimeType), iconNameFor(CoverFileMimeType),
             QLatin1String(TemplateFileMimeType), iconNameFor(TemplateFileMimeType));
    return text.toUtf8();
}

QStringList RegisterFileTypes(const QString &executable, const QString &dataHome)
{
    const QDir home(dataHome);
    const QString mimePackage = home.filePath(QStringLiteral("mime/packages/mivora.xml"));
    const QString desktopEntry = home.filePath(QStringLiteral("applications/mivora.desktop"));
    const QString icons = QStringLiteral("icons/hicolor/scalable/");
    const QString appIcon = home.filePath(icons + QStringLiteral("apps/") + AppIconName + QStringLiteral(".svg"));
    const QString templateIcon = home.filePath(icons + QStringLiteral("mimetypes/")
                                               + iconNameFor(TemplateFileMimeType) + QStringLiteral(".svg"));
    const QString coverIcon = home.filePath(icons + QStringLiteral("mimetypes/")
                                            + iconNameFor(CoverFileMimeType) + QStringLiteral(".svg"));

    // Build everything first, so that a bad path writes nothing.
    const QByteArray entry = DesktopEntryText(executable);
    // A write that raises leaves the files written before it in place; a later call replaces them.
    writeFile(mimePackage, MimePackageText());
    writeFile(desktopEntry, entry);
    writeFile(appIcon, resource(QStringLiteral(":/icons/mivora.svg")));
    writeFile(templateIcon, resource(QStringLiteral(":/icons/mivora-template.svg")));
    writeFile(coverIcon, resource(QStringLiteral(":/icons/mivora-cover.svg")));

    // The tools read the folders just filled, so they run after the last write. The first one
    // takes the mime folder itself, not its packages subfolder.
    runIfInstalled(QStringLiteral("update-mime-database"), {home.filePath(QStringLiteral("mime"))});
    runIfInstalled(QStringLiteral("update-desktop-database"), {home.filePath(QStringLiteral("applications"))});
    return {mimePackage, desktopEntry, appIcon, templateIcon, coverIcon};
}

void RegisterFileTypes()
{
    const QString executable = QCoreApplication::applicationFilePath();
#ifdef Q_OS_WIN
    // The executable is quoted so that a path with blanks names the program alone.
    const QString exe = QDir::toNativeSeparators(executable);
    const QString command = u'"' + exe + QStringLiteral("\" \"%1\"");
    QSettings classes(QStringLiteral("HKEY_CURRENT_USER\\Software\\Classes"), QSettings::NativeFormat);
    // A key ending in "/." names the default value of its registry key. The extension rows point
    // to a class name, whose own rows carry the description, the open command and the icon; the
    // number after the comma is the icon's index in the executable.
    const struct { const char *key; QString value; } rows[] = {
        {".mvf/.", QStringLiteral("Mivorafile")},
        {"Mivorafile/.", QStringLiteral("Mivora File")},
        {"Mivorafile/shell/open/command/.", command},
        {"Mivorafile/DefaultIcon/.", exe + QStringLiteral(",2")},
        {".mvt/.", QStringLiteral("Mivorafiletemplate")},
        {"Mivorafiletemplate/.", QStringLiteral("Mivora Template File")},
        {"Mivorafiletemplate/shell/open/command/.", command},
        {"Mivorafiletemplate/DefaultIcon/.", exe + QStringLiteral(",1")},
    };
    for (const auto &row : rows) {
        classes.setValue(QLatin1String(row.key), row.value);
        // setValue reports no error itself. Syncing after each row makes the failure show at once,
        // so the message can name the row; the rows before it stay written.
        classes.sync();
        if (classes.status() != QSettings::NoError)
            throw MivoraError(QStringLiteral("Failed to set data for '%1'").arg(QLatin1String(row.key)));
    }
#else
    QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataHome.isEmpty())
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    RegisterFileTypes(executable, dataHome);
#endif
}
