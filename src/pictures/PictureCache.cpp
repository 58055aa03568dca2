#include "pictures/PictureCache.h"

#include <QDateTime>
#include <QFileInfo>

#include <atomic>
#include <condition_variable>
#include <list>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace {
struct FileStamp
{
    // The size stays at -1 for a file that does not exist. insert() refuses such a stamp, and
    // find() drops an entry whose file has gone because the stamps differ.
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
    // List iterators survive insertion, splicing and the erasing of other nodes, which is what
    // lets byKey hold them.
    std::list<Entry> order; // most recently used first
    std::unordered_map<QString, std::list<Entry>::iterator> byKey;
};

struct DecodedPictureCache::Verdicts
{
    // Few and small: kept up to a count, the least recently asked going first.
    static constexpr std::size_t Limit = 1024;
    struct Entry
    {
        FileStamp stamp;
        std::optional<QString> problem; // none while it is being decided
        quint64 used = 0;
    };
    std::mutex mutex;
    std::condition_variable decided;
    std::unordered_map<QString, Entry> byKey;
    quint64 clock = 0;
    std::atomic<bool> on{false};
    std::atomic<int> made{0};

    void trim()
    {
        while (byKey.size() > Limit) {
            auto oldest = byKey.end();
            for (auto it = byKey.begin(); it != byKey.end(); ++it)
                if (it->second.problem && (oldest == byKey.end() || it->second.used < oldest->second.used))
                    oldest = it;
            if (oldest == byKey.end())
                return;
            byKey.erase(oldest);
        }
    }
};

DecodedPictureCache &DecodedPictureCache::instance()
{
    static DecodedPictureCache cache;
    return cache;
}

DecodedPictureCache::DecodedPictureCache() : m_store(new Store), m_verdicts(new Verdicts) {}

DecodedPictureCache::~DecodedPictureCache()
{
    delete m_verdicts;
    delete m_store;
}

QString DecodedPictureCache::verdict(const QString &path, const QString &variant,
                                     const std::function<QString()> &decide)
{
    Verdicts &v = *m_verdicts;
    const auto made = [&v, &decide] {
        ++v.made;
        return decide();
    };
    const FileStamp stamp = v.on ? stampOf(path) : FileStamp{};
    if (stamp.size < 0)
        return made();
    const QString key = path + u'\n' + variant;
    std::unique_lock lock(v.mutex);
    for (;;) {
        const auto it = v.byKey.find(key);
        if (it == v.byKey.end())
            break;
        if (!(it->second.stamp == stamp)) {
            if (!it->second.problem) {
                // Being decided for the file as it was: this one is not kept.
                lock.unlock();
                return made();
            }
            v.byKey.erase(it);
            break;
        }
        if (it->second.problem) {
            it->second.used = ++v.clock;
            return *it->second.problem;
        }
        v.decided.wait(lock);
    }
    v.byKey[key] = Verdicts::Entry{stamp, std::nullopt, ++v.clock};
    lock.unlock();
    QString problem;
    try {
        problem = made();
    } catch (...) {
        lock.lock();
        v.byKey.erase(key);
        v.decided.notify_all();
        throw;
    }
    lock.lock();
    // Gone when the cache was cleared or turned off meanwhile (and perhaps asked anew).
    if (const auto it = v.byKey.find(key); it != v.byKey.end() && !it->second.problem && it->second.stamp == stamp) {
        it->second.problem = problem;
        v.trim();
    }
    v.decided.notify_all();
    return problem;
}

std::optional<QString> DecodedPictureCache::knownVerdict(const QString &path, const QString &variant)
{
    Verdicts &v = *m_verdicts;
    if (!v.on)
        return std::nullopt;
    const FileStamp stamp = stampOf(path);
    std::lock_guard lock(v.mutex);
    const auto it = v.byKey.find(path + u'\n' + variant);
    if (it == v.byKey.end() || !(it->second.stamp == stamp) || !it->second.problem)
        return std::nullopt;
    it->second.used = ++v.clock;
    return it->second.problem;
}

int DecodedPictureCache::verdictsMade() const
{
    return m_verdicts->made;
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
    // With a limit of 0 any image that has pixels is turned away here.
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
    std::lock_guard lock(m_verdicts->mutex);
    m_verdicts->on = bytes > 0;
    if (!m_verdicts->on) {
        m_verdicts->byKey.clear();
        m_verdicts->decided.notify_all();
    }
}

void DecodedPictureCache::clear()
{
    m_store->order.clear();
    m_store->byKey.clear();
    m_bytes = 0;
    m_hits = 0;
    m_misses = 0;
    std::lock_guard lock(m_verdicts->mutex);
    m_verdicts->byKey.clear();
    m_verdicts->made = 0;
    m_verdicts->decided.notify_all();
}

void DecodedPictureCache::trim()
{
    while (m_bytes > m_limit && !m_store->order.empty()) {
        // last refers into the list node, so the map entry has to go before pop_back() destroys
        // the key.
        const Entry &last = m_store->order.back();
        m_bytes -= last.image.sizeInBytes();
        m_store->byKey.erase(last.key);
        m_store->order.pop_back();
    }
}
