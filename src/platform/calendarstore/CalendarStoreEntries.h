#pragma once

#include "platform/calendarstore/CalendarInfo.h"
#include "platform/calendarstore/CalendarStore.h"
#include "platform/calendarstore/SeriesFile.h"

#include <QString>

#include <memory>

namespace mirvo::platform {

// What the store keeps per calendar folder and per .ics file between scans.
struct CalendarStore::Folder
{
    CalendarInfo info;
    QString path;
    QByteArray encodedPath;
};

struct CalendarStore::FileEntry
{
    QString path;
    QByteArray encodedPath;
    QString fileName;
    std::size_t folder = 0; // index into m_folders
    qint64 mtimeNs = 0;
    qint64 ctimeNs = 0;
    qint64 size = 0;
    quint64 inode = 0;
    std::unique_ptr<SeriesFile> series; // null when the file holds no event or was not read
    bool unreadable = false; // could not be read as events: it may hold some
};

} // namespace mirvo::platform
