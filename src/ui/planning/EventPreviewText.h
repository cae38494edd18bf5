#pragma once

#include "core/tasks/TaskStatus.h"
#include "core/tasks/VaultTask.h"
#include "platform/calendarstore/CalendarEvent.h"
#include "platform/calendarstore/RecurrenceRule.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace mirvo {

struct EventPreviewFields;

// The texts and looks the event preview derives from its event, its linked task and its fields,
// afresh on every redraw; nothing here is kept.
class EventPreviewText
{
public:
    // The participants by name, or by their address when they have none, in the file's order.
    static QStringList attendees(const platform::CalendarEvent &event);
    // The notes trimmed; none when empty or when they are the text the program writes into its own
    // single blocks.
    static std::optional<QString> invitation(const platform::CalendarEvent &event);
    // The rule when the repeat picker cannot show it as one of its simple repetitions.
    static std::optional<platform::RecurrenceRule> customRule(const platform::CalendarEvent &event);

    // "Today", "Tomorrow", "Yesterday", else the short weekday date.
    static QString dayLabel(const QDateTime &at);
    // "09:00–10:30".
    static QString timeRange(const QDateTime &start, const QDateTime &end);
    // Where a linked task lives, else the short day and the times.
    static QString subline(const EventPreviewFields &fields, const std::optional<VaultTask> &task);
    static QString repeatChipText(const platform::CalendarEvent &event);
};

} // namespace mirvo
