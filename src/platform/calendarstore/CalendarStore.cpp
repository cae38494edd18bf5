#include "platform/calendarstore/CalendarStore.h"

#include "platform/calendarstore/CalendarStoreEntries.h"
#include "platform/calendarstore/ChangeJournal.h"
#include "platform/calendarstore/Ical.h"
#include "platform/calendarstore/LocalTime.h"
#include "platform/calendarstore/SeriesFile.h"
#include "platform/calendarstore/StoreAccess.h"
#include "platform/calendarstore/StoreWatcher.h"
#include "platform/io/AtomicWrite.h"
#include "platform/paths/Paths.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace mirvo::platform {

namespace {
struct DirCloser
{
    void operator()(DIR *d) const { closedir(d); }
};
using DirPtr = std::unique_ptr<DIR, DirCloser>;

struct Listed
{
    QByteArray name;
    bool isDir = false;
    bool isFile = false;
    // There, but what it is cannot be told: a link to nothing (a folder on a disk that is not
    // mounted) or a loop of links.
    bool broken = false;
    struct stat st = {};
};

// Hands the visible entries of a folder (no dot files) to `take` in the order the file system
// gives them, until it returns false; false when the folder cannot be listed. Only .ics files are
// stat'ed when withTimes is set; others are told apart by the directory entry's type where the
// file system gives it.
template<typename Take> bool eachEntry(const QByteArray &path, bool withTimes, Take take)
{
    DirPtr dir(opendir(path.constData()));
    if (!dir)
        return false;
    const int fd = dirfd(dir.get());
    Listed l;
    while (dirent *e = readdir(dir.get())) {
        if (e->d_name[0] == '.')
            continue;
        l.name = QByteArray(e->d_name);
        l.isDir = l.isFile = l.broken = false;
        const bool ics = l.name.endsWith(".ics");
        if ((withTimes && ics) || e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
            if (fstatat(fd, e->d_name, &l.st, 0) != 0) {
                // Removed since the listing (no entry any more), or a link that leads nowhere.
                if (fstatat(fd, e->d_name, &l.st, AT_SYMLINK_NOFOLLOW) != 0)
                    continue;
                l.broken = true;
            } else {
                l.isDir = S_ISDIR(l.st.st_mode);
                l.isFile = S_ISREG(l.st.st_mode);
            }
        } else {
            l.isDir = e->d_type == DT_DIR;
            l.isFile = e->d_type == DT_REG;
        }
        if (!take(l))
            break;
    }
    return true;
}

bool byName(const Listed &a, const Listed &b)
{
    return a.name < b.name;
}

// The visible entries of a folder, sorted by name; no value when the folder cannot be listed.
std::optional<std::vector<Listed>> listFolder(const QByteArray &path)
{
    std::vector<Listed> out;
    if (!eachEntry(path, false, [&out](const Listed &l) {
            out.push_back(l);
            return true;
        }))
        return std::nullopt;
    std::sort(out.begin(), out.end(), byName);
    return out;
}

bool isCalendarItem(const Listed &l)
{
    return ((l.isFile || l.broken) && l.name.endsWith(".ics")) || l.name == "displayname"
        || l.name == "color";
}

// What a folder directly under the root is: a calendar (it holds an event file or a calendar's
// name or colour), or an account whose folders (and what may be folders) are returned by name.
// No value when it cannot be listed.
std::optional<std::pair<bool, std::vector<Listed>>> lookInto(const QByteArray &path)
{
    std::pair<bool, std::vector<Listed>> out { false, {} };
    if (!eachEntry(path, false, [&out](const Listed &l) {
            if (isCalendarItem(l)) {
                out.first = true;
                return false;
            }
            if (l.isDir || l.broken)
                out.second.push_back(l);
            return true;
        }))
        return std::nullopt;
    if (out.first)
        out.second.clear();
    std::sort(out.second.begin(), out.second.end(), byName);
    return out;
}

bool folderOpens(const QByteArray &path)
{
    return DirPtr(opendir(path.constData())) != nullptr;
}

bool exists(const QString &path)
{
    return ::access(QFile::encodeName(path).constData(), F_OK) == 0;
}

QString firstLine(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readLine(4096)).trimmed();
}

// Whether bytes that gave no event may still hold one: only a file that reads as iCalendar and
// has no VEVENT at all (tasks, journal entries) surely holds none.
bool mayHoldEvents(const QByteArray &bytes)
{
    const IcalComponentPtr calendar = Ical::parseCalendar(bytes);
    return !calendar || icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT);
}

} // namespace

CalendarStore::CalendarStore(QObject *parent)
    : CalendarStore(Paths::calendarRoot(), parent)
{ }

