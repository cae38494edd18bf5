#pragma once

#include "core/calendar/BlockRepeat.h"
#include "core/calendar/EventLookup.h"
#include "core/calendar/RecurrenceEdit.h"
#include "core/config/Result.h"
#include "platform/calendarstore/CalendarEvent.h"
#include "platform/calendarstore/CalendarInfo.h"
#include "platform/calendarstore/CalendarSpan.h"
#include "platform/calendarstore/CalendarStore.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace mirvo {

struct Config;

using CalendarEvent = platform::CalendarEvent;
using CalendarInfo = platform::CalendarInfo;
using CalendarSpan = platform::CalendarSpan;

// The program's one way into the calendar store: access, the target calendar for time blocks, the
// day's events, time-block look-ups, alarms, removal, and the formats dates and times are written
// in. Each process role makes its own; one thread at a time.
class CalendarService
{
public:
    // Over the store at the configured root.
    CalendarService();
    explicit CalendarService(std::shared_ptr<platform::CalendarStore> store);
    CalendarService(const CalendarService &) = delete;
    CalendarService &operator=(const CalendarService &) = delete;

    platform::CalendarStore &store() { return *m_store; }

    // Fails when the store's folder is gone, unreadable or emptied.
    Done requestAccess();
    // The answer goes to the completion on the context's thread, later.
    void requestAccessAsync(QObject *context, std::function<void(bool)> completion);
    bool hasAccess();

    // The writable calendar for time blocks: by configured identifier, else the first writable one
    // of the configured name (with a warning on standard output when several have it). Fails
    // listing every calendar when there is none.
    Result<CalendarInfo> targetCalendar(const Config &config);

    // The events of that instant's day in all calendars, by start (stable).
    QList<CalendarEvent> events(const QDateTime &on);
    QList<CalendarEvent> events(QDate on);
    // The events overlapping [from, to) in all calendars, in the store's order.
    QList<CalendarEvent> eventsBetween(const QDateTime &from, const QDateTime &to);

    // A block of the calendar with this exact title starting less than 60 seconds from start.
    std::optional<CalendarEvent> existingBlock(
        const QString &title, const QDateTime &start, const CalendarInfo &calendar);
    // Adds one alarm minutesBefore the start and saves this occurrence, unless there are no or
    // negative minutes or the event has an alarm already. False also when the save fails.
    bool ensureAlarm(CalendarEvent &event, std::optional<qint64> minutesBefore);

    // Without access every look-up finds nothing, and an event in a folder or file the store could
    // not read is not found either: a caller that would take "not found" for "deleted" (the
    // calendar pull, sync) asks lookupEvent() instead.
    //
    // The event an event-marker id names: "<series>@yyyy-MM-dd" names an occurrence (falling back
    // to the series), anything else an external, then a local identifier.
    std::optional<CalendarEvent> findEvent(const QString &id);
    // The same, and when nothing is found, whether that means deleted.
    EventLookup lookupEvent(const QString &id);
    // The folders and event files the store could not read; its root when it gives no access.
    QList<platform::UnreadableItem> unreadable();
    std::optional<CalendarEvent> occurrence(const QString &seriesId, QDate day);
    std::optional<CalendarEvent> plainLookup(const QString &id);

    // Fail with the store's message.
    Done saveEvent(CalendarEvent &event, CalendarSpan span);
    Done deleteEvent(const CalendarEvent &event, CalendarSpan span);

    // Between the two, each day is read from the store at most once by occurrence().
    void beginBatch();
    void endBatch();

    // The identifier a marker stores: the external identifier, else the local one.
    static QString identifier(const CalendarEvent &event);
    // The identifier, "@" and the occurrence's day.
    static QString occurrenceKey(const CalendarEvent &event);

    // Stored formats, fixed whatever the user's locale: "yyyy-MM-dd", "HH:mm", "yyyy-MM-dd HH:mm".
    static QString formatDate(const QDateTime &at);
    static QString formatDate(QDate day);
    static std::optional<QDate> parseDate(const QString &text);
    static QString formatTime(const QDateTime &at);
    static QString formatDateTime(const QDateTime &at);
    // A local instant from "yyyy-MM-dd HH:mm" (single-digit hours accepted); a time the clock skips
    // becomes the next existing one.
    static std::optional<QDateTime> parseDateTime(const QString &text);
    // ISO 8601 in UTC for log files.
    static QString isoTimestamp(const QDateTime &at);

    // Display formats in the user's locale, from the skeletons "ddMMyyyy", "EEddMM" and
    // "ddMMyyyyHHmm".
    static QString displayDay(const QDateTime &at);
    static QString displayShortDay(const QDateTime &at);
    static QString displayDateTime(const QDateTime &at);
    static QString displayFormat(const char *skeleton, const QDateTime &at);
    // Pins the display locale (an ICU name such as "de_DE"); empty follows the system again.
    static void setDisplayLocale(const QString &locale);

private:
    QList<CalendarEvent> day(QDate day);

    std::shared_ptr<platform::CalendarStore> m_store;
    std::optional<QHash<qint64, QList<CalendarEvent>>> m_batchDays;
};

} // namespace mirvo
