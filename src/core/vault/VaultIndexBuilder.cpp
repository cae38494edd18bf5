#include "core/vault/VaultIndexBuilder.h"

#include "core/perf/PerfSpan.h"
#include "core/vault/Vault.h"
#include "core/vault/VaultFileCache.h"
#include "core/vault/VaultIndexer.h"
#include "core/vault/VaultWatcher.h"
#include "core/work/JobPool.h"
#include "platform/files/Files.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <QFile>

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

// Threads a build runs on at most, the calling one included. A first build reads and parses every
// note, on as many threads as the machine has cores up to four: each further thread makes every
// note dearer (its own heap to grow, the shared tables of open files and names), and on a busy
// machine eight gave a 1,000-note build more CPU time and no less wall time. Once the listing has
// found more notes than `kManyNotes`, it may take one thread fewer than the machine has cores, up
// to eight (the core left is the window's): at 50,000 notes seven threads read the vault in about
// seven tenths of the time four take, for a tenth more CPU time, and that wait is the window's
// start. A later build mostly compares dates, where the kernel's look-up of each name is
// the work and a third thread buys little wall time for much more CPU time. A small vault's few
// jobs stay on the calling thread.
constexpr int kReadingWorkers = 4;
constexpr int kMaxReadingWorkers = 8;
constexpr qsizetype kManyNotes = 20000;
constexpr int kMaxLookingWorkers = 3;
std::atomic<int> g_workersForTesting { 0 };

// The most workers of a build, and how many it starts with.
std::pair<int, int> workers(bool firstBuild)
{
    if (const int set = g_workersForTesting.load())
        return { set, set };
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    if (!firstBuild) {
        const int looking = std::min(cores, kMaxLookingWorkers);
        return { looking, looking };
    }
    const int reading = std::min(cores, kReadingWorkers);
    return { std::max(reading, std::min(cores - 1, kMaxReadingWorkers)), reading };
}

JobPool poolFor(bool firstBuild)
{
    const auto [most, first] = workers(firstBuild);
    return JobPool(most, first);
}

// Notes per job when most of them are expected to be read, and when most are expected to be
// known to the cache, where a job only compares dates.
constexpr qsizetype kReadChunk = 16;
constexpr qsizetype kLookChunk = 256;

// One listed note: its place among the cached entries (-1 for a note new to the cache) and, when
// it was read, its new entry.
struct ScannedNote
{
    qsizetype at = -1;
    NoteEntryPtr fresh;
};

// One folder as its listing found it. Its notes and subfolders keep the order the folder listed
// them in, so the notes come out depth first in listing order however the folders were spread over
// the threads.
struct ScannedFolder
{
    QByteArray path; // in file-system bytes
    QString text; // the path as text; made only when notes are looked up in the cache
    // Below a watched root: the path relative to it (made only when the watch saw changes), and
    // whether everything in the folder must be looked at, or only the notes the watch named.
    QString relative;
    bool allChanged = false;
    bool someChanged = false;
    // A note's number among `notes` (>= 0), or -1 - the number of a subfolder among `children`.
    std::vector<qsizetype> items;
    QByteArray names; // each note's name followed by a NUL
    std::vector<int> nameAt;
    std::vector<ScannedNote> notes;
    std::vector<std::unique_ptr<ScannedFolder>> children;
    const QList<qsizetype> *hint = nullptr; // the folder's notes in the last build
};

// Whether the entry's path is the folder's path and the name: true only for an ASCII name, which
// reads the same in every file name encoding; any other is looked up by its whole path.
bool isNoteAt(const QString &url, const QString &folder, const char *name)
{
    const qsizetype size = qsizetype(std::strlen(name));
    if (url.size() != folder.size() + 1 + size || url.at(folder.size()) != u'/'
        || !QStringView(url).startsWith(folder))
        return false;
    const QChar *tail = url.constData() + folder.size() + 1;
    for (qsizetype i = 0; i < size; ++i) {
        if ((name[i] & 0x80) || tail[i].unicode() != char16_t(name[i]))
            return false;
    }
    return true;
}

// What a watch on the root saw since the last build, when it saw every change: only the notes
// it names (or that lie below a folder it names) can differ from their cached entries.
struct Watched
{
    QSet<QString> paths; // relative to the root; "" is the root itself
    QSet<QString> folders; // the folders holding a named path

    explicit Watched(QSet<QString> changed)
        : paths(std::move(changed))
    {
        for (const QString &p : std::as_const(paths))
            folders.insert(p.left(std::max<qsizetype>(0, p.lastIndexOf(u'/'))));
    }
};

