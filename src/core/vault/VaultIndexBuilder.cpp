#include "core/vault/VaultIndexBuilder.h"

#include "core/perf/PerfSpan.h"
#include "core/vault/Vault.h"
#include "core/vault/VaultFileCache.h"
#include "core/vault/VaultIndexer.h"
#include "core/work/BoundedWorkers.h"
#include "platform/files/Files.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <thread>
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

// What the listing found for one note.
struct Listed
{
    qsizetype at = -1; // the note's place among the cached entries; -1 for a note new to the cache
    bool unchanged = false; // cached with the same date: the entry is taken over
    std::optional<qint64> modified; // none for a new note: it gets the date of the file as it is read
    VaultIndexer::NotePath note; // only for a note to read
};

// A run of notes of one folder, in listing order, looked up together by one thread.
struct Batch
{
    std::shared_ptr<const platform::Files::Folder> folder;
    qsizetype first = 0; // the listing place of the first note
    qsizetype count = 0;
    QByteArray names; // each followed by a NUL
    QList<Listed> listed;
};

// Notes per batch: small enough to spread a folder over the workers, large enough that handing a
// batch over costs little beside the calls it holds.
constexpr qsizetype kBatchNotes = 64;
// Batches waiting for a worker at most; each holds its folder open.
constexpr qsizetype kWaitingBatches = 32;
// Workers looking up dates at most. A look-up allocates nothing, so they hardly get in each
// other's way, and four still buy wall time where more threads reading notes would not.
constexpr qsizetype kMaxLookupWorkers = 4;

// Finds listed notes among the entries of the last build. It only reads, so the workers share one.
class CacheLookup
{
public:
    CacheLookup(const QList<NoteEntryPtr> &old, const QHash<QStringView, qsizetype> &positions)
        : m_old(old)
        , m_positions(positions)
    { }

