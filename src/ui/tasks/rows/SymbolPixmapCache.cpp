/*
 * Draws a symbol through SymbolIcons on its first request and answers repeats from one table
 * shared by all callers. The table is a function-local static without a lock, so calls must stay
 * on one thread.
 */
#include "ui/tasks/rows/SymbolPixmapCache.h"

#include "ui/icons/SymbolIcons.h"

#include <QHash>

#include <tuple>

namespace mirvo {

namespace {

struct Key
{
    QString symbol;
    int size;
    QRgb rgba;
    qreal ratio;

    bool operator==(const Key &o) const
    {
        return std::tie(symbol, size, rgba, ratio) == std::tie(o.symbol, o.size, o.rgba, o.ratio);
    }
};

size_t qHash(const Key &k, size_t seed = 0)
{
    return qHashMulti(seed, k.symbol, k.size, k.rgba, k.ratio);
}

QHash<Key, QPixmap> &drawn()
{
    static QHash<Key, QPixmap> cache;
    return cache;
}

} // namespace

QPixmap SymbolPixmapCache::pixmap(
    const QString &symbol, int size, const QColor &color, qreal devicePixelRatio)
{
    QHash<Key, QPixmap> &cache = drawn();
    const Key key { symbol, size, color.rgba(), devicePixelRatio };
    const auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    // The table is dropped whole: with 256 entries held, the next miss leaves just one. Null
    // pixmaps are stored as well and count towards the limit.
    if (cache.size() >= kMaxEntries)
        cache.clear();
    const QPixmap made = SymbolIcons::pixmap(symbol, size, color, devicePixelRatio);
    cache.insert(key, made);
    return made;
}

int SymbolPixmapCache::count()
{
    return int(drawn().size());
}

} // namespace mirvo
