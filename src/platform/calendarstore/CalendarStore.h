#pragma once

#include "platform/calendarstore/CalendarEvent.h"
#include "platform/calendarstore/CalendarInfo.h"
#include "platform/calendarstore/CalendarSpan.h"
#include "platform/calendarstore/CalendarStoreError.h"
#include "platform/calendarstore/UnreadableItem.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace mirvo::platform {

class ChangeJournal;
class SeriesFile;
class StoreWatcher;

// The user's calendars: a vdir folder of iCalendar files (one folder per calendar, one .ics file per
// event series), shared with khal, vdirsyncer and other programs. Parsed files are kept in memory
// and re-read when their modification or status-change time, size or inode changes. What each file
// holds in brief (its UID, the span of time its occurrences lie in, whether it has warnings) is
// also kept between processes, in a cache file in the configuration folder: a file whose status
// there is exactly its status on disk is read only when a query reaches into its span or asks
// for its contents; every other file is read as before. Not thread-safe: one thread at a time.
class CalendarStore : public QObject
{
    Q_OBJECT
public:
    enum class Access {
        Granted,
        Missing, // the root was used before and is gone (unmounted, deleted)
        Unreadable, // the root is not a readable and writable folder
        Emptied, // the root was used before and holds no calendar any more
    };

    // The root from platform::Paths (MIRVO_CALENDAR_DIR, else the data folder).
    explicit CalendarStore(QObject *parent = nullptr);
    explicit CalendarStore(const QString &root, QObject *parent = nullptr);
    ~CalendarStore() override;

    QString root() const { return m_root; }

    // Checks the root. A root never used before is created, with the calendar "Mirvo" in
    // "Lokal/mirvo" when it holds no calendar, and recorded as used.
    Access access();
    bool hasAccess() { return access() == Access::Granted; }

    // Every calendar, ordered by identifier. Empty without access.
    QList<CalendarInfo> calendars();
    std::optional<CalendarInfo> calendar(const QString &identifier);
    // The folders that could not be listed and the event files that could not be read, by path.
    // An event that is not found may be in one of them: it is unknown then, not deleted. Empty
    // without access.
    QList<UnreadableItem> unreadable();

    // Events and occurrences overlapping [from, to), calendar by calendar, file by file, each file's
    // occurrences by start. Empty calendar list: all calendars.
    QList<CalendarEvent> events(
        const QDateTime &from, const QDateTime &to, const QStringList &calendarIdentifiers = {});
    // What the last events() query could not show as the files have it, one German line each that
    // begins with the file's local identifier: a repetition rule left unexpanded (or expanded only
    // in part), a file holding events of several UIDs, a UID in two files of one calendar. Empty
    // calendar list: those of every calendar the query asked for.
    QStringList warnings(const QStringList &calendarIdentifiers = {}) const;
    // The events (a series' first occurrence) whose UID is the identifier, in calendar order.
    QList<CalendarEvent> eventsWithExternalIdentifier(const QString &uid);
    // The event (a series' first occurrence) of a local identifier "<calendar>/<file>".
    std::optional<CalendarEvent> event(const QString &localIdentifier);

    // Creates (empty local identifier) or changes an event, and updates its identifiers. For an
    // occurrence of a series, ThisEvent writes an override and FutureEvents ends the series before
    // it and starts a new one (new UID, new file) unless it is the first occurrence. Throws
    // CalendarStoreError.
    void save(CalendarEvent &event, CalendarSpan span);
    // Removes an event, one occurrence (an EXDATE) or an occurrence and all later ones. Throws
    // CalendarStoreError.
    void remove(const CalendarEvent &event, CalendarSpan span);

    // Quiet time of the change notification (tests shorten it).
    void setNotificationDelay(int msecs);