    void look(Batch &batch) const
    {
        batch.listed.resize(batch.count);
        QString path; // reused by every note of the batch; only a note to read gets a copy
        bool toRead = false;
        const char *name = batch.names.constData();
        for (qsizetype i = 0; i < batch.count; ++i, name += std::strlen(name) + 1) {
            Listed &out = batch.listed[i];
            batch.folder->path(name, path);
            // A folder lists in the same order as last time until it changes, so the note at the
            // same place is tried before the path is hashed.
            const qsizetype place = batch.first + i;
            out.at = place < m_old.size() && m_old.at(place)->note.url == path ? place
                                                                               : m_positions.value(path, -1);
            // Only a note the cache knows needs its date now; a new one gets the date of the file
            // as it is read, which saves the first build a call per note.
            if (out.at >= 0) {
                const auto stamp = batch.folder->stamp(name);
                out.modified = stamp ? stamp->modifiedNs : NoteMeta::kUnknownTime;
                out.unchanged = m_old.at(out.at)->modified == *out.modified;
            }
            // A copy of its own, at its exact size: the path is kept as long as the note's entry,
            // and a share of the reused string would keep the room it grew by.
            if (!out.unchanged) {
                out.note = VaultIndexer::notePath(path);
                toRead = true;
            }
        }
        // A folder with notes to read stays open until they are read, so that each is opened by
        // its name in it rather than by its whole path (Files caps how many folders are held open
        // at once). Any other folder closes with its last batch.
        if (!toRead)
            batch.folder.reset();
    }

private:
    const QList<NoteEntryPtr> &m_old;
    const QHash<QStringView, qsizetype> &m_positions;
};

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

    // The walk hands the notes on in batches; each batch is looked up in the cache and, for the
    // notes the cache knows, their dates taken. A date is one system call per note, most of a
    // rebuild's time, so a large vault spreads the batches over a few workers while the walk goes
    // on. The results are read back in listing order, so the index is the same however the
    // batches were spread.
    const CacheLookup lookup(old, cache.positions);
    std::deque<Batch> batches;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const qsizetype threads
        = std::min<qsizetype>({ qsizetype(cores), kMaxLookupWorkers, old.size() / (4 * kBatchNotes) });
    BoundedWorkers workers(int(std::max<qsizetype>(0, threads - 1)), kWaitingBatches);
    Batch *filling = nullptr;
    qsizetype listedNotes = 0;
    auto handOn = [&] {
        if (filling)
            workers.add([&lookup, batch = filling] { lookup.look(*batch); });
        filling = nullptr;
    };
    const bool ok = Vault::walkFiles(m_root, md, [&](const platform::Files::Entry &e) {
        std::shared_ptr<const platform::Files::Folder> folder = e.folder();
        if (!filling || filling->folder != folder || filling->count == kBatchNotes) {
            handOn();
            filling = &batches.emplace_back();
            filling->folder = std::move(folder);
            filling->first = listedNotes;
        }
        filling->names.append(e.rawName());
        filling->names.append('\0');
        ++filling->count;
        ++listedNotes;
    });
    handOn();
    workers.finish();
    if (!ok) {
        VaultIndex cached = cache.index.value_or(VaultIndex {});
        VaultFileCache::store(m_root, std::move(cache));
        return cached;
    }

    const bool allUnchanged = cache.index && listedNotes == old.size()
        && std::all_of(batches.cbegin(), batches.cend(), [](const Batch &b) {
               return std::all_of(
                   b.listed.cbegin(), b.listed.cend(), [](const Listed &l) { return l.unchanged; });
           });
    if (allUnchanged) {
        VaultIndex cached = *cache.index;
        VaultFileCache::store(m_root, std::move(cache));
        return cached;
    }

    // Notes whose date is unchanged keep their entry; the others are read now. `entries` holds the
    // kept ones in listing order and a gap for each note to read.
    QList<NoteEntryPtr> entries;
    entries.reserve(listedNotes);
    // At their exact sizes: they are in use when the most memory is, as the notes are read.
    qsizetype changed = 0;
    for (const Batch &b : batches)
        changed += std::count_if(
            b.listed.cbegin(), b.listed.cend(), [](const Listed &l) { return !l.unchanged; });
    QList<VaultIndexer::FolderRun> folders;
    QList<VaultIndexer::ToRead> toRead;
    toRead.reserve(changed);
    QList<qsizetype> toReadAt;
    toReadAt.reserve(changed);
    std::vector<bool> seen(size_t(old.size()), false);
    qsizetype known = 0; // listed notes the cache already had an entry for
    for (Batch &b : batches) {
        // A run starts wherever the folder changes; a batch with nothing to read starts none.
        const bool reads
            = std::any_of(b.listed.cbegin(), b.listed.cend(), [](const Listed &l) { return !l.unchanged; });
        if (reads && (folders.isEmpty() ? b.folder != nullptr : folders.last().folder != b.folder))
            folders.append({ toRead.size(), std::move(b.folder) });
        for (Listed &l : b.listed) {
            if (l.at >= 0) {
                ++known;
                seen[size_t(l.at)] = true;
            }
            if (l.unchanged) {
                entries.append(old.at(l.at));
                continue;
            }
            toRead.append(VaultIndexer::ToRead { std::move(l.note), l.modified });
            toReadAt.append(entries.size());
            entries.append(nullptr);
        }
    }
    batches = {};
    QList<NoteEntryPtr> fresh = VaultIndexer::readEntries(Vault(m_root), toRead, folders);
    // Let go before the tags are counted, the moment most memory is in use; the kept folders close
    // here.
    toRead = {};
    folders = {};
    const qsizetype read = fresh.size();
    const qsizetype listed = entries.size();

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
        NoteEntryPtr entry = std::make_shared<NoteEntry>(
            VaultIndexer::readEntry(Vault(m_root), VaultIndexer::notePath(key), stamp->modifiedNs));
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
