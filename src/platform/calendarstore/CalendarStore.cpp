#include "platform/calendarstore/CalendarStore.h"

#include "platform/calendarstore/CalendarStoreEntries.h"
#include "platform/calendarstore/SeriesFile.h"
#include "platform/calendarstore/StoreAccess.h"
#include "platform/calendarstore/StoreWatcher.h"
#include "platform/paths/Paths.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mirvo::platform {

namespace {
struct DirCloser
{
    void operator()(DIR *d) const { closedir(d); }
};
using DirPtr = std::unique_ptr<DIR, DirCloser>;

struct Listed
{
    QString name;
    struct stat st;
};

// The visible entries of a folder (no dot files), sorted by name.
std::vector<Listed> listFolder(const QString &path)
{
    std::vector<Listed> out;
    DirPtr dir(opendir(QFile::encodeName(path).constData()));
    if (!dir)
        return out;
    const int fd = dirfd(dir.get());
    while (dirent *e = readdir(dir.get())) {
        if (e->d_name[0] == '.')
            continue;
        Listed l;
        if (fstatat(fd, e->d_name, &l.st, 0) != 0)
            continue;
        l.name = QFile::decodeName(e->d_name);
        out.push_back(std::move(l));
    }
    std::sort(out.begin(), out.end(), [](const Listed &a, const Listed &b) { return a.name < b.name; });
    return out;
}

QString firstLine(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readLine(4096)).trimmed();
}

bool isCalendarFolder(const std::vector<Listed> &entries)
{
    return std::any_of(entries.begin(), entries.end(), [](const Listed &l) {
        return (S_ISREG(l.st.st_mode) && l.name.endsWith(QLatin1String(".ics")))
            || l.name == QLatin1String("displayname") || l.name == QLatin1String("color");
    });
}

qint64 mtimeNs(const struct stat &st)
{
    return qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}
} // namespace

CalendarStore::CalendarStore(QObject *parent)
    : CalendarStore(Paths::calendarRoot(), parent)
{ }

CalendarStore::CalendarStore(const QString &root, QObject *parent)
    : QObject(parent)
    , m_root(QDir::cleanPath(QDir(root).absolutePath()))
    , m_watcher(new StoreWatcher(this))
{
    connect(m_watcher, &StoreWatcher::changed, this, &CalendarStore::changed);
}

CalendarStore::~CalendarStore() = default;

void CalendarStore::setNotificationDelay(int msecs)
{
    m_watcher->setDebounce(msecs);
}

CalendarStore::Access CalendarStore::access()
{
    refresh();
    return m_access;
}

CalendarStore::Access CalendarStore::checkRoot()
{
    struct stat st;
    const QByteArray root = QFile::encodeName(m_root);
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
    QSaveFile f(dir + QStringLiteral("/displayname"));
    if (f.open(QIODevice::WriteOnly) && f.write("Mirvo") == 5 && f.flush())
        f.commit();
    StoreAccess::recordUse(m_root);
    m_rootRecorded = true;
}

void CalendarStore::scanCalendars()
{
    std::vector<Folder> folders;
    auto add = [&](const QString &identifier, const QString &path, const QString &account,
                   const QString &name, const std::vector<Listed> &entries) {
        Folder f;
        f.path = path;
        f.info.identifier = identifier;
        f.info.accountTitle = account;
        const bool hasName = std::any_of(entries.begin(), entries.end(),
            [](const Listed &l) { return l.name == QLatin1String("displayname"); });
        const bool hasColor = std::any_of(
            entries.begin(), entries.end(), [](const Listed &l) { return l.name == QLatin1String("color"); });
        f.info.title = hasName ? firstLine(path + QStringLiteral("/displayname")) : QString();
        if (f.info.title.isEmpty())
            f.info.title = name;
        if (hasColor)
            f.info.color = firstLine(path + QStringLiteral("/color"));
        // A dot file is not listed, so look for ".readonly" directly.
        f.info.writable = ::access(QFile::encodeName(path).constData(), W_OK) == 0
            && !QFile::exists(path + QStringLiteral("/.readonly"));
        folders.push_back(std::move(f));
    };
    for (const Listed &top : listFolder(m_root)) {
        if (!S_ISDIR(top.st.st_mode))
            continue;
        const QString topPath = m_root + u'/' + top.name;
        const std::vector<Listed> entries = listFolder(topPath);
        if (isCalendarFolder(entries)) {
            add(top.name, topPath, QStringLiteral("Lokal"), top.name, entries);
            continue;
        }
        for (const Listed &sub : entries) {
            if (!S_ISDIR(sub.st.st_mode))
                continue;
            const QString subPath = topPath + u'/' + sub.name;
            add(top.name + u'/' + sub.name, subPath, top.name, sub.name, listFolder(subPath));
        }
    }
    std::sort(folders.begin(), folders.end(),
        [](const Folder &a, const Folder &b) { return a.info.identifier < b.info.identifier; });
    m_folders = std::move(folders);
}

