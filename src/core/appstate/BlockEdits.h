#pragma once

#include "core/calendar/RecurrenceEdit.h"
#include "core/tasks/TaskPriority.h"
#include "core/tasks/VaultTask.h"
#include "platform/calendarstore/CalendarEvent.h"
#include "platform/calendarstore/CalendarSpan.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>

namespace mirvo {

class CalendarPull;
class StateContext;
class TaskLineEdits;

// The planning views' gestures on time blocks (move, resize, edit, delete), which change the event
// in the calendar store and bring the linked task line in step, and the look-ups they draw with.
// Only blocks of the target calendar can be changed here.
class BlockEdits
{
public:
    using Event = platform::CalendarEvent;
    using Span = platform::CalendarSpan;

    static constexpr qint64 kMinimumBlockSecs = 300;

    struct Hooks
    {
        // Takes a task's block out of the calendar and its marker off its line (the time
        // blocking, which sits above the block edits). Absent: a linked block is not deleted.
        std::function<void(const VaultTask &task)> unscheduleTask;
    };

    BlockEdits(StateContext &context, TaskLineEdits &taskEdits, CalendarPull &calendarPull);
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    // The key meeting notes are filed under: the external identifier, else the local one, with
    // "@" and the occurrence's day for a repeating or detached event.
    static QString eventKey(const Event &event);

    bool isEditable(const Event &event) const;
    // Keeps the block's length. For an occurrence of a series, the span says how far the change
    // reaches.
    void moveEvent(Event event, const QDateTime &newStart, Span span = Span::ThisEvent);
    // To another day at its old time of day.
    void moveEvent(const Event &event, QDate toDay);
    void resizeEvent(Event event, const QDateTime &newEnd, Span span = Span::ThisEvent);
    // The event as saved, with the identifiers the save gave it (a series split from here on is a
    // new one), for the caller's next edit of it; none when refused or not saved.
    std::optional<Event> updateEventDetails(Event event, const QString &title, const QDateTime &start,
        const QDateTime &end, std::optional<TaskPriority> priority, Span span,
        const std::optional<RecurrenceEdit> &recurrence);
    // Writes the location (none when empty) into this occurrence only, whatever the series scope
    // of the other edits, and reports it; nothing at all for an event outside the target calendar.
    // The event as saved; none when not saved.
    std::optional<Event> setEventLocation(Event event, const QString &location);
    // True when the caller must drop the event marker from its line: the event is gone.
    bool applyTaskMetaToEvent(
        const QString &eventID, const std::optional<QDateTime> &start, const std::optional<QDateTime> &end);
    void deleteBlock(const Event &event, Span span);

    // The configured calendar filter (all when none is set).
    QList<Event> applyCalendarFilter(const QList<Event> &events) const;
    // Timed events of the range by "yyyy-MM-dd" day, each day by start.
    QMap<QString, QList<Event>> eventsGrouped(const QDateTime &from, const QDateTime &to);
    std::optional<VaultTask> taskForEvent(const Event &event) const;
    bool hasNote(const Event &event) const;
    void openNote(const Event &event);

private:
    static bool isVisible(const Event &event, const QStringList &visibleCalendars);
    void saveEventAndSync(Event &event, const QString &action, Span span);

    StateContext &m_context;
    TaskLineEdits &m_taskEdits;
    CalendarPull &m_calendarPull;
    Hooks m_hooks;
};

} // namespace mirvo
