#pragma once

#include "platform/calendarstore/CalendarInfo.h"
#include "platform/calendarstore/CalendarStore.h"
#include "platform/calendarstore/SeriesFile.h"

#include <QString>

#include <memory>
#include <sys/stat.h>

namespace mirvo::platform {

// What the store keeps per calendar folder and per .ics file between scans.
struct CalendarStore::Folder
{
    CalendarInfo info;
    QString path;
    QByteArray encodedPath;
};

// What tells a file's versions apart without reading it: its modification and status-change times
// (the latter changes with the permissions too, so a file that can no longer be read is read
// again), size and inode.
struct CalendarStore::FileStamp
{
    qint64 mtimeNs = 0;
    qint64 ctimeNs = 0;
    qint64 size = 0;
    quint64 inode = 0;

    static FileStamp of(const struct stat &st)
    {
        return { qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec, qint64(st.st_size),
            quint64(st.st_ino) };
    }
    bool operator==(const FileStamp &) const = default;
};

// What a query needs to know of a file without reading it.
struct CalendarStore::FileSummary
{
    QString uid; // of the event or series shown; empty when it has none
    bool holdsEvents = false;
    SeriesFile::Reach reach;

    static FileSummary of(const SeriesFile *series)
    {
        return series ? FileSummary { series->uid(), true, series->reach() } : FileSummary {};
    }
    // Whether a query of [fromUtc, toUtc) must read the file. The reach was worked out in the zone
    // of the process that read the file, which may not be this one's (dates and floating times
    // are read in the system zone): two days either side cover any two zones' offsets.
    bool reaches(qint64 fromUtc, qint64 toUtc) const
    {
        constexpr qint64 kSlack = 2 * 86400;
        return holdsEvents
            && (reach.alwaysRead
                || (reach.firstUtc < toUtc + kSlack
                    && (reach.lastUtc == SeriesFile::Reach::kOpenEnd || reach.lastUtc > fromUtc - kSlack)));
    }
};

// A file's summary as the cache file has it, with the status the file had then.
struct CalendarStore::CachedFile
{
    FileStamp stamp;
    FileSummary summary;
};

struct CalendarStore::FileEntry
{
    QString path;
    QByteArray encodedPath;
    QString fileName;
    std::size_t folder = 0; // index into m_folders
    FileStamp stamp; // a modification time of -1 has the next scan read the file again
    std::unique_ptr<SeriesFile> series; // null when the file holds no event or was not read
    bool unreadable = false; // could not be read as events: it may hold some
    // Not read in this process: the cache's summary of the file as it is (same status) stands in.
    bool parked = false;
    FileSummary summary; // of the file read, or from the cache; empty when it is unreadable

    // The store's order: calendar by calendar, file names by their bytes.
    bool operator<(const FileEntry &other) const
    {
        return folder != other.folder ? folder < other.folder : encodedPath < other.encodedPath;
    }
};

} // namespace mirvo::platform
