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
        throw MivoraError(QCoreApplication::translate("FileTypes", "Cannot create the folder of %1")
                              .arg(QDir::toNativeSeparators(path)));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        throw MivoraError(QCoreApplication::translate("FileTypes", "Cannot write %1: %2")
                              .arg(QDir::toNativeSeparators(path), file.errorString()));
}

QByteArray resource(const QString &name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        throw MivoraError(QCoreApplication::translate("FileTypes", "Missing resource %1").arg(name));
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

QStringList SystemDataDirs()
{
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dirs.isEmpty())
        dirs = QStringLiteral("/usr/local/share/:/usr/share/");
    return dirs.split(u':', Qt::SkipEmptyParts);
}

QString DesktopExecArgument(const QString &path)
{
    QString quoted;
    quoted.reserve(path.size() + 8);
    for (const QChar c : path) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            throw MivoraError(QCoreApplication::translate("FileTypes", "The program's path contains a control character; "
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
    // The installed entry names the program on the PATH; a copy in the user's home
    // names the executable that registered it.
    QByteArray text = resource(QStringLiteral(":/desktop/mivora.desktop"));
    const qsizetype exec = text.indexOf("\nExec=");
    const qsizetype end = text.indexOf('\n', exec + 1);
    if (exec < 0 || end < 0)
        throw MivoraError(QCoreApplication::translate("FileTypes", "The desktop entry has no Exec line"));
    text.replace(exec + 1, end - exec - 1, "Exec=" + DesktopExecArgument(executable).toUtf8() + " %f");
    return text;
}

QByteArray MimePackageText()
{
    return resource(QStringLiteral(":/desktop/mivora.xml"));
}

QString InstalledDesktopEntry(const QStringList &dataDirs, const QString &executable)
{
    const QFileInfo running(executable);
    for (const QString &dir : dataDirs) {
        if (dir.isEmpty() || !QDir::isAbsolutePath(dir))
            continue;
        const QDir data(dir);
        const QString entryPath = data.filePath(QStringLiteral("applications/mivora.desktop"));
        if (!QFile::exists(data.filePath(QStringLiteral("mime/packages/mivora.xml"))))
            continue;
        QFile entry(entryPath);
        if (!entry.open(QIODevice::ReadOnly))
            continue;
        QString program;
        for (const QByteArray &line : entry.read(64 * 1024).split('\n')) {
            if (line.startsWith("Exec=")) {
                const QString exec = QString::fromUtf8(line.mid(5)).trimmed();
                program = exec.startsWith(u'"') ? exec.mid(1).section(u'"', 0, 0) : exec.section(u' ', 0, 0);
                break;
            }
        }
        if (program.isEmpty())
            continue;
        // A bare name is what the desktop finds on the PATH.
        if (!program.contains(u'/'))
            program = QStandardPaths::findExecutable(program);
        if (!program.isEmpty() && !running.canonicalFilePath().isEmpty()
            && QFileInfo(program).canonicalFilePath() == running.canonicalFilePath())
            return entryPath;
    }
    return QString();
}

namespace {
// Our files below a data folder: MIME package, desktop entry, application icon, template
// icon, cover icon.
QStringList homeFiles(const QString &dataHome)
{
    const QDir home(dataHome);
    const QString icons = QStringLiteral("icons/hicolor/scalable/");
    return {home.filePath(QStringLiteral("mime/packages/mivora.xml")),
            home.filePath(QStringLiteral("applications/mivora.desktop")),
            home.filePath(icons + QStringLiteral("apps/") + AppIconName + QStringLiteral(".svg")),
            home.filePath(icons + QStringLiteral("mimetypes/") + iconNameFor(TemplateFileMimeType) + QStringLiteral(".svg")),
            home.filePath(icons + QStringLiteral("mimetypes/") + iconNameFor(CoverFileMimeType) + QStringLiteral(".svg"))};
}

void updateCaches(const QString &dataHome)
{
    const QDir home(dataHome);
    runIfInstalled(QStringLiteral("update-mime-database"), {home.filePath(QStringLiteral("mime"))});
    runIfInstalled(QStringLiteral("update-desktop-database"), {home.filePath(QStringLiteral("applications"))});
}
} // namespace

QStringList RegisterFileTypes(const QString &executable, const QString &dataHome)
{
    const QStringList files = homeFiles(dataHome);
    // Build everything first, so that a bad path writes nothing.
    const QByteArray entry = DesktopEntryText(executable);
    writeFile(files[0], MimePackageText());
    writeFile(files[1], entry);
    writeFile(files[2], resource(QStringLiteral(":/icons/mivora.svg")));
    writeFile(files[3], resource(QStringLiteral(":/icons/mivora-template.svg")));
    writeFile(files[4], resource(QStringLiteral(":/icons/mivora-cover.svg")));
    updateCaches(dataHome);
    return files;
}

QStringList RemoveHomeFileTypes(const QString &dataHome)
{
    QStringList removed;
    for (const QString &f : homeFiles(dataHome)) {
        if (f.endsWith(QLatin1String(".desktop"))) {
            // Only an entry of ours, for our types.
            QFile entry(f);
            if (!entry.open(QIODevice::ReadOnly)
                || !entry.read(64 * 1024).contains("\nMimeType=" + QByteArray(CoverFileMimeType) + ';'))
                continue;
        }
        if (QFile::exists(f) && QFile::remove(f))
            removed << f;
    }
    if (!removed.isEmpty())
        updateCaches(dataHome);
    return removed;
}

void RegisterFileTypes()
{
    const QString executable = QCoreApplication::applicationFilePath();
#ifdef Q_OS_WIN
    // The executable is quoted so that a path with blanks names the program alone.
    const QString exe = QDir::toNativeSeparators(executable);
    const QString command = u'"' + exe + QStringLiteral("\" \"%1\"");
    QSettings classes(QStringLiteral("HKEY_CURRENT_USER\\Software\\Classes"), QSettings::NativeFormat);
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
        classes.sync();
        if (classes.status() != QSettings::NoError)
            throw MivoraError(QCoreApplication::translate("FileTypes", "Failed to set data for '%1'").arg(QLatin1String(row.key)));
    }
#else
    QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataHome.isEmpty())
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    // Installed for everyone: a second set of files in the home would double the program
    // in the desktop's lists or hide the installed entry behind an older one (a run from
    // the build folder before the install), so any of ours there goes.
    if (!InstalledDesktopEntry(SystemDataDirs(), executable).isEmpty()) {
        RemoveHomeFileTypes(dataHome);
        return;
    }
    RegisterFileTypes(executable, dataHome);
#endif
}
