#include "core/vault/VaultIndexBuilder.h"

#include "core/perf/PerfSpan.h"
#include "core/vault/Vault.h"
#include "core/vault/VaultFileCache.h"
#include "core/vault/VaultIndexer.h"
#include "platform/files/Files.h"

#include <vector>

namespace mirvo {

namespace {

QHash<QStringView, qsizetype> positionsOf(const QList<NoteEntryPtr> &entries)
{
    QHash<QStringView, qsizetype> out;
    out.reserve(entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i)
        out.insert(entries.at(i)->note.url, i);
    return out;
}

} // namespace

VaultIndexBuilder::VaultIndexBuilder(const QString &root)
    : m_root(root)
{ }

VaultIndex VaultIndexBuilder::build() const
{
    PerfSpan span("vaultIndex");
    const QSet<QString> md { QStringLiteral("md") };
    VaultFileCache::Snapshot cache = VaultFileCache::take(m_root);
    const QList<NoteEntryPtr> old = cache.index ? cache.index->entries : QList<NoteEntryPtr> {};

    // Notes whose date is unchanged keep their entry; the others are read now. `entries` holds the
    // kept ones in listing order and a gap for each note to read. A kept note's path is looked up
    // in a string whose room every entry reuses; only a note to read gets a path of its own.
    QList<NoteEntryPtr> entries;
    entries.reserve(old.size());
    QList<VaultIndexer::ToRead> toRead;
    QList<qsizetype> toReadAt;
    std::vector<bool> seen(size_t(old.size()), false);
    qsizetype known = 0; // listed notes the cache already had an entry for
    QString path;
    const bool ok = Vault::walkFiles(m_root, md, [&](const platform::Files::Entry &e) {
        e.path(path);
        // A folder lists in the same order as last time until it changes, so the note at the same
        // place is tried before the path is hashed.
        const qsizetype place = entries.size();
        const qsizetype at
            = place < old.size() && old.at(place)->note.url == path ? place : cache.positions.value(path, -1);
        // Only a note the cache knows needs its date now; a new one gets the date of the file as
        // it is read, which saves the first build a call per note.
        std::optional<qint64> modified;
        if (at >= 0) {
            const auto stamp = e.stamp();
            modified = stamp ? stamp->modifiedNs : NoteMeta::kUnknownTime;
            ++known;
            seen[size_t(at)] = true;
            if (old.at(at)->modified == *modified) {
                entries.append(old.at(at));
                return;
            }
        }
        // A copy of its own, at its exact size: the path is kept as long as the note's entry, and a
        // share of the listing's buffer would keep the room that buffer grew by, and make the next
        // path allocate anew.
        toRead.append(VaultIndexer::ToRead { QString(path.constData(), path.size()), modified });
        toReadAt.append(entries.size());
        entries.append(nullptr);
    });
    if (!ok) {
        VaultIndex cached = cache.index.value_or(VaultIndex {});
        VaultFileCache::store(m_root, std::move(cache));
        return cached;
    }
    QList<NoteEntryPtr> fresh = VaultIndexer::readEntries(Vault(m_root), toRead);
    // Let go before the tags are counted, the moment most memory is in use.
    toRead = {};
    const qsizetype read = fresh.size();
    const qsizetype listed = entries.size();

    if (read == 0 && listed == old.size() && cache.index) {
        VaultIndex cached = *cache.index;
        VaultFileCache::store(m_root, std::move(cache));
        return cached;
    }

    QList<NoteEntryPtr> removed;
    if (known < old.size()) {
        for (qsizetype i = 0; i < old.size(); ++i) {
            if (!seen[size_t(i)])
                removed.append(old.at(i));
        }
    }

    const qsizetype k = removed.size() + read;
    const bool patch = cache.index && k >= 1 && 4 * k < listed;
    VaultIndex index;
    QSet<QString> orphaned;
    if (patch) {
        index = std::move(*cache.index);
        for (const NoteEntryPtr &e : removed)
            VaultIndexer::removeTags(*e, index, orphaned);
        for (const NoteEntryPtr &e : fresh) {
            const qsizetype at = cache.positions.value(e->note.url, -1);
            if (at >= 0)
                VaultIndexer::removeTags(*old.at(at), index, orphaned);
        }
    }
    for (qsizetype j = 0; j < fresh.size(); ++j)
        entries[toReadAt.at(j)] = fresh.at(j);
    toReadAt = {};
    seen = {};
    index.entries = std::move(entries);
    if (patch) {
        for (const NoteEntryPtr &e : fresh)
            VaultIndexer::addTags(*e, index);
        VaultIndexer::refillEventNotes(orphaned, index);
    } else {
        fresh = {};
        VaultIndexer::countTags(index.entries, index);
    }
    cache.positions = positionsOf(index.entries);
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
    bool removedAny = false;

    for (const QString &changed : changedFiles) {
        // A path spelled with "." or ".." still finds the entry of its file.
        QString key = changed;
        if (!cache.positions.contains(key)) {
            const QString wanted = VaultFileCache::standardized(changed);
            if (rootIsClean) {
                // Listed below a clean root, every key is clean itself.
                if (cache.positions.contains(wanted))
                    key = wanted;
            } else {
                for (auto it = cache.positions.cbegin(); it != cache.positions.cend(); ++it) {
                    if (VaultFileCache::standardized(it.key().toString()) == wanted) {
                        key = it.key().toString();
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

        const qsizetype at = cache.positions.value(key, -1);
        if (at >= 0) {
            VaultIndexer::removeTags(*index.entries.at(at), index, orphaned);
            // The key views the old entry's path: it goes while that entry is still there.
            cache.positions.remove(key);
            if (!isNote) {
                // Dropped from the list below, all gaps at once.
                index.entries[at].reset();
                removedAny = true;
            }
        }
        if (!isNote)
            continue;
        NoteEntryPtr entry
            = std::make_shared<NoteEntry>(VaultIndexer::readEntry(Vault(m_root), key, stamp->modifiedNs));
        ++read;
        VaultIndexer::addTags(*entry, index);
        const qsizetype place = at >= 0 ? at : index.entries.size();
        cache.positions.insert(entry->note.url, place);
        if (at >= 0)
            index.entries[at] = std::move(entry);
        else
            index.entries.append(std::move(entry));
    }

    if (removedAny) {
        index.entries.removeIf([](const NoteEntryPtr &e) { return !e; });
        cache.positions = positionsOf(index.entries);
    }
    VaultIndexer::refillEventNotes(orphaned, index);
    VaultIndex result = index;
    VaultFileCache::store(m_root, std::move(cache));
    span.setUnits(read);
    return result;
}

} // namespace mirvo
