#pragma once

#include <QString>

namespace mirvo::platform {

// A part of the store that is there but could not be read: a folder that could not be listed (a
// calendar, or an account holding calendars) or an event file that could not be read as events
// (unreadable, empty, cut off, not iCalendar, not a file). What it holds is unknown, so an event
// the store does not find may still be in it.
struct UnreadableItem
{
    enum class Kind { Folder, File };

    Kind kind = Kind::File;
    QString path;

    bool operator==(const UnreadableItem &) const = default;
};

} // namespace mirvo::platform