QString relativeName(const QString &folder, const char *name)
{
    const QString decoded = QFile::decodeName(name);
    return folder.isEmpty() ? decoded : folder + u'/' + decoded;
}

// Lists the folders of a vault and looks at their notes, on the threads of one pool: each folder
// is listed by one job, and its notes are looked up in the cache (their dates compared with the
// cached ones) and, when new or changed, read and parsed by further jobs of a few notes each.
class Scan
{
public:
    Scan(const Vault &vault, const VaultFileCache::Snapshot &cache, const QList<NoteEntryPtr> &old,
        const Watched *watched)
        : m_vault(vault)
        , m_watched(watched)
        , m_cache(cache)
        , m_old(old)
        , m_rules(QSet<QString> { QStringLiteral("md") })
        , m_pool(poolFor(old.isEmpty()))
        , m_readers(size_t(m_pool.workers()))
    { }

    // False when the root cannot be listed.
    bool run()
    {
        const auto dir = platform::Files::Folder::open(m_vault.root());
        if (!dir)
            return false;
        root.path = dir->rawPath();
        if (m_watched) {
            root.allChanged = m_watched->paths.contains(QString());
            root.someChanged = m_watched->folders.contains(QString());
        }
        bool listed = false;
        m_pool.add([&](int worker) { listed = list(root, dir, worker); });
        m_pool.wait();
        return listed;
    }

    ScannedFolder root;
    std::atomic<qsizetype> listedNotes { 0 };
    std::atomic<qsizetype> readNotes { 0 };
    std::atomic<qsizetype> datesLooked { 0 }; // notes whose date was asked for on their own
    std::atomic<bool> hintMissed { false };
    // The notes with further hard links among those looked at, relative to the root: a watch on
    // one name does not see a change made through another.
    QSet<QString> linked;

private:
    bool list(ScannedFolder &f, const std::shared_ptr<const platform::Files::Folder> &dir, int worker)
    {
        const bool ok = dir->list([&](const char *name, bool isDirectory) {
            const QByteArrayView raw(name);
            if (m_rules.passesOver(raw))
                return;
            if (m_rules.lists(raw)) {
                f.items.push_back(qsizetype(f.nameAt.size()));
                f.nameAt.push_back(int(f.names.size()));
                f.names.append(raw);
                f.names.append('\0');
            }
            if (!isDirectory)
                return;
            auto sub = dir->sub(name);
            if (!sub)
                return;
            f.items.push_back(-1 - qsizetype(f.children.size()));
            ScannedFolder &child = *f.children.emplace_back(std::make_unique<ScannedFolder>());
            child.path = sub->rawPath();
            if (m_watched && !m_watched->paths.isEmpty()) {
                child.relative = relativeName(f.relative, name);
                child.allChanged = f.allChanged || m_watched->paths.contains(child.relative);
                child.someChanged = m_watched->folders.contains(child.relative);
            } else {
                child.allChanged = f.allChanged;
            }
            m_pool.add([this, &child, sub = std::move(sub)](int w) { list(child, sub, w); });
        });
        const qsizetype count = qsizetype(f.nameAt.size());
        f.notes.resize(size_t(count));
        const qsizetype listed = listedNotes.fetch_add(count, std::memory_order_relaxed) + count;
        if (m_old.isEmpty() && listed > kManyNotes && listed - count <= kManyNotes)
            m_pool.allow(m_pool.workers());
        if (count == 0)
            return ok;
        bool mostKnown = false;
        if (!m_old.isEmpty()) {
            f.text = QFile::decodeName(f.path);
            const auto hint = m_cache.folderNotes.constFind(f.path);
            if (hint != m_cache.folderNotes.cend()) {
                f.hint = &hint.value();
                mostKnown = true;
            }
        }
        // Where the watch saw nothing, a job only pairs names with cached entries.
        const qsizetype chunk = m_watched && mostKnown && !f.allChanged && !f.someChanged ? count
            : mostKnown                                                                   ? kLookChunk
                                                                                          : kReadChunk;
        // The last part stays with this job, so a small folder costs no job of its own.
        qsizetype from = 0;
        for (; count - from > chunk; from += chunk)
            m_pool.add([this, &f, dir, from, chunk](int w) { look(f, *dir, from, from + chunk, w); });
        look(f, *dir, from, count, worker);
        return ok;
    }