CalendarStore::CalendarStore(const QString &root, QObject *parent)
    : QObject(parent)
    , m_root(QDir::cleanPath(QDir(root).absolutePath()))
    , m_cacheFile(Paths::configDir() + QStringLiteral("/calendar.cache"))
    , m_journal(std::make_unique<ChangeJournal>())
    , m_watcher(new StoreWatcher(this))
{
    connect(m_watcher, &StoreWatcher::changed, this, &CalendarStore::announce);
}

CalendarStore::~CalendarStore() = default;

void CalendarStore::setNotificationDelay(int msecs)
{
    m_watcher->setDebounce(msecs);
}

void CalendarStore::announce()
{
    // A query between the change and this moment may have taken it in already; it left the mark.
    refresh();
    emit changed();
    if (std::exchange(m_outsideChange, false))
        emit changedOutside();
}

CalendarStore::Access CalendarStore::access()
{
    refresh();
    return m_access;
}

CalendarStore::Access CalendarStore::checkRoot()
{
    // Asked before every query: a folder that can be listed, entered and written is granted in one
    // look-up, and only anything else is looked at closer.
    const QByteArray root = QFile::encodeName(m_root);
    if (::access((root + "/.").constData(), R_OK | W_OK | X_OK) == 0)
        return Access::Granted;
    struct stat st;
    if (::stat(root.constData(), &st) != 0) {
        if (StoreAccess::wasUsed(m_root))
            return Access::Missing;
        if (!QDir().mkpath(m_root))
            return Access::Unreadable;
        createDefaultCalendar();
        return Access::Granted;
    }
    if (!S_ISDIR(st.st_mode) || ::access(root.constData(), R_OK | W_OK | X_OK) != 0)
        return Access::Unreadable;
    return Access::Granted;
}

void CalendarStore::createDefaultCalendar()
{
    const QString dir = m_root + QStringLiteral("/Lokal/mirvo");
    if (!QDir().mkpath(dir))
        return;
    AtomicWrite::write(dir + QStringLiteral("/displayname"), "Mirvo");
    StoreAccess::recordUse(m_root);
    m_rootRecorded = true;
}

bool CalendarStore::scanCalendars()
{
    std::vector<Folder> folders;
    QList<UnreadableItem> unlistable;
    auto add
        = [&](const QString &identifier, const QString &path, const QString &account, const QString &name) {
              Folder f;
              f.path = path;
              f.encodedPath = QFile::encodeName(path);
              f.info.identifier = identifier;
              f.info.accountTitle = account;
              const QString displayName = path + QStringLiteral("/displayname");
              f.info.title = exists(displayName) ? firstLine(displayName) : QString();
              if (f.info.title.isEmpty())
                  f.info.title = name;
              if (const QString color = path + QStringLiteral("/color"); exists(color))
                  f.info.color = firstLine(color);
              // A dot file is not listed, so look for ".readonly" directly.
              f.info.writable = ::access(f.encodedPath.constData(), W_OK) == 0
                  && ::access((f.encodedPath + "/.readonly").constData(), F_OK) != 0;
              folders.push_back(std::move(f));
          };
    // A folder that cannot be listed may be a calendar or an account full of them: what it holds
    // is unknown, never absent.
    const QByteArray root = QFile::encodeName(m_root);
    const std::optional<std::vector<Listed>> tops = listFolder(root);
    if (!tops)
        return false;
    for (const Listed &top : *tops) {
        if (!top.isDir && !top.broken)
            continue;
        const QString topName = QFile::decodeName(top.name);
        const QString topPath = m_root + u'/' + topName;
        const auto inside = top.isDir ? lookInto(root + '/' + top.name) : std::nullopt;
        if (!inside) {
            unlistable.append({ UnreadableItem::Kind::Folder, topPath });
            continue;
        }
        if (inside->first) {
            add(topName, topPath, QStringLiteral("Lokal"), topName);
            continue;
        }
        for (const Listed &sub : inside->second) {
            const QString subName = QFile::decodeName(sub.name);
            const QString subPath = topPath + u'/' + subName;
            if (sub.isDir && folderOpens(root + '/' + top.name + '/' + sub.name))
                add(topName + u'/' + subName, subPath, topName, subName);
            else
                unlistable.append({ UnreadableItem::Kind::Folder, subPath });
        }
    }
    std::sort(folders.begin(), folders.end(),
        [](const Folder &a, const Folder &b) { return a.info.identifier < b.info.identifier; });
    m_folders = std::move(folders);
    m_unlistable = std::move(unlistable);
    return true;
}

