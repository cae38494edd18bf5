#include "core/vault/VaultFileCache.h"

#include <QDir>
#include <QMutex>

namespace mirvo {

namespace {

struct Caches
{
    QMutex mutex;
    QHash<QString, VaultFileCache::Snapshot> byRoot;
};

// Never destroyed: the cache lives as long as the process, and tearing down every note's entry
// at exit would only make quitting slower.
Caches &caches()
{
    static Caches *c = new Caches;
    return *c;
}

} // namespace

QString VaultFileCache::standardized(const QString &path)
{
    return QDir::cleanPath(path);
}

VaultFileCache::Snapshot VaultFileCache::snapshot(const QString &root)
{
    Caches &c = caches();
    QMutexLocker lock(&c.mutex);
    return c.byRoot.value(standardized(root));
}

void VaultFileCache::store(const QString &root, Snapshot cache)
{
    Caches &c = caches();
    QMutexLocker lock(&c.mutex);
    c.byRoot.insert(standardized(root), std::move(cache));
}

VaultFileCache::Snapshot VaultFileCache::take(const QString &root)
{
    Caches &c = caches();
    QMutexLocker lock(&c.mutex);
    const auto it = c.byRoot.find(standardized(root));
    if (it == c.byRoot.end())
        return {};
    Snapshot out = std::move(it.value());
    c.byRoot.erase(it);
    return out;
}

void VaultFileCache::clearForTesting()
{
    Caches &c = caches();
    QMutexLocker lock(&c.mutex);
    c.byRoot.clear();
}

} // namespace mirvo