    void look(ScannedFolder &f, const platform::Files::Folder &dir, qsizetype from, qsizetype to, int worker)
    {
        QString path; // reused for every note of the job; only a note to read gets a copy
        qsizetype read = 0;
        qsizetype looked = 0;
        for (qsizetype k = from; k < to; ++k) {
            const char *name = f.names.constData() + f.nameAt[size_t(k)];
            ScannedNote &note = f.notes[size_t(k)];
            bool pathMade = false;
            if (!m_old.isEmpty()) {
                // A folder lists in the same order as last time until it changes, so the note at
                // the same place is tried before the path is made and hashed.
                const qsizetype hinted = f.hint && k < f.hint->size() ? f.hint->at(k) : -1;
                if (hinted >= 0 && hinted < m_old.size()
                    && isNoteAt(m_old.at(hinted)->note.url, f.text, name)) {
                    note.at = hinted;
                } else {
                    dir.path(name, path);
                    pathMade = true;
                    note.at = m_cache.positions.value(path, -1);
                    if (note.at >= 0)
                        hintMissed.store(true, std::memory_order_relaxed);
                }
            }
            // Only a note the cache knows needs its date now; a new one gets the date of the file
            // as it is read, which saves the first build a call per note.
            std::optional<qint64> modified;
            if (note.at >= 0) {
                if (m_watched && !f.allChanged
                    && !(f.someChanged && m_watched->paths.contains(relativeName(f.relative, name))))
                    continue;
                const auto stamp = dir.stamp(name);
                ++looked;
                modified = stamp ? stamp->modifiedNs : NoteMeta::kUnknownTime;
                if (stamp && stamp->links > 1)
                    noteLinked(f, name);
                if (m_old.at(note.at)->modified == *modified)
                    continue;
            }
            if (!pathMade)
                dir.path(name, path);
            // A copy of its own, at its exact size: the path is kept as long as the note's entry,
            // and a share of the reused string would keep the room it grew by.
            quint64 links = 0;
            note.fresh = std::make_shared<NoteEntry>(VaultIndexer::readEntry(
                m_vault, VaultIndexer::notePath(path), modified, &reader(worker), &dir, &links));
            if (links > 1)
                noteLinked(f, name);
            ++read;
        }
        if (read > 0)
            readNotes.fetch_add(read, std::memory_order_relaxed);
        if (looked > 0)
            datesLooked.fetch_add(looked, std::memory_order_relaxed);
    }

    void noteLinked(const ScannedFolder &f, const char *name)
    {
        const QByteArray below = f.path.mid(root.path.size() + 1);
        const QString relative = relativeName(QFile::decodeName(below), name);
        const std::lock_guard lock(m_linkedLock);
        linked.insert(relative);
    }

    SharedNames::Reader &reader(int worker)
    {
        // Link targets name notes, so a vault holds about as many distinct names as notes; the
        // table is made by the first note read, so that a build that reads none makes none.
        std::call_once(m_namesMade, [this] {
            m_names.emplace(m_old.isEmpty() ? qsizetype(1) << 14 : std::max<qsizetype>(64, m_old.size() / 8));
        });
        std::unique_ptr<SharedNames::Reader> &r = m_readers[size_t(worker)];
        if (!r)
            r = std::make_unique<SharedNames::Reader>(*m_names);
        return *r;
    }

    const Vault &m_vault;
    const Watched *m_watched;
    std::mutex m_linkedLock;
    const VaultFileCache::Snapshot &m_cache;
    const QList<NoteEntryPtr> &m_old;
    const Vault::WalkRules m_rules;
    std::once_flag m_namesMade;
    std::optional<SharedNames> m_names;
    JobPool m_pool;
    std::vector<std::unique_ptr<SharedNames::Reader>> m_readers;
};

// The notes in listing order, as places among the entries of the last build, for the next one.
void hintsOf(const ScannedFolder &f, QHash<QByteArray, QList<qsizetype>> &out)
{
    QList<qsizetype> places;
    places.reserve(qsizetype(f.notes.size()));
    for (const ScannedNote &n : f.notes)
        places.append(n.at);
    if (!places.isEmpty())
        out.insert(f.path, std::move(places));
    for (const auto &child : f.children)
        hintsOf(*child, out);
}

// What the listing found, in listing order.
struct Listing
{
    QList<NoteEntryPtr> entries;
    QList<NoteEntryPtr> fresh; // the notes read
    std::vector<char> seen; // per cached entry: whether it was listed again
    qsizetype known = 0; // listed notes the cache already had an entry for
    QHash<QByteArray, QList<qsizetype>> folderNotes;
};

