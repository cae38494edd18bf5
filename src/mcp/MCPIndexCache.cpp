#include "mcp/MCPIndexCache.h"

#include "core/vault/Vault.h"
#include "core/vault/VaultBoundary.h"
#include "core/vault/VaultWatcher.h"
#include "mcp/ParallelPieces.h"
#include "platform/fswatch/LocalFileSystems.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>
#include <vector>

#include <dirent.h>

namespace mirvo {

struct MCPIndexCache::Vault
{
    std::unique_ptr<VaultWatcher> watcher;
    // Set by the watcher: something below the root changed, or events were lost.
    bool changed = false;
    // The watcher saw the whole vault when it started.
    bool complete = false;
    // The mount table the watcher started under.
    QByteArray mounts;
    std::optional<VaultIndex> index;
    quint64 build = 0;
    // The index was built before any watcher looked at the vault.
    bool unwatched = false;
};

namespace {

// Asking each note whether it is a link takes a system call; for more notes than this the calls
// are shared among threads.
constexpr qsizetype kLinkChecksAloneUpTo = 2000;
// The same for listing more folders than this.
constexpr qsizetype kListingsAloneUpTo = 16;

// The notes whose name in their folder may be a symbolic link: the folder's listing tells the
// type of each name without a system call per note, which for a vault of thousands of notes costs
// more than the listings. A name listed as a plain file or folder is none; any other type, a name
// the listing lacks, or a folder that cannot be listed leaves the note to be asked about alone.
std::vector<char> possibleLinks(const QList<NoteEntryPtr> &entries)
{
    std::vector<char> possible(size_t(entries.size()), 1);
    // The notes of each folder by their places in `entries`, and where their names begin.
    QHash<QString, std::vector<std::pair<qsizetype, qsizetype>>> byFolder;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString &path = entries.at(i)->note.url;
        const qsizetype slash = path.lastIndexOf(u'/');
        if (slash >= 0)
            byFolder[path.left(slash + 1)].emplace_back(i, slash + 1);
    }
    const QList<QString> folders = byFolder.keys();
    ParallelPieces::ranges(folders.size(), kListingsAloneUpTo, [&](qsizetype begin, qsizetype end) {
        for (qsizetype f = begin; f < end; ++f) {
            QSet<QByteArray> plain;
            if (DIR *dir = ::opendir(QFile::encodeName(folders.at(f)).constData())) {
                while (const dirent *e = ::readdir(dir)) {
                    if (e->d_type == DT_REG || e->d_type == DT_DIR)
                        plain.insert(QByteArray(e->d_name));
                }
                ::closedir(dir);
            }
            for (const auto &[i, name] : *byFolder.constFind(folders.at(f))) {
                const QString &path = entries.at(i)->note.url;
                possible[size_t(i)] = plain.contains(QFile::encodeName(path.sliced(name))) ? 0 : 1;
            }
        }
    });
    return possible;
}

// The vault's index without the notes whose link leads out of the vault, their tasks, event
// notes and tag files. Where a link leads is asked again at every build, never judged by the
// note's date: a link turned to another file of the same date looks unchanged to the build. The
// tag counts (mentions, hashtags) still include them; no tool shows those.
VaultIndex insideOnly(const QString &root, VaultIndex index)
{
    const VaultBoundary boundary(root);
    const qsizetype n = index.entries.size();
    std::vector<char> out = possibleLinks(index.entries);
    std::vector<qsizetype> asked;
    for (qsizetype i = 0; i < n; ++i) {
        if (out[size_t(i)])
            asked.push_back(i);
    }
    ParallelPieces::ranges(
        qsizetype(asked.size()), kLinkChecksAloneUpTo, [&](qsizetype begin, qsizetype end) {
            for (qsizetype a = begin; a < end; ++a) {
                const qsizetype i = asked[size_t(a)];
                out[size_t(i)] = boundary.holdsListed(index.entries.at(i)->note.url) ? 0 : 1;
            }
        });
    if (std::find(out.cbegin(), out.cend(), 1) == out.cend())
        return index;

    QSet<QString> outside;
    QList<NoteEntryPtr> inside;
    for (qsizetype i = 0; i < n; ++i) {
        if (out[size_t(i)])
            outside.insert(index.entries.at(i)->note.url);
        else
            inside.append(index.entries.at(i));
    }
    // A note's tasks stand in its file, so they go with it.
    index.entries = std::move(inside);
    index.eventNotes.removeIf([&](const auto &entry) { return outside.contains(entry.value()); });
    for (auto it = index.tagFiles.begin(); it != index.tagFiles.end();) {
        it->subtract(outside);
        it = it->isEmpty() ? index.tagFiles.erase(it) : std::next(it);
    }
    return index;
}

} // namespace

