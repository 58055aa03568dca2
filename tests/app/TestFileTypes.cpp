#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "TestRegistry.h"
#include "app/FileTypes.h"
#include "common/MivoraError.h"

namespace {
// Reads an Exec value back the way a desktop does: string escapes first, then the
// quoting rules, then field codes. Returns the arguments.
QStringList parseExec(const QString &value)
{
    // The two passes must stay apart because a backslash is consumed in both: four in the file
    // become two here, and the quoting pass below turns those into one in the argument.
    QString unescaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as an ordinary character.
        if (value[i] == u'\\' && i + 1 < value.size()) {
            const QChar n = value[++i];
            // For a character other than s, n or t the backslash is dropped and the character
            // kept, which covers the doubled backslash.
            unescaped += n == u's' ? QChar(u' ') : n == u'n' ? QChar(u'\n') : n == u't' ? QChar(u'\t') : n;
        } else {
            unescaped += value[i];
        }
    }
    QStringList args;
    QString current;
    // Tells an empty argument from no argument: a pair of quotes with nothing inside still yields
    // one, while two blanks in a row yield nothing.
    bool inQuotes = false, any = false;
    for (qsizetype i = 0; i < unescaped.size(); ++i) {
        const QChar c = unescaped[i];
        if (inQuotes) {
            // Backslashes are special inside quotes only; outside them they are copied like other
            // characters.
            if (c == u'\\' && i + 1 < unescaped.size()) {
                current += unescaped[++i];
            } else if (c == u'"') {
                inQuotes = false;
            } else {
                current += c;
            }
        } else if (c == u'"') {
            // The argument is not ended by a closing quote but by the next blank outside quotes,
            // so quoted and bare pieces that touch are joined.
            inQuotes = any = true;
        } else if (c == u' ') {
            if (any)
                args << current;
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    if (any)
        args << current;
    // Only the doubled percent sign is resolved. A field code such as %f stays as text, so a test
    // can see that it arrived as an argument of its own.
    for (QString &a : args)
        a.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return args;
}

// Returns what follows "Exec=" on the first line that starts with it, or an empty string if there
// is none, which makes the comparisons in the callers fail.
QString execLine(const QByteArray &entry)
{
    for (const QByteArray &line : entry.split('\n')) {
        if (line.startsWith("Exec="))
            return QString::fromUtf8(line.mid(5));
    }
    return QString();
}
} // namespace

class TestFileTypes : public QObject
{
    Q_OBJECT
private slots:
    void execNamesTheProgramAsOneArgument_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("plain") << "/usr/bin/mivora";
        QTest::newRow("blank") << "/home/me/My Programs/mivora";
        QTest::newRow("quote") << "/home/me/a \"b\"/mivora";
        QTest::newRow("shell characters") << "/tmp/x; rm -rf ~ $(id) `id`/mivora";
        // After the C++ escape the path holds a single backslash. Its own %f must come back as
        // part of the path and not be taken for the field code.
        QTest::newRow("backslash and percent") << "/tmp/a\\b %f 100%/mivora";
    }
    void execNamesTheProgramAsOneArgument()
    {
        QFETCH(QString, path);
        const QString exec = execLine(DesktopEntryText(path));
        const QStringList args = parseExec(exec);
        // Exactly two arguments are expected: the path in one piece, whatever blanks or quotes it
        // has, and the field code alone.
        QCOMPARE(args, (QStringList{path, QStringLiteral("%f")}));
    }

    void controlCharactersAreRefused()
    {
        // An entry is read line by line, so a line feed in the path would end the Exec line early.
        // The path is expected to be refused with an exception.
        QVERIFY_THROWS_EXCEPTION(MivoraError, DesktopExecArgument(QStringLiteral("/a\nb")));
    }

    void entryIsValidForTheDesktopTools()
    {
        const QString validate = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        if (validate.isEmpty())
            QSKIP("desktop-file-validate is not installed");
        QTemporaryDir dir;
        const QString entry = dir.filePath(QStringLiteral("mivora.desktop"));
        QFile file(entry);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(DesktopEntryText(QStringLiteral("/opt/My \"Apps\"/mivora")));
        // Closing flushes the buffered text; the validator is another process and would otherwise
        // find an incomplete file.
        file.close();
        QProcess p;
        p.start(validate, {entry});
        QVERIFY(p.waitForFinished(30000));
        const QByteArray out = p.readAllStandardOutput() + p.readAllStandardError();
        // Both the exit code and the printed text must be good; on failure the tool's own output
        // becomes the test message.
        QVERIFY2(p.exitCode() == 0 && !out.contains("error"), out.constData());
    }