void flatten(const ScannedFolder &f, const QList<NoteEntryPtr> &old, Listing &out)
{
    QList<qsizetype> places;
    places.reserve(qsizetype(f.notes.size()));
    for (const qsizetype item : f.items) {
        if (item < 0) {
            flatten(*f.children[size_t(-1 - item)], old, out);
            continue;
        }
        const ScannedNote &n = f.notes[size_t(item)];
        places.append(out.entries.size());
        if (n.at >= 0) {
            ++out.known;
            out.seen[size_t(n.at)] = 1;
        }
        if (n.fresh) {
            out.fresh.append(n.fresh);
            out.entries.append(n.fresh);
        } else {
            out.entries.append(old.at(n.at));
        }
    }
    if (!places.isEmpty())
        out.folderNotes.insert(f.path, std::move(places));
}

} // namespace

VaultIndexBuilder::VaultIndexBuilder(const QString &root)
    : m_root(root)
{ }

void VaultIndexBuilder::setWorkersForTesting(int workers)
{
    g_workersForTesting.store(std::max(0, workers));
}

VaultIndex VaultIndexBuilder::build() const
{
    PerfSpan span("vaultIndex");
    VaultFileCache::Snapshot cache = VaultFileCache::take(m_root);
    const QList<NoteEntryPtr> old = cache.index ? cache.index->entries : QList<NoteEntryPtr> {};
    const Vault vault(m_root);

    // A watch that has seen every change since the last build names the notes that can have
    // changed; the others keep their entries without a look at their dates. The notes with further
    // names are looked at every time, as are the folders the watch does not reach.
    const VaultWatcher::Changes changes = VaultWatcher::takeChanges(m_root);
    std::optional<Watched> watched;
    if (cache.index && changes.exact && changes.watch == cache.watch) {
        QSet<QString> paths = changes.paths;
        paths.unite(changes.unwatched);
        paths.unite(cache.otherNames);
        watched.emplace(std::move(paths));
    }
    cache.watch = changes.watch;

    // The folders are listed, the dates of the notes the cache knows compared, and the other notes
    // read, all on the threads of one pool; the results are gathered in listing order afterwards,
    // so the index is the same however the work was spread.
    std::optional<Scan> scan(std::in_place, vault, cache, old, watched ? &*watched : nullptr);
    Perf::Clock dates = Perf::Clock::start("vaultIndexDates");
    const bool ran = scan->run();
    dates.stop(scan->datesLooked.load());
    if (!ran) {
        scan.reset();
        // The changes taken are not in the cached index: the next build looks at every note.
        cache.watch = 0;
        VaultIndex cached = cache.index.value_or(VaultIndex {});
        VaultFileCache::store(m_root, std::move(cache));
        return cached;
    }
    const qsizetype read = scan->readNotes.load();
    cache.otherNames = std::move(scan->linked);
    if (cache.index && read == 0 && scan->listedNotes.load() == old.size()) {
        // Nothing read and as many notes as before, each a cached one: nothing changed. Where a
        // folder now lists in another order, the places are noted for the next build.
        if (scan->hintMissed.load()) {
            cache.folderNotes.clear();
            hintsOf(scan->root, cache.folderNotes);
        }
        scan.reset();
        VaultIndex cached = *cache.index;
        VaultFileCache::store(m_root, std::move(cache));
        return cached;
    }

    Listing listing;
    listing.entries.reserve(scan->listedNotes.load());
    listing.fresh.reserve(read);
    listing.seen.assign(size_t(old.size()), 0);
    flatten(scan->root, old, listing);
    // Let go before the tags are counted, the moment most memory is in use.
    scan.reset();
    QList<NoteEntryPtr> &fresh = listing.fresh;
    const qsizetype listed = listing.entries.size();

    QList<NoteEntryPtr> removed;
    if (listing.known < old.size()) {
        for (qsizetype i = 0; i < old.size(); ++i) {
            if (!listing.seen[size_t(i)])
                removed.append(old.at(i));
        }
    }
    listing.seen = {};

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
    index.entries = std::move(listing.entries);
    if (patch) {
        for (const NoteEntryPtr &e : fresh)
            VaultIndexer::addTags(*e, index);
        VaultIndexer::refillEventNotes(orphaned, index);
    } else {
        fresh = {};
        VaultIndexer::countTags(index.entries, index);
    }
    cache.positions = positionsOf(index.entries);
    cache.folderNotes = std::move(listing.folderNotes);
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
        // The notes after a removed one moved: the folders' places of the last build are wrong.
        cache.folderNotes.clear();
    }
    VaultIndexer::refillEventNotes(orphaned, index);
    VaultIndex result = index;
    VaultFileCache::store(m_root, std::move(cache));
    span.setUnits(read);
    return result;
}

} // namespace mirvo
