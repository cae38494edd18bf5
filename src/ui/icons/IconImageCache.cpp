/*
 * Decodes image files and keeps the results in one mutex-guarded list, with a hash that points
 * into it. image() returns a held copy when path and modification time both match; otherwise it
 * decodes without the lock and takes the lock again to store the result. A failed decode stores
 * nothing and drops what was held for that path.
 */
#include "ui/icons/IconImageCache.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QMutex>
#include <QMutexLocker>

#include <list>

namespace mirvo {

namespace {

struct Entry
{
    QString key;
    QImage image;
    std::optional<QDateTime> modified;
    qint64 cost = 0;
};

// Least recently used first; evicted until both limits hold.
struct Cache
{
    QMutex mutex;
    std::list<Entry> entries;
    // List iterators survive a splice and the erasing of other entries, so they can be kept here.
    QHash<QString, std::list<Entry>::iterator> byKey;
    qint64 cost = 0;

    // The caller holds the mutex. The key may belong to the entry being erased, as in insert(), so
    // it must not be read after the erase.
    void remove(const QString &key)
    {
        const auto it = byKey.constFind(key);
        if (it == byKey.constEnd())
            return;
        cost -= (*it)->cost;
        entries.erase(*it);
        byKey.erase(it);
    }

    void insert(Entry entry)
    {
        remove(entry.key);
        cost += entry.cost;
        entries.push_back(std::move(entry));
        byKey.insert(entries.back().key, std::prev(entries.end()));
        // An image over the cost limit evicts itself too: 4000 × 3000 × 4 is 48,000,000 bytes
        // against 33,554,432.
        while (!entries.empty()
            && (qsizetype(entries.size()) > IconImageCache::kMaxEntries || cost > IconImageCache::kMaxCost))
            remove(entries.front().key);
    }
};

Cache &cache()
{
    static Cache c;
    return c;
}

std::optional<QDateTime> modificationTime(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    return info.lastModified();
}

} // namespace

QString IconImageCache::expand(const QString &path)
{
    if (path == u"~")
        return QDir::homePath();
    if (path.startsWith(u"~/"))
        return QDir::homePath() + path.mid(1);
    return path;
}

QImage IconImageCache::image(const QString &path)
{
    const QString key = expand(path);
    // Read before decoding, so a file changed meanwhile is stored under its older time and decoded
    // again on the next request.
    const std::optional<QDateTime> modified = modificationTime(key);
    Cache &c = cache();
    {
        QMutexLocker lock(&c.mutex);
        const auto it = c.byKey.constFind(key);
        if (it != c.byKey.constEnd() && (*it)->modified == modified) {
            // Touched: moves to the recent end.
            c.entries.splice(c.entries.end(), c.entries, *it);
            return c.entries.back().image;
        }
    }
    QImageReader reader(key);
    const QImage image = reader.read();
    QMutexLocker lock(&c.mutex);
    if (image.isNull()) {
        c.remove(key);
        return QImage();
    }
    // Widened to 64 bits before multiplying, so large dimensions do not overflow an int.
    const qint64 cost = qint64(qMax(1, image.width())) * qMax(1, image.height()) * 4;
    c.insert(Entry { key, image, modified, cost });
    return image;
}

int IconImageCache::count()
{
    QMutexLocker lock(&cache().mutex);
    return int(cache().entries.size());
}

qint64 IconImageCache::totalCost()
{
    QMutexLocker lock(&cache().mutex);
    return cache().cost;
}

void IconImageCache::clear()
{
    Cache &c = cache();
    QMutexLocker lock(&c.mutex);
    c.entries.clear();
    c.byKey.clear();
    c.cost = 0;
}

} // namespace mirvo