    // Event files this store has read and parsed since it was made (the rest of the files it
    // knows came from the cache and were not needed yet).
    int filesRead() const { return m_filesRead; }

signals:
    // The store's folders changed, by another program or by this one; once per burst.
    void changed();
    // Right after changed(), when the burst held a change that is not the store's own: a file
    // another program wrote, replaced or removed, a calendar folder that came or went. The
    // store's own writes are told by the files themselves (each written file still has the status
    // the store left it with), never by the time they were made.
    void changedOutside();

private:
    struct CachedFile;
    struct FileEntry;
    struct FileStamp;
    struct FileSummary;
    struct Folder;

    void refresh();
    // Answers the watcher: looks at the folders and says what the burst held.
    void announce();
    Access checkRoot();
    void createDefaultCalendar();
    // False when the root cannot be listed.
    bool scanCalendars();
    // True when a file was read (again). Adds the files it could not read.
    bool scanFiles(const Folder &folder, std::vector<FileEntry *> &seen, QList<UnreadableItem> &unreadable);
    // Reads and parses the file of an entry (isFile: it is a regular file) and sums it up.
    void readEntry(FileEntry &entry, bool isFile);
    // The parsed file of an entry, read now when the cache stood in for it; null when it holds no
    // event or cannot be read (it is added to the unreadable ones then).
    const SeriesFile *seriesOf(FileEntry *entry);
    // The summaries of the cache file, by path below the root as the file system names it; empty
    // when there is none or it cannot be trusted (damaged, of another make or version, of another
    // root).
    QHash<QByteArray, CachedFile> loadCache() const;
    // Writes every readable file's summary; a cache that cannot be written is left as it is.
    void saveCache() const;
    FileEntry *entryFor(const QString &localIdentifier);
    const Folder *folderFor(const QString &calendarIdentifier) const;
    void requireAccess();
    void writeFile(std::size_t folder, const QString &fileName, const QByteArray &bytes);
    void removeFile(FileEntry *entry);
    QString newFileName(const Folder &folder, const QString &uid) const;
    // The store's own write of a file, taken into the entries as written.
    void takeIn(std::size_t folder, const QString &fileName, const QByteArray &bytes);
    // Whether the files the store wrote or removed since the last query are still as it left them.
    bool ownChangesStand();
    void indexUid(FileEntry *entry);
    void unindexUid(FileEntry *entry);
    // The clashes of one UID looked at again after its files changed.
    void relinkClashes(const QString &uid);
    void appendClashes(const QList<FileEntry *> &files);
    void sortClashes();

    QString m_root;
    Access m_access = Access::Unreadable;
    std::vector<Folder> m_folders;
    QList<UnreadableItem> m_unlistable; // folders the last calendar scan could not list
    QList<UnreadableItem> m_unreadable; // those and the files the last scan could not read
    std::vector<std::unique_ptr<FileEntry>> m_files; // in calendar, then file-name order
    QHash<QString, FileEntry *> m_byPath;
    QHash<QByteArray, FileEntry *> m_byEncodedPath; // the same, as the file system names them
    QHash<QString, QList<FileEntry *>> m_byUid;
    std::vector<std::vector<FileEntry *>> m_uidClashes; // files of one calendar with the same UID
    QList<std::pair<QString, QString>> m_warnings; // the calendar's identifier, the line
    // The files the store wrote (their status) or removed (none) since the last query, by path as
    // the file system names them.
    QHash<QByteArray, std::optional<FileStamp>> m_ownChanges;
    bool m_rescan = false; // an own write could not be taken in
    // A look at the folders found a change not its own since the last announcement.
    bool m_outsideChange = false;
    bool m_looked = false; // the folders were looked at once
    bool m_rootRecorded = false;
    QString m_cacheFile;
    QHash<QByteArray, CachedFile> m_cached; // while the first scan takes from it
    qsizetype m_cachedTaken = 0;
    // The files' summaries differ from the cache file's: files were read, changed or went.
    bool m_cacheStale = false;
    int m_filesRead = 0;
    std::unique_ptr<ChangeJournal> m_journal;
    StoreWatcher *m_watcher;
};

} // namespace mirvo::platform