void CalendarStore::refresh()
{
    const Access before = m_access;
    m_access = checkRoot();
    const bool journalled = m_journal->changedSinceLastCheck();
    const bool ownChangesLost = !ownChangesStand();
    const bool changed = journalled || ownChangesLost || std::exchange(m_rescan, false);
    // An own write that could not be taken in is read again, but it is no one else's change; and
    // the first look finds the store as it is, not changed.
    if (m_looked && (journalled || ownChangesLost || m_access != before))
        m_outsideChange = true;
    m_looked = true;
    // Nothing happened in any folder since the last scan: the cache is the store. What could not
    // be read is looked at every time, as a link's far end or a mount changes unseen.
    if (m_access == Access::Granted && before == Access::Granted && !changed && m_unreadable.isEmpty())
        return;
    if (m_access == Access::Granted) {
        if (!scanCalendars()) {
            m_access = Access::Unreadable;
        } else if (m_folders.empty() && m_unlistable.isEmpty()) {
            if (StoreAccess::wasUsed(m_root)) {
                m_access = Access::Emptied;
            } else {
                createDefaultCalendar();
                scanCalendars();
            }
        }
    }
    if (m_access != Access::Granted) {
        m_unlistable.clear();
        m_unreadable.clear();
        m_folders.clear();
        m_files.clear();
        m_byPath.clear();
        m_byEncodedPath.clear();
        m_byUid.clear();
        m_uidClashes.clear();
        m_watcher->setPaths(QDir(m_root).exists() ? QStringList { m_root } : QStringList {});
        return;
    }
    if (!m_rootRecorded) {
        StoreAccess::recordUse(m_root);
        m_rootRecorded = true;
    }

    QList<QByteArray> folders { QFile::encodeName(m_root) };
    for (const Folder &f : m_folders) {
        const QByteArray parent = QFile::encodeName(QFileInfo(f.path).path());
        if (!folders.contains(parent))
            folders.append(parent);
        folders.append(f.encodedPath);
    }
    // Watched before the files are read, so a change during the scan shows at the next query.
    m_journal->watch(folders);

    // A process's first look at the files takes what an earlier one found out about them.
    if (m_files.empty())
        m_cached = loadCache();
    std::vector<FileEntry *> seen;
    QList<UnreadableItem> unreadable = m_unlistable;
    bool reparsed = false;
    for (std::size_t i = 0; i < m_folders.size(); ++i)
        reparsed |= scanFiles(m_folders[i], seen, unreadable);
    // Summaries of files that are gone or changed make the cache stale too.
    if (!m_cached.isEmpty() && m_cachedTaken != m_cached.size())
        m_cacheStale = true;
    m_cached.clear();
    m_cachedTaken = 0;
    std::sort(unreadable.begin(), unreadable.end(),
        [](const UnreadableItem &a, const UnreadableItem &b) { return a.path < b.path; });
    m_unreadable = std::move(unreadable);
    // Keep the entries in the order just seen; entries of vanished files go.
    bool same = seen.size() == m_files.size();
    for (std::size_t i = 0; same && i < seen.size(); ++i)
        same = m_files[i].get() == seen[i];
    if (!same) {
        QHash<FileEntry *, std::size_t> index;
        for (std::size_t i = 0; i < m_files.size(); ++i)
            index.insert(m_files[i].get(), i);
        std::vector<std::unique_ptr<FileEntry>> next;
        next.reserve(seen.size());
        for (FileEntry *e : seen) {
            auto it = index.constFind(e);
            next.push_back(it != index.cend() ? std::move(m_files[*it]) : std::unique_ptr<FileEntry>(e));
        }
        // What is left are the files that went.
        if (std::any_of(m_files.begin(), m_files.end(), [](const auto &e) { return e && !e->unreadable; }))
            m_cacheStale = true;
        m_files = std::move(next);
    }
    if (!same || reparsed) {
        m_byPath.clear();
        m_byEncodedPath.clear();
        m_byUid.clear();
        for (const auto &e : m_files) {
            m_byPath.insert(e->path, e.get());
            m_byEncodedPath.insert(e->encodedPath, e.get());
            if (!e->summary.uid.isEmpty())
                m_byUid[e->summary.uid].append(e.get());
        }
        m_uidClashes.clear();
        for (const QList<FileEntry *> &files : std::as_const(m_byUid))
            appendClashes(files);
        sortClashes();
    }
    if (std::exchange(m_cacheStale, false))
        saveCache();

    QStringList watched { m_root };
    for (const Folder &f : m_folders) {
        const QString parent = QFileInfo(f.path).path();
        if (parent != m_root && !watched.contains(parent))
            watched.append(parent);
        watched.append(f.path);
    }
    m_watcher->setPaths(watched);
}