MCPIndexCache::MCPIndexCache() = default;
MCPIndexCache::~MCPIndexCache() = default;

MCPIndexCache &MCPIndexCache::shared()
{
    static MCPIndexCache cache;
    // The watchers are Qt objects: they must go while the application object still stands, not
    // with the program's static objects.
    static const bool registered = [] {
        qAddPostRoutine([] { cache.m_vaults.clear(); });
        return true;
    }();
    Q_UNUSED(registered);
    return cache;
}

VaultIndex MCPIndexCache::index(const QString &root)
{
    std::shared_ptr<Vault> &slot = m_vaults[root];
    if (!slot)
        slot = std::make_shared<Vault>();
    Vault &vault = *slot;

    // Changes completed before this call are in the kernel's queue by now; reading it here is
    // what makes the comparison with the last build exact.
    if (vault.watcher)
        vault.watcher->deliverPending();
    if (vault.index && vault.watcher && vault.watcher->isActive() && vault.complete && !vault.changed
        && platform::mountTable() == vault.mounts) {
        m_lastAnswer = Answer::reused;
        m_lastBuild = vault.build;
        return *vault.index;
    }

    if (!vault.index) {
        // The first build answers at once: the watcher that lets later calls reuse it is started
        // when the server has a moment with nothing to do (settle()).
        vault.index = insideOnly(root, mirvo::Vault(root).buildIndex());
        vault.unwatched = true;
        vault.build = ++m_builds;
    } else {
        // A fresh watcher for every full check: it watches whatever folders exist now (one that
        // could not be watched before may be watchable now), and it starts before the build, so
        // a change during the build is seen by the next call.
        watch(root, slot);
        adopt(vault, insideOnly(root, mirvo::Vault(root).buildIndex()));
    }
    m_lastAnswer = Answer::built;
    m_lastBuild = vault.build;
    return *vault.index;
}

void MCPIndexCache::settle()
{
    for (auto it = m_vaults.cbegin(); it != m_vaults.cend(); ++it) {
        Vault &vault = *it.value();
        if (!vault.unwatched)
            continue;
        // Whatever changed between the first build and the watcher's start is found by this
        // check; what changes later, the watcher reports.
        watch(it.key(), it.value());
        adopt(vault, insideOnly(it.key(), mirvo::Vault(it.key()).buildIndex()));
    }
}

void MCPIndexCache::watch(const QString &root, const std::shared_ptr<Vault> &slot)
{
    Vault &vault = *slot;
    vault.watcher.reset();
    vault.changed = false;
    vault.complete = false;
    vault.unwatched = false;
    // The watcher's objects need the application object of the thread; a local file system is
    // needed for the kernel to see every change.
    vault.mounts = platform::mountTable();
    if (QCoreApplication::instance() && platform::isOnLocalFileSystems(root, vault.mounts)) {
        std::weak_ptr<Vault> weak = slot;
        vault.watcher = std::make_unique<VaultWatcher>(root, [weak](const QList<VaultWatcher::Change> &) {
            // Any change at all: whether it touched a note is for the full check to find out.
            if (const auto v = weak.lock())
                v->changed = true;
        });
        vault.complete = vault.watcher->isActive() && !vault.watcher->sawSymbolicLinks();
    }
}

void MCPIndexCache::adopt(Vault &vault, VaultIndex built)
{
    // A note with a second name elsewhere can be written through that one unseen.
    if (vault.complete) {
        vault.complete = std::none_of(built.entries.cbegin(), built.entries.cend(),
            [](const NoteEntryPtr &entry) { return platform::hasOtherNames(entry->note.url); });
    }
    // An index equal to the last keeps its number: answers made from that one still hold.
    if (vault.index && *vault.index == built)
        return;
    vault.index = std::move(built);
    vault.build = ++m_builds;
}

} // namespace mirvo