    void registrationWritesOurFilesBelowTheDataHome()
    {
        QTemporaryDir dir;
        // This folder is not created here, so registration has to make it, blank in the name
        // included.
        const QString home = dir.filePath(QStringLiteral("data home"));
        const QString exe = QStringLiteral("/opt/with blank/mivora");
        const QStringList written = RegisterFileTypes(exe, home);
        // The checks below look for five names: the desktop entry, the MIME package and three
        // icons.
        QCOMPARE(written.size(), 5);
        for (const QString &f : written) {
            QVERIFY2(f.startsWith(home), qPrintable(f));
            QVERIFY2(QFileInfo(f).size() > 0, qPrintable(f));
        }
        QFile entry(home + QStringLiteral("/applications/mivora.desktop"));
        QVERIFY(entry.open(QIODevice::ReadOnly));
        const QByteArray text = entry.readAll();
        // value(0) gives an empty string when there are no arguments, so a bad entry fails the
        // comparison instead of reading past the list.
        QCOMPARE(parseExec(execLine(text)).value(0), exe);
        QVERIFY(text.contains("MimeType=application/x-mivora-cover;application/x-mivora-template;\n"));
        QFile mime(home + QStringLiteral("/mime/packages/mivora.xml"));
        QVERIFY(mime.open(QIODevice::ReadOnly));
        const QByteArray xml = mime.readAll();
        QVERIFY(xml.contains("<glob pattern=\"*.mvf\"/>"));
        QVERIFY(xml.contains("<comment>Mivora File</comment>"));
        QVERIFY(xml.contains("<glob pattern=\"*.mvt\"/>"));
        QVERIFY(xml.contains("<comment>Mivora Template File</comment>"));
        QVERIFY(QFile::exists(home + QStringLiteral("/icons/hicolor/scalable/mimetypes/application-x-mivora-cover.svg")));
        QVERIFY(QFile::exists(home + QStringLiteral("/icons/hicolor/scalable/mimetypes/application-x-mivora-template.svg")));
        QVERIFY(QFile::exists(home + QStringLiteral("/icons/hicolor/scalable/apps/mivora.svg")));

        // The globs2 file is produced by update-mime-database from the packages folder, so it can
        // be expected only where that tool is found.
        if (!QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty()) {
            QFile globs(home + QStringLiteral("/mime/globs2"));
            QVERIFY(globs.open(QIODevice::ReadOnly));
            const QByteArray g = globs.readAll();
            QVERIFY(g.contains("application/x-mivora-cover:*.mvf"));
            QVERIFY(g.contains("application/x-mivora-template:*.mvt"));
        }

        // A moved program registers again over its own files, and touches nothing else.
        QFile other(home + QStringLiteral("/applications/other.desktop"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("[Desktop Entry]\n");
        other.close();
        RegisterFileTypes(QStringLiteral("/moved/mivora"), home);
        QVERIFY(entry.seek(0) || entry.open(QIODevice::ReadOnly));
        // Opening the file again by name reads what is there now, also when registration replaced
        // the file rather than writing into it.
        entry.close();
        QVERIFY(entry.open(QIODevice::ReadOnly));
        QCOMPARE(parseExec(execLine(entry.readAll())).value(0), QStringLiteral("/moved/mivora"));
        QVERIFY(QFile::exists(other.fileName()));
    }

    void unwritableDataHomeRaises()
    {
        QTemporaryDir dir;
        // A file where the folder should be: not even root can create below it.
        const QString home = dir.filePath(QStringLiteral("blocked"));
        QFile block(home);
        QVERIFY(block.open(QIODevice::WriteOnly));
        block.close();
        // The failure must come as an exception and not as a shorter list of written files.
        QVERIFY_THROWS_EXCEPTION(MivoraError, RegisterFileTypes(QStringLiteral("/usr/bin/mivora"), home));
    }

    // A system folder of $XDG_DATA_DIRS holding the MIME package and an entry whose Exec
    // is exec, where PATH stands for this test program's path and NAME for its name.
    void installedForEveryoneWritesNothingIntoTheHome_data()
    {
        QTest::addColumn<QString>("exec");
        QTest::addColumn<bool>("withMimePackage");
        QTest::addColumn<bool>("installed");
        QTest::newRow("by path") << "\"PATH\" %f" << true << true;
        QTest::newRow("by name on the PATH") << "NAME %f" << true << true;
        QTest::newRow("another program (a build folder run)") << "/usr/bin/mivora %f" << true << false;
        QTest::newRow("entry without the MIME package") << "\"PATH\" %f" << false << false;
    }
    void installedForEveryoneWritesNothingIntoTheHome()
    {
        QFETCH(QString, exec);
        QFETCH(bool, withMimePackage);
        QFETCH(bool, installed);
        const QFileInfo self(QCoreApplication::applicationFilePath());
        QTemporaryDir dir;
        const QString system = dir.filePath(QStringLiteral("share"));
        const QString home = dir.filePath(QStringLiteral("home"));
        QVERIFY(QDir().mkpath(system + QStringLiteral("/applications")));
        QVERIFY(QDir().mkpath(system + QStringLiteral("/mime/packages")));
        QFile entry(system + QStringLiteral("/applications/mivora.desktop"));
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Mivora\nExec="
                    + QString(exec).replace(QStringLiteral("PATH"), self.absoluteFilePath())
                          .replace(QStringLiteral("NAME"), self.fileName()).toUtf8() + "\n");
        entry.close();
        if (withMimePackage) {
            QFile mime(system + QStringLiteral("/mime/packages/mivora.xml"));
            QVERIFY(mime.open(QIODevice::WriteOnly));
            mime.write(MimePackageText());
        }

        const QByteArray oldDirs = qgetenv("XDG_DATA_DIRS"), oldHome = qgetenv("XDG_DATA_HOME"),
                         oldPath = qgetenv("PATH");
        qputenv("XDG_DATA_DIRS", (dir.filePath(QStringLiteral("empty")) + u':' + system).toLocal8Bit());
        qputenv("XDG_DATA_HOME", home.toLocal8Bit());
        qputenv("PATH", self.absolutePath().toLocal8Bit() + ":/usr/bin:/bin");
        QStandardPaths::setTestModeEnabled(false);
        const QString found = InstalledDesktopEntry(SystemDataDirs(), self.absoluteFilePath());
        RegisterFileTypes();
        const bool registered = QFile::exists(home + QStringLiteral("/applications/mivora.desktop"));
        // Copies an earlier run from a build folder left in the home, and someone else's file.
        RegisterFileTypes(QStringLiteral("/src/mivora/build/mivora"), home);
        QFile other(home + QStringLiteral("/applications/other.desktop"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        RegisterFileTypes();
        qputenv("XDG_DATA_DIRS", oldDirs);
        qputenv("XDG_DATA_HOME", oldHome);
        qputenv("PATH", oldPath);

        QCOMPARE(found.isEmpty(), !installed);
        QCOMPARE(registered, !installed);
        // Installed: the older copies are gone, so the installed entry is the one shown;
        // from a build folder: registered again, for this executable.
        QCOMPARE(QFile::exists(home + QStringLiteral("/applications/mivora.desktop")), !installed);
        QCOMPARE(QFile::exists(home + QStringLiteral("/mime/packages/mivora.xml")), !installed);
        QCOMPARE(QFile::exists(home + QStringLiteral("/icons/hicolor/scalable/apps/mivora.svg")), !installed);
        QVERIFY(QFile::exists(other.fileName()));
        if (!installed) {
            QFile entry(home + QStringLiteral("/applications/mivora.desktop"));
            QVERIFY(entry.open(QIODevice::ReadOnly));
            QCOMPARE(parseExec(execLine(entry.readAll())).value(0), self.absoluteFilePath());
        }
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in this source file
// rather than in a header.
MIVORA_TEST(TestFileTypes)
#include "TestFileTypes.moc"