bool CalendarStore::scanFiles(
    const Folder &folder, std::vector<FileEntry *> &seen, QList<UnreadableItem> &unreadable)
{
    bool reparsed = false;
    const std::size_t folderIndex = std::size_t(&folder - m_folders.data());
    struct Item
    {
        QByteArray name;
        bool isFile = false;
        FileStamp stamp;
    };
    std::vector<Item> items;
    items.reserve(m_files.size());
    const bool listed = eachEntry(folder.encodedPath, true, [&items](const Listed &l) {
        // An item that is not a file (a folder, a link to nothing) is kept as an unreadable one.
        if (l.name.endsWith(".ics") && (l.isFile || l.isDir || l.broken))
            items.push_back({ l.name, l.isFile, FileStamp::of(l.st) });
        return true;
    });
    if (!listed) {
        unreadable.append({ UnreadableItem::Kind::Folder, folder.path });
        return false;
    }
    std::sort(items.begin(), items.end(), [](const Item &a, const Item &b) { return a.name < b.name; });
    const qsizetype rootLength = QFile::encodeName(m_root).size() + 1;
    for (const Item &l : items) {
        const QByteArray encodedPath = folder.encodedPath + '/' + l.name;
        FileEntry *e = m_byEncodedPath.value(encodedPath);
        const FileStamp &stamp = l.stamp;
        if (e && !e->unreadable && e->stamp == stamp) {
            e->folder = folderIndex;
            seen.push_back(e);
            continue;
        }
        const bool wasReadable = e && !e->unreadable;
        if (!e) {
            e = new FileEntry;
            e->fileName = QFile::decodeName(l.name);
            e->path = folder.path + u'/' + e->fileName;
            e->encodedPath = encodedPath;
            e->folder = folderIndex;
            // Only a summary of the file exactly as it is now stands in for reading it.
            const auto cached = m_cached.constFind(encodedPath.mid(rootLength));
            if (cached != m_cached.cend() && l.isFile && cached->stamp == stamp) {
                ++m_cachedTaken;
                e->stamp = stamp;
                e->summary = cached->summary;
                e->parked = true;
                seen.push_back(e);
                continue;
            }
        }
        e->folder = folderIndex;
        e->stamp = stamp;
        readEntry(*e, l.isFile);
        if (e->unreadable)
            unreadable.append({ UnreadableItem::Kind::File, e->path });
        if (!e->unreadable || wasReadable)
            m_cacheStale = true;
        reparsed = true;
        seen.push_back(e);
    }
    return reparsed;
}

void CalendarStore::readEntry(FileEntry &e, bool isFile)
{
    e.series.reset();
    e.parked = false;
    ++m_filesRead;
    QFile f(e.path);
    if (isFile && f.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = f.readAll();
        if (f.error() == QFileDevice::NoError)
            e.series = SeriesFile::parse(bytes, m_folders[e.folder].info.identifier, e.fileName);
        e.unreadable = f.error() != QFileDevice::NoError || (!e.series && mayHoldEvents(bytes));
    } else {
        e.unreadable = true;
    }
    e.summary = e.unreadable ? FileSummary {} : FileSummary::of(e.series.get());
}

const SeriesFile *CalendarStore::seriesOf(FileEntry *entry)
{
    if (!entry->parked)
        return entry->series.get();
    FileSummary before = entry->summary;
    readEntry(*entry, true);
    // Changed since the folder was listed: the next query sees the new status and looks again;
    // until then the entry is what was just read.
    if (entry->summary.uid != before.uid) {
        std::swap(entry->summary, before);
        unindexUid(entry);
        std::swap(entry->summary, before);
        indexUid(entry);
    }
    if (entry->unreadable) {
        const UnreadableItem item { UnreadableItem::Kind::File, entry->path };
        m_unreadable.insert(
            std::upper_bound(m_unreadable.begin(), m_unreadable.end(), item,
                [](const UnreadableItem &a, const UnreadableItem &b) { return a.path < b.path; }),
            item);
    }
    return entry->series.get();
}

void CalendarStore::appendClashes(const QList<FileEntry *> &files)
{
    // One UID in two calendars is one invitation in both; in two files of one calendar it is a
    // fault of whatever wrote them, and a marker naming the UID finds only the first.
    for (qsizetype i = 0; files.size() > 1 && i < files.size(); ++i) {
        if (i > 0 && files[i - 1]->folder == files[i]->folder)
            continue;
        std::vector<FileEntry *> clash { files[i] };
        for (qsizetype j = i + 1; j < files.size() && files[j]->folder == files[i]->folder; ++j)
            clash.push_back(files[j]);
        if (clash.size() > 1)
            m_uidClashes.push_back(std::move(clash));
    }
}

