#pragma once

#include "platform/calendarstore/CalendarEvent.h"
#include "platform/calendarstore/UnreadableItem.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace mirvo {

// What the look-up of an event marker's event found. An event that is not found is deleted only
// when the whole store could be read; otherwise it may be in what could not, and is unknown: its
// marker stays and nothing takes its place.
struct EventLookup
{
    std::optional<platform::CalendarEvent> event;
    // Without the event: what the store could not read (its root when it gives no access).
    QList<platform::UnreadableItem> unreadable;

    bool deleted() const { return !event && unreadable.isEmpty(); }
    bool unknown() const { return !event && !unreadable.isEmpty(); }
    // The paths of what could not be read, for a status line.
    QString unreadablePaths() const
    {
        QStringList paths;
        for (const platform::UnreadableItem &item : unreadable)
            paths << item.path;
        return paths.join(QStringLiteral(", "));
    }
};

} // namespace mirvo
