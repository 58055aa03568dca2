/*
 * Tests the named preferences and the first-run check on top of the preference store. Before each
 * test, init points the store at an INI file named after the test function; the tests then act
 * through ReadPreference, WritePreference or FirstRunCheck. What reached the disk is read back
 * separately with QSettings, which tells a stored value from a default that was merely returned.
 */
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "TestRegistry.h"
#include "common/MivoraError.h"
#include "common/PreferenceStore.h"
#include "common/Preferences.h"

class TestPreferences : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_ini;

    // Opens the file anew on each call and goes round ReadPreference, which would itself store a
    // default. An absent key gives an empty string.
    QString stored(const QString &name) const
    {
        return QSettings(m_ini, QSettings::IniFormat).value(QStringLiteral("Preferences/") + name).toString();
    }

private slots:
    void init()
    {
        // The rows of a data-driven test share one function name and so one path; removing the
        // file gives each row an empty start.
        m_ini = m_dir.filePath(QStringLiteral("%1.ini").arg(QTest::currentTestFunction()));
        QFile::remove(m_ini);
        PreferenceStore::setFileOverride(m_ini);
    }
    void cleanup() { PreferenceStore::setFileOverride(QString()); }

    void absentValuesReadAsTheirDefaultAndAreStored_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // Holds the home folder, despite the variable's name: folderDefaultEndsWithTheSeparator
        // compares DefaultFolder with QDir::home.
        const QString exeDir = DefaultFolder();
        QTest::newRow("FileOpenDir") << int(pvFileOpenDir) << "FileOpenDir" << exeDir;
        QTest::newRow("FileSaveDir") << int(pvFileSaveDir) << "FileSaveDir" << exeDir;
        QTest::newRow("ImageOpenDir") << int(pvImageOpenDir) << "ImageOpenDir" << exeDir;
        QTest::newRow("DefaultUdm") << int(pvDefaultUdm) << "DefaultUdm" << "Inches";
        QTest::newRow("NewInstall") << int(pvNewInstall) << "NewInstall" << "True";
    }
    void absentValuesReadAsTheirDefaultAndAreStored()
    {
        QFETCH(int, value);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(PreferenceName(PreferenceValue(value)), name);
        // The order matters: the key is absent here, the read returns the default, and only then
        // must the file hold it, so the read did the storing.
        QCOMPARE(stored(name), QString());
        QCOMPARE(ReadPreference(PreferenceValue(value)), expected);
        QCOMPARE(stored(name), expected);
    }

    void folderDefaultEndsWithTheSeparator()
    {
        const QString dir = DefaultFolder();
        QVERIFY(dir.endsWith(QDir::separator()));
        QCOMPARE(QDir(dir).canonicalPath(), QDir::home().canonicalPath());
    }

    // Neither spelling nor existence is checked on reading: "cm" keeps its lower case and a folder
    // that does not exist is still returned.
    void storedValuesAreReturnedAsTheyStand()
    {
        WritePreference(pvDefaultUdm, QStringLiteral("cm"));
        QCOMPARE(ReadPreference(pvDefaultUdm), QStringLiteral("cm"));
        WritePreference(pvFileOpenDir, QStringLiteral("/no/such/folder/"));
        QCOMPARE(ReadPreference(pvFileOpenDir), QStringLiteral("/no/such/folder/"));
    }

    void firstRunRegistersOnlyForExactlyTrue_data()
    {
        QTest::addColumn<QString>("before"); // empty: absent
        QTest::addColumn<bool>("registers");
        QTest::addColumn<QString>("after");
        // An absent marker acts like "True", which is also its default. Other spellings neither
        // register nor get rewritten.
        QTest::newRow("absent") << QString() << true << "False";
        QTest::newRow("True") << "True" << true << "False";
        QTest::newRow("true") << "true" << false << "true";
        QTest::newRow("False") << "False" << false << "False";
        QTest::newRow("TRUE ") << "TRUE " << false << "TRUE ";
    }
    void firstRunRegistersOnlyForExactlyTrue()
    {
        QFETCH(QString, before);
        QFETCH(bool, registers);
        QFETCH(QString, after);
        // A null string leaves the key out of the file, which is a different case from storing an
        // empty value.
        if (!before.isNull())
            WritePreference(pvNewInstall, before);
        int calls = 0;
        FirstRunCheck([&] { ++calls; });
        QCOMPARE(calls, registers ? 1 : 0);
        QCOMPARE(stored(QStringLiteral("NewInstall")), after);
        // A second start registers nothing.
        FirstRunCheck([&] { ++calls; });
        // The counter runs on from the first call, so a registering row still expects 1, not 2.
        QCOMPARE(calls, registers ? 1 : 0);
    }

    void firstRunThatCannotStoreTheMarkerRegistersNothing()
    {
        // A directory where the file should be cannot be written, even by root.
        QVERIFY(QDir().mkpath(m_ini));
        int calls = 0;
        QVERIFY_THROWS_EXCEPTION(MivoraError, FirstRunCheck([&] { ++calls; }));
        // Zero calls show that the marker is stored before the callback runs; a failed store ends
        // the check first.
        QCOMPARE(calls, 0);
    }

    void registrationFailureLeavesTheMarkerFalse()
    {
        // The callback's exception reaches the caller, but "False" is already stored by then, so
        // the next start does not try the registration again.
        QVERIFY_THROWS_EXCEPTION(MivoraError,
                                 FirstRunCheck([] { throw MivoraError(QStringLiteral("no")); }));
        QCOMPARE(stored(QStringLiteral("NewInstall")), QStringLiteral("False"));
    }
};

MIVORA_TEST(TestPreferences)
#include "TestPreferences.moc"
