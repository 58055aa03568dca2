#include "common/PreferenceStore.h"

#include <QCoreApplication>
#include <QSettings>
#include <memory>

#include "common/MivoraError.h"

namespace {
QString g_fileOverride;

std::unique_ptr<QSettings> openStore();

// The opening shared by the calls of a PreferenceStore::Reading, made at its first read.
thread_local bool t_reading = false;
thread_local std::unique_ptr<QSettings> t_readingStore;

QSettings &readStore(std::unique_ptr<QSettings> &own)
{
    if (!t_reading) {
        own = openStore();
        return *own;
    }
    if (!t_readingStore)
        t_readingStore = openStore();
    return *t_readingStore;
}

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
    std::unique_ptr<QSettings> own;
    QSettings &store = readStore(own);
    if (!store.contains(keyPath))
        return std::nullopt;
    const QVariant v = store.value(keyPath);
    if (v.typeId() != QMetaType::QString && v.typeId() != QMetaType::QByteArray
        && v.typeId() != QMetaType::QStringList)
        throw MivoraError(QCoreApplication::translate("PreferenceStore", "Invalid data type for '%1'").arg(keyPath.section(u'/', -1)));
    // A hand-edited INI value with bare commas comes back as a list; rejoin it as it most
    // likely stood (a folder such as "/home/a,b/" has no blank after its comma).
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(u',');
    return v.toString();
}

bool PreferenceStore::contains(const QString &keyPath)
{
    std::unique_ptr<QSettings> own;
    return readStore(own).contains(keyPath);
}

void PreferenceStore::setValue(const QString &keyPath, const QString &text)
{
    // Later reads of a reading must see this write.
    t_readingStore.reset();
    auto store = openStore();
    store->setValue(keyPath, text);
    store->sync();
    if (store->status() != QSettings::NoError)
        throw MivoraError(QCoreApplication::translate("PreferenceStore", "Failed to set data for '%1'").arg(keyPath.section(u'/', -1)));
}

void PreferenceStore::setFileOverride(const QString &iniPath)
{
    g_fileOverride = iniPath;
    t_readingStore.reset();
}

PreferenceStore::Reading::Reading() : m_outermost(!t_reading)
{
    t_reading = true;
}

PreferenceStore::Reading::~Reading()
{
    if (!m_outermost)
        return;
    t_reading = false;
    t_readingStore.reset();
}
