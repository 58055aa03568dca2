#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "TestRegistry.h"
#include "common/MivoraError.h"
#include "common/PreferenceStore.h"

class TestPreferenceStore : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after a failed test too, so an override cannot leak into the next one.
    void cleanup() { PreferenceStore::setFileOverride(QString()); }

    void storesTextUnderKeyPathsInTheUserConfigFolder()
    {
        const QString key = QStringLiteral("Preferences/TestValue");
        // The value written below is not removed again, so this needs a config folder where the
        // key has not been stored yet.
        QVERIFY(!PreferenceStore::contains(key));
        QCOMPARE(PreferenceStore::value(key), std::optional<QString>());
        // Comma, semicolon and equals sign have a meaning in INI syntax; the text must come back
        // whole in spite of them.
        PreferenceStore::setValue(key, QStringLiteral("a, b; c = d"));
        QVERIFY(PreferenceStore::contains(key));
        QCOMPARE(PreferenceStore::value(key), std::optional<QString>(QStringLiteral("a, b; c = d")));
        // The runner points XDG_CONFIG_HOME at a private folder: the file is there.
        const QString conf = qEnvironmentVariable("XDG_CONFIG_HOME")
                             + QStringLiteral("/Brenik Software/Mivora.conf");
        QVERIFY2(QFile::exists(conf), qPrintable(conf));
    }

    void seesChangesMadeOutsideAtOnce()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("p.ini"));
        PreferenceStore::setFileOverride(ini);
        PreferenceStore::setValue(QStringLiteral("Preferences/DefaultUdm"), QStringLiteral("Cm"));
        // Rewrites the file behind the store's back. Returning "Cm" afterwards would mean a
        // remembered value was used.
        QFile file(ini);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[Preferences]\nDefaultUdm=Inches\nFileOpenDir=/home/a,b/\n");
        file.close();
        QCOMPARE(PreferenceStore::value(QStringLiteral("Preferences/DefaultUdm")),
                 std::optional<QString>(QStringLiteral("Inches")));
        // A bare comma typed into the file does not change the folder.
        QCOMPARE(PreferenceStore::value(QStringLiteral("Preferences/FileOpenDir")),
                 std::optional<QString>(QStringLiteral("/home/a,b/")));
    }

    // A reading opens the store once, yet sees a write made during it, and nothing of
    // it is left afterwards: a later hand edit is read at once.
    void aReadingSeesItsWritesAndHoldsNothingAfter()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("p.ini"));
        PreferenceStore::setFileOverride(ini);
        const QString key = QStringLiteral("Preferences/DefaultUdm");
        PreferenceStore::setValue(key, QStringLiteral("Cm"));
        {
            const PreferenceStore::Reading reading;
            QCOMPARE(PreferenceStore::value(key), std::optional<QString>(QStringLiteral("Cm")));
            PreferenceStore::setValue(key, QStringLiteral("Inches"));
            QCOMPARE(PreferenceStore::value(key), std::optional<QString>(QStringLiteral("Inches")));
        }
        QFile file(ini);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[Preferences]\nDefaultUdm=Typed by hand\n");
        file.close();
        QCOMPARE(PreferenceStore::value(key), std::optional<QString>(QStringLiteral("Typed by hand")));
    }

    void aStoreThatCannotBeWrittenRaises()
    {
        QTemporaryDir dir;
        // A directory where the file should be: not writable, even for root.
        const QString ini = dir.filePath(QStringLiteral("p.ini"));
        QVERIFY(QDir().mkpath(ini));
        PreferenceStore::setFileOverride(ini);
        QVERIFY_THROWS_EXCEPTION(MivoraError,
                                 PreferenceStore::setValue(QStringLiteral("Preferences/X"), QStringLiteral("1")));
    }
};

MIVORA_TEST(TestPreferenceStore)
#include "TestPreferenceStore.moc"