void CalendarStore::refresh()
{
    m_access = checkRoot();
    if (m_access == Access::Granted) {
        scanCalendars();
        if (m_folders.empty()) {
            if (StoreAccess::wasUsed(m_root)) {
                m_access = Access::Emptied;
            } else {
                createDefaultCalendar();
                scanCalendars();
            }
        }
    }
    if (m_access != Access::Granted) {
        m_folders.clear();
        m_files.clear();
        m_byPath.clear();
        m_byUid.clear();
        m_watcher->setPaths(QDir(m_root).exists() ? QStringList { m_root } : QStringList {});
        return;
    }
    if (!m_rootRecorded) {
        StoreAccess::recordUse(m_root);
        m_rootRecorded = true;
    }

    std::vector<FileEntry *> seen;
    for (std::size_t i = 0; i < m_folders.size(); ++i)
        scanFiles(m_folders[i], seen);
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
        m_files = std::move(next);
    }
    m_byPath.clear();
    m_byUid.clear();
    for (const auto &e : m_files) {
        m_byPath.insert(e->path, e.get());
        if (e->series && !e->series->uid().isEmpty())
            m_byUid[e->series->uid()].append(e.get());
    }

    QStringList watched { m_root };
    for (const Folder &f : m_folders) {
        const QString parent = QFileInfo(f.path).path();
        if (parent != m_root && !watched.contains(parent))
            watched.append(parent);
        watched.append(f.path);
    }
    m_watcher->setPaths(watched);
}

void CalendarStore::scanFiles(const Folder &folder, std::vector<FileEntry *> &seen)
{
    const std::size_t folderIndex = std::size_t(&folder - m_folders.data());
    for (const Listed &l : listFolder(folder.path)) {
        if (!S_ISREG(l.st.st_mode) || !l.name.endsWith(QLatin1String(".ics")))
            continue;
        const QString path = folder.path + u'/' + l.name;
        FileEntry *e = m_byPath.value(path);
        if (e && e->mtimeNs == mtimeNs(l.st) && e->size == qint64(l.st.st_size)
            && e->inode == quint64(l.st.st_ino)) {
            e->folder = folderIndex;
            seen.push_back(e);
            continue;
        }
        if (!e) {
            e = new FileEntry;
            e->path = path;
            e->fileName = l.name;
        }
        e->folder = folderIndex;
        e->mtimeNs = mtimeNs(l.st);
        e->size = qint64(l.st.st_size);
        e->inode = quint64(l.st.st_ino);
        QFile f(path);
        e->series = f.open(QIODevice::ReadOnly)
            ? SeriesFile::parse(f.readAll(), folder.info.identifier, l.name)
            : nullptr;
        seen.push_back(e);
    }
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
    const qint64 fromUtc = from.toSecsSinceEpoch();
    const qint64 toUtc = to.toSecsSinceEpoch();
    for (const auto &e : m_files)
        if (e->series && wanted[e->folder])
            e->series->collect(fromUtc, toUtc, out);
    return out;
}

QList<CalendarEvent> CalendarStore::eventsWithExternalIdentifier(const QString &uid)
{
    refresh();
    QList<CalendarEvent> out;
    for (FileEntry *e : m_byUid.value(uid))
        if (auto first = e->series->first())
            out.append(*first);
    return out;
}

std::optional<CalendarEvent> CalendarStore::event(const QString &localIdentifier)
{
    refresh();
    FileEntry *e = entryFor(localIdentifier);
    if (!e || !e->series)
        return std::nullopt;
    return e->series->first();
}

CalendarStore::FileEntry *CalendarStore::entryFor(const QString &localIdentifier)
{
    // Only files found by the scan count, so an identifier can never reach outside the store.
    return m_byPath.value(m_root + u'/' + localIdentifier);
}

} // namespace mirvo::platform
