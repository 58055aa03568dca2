#include "pictures/PictureCache.h"

#include <QDateTime>
#include <QFileInfo>

#include <list>
#include <unordered_map>

namespace {
struct FileStamp
{
    qint64 size = -1;
    qint64 modified = 0;
    qint64 changed = 0;
    bool operator==(const FileStamp &) const = default;
};

FileStamp stampOf(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    return {info.size(), info.lastModified().toMSecsSinceEpoch(),
            info.metadataChangeTime().toMSecsSinceEpoch()};
}
} // namespace

struct DecodedPictureCache::Entry
{
    QString key;
    FileStamp stamp;
    QImage image;
};

struct DecodedPictureCache::Store
{
    std::list<Entry> order; // most recently used first
    std::unordered_map<QString, std::list<Entry>::iterator> byKey;
};

DecodedPictureCache &DecodedPictureCache::instance()
{
    static DecodedPictureCache cache;
    return cache;
}

DecodedPictureCache::DecodedPictureCache() : m_store(new Store) {}

DecodedPictureCache::~DecodedPictureCache()
{
    delete m_store;
}

QImage DecodedPictureCache::find(const QString &path, const QString &variant, bool counted)
{
    const QString key = path + u'\n' + variant;
    const auto it = m_store->byKey.find(key);
    if (it == m_store->byKey.end()) {
        m_misses += counted;
        return {};
    }
    if (!(it->second->stamp == stampOf(path))) {
        m_bytes -= it->second->image.sizeInBytes();
        m_store->order.erase(it->second);
        m_store->byKey.erase(it);
        m_misses += counted;
        return {};
    }
    m_store->order.splice(m_store->order.begin(), m_store->order, it->second);
    m_hits += counted;
    return it->second->image;
}

void DecodedPictureCache::insert(const QString &path, const QString &variant, const QImage &image)
{
    if (image.isNull() || image.sizeInBytes() > m_limit)
        return;
    const FileStamp stamp = stampOf(path);
    if (stamp.size < 0)
        return;
    const QString key = path + u'\n' + variant;
    if (const auto it = m_store->byKey.find(key); it != m_store->byKey.end()) {
        m_bytes -= it->second->image.sizeInBytes();
        m_store->order.erase(it->second);
        m_store->byKey.erase(it);
    }
    m_store->order.push_front(Entry{key, stamp, image});
    m_store->byKey.emplace(key, m_store->order.begin());
    m_bytes += image.sizeInBytes();
    trim();
}

void DecodedPictureCache::setLimit(qsizetype bytes)
{
    m_limit = bytes;
    trim();
}

void DecodedPictureCache::clear()
{
    m_store->order.clear();
    m_store->byKey.clear();
    m_bytes = 0;
    m_hits = 0;
    m_misses = 0;
}

void DecodedPictureCache::trim()
{
    while (m_bytes > m_limit && !m_store->order.empty()) {
        const Entry &last = m_store->order.back();
        m_bytes -= last.image.sizeInBytes();
        m_store->byKey.erase(last.key);
        m_store->order.pop_back();
    }
}
