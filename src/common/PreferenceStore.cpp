/*
 * Reads and writes string settings through QSettings, in an INI file when an override is set and
 * in the platform's native store otherwise. Each public call gets its own QSettings from openStore
 * and drops it on return, so the override path is the only state the calls share.
 */
#include "common/PreferenceStore.h"

#include <QSettings>
#include <memory>

#include "common/MivoraError.h"

namespace {
QString g_fileOverride;

std::unique_ptr<QSettings> openStore()
{
    if (!g_fileOverride.isEmpty())
        return std::make_unique<QSettings>(g_fileOverride, QSettings::IniFormat);
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("Brenik Software"),
                                       QStringLiteral("Mivora"));
}
} // namespace

std::optional<QString> PreferenceStore::value(const QString &keyPath)
{
    auto store = openStore();
    if (!store->contains(keyPath))
        return std::nullopt;
    // An absent key has already returned, so the type test below judges only a stored value. The
    // error names just the last part of the path: "Preferences/Styles/3/Name" is reported as
    // 'Name'.
    const QVariant v = store->value(keyPath);
    if (v.typeId() != QMetaType::QString && v.typeId() != QMetaType::QByteArray
        && v.typeId() != QMetaType::QStringList)
        throw MivoraError(QStringLiteral("Invalid data type for '%1'").arg(keyPath.section(u'/', -1)));
    // A hand-edited INI value with bare commas comes back as a list; rejoin it as it most
    // likely stood (a folder such as "/home/a,b/" has no blank after its comma).
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(u',');
    return v.toString();
}

bool PreferenceStore::contains(const QString &keyPath)
{
    return openStore()->contains(keyPath);
}

void PreferenceStore::setValue(const QString &keyPath, const QString &text)
{
    auto store = openStore();
    store->setValue(keyPath, text);
    // QSettings may hold a write back; sync forces it out now, so that status reports a failure
    // here, while the caller can still be told.
    store->sync();
    if (store->status() != QSettings::NoError)
        throw MivoraError(QStringLiteral("Failed to set data for '%1'").arg(keyPath.section(u'/', -1)));
}

void PreferenceStore::setFileOverride(const QString &iniPath)
{
    g_fileOverride = iniPath;
}
