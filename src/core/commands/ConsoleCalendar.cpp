/*
 * Adapts CalendarService to the small value types the console commands work with. Queries and
 * changes go to the one service the object owns, and what comes back is reduced to titles,
 * identifiers, times and lines of text, so a command does not handle the service's own records.
 * Events pass through toEvent, which adds the calendar's title from a cache that lives as long as
 * the object.
 */
#include "core/commands/ConsoleCalendar.h"

#include "core/calendar/CalendarService.h"

#include <QHash>

namespace mirvo {

namespace {

// The console's view of the calendar service.
class ServiceCalendar : public ConsoleCalendar
{
public:
    Done requestAccess() override { return m_service.requestAccess(); }

    QList<Calendar> writableCalendars() override
    {
        QList<Calendar> out;
        for (const CalendarInfo &c : m_service.store().calendars()) {
            if (c.writable)
                out << Calendar { c.title, c.identifier, c.accountTitle };
        }
        return out;
    }

    Result<Target> targetCalendar(const Config &config) override
    {
        const Result<CalendarInfo> info = m_service.targetCalendar(config);
        if (!info.ok())
            return Failure { info.error() };
        return Target { info.value().title, info.value().identifier };
    }

    QList<Event> events(const QDate &day) override
    {
        QList<Event> out;
        for (const CalendarEvent &e : m_service.events(day))
            out << toEvent(e);
        return out;
    }

    QStringList warnings() override { return m_service.store().warnings(); }

    std::optional<Event> existingBlock(
        const QString &title, const QDateTime &start, const Target &calendar) override
    {
        // A Target holds just a title and an identifier, so the full calendar record is fetched
        // again here. If it is not found, the answer is the same as for no existing block, and
        // BlockCommand goes on to createBlock.
        const std::optional<CalendarInfo> info = m_service.store().calendar(calendar.identifier);
        if (!info)
            return std::nullopt;
        if (std::optional<CalendarEvent> e = m_service.existingBlock(title, start, *info))
            return toEvent(*e);
        return std::nullopt;
    }

    Result<Event> createBlock(const NewBlock &block, const Target &calendar) override
    {
        CalendarEvent e;
        e.calendarIdentifier = calendar.identifier;
        e.title = block.title;
        e.start = block.start;
        e.end = block.end;
        e.notes = block.notes;
        // The offset is relative to the start and negative before it, 60 for each minute: 5
        // minutes become -300.
        if (block.alarmMinutesBefore)
            e.alarmOffsets << -60 * *block.alarmMinutesBefore;
        // No identifier is set on the new event above, and BlockCommand writes the returned one
        // into the task's line, so the event is converted after the save and not before.
        if (const Done saved = m_service.saveEvent(e, CalendarSpan::ThisEvent); !saved.ok())
            return Failure { saved.error() };
        return toEvent(e);
    }

    Lookup findEvent(const QString &id) override
    {
        const EventLookup found = m_service.lookupEvent(id);
        if (found.event)
            return { toEvent(*found.event), {} };
        // No event and no lines means deleted; no event but some lines means it may be in what
        // could not be read. Callers need the lines to tell the two apart.
        return { std::nullopt, lines(found.unreadable) };
    }

    QStringList unreadable() override { return lines(m_service.unreadable()); }

    bool accessible() override { return m_service.hasAccess(); }

private:
    static QStringList lines(const QList<platform::UnreadableItem> &items)
    {
        QStringList out;
        for (const platform::UnreadableItem &item : items) {
            out << (item.kind == platform::UnreadableItem::Kind::Folder
                           ? QStringLiteral("Kalenderordner nicht lesbar: ")
                           : QStringLiteral("Kalenderdatei nicht lesbar: "))
                    + item.path;
        }
        return out;
    }

    Event toEvent(const CalendarEvent &e)
    {
        // The store is asked once per calendar identifier, not once per event. A calendar it does
        // not find is remembered with an empty title, and a title changed later is not noticed by
        // this object.
        auto title = m_calendarTitles.find(e.calendarIdentifier);
        if (title == m_calendarTitles.end()) {
            const std::optional<CalendarInfo> info = m_service.store().calendar(e.calendarIdentifier);
            title = m_calendarTitles.insert(e.calendarIdentifier, info ? info->title : QString());
        }
        // An event without a title shows as "?".
        return Event { CalendarService::identifier(e), e.start, e.end,
            e.title.isEmpty() ? std::nullopt : std::optional(e.title), *title };
    }

    CalendarService m_service;
    QHash<QString, QString> m_calendarTitles;
};

} // namespace

std::unique_ptr<ConsoleCalendar> ConsoleCalendar::open()
{
    // Each call builds a separate service with an empty title cache, owned by the caller.
    return std::make_unique<ServiceCalendar>();
}

} // namespace mirvo
