#include "core/vault/VaultIndexBuilder.h"

#include "core/perf/Perf.h"
#include "core/vault/Vault.h"
#include "core/vault/VaultFileCache.h"
#include "core/vault/VaultIndexer.h"
#include "platform/files/Files.h"

namespace mirvo {

namespace {

using Entry = VaultFileCache::Entry;

// For keys known to be present.
const Entry &entryAt(const QHash<QString, Entry> &entries, const QString &url)
{
    return *entries.constFind(url);
}

// The entries in the given order; orders can name notes that have no entry.
QList<const Entry *> inOrder(const QStringList &order, const QHash<QString, Entry> &entries)
{
    QList<const Entry *> out;
    out.reserve(order.size());
    for (const QString &url : order) {
        const auto it = entries.constFind(url);
        if (it != entries.cend())
            out.append(&it.value());
    }
    return out;
}

// The notes and tasks of the index, in the given order.
void fillLists(const QList<const Entry *> &entries, VaultIndex &index)
{
    qsizetype taskCount = 0;
    for (const Entry *e : entries)
        taskCount += e->tasks.size();
    index.notes.clear();
    index.tasks.clear();
    index.notes.reserve(entries.size());
    index.tasks.reserve(taskCount);
    for (const Entry *e : entries) {
        index.notes.append(e->note);
        index.tasks.append(e->tasks);
    }
}

// The usual update is one note edited in place: its note and its run of tasks are swapped in the
// lists instead of copying every task of the vault. False when the lists cannot be patched that
// way; the caller then rebuilds them.
bool patchInPlace(
    const QString &key, qsizetype oldTasks, const VaultFileCache::Snapshot &cache, VaultIndex &index)
{
    if (index.notes.size() != cache.order.size())
        return false;
    const Entry &entry = entryAt(cache.entries, key);
    qsizetype position = -1;
    for (qsizetype i = 0; i < index.notes.size(); ++i) {
        if (index.notes.at(i).url == key) {
            position = i;
            break;
        }
    }
    if (position < 0)
        return false;
    qsizetype start = -1;
    if (oldTasks > 0) {
        for (qsizetype i = 0; i < index.tasks.size(); ++i) {
            if (index.tasks.at(i).file == key) {
                start = i;
                break;
            }
        }
    } else if (entry.tasks.isEmpty()) {
        start = 0; // nothing to swap
    }
    if (start < 0)
        return false;
    index.notes[position] = entry.note;
    const qsizetype common = std::min(oldTasks, entry.tasks.size());
    for (qsizetype i = 0; i < common; ++i)
        index.tasks[start + i] = entry.tasks.at(i);
    if (oldTasks > common)
        index.tasks.remove(start + common, oldTasks - common);
    else if (entry.tasks.size() > common)
        index.tasks.insert(start + common, entry.tasks.size() - common, VaultTask {});
    for (qsizetype i = common; i < entry.tasks.size(); ++i)
        index.tasks[start + i] = entry.tasks.at(i);
    return true;
}

} // namespace

VaultIndexBuilder::VaultIndexBuilder(const QString &root)
    : m_root(root)
{ }

VaultIndex VaultIndexBuilder::build() const
{
    PerfSpan span("vaultIndex");
    const QSet<QString> md { QStringLiteral("md") };
    const auto listed = Vault::files(m_root, md);
    VaultFileCache::Snapshot cache = VaultFileCache::take(m_root);
    if (!listed) {
        VaultIndex cached = cache.index.value_or(VaultIndex {});
        VaultFileCache::store(m_root, std::move(cache));
        return cached;
    }

    // Notes whose date is unchanged keep their entry; the others are read now.
    QStringList order;
    order.reserve(listed->size());
    QList<VaultIndexer::ToRead> toRead;
    qsizetype known = 0; // listed notes the cache already had an entry for
    for (const Vault::ListedFile &f : *listed) {
        const qint64 modified = f.modified.value_or(NoteMeta::kUnknownTime);
        order.append(f.path);
        const auto old = cache.entries.constFind(f.path);
        if (old != cache.entries.cend()) {
            ++known;
            if (old->modified == modified)
                continue;
        }
        toRead.append(VaultIndexer::ToRead { f.path, modified });
    }
    QList<Entry> fresh = VaultIndexer::readEntries(Vault(m_root), toRead);
    const qsizetype read = fresh.size();

    if (read == 0 && listed->size() == cache.entries.size() && cache.index) {
        VaultIndex cached = *cache.index;
        VaultFileCache::store(m_root, std::move(cache));
        return cached;
    }

    QStringList removed;
    if (known < cache.entries.size()) {
        const QSet<QString> present(order.cbegin(), order.cend());
        for (auto it = cache.entries.cbegin(); it != cache.entries.cend(); ++it) {
            if (!present.contains(it.key()))
                removed.append(it.key());
        }
    }

    const qsizetype k = removed.size() + read;
    const bool patch = cache.index && k >= 1 && 4 * k < order.size();
    VaultIndex index;
    QSet<QString> orphaned;
    if (patch) {
        index = std::move(*cache.index);
        for (const QString &url : removed)
            VaultIndexer::removeTags(entryAt(cache.entries, url), index, orphaned);
        for (const Entry &e : fresh) {
            const auto old = cache.entries.constFind(e.note.url);
            if (old != cache.entries.cend())
                VaultIndexer::removeTags(*old, index, orphaned);
        }
    }
    for (const QString &url : removed)
        cache.entries.remove(url);
    QStringList freshUrls;
    freshUrls.reserve(fresh.size());
    for (Entry &e : fresh) {
        freshUrls.append(e.note.url);
        const QString url = e.note.url;
        cache.entries.emplace(url, std::move(e));
    }

    if (patch) {
        for (const QString &url : freshUrls)
            VaultIndexer::addTags(entryAt(cache.entries, url), index);
        VaultIndexer::refillEventNotes(orphaned, order, cache.entries, index);
    }
    const QList<const Entry *> entries = inOrder(order, cache.entries);
    if (!patch)
        VaultIndexer::countTags(entries, index);
    fillLists(entries, index);
    cache.order = std::move(order);
    cache.index = std::move(index);
    VaultIndex result = *cache.index;
    VaultFileCache::store(m_root, std::move(cache));
    span.setUnits(read);
    return result;
}

std::optional<VaultIndex> VaultIndexBuilder::update(const QSet<QString> &changedFiles) const
{
    VaultFileCache::Snapshot cache = VaultFileCache::take(m_root);
    if (!cache.index) {
        VaultFileCache::store(m_root, std::move(cache));
        return std::nullopt;
    }
    PerfSpan span("vaultIndexFast");
    VaultIndex &index = *cache.index;
    QSet<QString> orphaned;
    qint64 read = 0;
    const bool rootIsClean = VaultFileCache::standardized(m_root) == m_root;
    bool orderChanged = false;
    struct Edit
    {
        QString key;
        qsizetype oldTasks;
    };
    QList<Edit> edits;

    for (const QString &changed : changedFiles) {
        // A path spelled with "." or ".." still finds the entry of its file.
        QString key = changed;
        if (!cache.entries.contains(key)) {
            const QString wanted = VaultFileCache::standardized(changed);
            if (rootIsClean) {
                // Listed below a clean root, every key is clean itself.
                if (cache.entries.contains(wanted))
                    key = wanted;
            } else {
                for (auto it = cache.entries.cbegin(); it != cache.entries.cend(); ++it) {
                    if (VaultFileCache::standardized(it.key()) == wanted) {
                        key = it.key();
                        break;
                    }
                }
            }
        }
        const auto stamp = platform::Files::stamp(key);
        const qsizetype slash = key.lastIndexOf(u'/');
        const qsizetype dot = key.lastIndexOf(u'.');
        const bool isNote
            = stamp && dot > slash && key.mid(dot + 1).compare(QLatin1String("md"), Qt::CaseInsensitive) == 0;

        const auto old = cache.entries.constFind(key);
        const bool hadEntry = old != cache.entries.cend();
        if (hadEntry) {
            VaultIndexer::removeTags(*old, index, orphaned);
            if (!isNote) {
                cache.entries.remove(key);
                cache.order.removeAll(key);
                orderChanged = true;
            }
        }
        if (!isNote)
            continue;
        Entry entry = VaultIndexer::readEntry(Vault(m_root), key, stamp->modifiedNs);
        ++read;
        if (hadEntry) {
            edits.append(Edit { key, old->tasks.size() });
        } else {
            cache.order.append(key);
            orderChanged = true;
        }
        cache.entries.emplace(key, std::move(entry));
        VaultIndexer::addTags(entryAt(cache.entries, key), index);
    }

    if (orderChanged || edits.size() != 1
        || !patchInPlace(edits.front().key, edits.front().oldTasks, cache, index))
        fillLists(inOrder(cache.order, cache.entries), index);
    VaultIndexer::refillEventNotes(orphaned, cache.order, cache.entries, index);
    VaultIndex result = index;
    VaultFileCache::store(m_root, std::move(cache));
    span.setUnits(read);
    return result;
}

} // namespace mirvo
