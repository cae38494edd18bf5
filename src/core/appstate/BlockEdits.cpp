/*
 * Carries out the planning views' edits of calendar blocks and answers the look-ups those views
 * draw with. An edit checks that the event lies in the target calendar, goes through the calendar
 * service, and reports its outcome as status text. Linked task lines follow in different ways: a
 * move or resize leaves them to a calendar pull, a detail edit rewrites the line itself, and a
 * deletion is handed to a hook. In the other direction, applyTaskMetaToEvent() brings an event in
 * line with the times its task line now holds. The look-ups match events to tasks and notes by
 * identifier and group them by day.
 */
#include "core/appstate/BlockEdits.h"

#include "core/appstate/CalendarPull.h"
#include "core/appstate/IndexResults.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/StateContext.h"
#include "core/appstate/StatusModel.h"
#include "core/appstate/TaskLineEdits.h"
#include "core/appstate/TaskModel.h"
#include "core/calendar/CalendarService.h"
#include "core/i18n/Localization.h"
#include "core/perf/PerfSpan.h"
#include "core/tasks/TaskLine.h"
#include "platform/calendarstore/LocalTime.h"

#include <algorithm>
#include <vector>

namespace mirvo {

namespace {

QString nameOf(const platform::CalendarEvent &event)
{
    return event.title.isEmpty() ? L("Event") : event.title;
}

// Takes the place of a save or delete result when there is no calendar service, so that a null
// service and a failing store run through the same error branch.
Failure calendarMissing()
{
    return Failure { L("Calendar not available — task lines left unchanged.") };
}

} // namespace

BlockEdits::BlockEdits(StateContext &context, TaskLineEdits &taskEdits, CalendarPull &calendarPull)
    : m_context(context)
    , m_taskEdits(taskEdits)
    , m_calendarPull(calendarPull)
{ }

// A repeating event with identifier "A1" starting on 5 March 2024 gives "A1@2024-03-05", while a
// single event gives plain "A1".
QString BlockEdits::eventKey(const Event &event)
{
    const QString id = event.externalIdentifier.isEmpty() ? event.localIdentifier : event.externalIdentifier;
    // Without any identifier the key stays empty, with no day added; otherwise unrelated repeating
    // events of one day would share a key such as "@2024-03-05".
    if (id.isEmpty())
        return id;
    if (event.hasRecurrenceRules() || event.detached)
        return id + u'@' + CalendarService::formatDate(event.start);
    return id;
}

bool BlockEdits::isEditable(const Event &event) const
{
    // While no target calendar is known, no event counts as editable.
    const auto &target = m_context.targetCalendarIdentifier();
    return target && *target == event.calendarIdentifier;
}

void BlockEdits::moveEvent(Event event, const QDateTime &newStart, Span span)
{
    if (!isEditable(event)) {
        m_context.status().setText(L("Only time blocks in the target calendar can be moved."));
        return;
    }
    // Measured before the start is overwritten. A block from 10:00 to 10:45 is 2700 seconds long,
    // so moved to 14:00 it ends at 14:45.
    const qint64 length = event.start.secsTo(event.end);
    event.start = newStart;
    event.end = newStart.addSecs(length);
    saveEventAndSync(event, L("moved"), span);
}

void BlockEdits::moveEvent(const Event &event, QDate toDay)
{
    // Only hour and minute are carried over, so seconds are dropped; an event without a valid
    // start lands at 09:00.
    const QTime clock = event.start.isValid() ? event.start.toLocalTime().time() : QTime(9, 0);
    const QDateTime start = platform::LocalTime::at(toDay, QTime(clock.hour(), clock.minute()));
    if (!start.isValid())
        return;
    moveEvent(event, start);
}

void BlockEdits::resizeEvent(Event event, const QDateTime &newEnd, Span span)
{
    if (!isEditable(event))
        return;
    // The bound itself is refused too: for a start at 10:00, an end at 10:05:00 changes nothing
    // and 10:05:01 is taken. This also covers ends before the start, and the gesture ends without
    // a status text.
    if (newEnd <= event.start.addSecs(kMinimumBlockSecs))
        return;
    event.end = newEnd;
    saveEventAndSync(event, L("resized"), span);
}

// The pull, which brings the vault in step with the changed event, runs only after a successful
// save. The planning refresh runs in both cases. Callers have already checked that the event is
// editable.
void BlockEdits::saveEventAndSync(Event &event, const QString &action, Span span)
{
    CalendarService *service = m_context.calendarService();
    if (const Done saved = service ? service->saveEvent(event, span) : calendarMissing(); saved.ok()) {
        m_context.status().setText(L("%1$@ %2$@.", nameOf(event), action));
        m_calendarPull.syncCalendarToVault();
    } else {
        m_context.status().setText(L("Calendar update failed: %@", saved.error()));
    }
    m_context.refreshPlanning();
}

std::optional<BlockEdits::Event> BlockEdits::updateEventDetails(Event event, const QString &rawTitle,
    const QDateTime &start, const QDateTime &end, std::optional<TaskPriority> priority, Span span,
    const std::optional<RecurrenceEdit> &recurrence)
{
    if (!isEditable(event)) {
        m_context.status().setText(L("Only time blocks in the target calendar can be edited."));
        return std::nullopt;
    }
    const QString title = rawTitle.trimmed();
    if (title.isEmpty() || end <= start) {
        m_context.status().setText(L("Title must not be empty and the end must be after the start."));
        return std::nullopt;
    }
    // Looked up before the save, because saving can give the event new identifiers under which the
    // tracked task would not be found.
    const std::optional<VaultTask> task = taskForEvent(event);
    event.title = title;
    event.start = start;
    event.end = end;
    // The rule may change for an event that has none yet, with any span, and for a series when the
    // edit reaches the future events. For a single occurrence of a series the recurrence edit is
    // ignored, while title and times are still saved.
    if (recurrence && !(span != Span::FutureEvents && event.hasRecurrenceRules())) {
        // No repeat choice means the present rule stays and only its end changes; an event without
        // a rule is left as it is.
        if (!recurrence->repeat) {
            if (event.recurrence) {
                if (recurrence->until) {
                    QDateTime until = BlockRepeat::endOfDay(*recurrence->until);
                    if (!until.isValid())
                        until = QDateTime(*recurrence->until, QTime(0, 0));
                    event.recurrence->until = until;
                } else {
                    event.recurrence->until.reset();
                }
                // Reset whether or not an end day is given, so that an earlier occurrence count
                // does not remain beside the new end.
                event.recurrence->count = 0;
            }
        } else {
            event.recurrence = recurrence->repeat->rule(recurrence->until);
        }
    }
    CalendarService *service = m_context.calendarService();
    // The calendar is written first. When that fails the method leaves here, so the task line
    // keeps its old text and does not run ahead of the event.
    if (const Done saved = service ? service->saveEvent(event, span) : calendarMissing(); !saved.ok()) {
        m_context.status().setText(L("Calendar update failed: %@", saved.error()));
        m_context.refreshPlanning();
        return std::nullopt;
    }
    if (task) {
        TaskLine line = TaskLine::of(*task);
        line.title = title;
        // Without a priority from the caller, the one already on the line is kept.
        if (priority)
            line.priority = *priority;
        // Only the start's day goes into the line: a block from 23:30 to 00:15 is written with the
        // first day and the two times.
        line.date = CalendarService::formatDate(start);
        line.start = CalendarService::formatTime(start);
        line.end = CalendarService::formatTime(end);
        if (const Done written = m_taskEdits.writeUpdatedLine(*task, line.rebuilt()); !written.ok()) {
            m_context.status().setText(L("Update task line failed: %@", written.error()));
            m_context.refreshPlanning();
            // The event is already stored with its new values, so it is returned although the line
            // failed; the caller's next edit must start from it.
            return event;
        }
    }
    m_context.status().setText(L("%@ updated.", title));
    m_context.refreshPlanning();
    return event;
}

std::optional<BlockEdits::Event> BlockEdits::setEventLocation(Event event, const QString &location)
{
    if (!isEditable(event))
        return std::nullopt;
    std::optional<Event> saved;
    event.location = location;
    CalendarService *service = m_context.calendarService();
    if (const Done done = service ? service->saveEvent(event, Span::ThisEvent) : calendarMissing();
        done.ok()) {
        m_context.status().setText(location.isEmpty() ? L("Location removed.") : L("Location: %@", location));
        saved = event;
    } else {
        m_context.status().setText(L("Location not saved: %@", done.error()));
    }
    m_context.refreshPlanning();
    return saved;
}

// The result is about the marker, not about success: true comes back when the event was not found
// or has just been deleted here. False covers refusals, failures and also a successful update,
// since the link still holds in all of them.
bool BlockEdits::applyTaskMetaToEvent(
    const QString &eventID, const std::optional<QDateTime> &start, const std::optional<QDateTime> &end)
{
    CalendarService *service = m_context.calendarService();
    // The calls below use the service without a null check, so calendarUsable() may be true only
    // while there is a service.
    if (!m_context.calendarUsable()) {
        // Not finding the event in a store that cannot be read says nothing about the event.
        m_context.status().setText(L("Calendar not available — task lines left unchanged."));
        return false;
    }
    auto event = service->findEvent(eventID);
    if (!event) {
        m_context.status().setText(L("Linked event not found — link removed."));
        return true;
    }
    if (!isEditable(*event)) {
        m_context.status().setText(L("Only time blocks in the target calendar can be edited."));
        return false;
    }
    // A line lacking either its start or its end no longer describes a block, so the event is
    // deleted.
    if (!start || !end) {
        if (const Done deleted = service->deleteEvent(*event, Span::ThisEvent); !deleted.ok()) {
            m_context.status().setText(L("Delete event failed: %@", deleted.error()));
            return false;
        }
        m_context.status().setText(L("Removed from calendar: %@", nameOf(*event)));
        m_context.refreshPlanning();
        return true;
    }
    if (*end <= *start) {
        m_context.status().setText(L("The end must be after the start — event unchanged."));
        return false;
    }
    // Equal times end the call without a save, a status text or a refresh.
    if (event->start == *start && event->end == *end)
        return false;
    event->start = *start;
    event->end = *end;
    if (const Done saved = service->saveEvent(*event, Span::ThisEvent); saved.ok()) {
        m_context.status().setText(L("%@ updated.", nameOf(*event)));
        m_context.refreshPlanning();
    } else {
        m_context.status().setText(L("Calendar update failed: %@", saved.error()));
    }
    return false;
}

void BlockEdits::deleteBlock(const Event &event, Span span)
{
    if (!isEditable(event)) {
        m_context.status().setText(L("Only time blocks in the target calendar can be deleted."));
        return;
    }
    // A linked block goes entirely through the hook, which sees to the event and the line
    // together; the span is not passed on. The direct deletion below is for blocks without a task.
    if (const auto task = taskForEvent(event)) {
        if (m_hooks.unscheduleTask)
            m_hooks.unscheduleTask(*task);
        return;
    }
    const QString name = nameOf(event);
    CalendarService *service = m_context.calendarService();
    if (const Done deleted = service ? service->deleteEvent(event, span) : calendarMissing(); deleted.ok()) {
        m_context.status().setText(span == Span::FutureEvents
                ? L("Series “%@” ended from this occurrence.", name)
                : L("“%@” removed from the calendar.", name));
    } else {
        m_context.status().setText(L("Delete failed: %@", deleted.error()));
    }
    m_context.refreshPlanning();
}

QList<BlockEdits::Event> BlockEdits::applyCalendarFilter(const QList<Event> &events) const
{
    // A filter that is not set and one that is empty both mean that all calendars are shown.
    const QStringList visible = m_context.config().visibleCalendarIDs.value_or(QStringList());
    if (visible.isEmpty())
        return events;
    QList<Event> shown = events;
    shown.removeIf([&visible](const Event &e) { return !isVisible(e, visible); });
    return shown;
}

bool BlockEdits::isVisible(const Event &event, const QStringList &visibleCalendars)
{
    return visibleCalendars.isEmpty() || visibleCalendars.contains(event.calendarIdentifier);
}

// With starts Tuesday 09:00, Monday 14:00 and Monday 08:00 at places 0, 1 and 2, the sorted order
// is 2, 1, 0 and two runs come out: Monday with two events, Tuesday with one. Days without events
// get no key, and without a service the map is empty.
QMap<QString, QList<BlockEdits::Event>> BlockEdits::eventsGrouped(const QDateTime &from, const QDateTime &to)
{
    PerfSpan span("calendarRange");
    QList<Event> events;
    if (CalendarService *service = m_context.calendarService())
        events = service->eventsBetween(from, to);
    const QStringList visible = m_context.config().visibleCalendarIDs.value_or(QStringList());
    // Grouped by the wall-clock day in the zone the store gives its times in, and the day's key
    // written once per day: formatting every event's start asks the C library for the zone again,
    // a stat of the zone file each time. The events are sorted once by day and start through their
    // places and then moved, each once, into lists of the right size.
    const QTimeZone zone = platform::LocalTime::systemZone();
    // A small sort record: moving these about is cheaper than moving whole events, and the index
    // leads back to the event.
    struct Place
    {
        QDate day;
        qint64 start;
        qsizetype index;
    };
    std::vector<Place> places;
    places.reserve(std::size_t(events.size()));
    for (qsizetype i = 0; i < events.size(); ++i) {
        const Event &e = events[i];
        if (e.allDay || !isVisible(e, visible))
            continue;
        const bool valid = e.start.isValid();
        // An event with an invalid start gets a null day, which sorts before real days, so such
        // events form one group of their own at the front.
        places.push_back({ valid ? e.start.toTimeZone(zone).date() : QDate(),
            valid ? e.start.toMSecsSinceEpoch() : 0, i });
    }
    span.setUnits(qint64(places.size()));
    // The stable sort keeps events with the same start in the order the store gave them.
    std::stable_sort(places.begin(), places.end(),
        [](const Place &a, const Place &b) { return a.day != b.day ? a.day < b.day : a.start < b.start; });
    QMap<QString, QList<Event>> days;
    for (auto run = places.begin(); run != places.end();) {
        // The run's first place is the reference for the day, so `run` must stay put until the
        // list is built and inserted.
        const auto end
            = std::find_if(run, places.end(), [&run](const Place &p) { return p.day != run->day; });
        QList<Event> list;
        list.reserve(end - run);
        for (auto it = run; it != end; ++it)
            list.append(std::move(events[it->index]));
        days.insert(CalendarService::formatDate(run->day), std::move(list));
        run = end;
    }
    return days;
}

// The external identifier is tried first; the local one is the fallback when it is empty or no
// task is tracked under it.
std::optional<VaultTask> BlockEdits::taskForEvent(const Event &event) const
{
    const auto &tracked = m_context.tasks().tracked();
    if (!event.externalIdentifier.isEmpty()) {
        if (auto task = tracked.find(event.externalIdentifier))
            return task;
    }
    return tracked.find(event.localIdentifier);
}

// Notes are found by eventKey(), so a note belongs to one day of a series. Tasks are found by the
// bare identifiers, so a linked task counts for all occurrences that share them.
bool BlockEdits::hasNote(const Event &event) const
{
    return m_context.index().eventNotes().contains(eventKey(event)) || taskForEvent(event).has_value();
}

// A linked task line wins over a meeting note; with neither, nothing is opened.
void BlockEdits::openNote(const Event &event)
{
    if (const auto task = taskForEvent(event)) {
        m_context.note().open(task->file, task->lineIndex);
        return;
    }
    const auto it = m_context.index().eventNotes().constFind(eventKey(event));
    if (it != m_context.index().eventNotes().constEnd())
        m_context.note().open(*it);
}

} // namespace mirvo
