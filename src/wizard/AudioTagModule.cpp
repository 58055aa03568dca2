#include "wizard/AudioTagReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QMutex>

#include "common/MivoraError.h"

#ifndef MIVORA_TAG_MODULE_DIR
#define MIVORA_TAG_MODULE_DIR "../lib/mivora"
#endif

QStringList AudioTagModuleDirs()
{
    // No application object exists yet for "--tracks-from".
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QString dir = QFileInfo(exe).absolutePath();
    return {dir, QDir::cleanPath(dir + QLatin1Char('/') + QStringLiteral(MIVORA_TAG_MODULE_DIR))};
}

const AudioTagReader &LoadAudioTagReader(const QStringList &dirs)
{
    QString path;
    for (const QString &dir : dirs) {
        const QString candidate = QDir(dir).filePath(QString::fromLatin1(AudioTagModuleFile));
        if (QFileInfo(candidate).isFile()) {
            path = candidate;
            break;
        }
    }
    const QString missing = QCoreApplication::translate("AudioTagModule", "Mivora cannot read audio files: its tag module %1 is missing (looked in %2). "
                                           "Install Mivora again.");
    if (path.isEmpty()) {
        QStringList shown;
        for (const QString &dir : dirs)
            shown << QDir::toNativeSeparators(dir);
        throw MivoraError(missing.arg(QString::fromLatin1(AudioTagModuleFile), shown.join(QStringLiteral(", "))));
    }
    // Loaded for good: the reader's code must outlive every call.
    const auto entry = reinterpret_cast<AudioTagReaderEntry>(QLibrary::resolve(path, AudioTagReaderEntryName));
    const AudioTagReader *reader = entry ? entry(AudioTagReaderVersion) : nullptr;
    if (!reader) {
        QString why = QCoreApplication::translate("AudioTagModule", "it was built for another version of Mivora");
        if (!entry) {
            QLibrary library(path);
            why = library.load() ? QCoreApplication::translate("AudioTagModule", "it is no tag module of Mivora's") : library.errorString();
        }
        throw MivoraError(QCoreApplication::translate("AudioTagModule", "Mivora cannot read audio files: its tag module %1 cannot be loaded (%2). "
                                         "Install Mivora again.")
                              .arg(QDir::toNativeSeparators(path), why));
    }
    return *reader;
}

const AudioTagReader &LoadedAudioTagReader()
{
    // The track import's workers may ask at once; a failure is tried again next time.
    static QMutex mutex;
    static const AudioTagReader *loaded = nullptr;
    const QMutexLocker lock(&mutex);
    if (!loaded)
        loaded = &LoadAudioTagReader(AudioTagModuleDirs());
    return *loaded;
}