void CalendarStore::sortClashes()
{
    // In the order of the files, not of the hash, so the warnings read the same on every run.
    std::sort(m_uidClashes.begin(), m_uidClashes.end(),
        [](const auto &a, const auto &b) { return a.front()->path < b.front()->path; });
}

QList<CalendarInfo> CalendarStore::calendars()
{
    refresh();
    QList<CalendarInfo> out;
    for (const Folder &f : m_folders)
        out.append(f.info);
    return out;
}

std::optional<CalendarInfo> CalendarStore::calendar(const QString &identifier)
{
    refresh();
    if (const Folder *f = folderFor(identifier))
        return f->info;
    return std::nullopt;
}

QList<UnreadableItem> CalendarStore::unreadable()
{
    refresh();
    return m_unreadable;
}

const CalendarStore::Folder *CalendarStore::folderFor(const QString &calendarIdentifier) const
{
    for (const Folder &f : m_folders)
        if (f.info.identifier == calendarIdentifier)
            return &f;
    return nullptr;
}

QList<CalendarEvent> CalendarStore::events(
    const QDateTime &from, const QDateTime &to, const QStringList &calendarIdentifiers)
{
    refresh();
    QList<CalendarEvent> out;
    std::vector<bool> wanted(m_folders.size(), calendarIdentifiers.isEmpty());
    for (std::size_t i = 0; i < m_folders.size(); ++i)
        if (calendarIdentifiers.contains(m_folders[i].info.identifier))
            wanted[i] = true;
    const QTimeZone zone = LocalTime::systemZone();
    const qint64 fromUtc = from.toSecsSinceEpoch();
    const qint64 toUtc = to.toSecsSinceEpoch();
    m_warnings.clear();
    for (const auto &e : m_files) {
        // A file read in this process is summed up as well: a query about a few minutes (is there
        // a block already?) then costs a comparison per file, not an expansion of each, which made
        // a pass writing many blocks grow with their square.
        if (!wanted[e->folder] || !e->summary.reaches(fromUtc, toUtc))
            continue;
        const SeriesFile *series = seriesOf(e.get());
        if (!series)
            continue;
        series->collect(fromUtc, toUtc, zone, out);
        for (const QString &warning : series->warnings())
            m_warnings.append(
                { series->calendarIdentifier(), series->localIdentifier() + QStringLiteral(": ") + warning });
    }
    // Clashes need the UIDs only, which the cache knows.
    for (const std::vector<FileEntry *> &clash : m_uidClashes) {
        const FileEntry &first = *clash.front();
        if (!wanted[first.folder])
            continue;
        QStringList others;
        for (std::size_t i = 1; i < clash.size(); ++i)
            others << clash[i]->fileName;
        const QString &calendar = m_folders[first.folder].info.identifier;
        m_warnings.append({ calendar,
            calendar + u'/' + first.fileName
                + QStringLiteral(": dieselbe UID „%1“ steht auch in %2 (in einem Kalender gehört jede UID "
                                 "zu genau einer Datei).")
                      .arg(first.summary.uid, others.join(QStringLiteral(", "))) });
    }
    return out;
}

QStringList CalendarStore::warnings(const QStringList &calendarIdentifiers) const
{
    QStringList out;
    for (const auto &[calendar, line] : m_warnings)
        if (calendarIdentifiers.isEmpty() || calendarIdentifiers.contains(calendar))
            out << line;
    return out;
}

QList<CalendarEvent> CalendarStore::eventsWithExternalIdentifier(const QString &uid)
{
    refresh();
    QList<CalendarEvent> out;
    const QList<FileEntry *> files = m_byUid.value(uid);
    for (FileEntry *e : files) {
        const SeriesFile *series = seriesOf(e);
        if (series && series->uid() == uid)
            if (auto first = series->first(LocalTime::systemZone()))
                out.append(*first);
    }
    return out;
}

std::optional<CalendarEvent> CalendarStore::event(const QString &localIdentifier)
{
    refresh();
    FileEntry *e = entryFor(localIdentifier);
    const SeriesFile *series = e ? seriesOf(e) : nullptr;
    if (!series)
        return std::nullopt;
    return series->first(LocalTime::systemZone());
}

CalendarStore::FileEntry *CalendarStore::entryFor(const QString &localIdentifier)
{
    // Only files found by the scan count, so an identifier can never reach outside the store.
    return m_byPath.value(m_root + u'/' + localIdentifier);
}

} // namespace mirvo::platform
