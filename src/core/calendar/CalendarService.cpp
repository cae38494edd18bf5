/*
 * Passes calendar reads and writes to a shared CalendarStore and turns the store's exceptions into
 * results the callers can check. An event id written by occurrenceKey() is taken apart again by
 * findEvent(), which tries occurrence() and then plainLookup(); lookupEvent() adds what the store
 * could not read. Between beginBatch() and endBatch(), occurrence() keeps the days it has read in
 * m_batchDays, which has no lock of its own.
 */
#include "core/calendar/CalendarService.h"

#include "core/config/Config.h"
#include "core/perf/PerfSpan.h"
#include "platform/calendarstore/LocalTime.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace mirvo {

using platform::CalendarStore;
using platform::CalendarStoreError;
using platform::LocalTime;

namespace {
void printLine(const QString &text)
{
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
    // Flushed at once, so the line also appears promptly when standard output is a pipe or a file.
    std::fflush(stdout);
}

void sortByStart(QList<CalendarEvent> &events)
{
    std::stable_sort(events.begin(), events.end(),
        [](const CalendarEvent &a, const CalendarEvent &b) { return a.start < b.start; });
}
} // namespace

CalendarService::CalendarService()
    : CalendarService(std::make_shared<CalendarStore>())
{ }

CalendarService::CalendarService(std::shared_ptr<CalendarStore> store)
    : m_store(std::move(store))
{ }

Done CalendarService::requestAccess()
{
    if (m_store->hasAccess())
        return {};
    // The other desktop asks the user here; a folder store has nothing to ask, only a folder that
    // must be there. Without it no event may look deleted, so the caller stops.
    return Failure { QStringLiteral(
        "Kein Kalenderzugriff. Der Kalenderordner fehlt, ist nicht lesbar oder enthält "
        "keinen Kalender mehr:\n%1\n(Nicht eingehängt oder noch nicht fertig "
        "synchronisiert? MIRVO_CALENDAR_DIR wählt einen anderen Ordner.)")
                         .arg(m_store->root()) };
}

void CalendarService::requestAccessAsync(QObject *context, std::function<void(bool)> completion)
{
    const bool granted = m_store->hasAccess();
    // Access is checked now, but the completion runs from the event loop, so not before this call
    // has returned. If the context is destroyed first, it does not run at all.
    QTimer::singleShot(0, context, [completion = std::move(completion), granted] { completion(granted); });
}

bool CalendarService::hasAccess()
{
    return m_store->hasAccess();
}

Result<CalendarInfo> CalendarService::targetCalendar(const Config &config)
{
    if (config.targetCalendarID) {
        // The identifier counts only while its calendar exists and is writable; otherwise the
        // search goes on by name.
        if (auto byId = m_store->calendar(*config.targetCalendarID); byId && byId->writable)
            return *byId;
    }
    const QList<CalendarInfo> all = m_store->calendars();
    QList<CalendarInfo> named;
    for (const CalendarInfo &c : all)
        if (c.title == config.targetCalendarName && c.writable)
            named.append(c);
    if (!named.isEmpty()) {
        // The first in the store's order is taken, and the warning names its account so that the
        // user can tell which one it is.
        if (named.size() > 1)
            printLine(QStringLiteral("⚠️  Mehrere Kalender heißen '%1' — verwende: %2.")
                          .arg(config.targetCalendarName, named.first().accountTitle));
        return named.first();
    }
    const QString tip
        = QStringLiteral("Tipp: Config löschen (%1) und Einrichtung neu durchlaufen.").arg(Config::path());
    // The configured calendar is there but takes no blocks: say so rather than that it is missing.
    std::optional<CalendarInfo> readOnly;
    if (config.targetCalendarID)
        readOnly = m_store->calendar(*config.targetCalendarID);
    for (const CalendarInfo &c : all) {
        // A calendar with the configured name can only be read-only here, as a writable one would
        // have returned above. One found by identifier takes precedence.
        if (!readOnly && c.title == config.targetCalendarName)
            readOnly = c;
    }
    if (readOnly) {
        return Failure { QStringLiteral("Zielkalender '%1' (Konto: %2) ist schreibgeschützt (Ordner nicht "
                                        "beschreibbar oder .readonly-Datei darin):\n%3/%4\n")
                             .arg(readOnly->title, readOnly->accountTitle, m_store->root(),
                                 readOnly->identifier)
            + tip };
    }
    QStringList lines;
    for (const CalendarInfo &c : all)
        lines << QStringLiteral("  - %1 (%2)").arg(c.title, c.accountTitle);
    // The calendar may be in a folder that could not be listed.
    for (const platform::UnreadableItem &item : unreadable()) {
        if (item.kind == platform::UnreadableItem::Kind::Folder)
            lines << QStringLiteral("Kalenderordner nicht lesbar: ") + item.path;
    }
    return Failure { QStringLiteral("Zielkalender '%1' nicht gefunden. Verfügbare Kalender:\n%2\n")
                         .arg(config.targetCalendarName, lines.join(u'\n'))
        + tip };
}

QList<CalendarEvent> CalendarService::events(const QDateTime &on)
{
    return events(on.toLocalTime().date());
}

QList<CalendarEvent> CalendarService::events(QDate on)
{
    PerfSpan span("calendarQuery");
    QList<CalendarEvent> found = day(on);
    span.setUnits(found.size());
    sortByStart(found);
    return found;
}

QList<CalendarEvent> CalendarService::eventsBetween(const QDateTime &from, const QDateTime &to)
{
    return m_store->events(from, to);
}

QList<CalendarEvent> CalendarService::day(QDate day)
{
    const QDateTime start = LocalTime::at(day, QTime(0, 0));
    // Taken from the next date rather than by adding 24 hours, because a day on which the clock
    // changes lasts 23 or 25 hours.
    const QDateTime next = LocalTime::at(day.addDays(1), QTime(0, 0));
    if (!start.isValid() || !next.isValid())
        return {};
    return m_store->events(start, next);
}

std::optional<CalendarEvent> CalendarService::existingBlock(
    const QString &title, const QDateTime &start, const CalendarInfo &calendar)
{
    // The store returns events that overlap this window, which includes a long one that began
    // hours earlier. The comparison of starts below drops it: 59 seconds apart still matches, 60
    // does not.
    const QList<CalendarEvent> near
        = m_store->events(start.addSecs(-60), start.addSecs(60), { calendar.identifier });
    for (const CalendarEvent &e : near)
        if (e.title == title && std::abs(e.start.msecsTo(start)) < 60000)
            return e;
    return std::nullopt;
}

bool CalendarService::ensureAlarm(CalendarEvent &event, std::optional<qint64> minutesBefore)
{
    // Zero minutes is allowed and puts the alarm at the start itself.
    if (!minutesBefore || *minutesBefore < 0 || !event.alarmOffsets.isEmpty())
        return false;
    // Works on a copy, so the caller's event gets the alarm only after the save has succeeded.
    CalendarEvent changed = event;
    // Offsets are seconds relative to the start: 15 minutes before is -900.
    changed.alarmOffsets = { -60 * *minutesBefore };
    try {
        m_store->save(changed, CalendarSpan::ThisEvent);
    } catch (const CalendarStoreError &) {
        return false;
    }
    event = changed;
    return true;
}

std::optional<CalendarEvent> CalendarService::findEvent(const QString &id)
{
    // The last "@" is the separator because an identifier may contain one itself: "a@b@2024-03-05"
    // is series "a@b" on 5 March.
    const qsizetype at = id.lastIndexOf(u'@');
    if (at < 0)
        return plainLookup(id);
    const QString series = id.left(at);
    const std::optional<QDate> day = parseDate(id.mid(at + 1));
    // Without a date after it, the "@" belongs to the identifier, so "a@b" is looked up whole.
    if (!day || series.isEmpty())
        return plainLookup(id);
    if (auto found = occurrence(series, *day))
        return found;
    // This lookup ignores the date, so the event returned may lie on another day than the id
    // names.
    return plainLookup(series);
}

EventLookup CalendarService::lookupEvent(const QString &id)
{
    EventLookup found { findEvent(id), {} };
    // Asked only when nothing was found. A list with entries means the event may still exist in a
    // place that could not be read.
    if (!found.event)
        found.unreadable = unreadable();
    return found;
}

QList<platform::UnreadableItem> CalendarService::unreadable()
{
    // Reporting the root keeps the list from being empty, which lookupEvent()'s callers could take
    // as a sign that the event was deleted.
    if (!m_store->hasAccess())
        return { { platform::UnreadableItem::Kind::Folder, m_store->root() } };
    return m_store->unreadable();
}

std::optional<CalendarEvent> CalendarService::occurrence(const QString &seriesId, QDate day)
{
    const QDateTime start = LocalTime::at(day, QTime(0, 0));
    if (!start.isValid() || !day.addDays(1).isValid())
        return std::nullopt;
    QList<CalendarEvent> events;
    const qint64 key = start.toSecsSinceEpoch();
    // contains() rather than a test for an empty list: a day without events is remembered too and
    // not read again.
    if (m_batchDays && m_batchDays->contains(key)) {
        events = m_batchDays->value(key);
    } else {
        events = this->day(day);
        if (m_batchDays)
            m_batchDays->insert(key, events);
    }
    for (const CalendarEvent &e : events) {
        // The same choice as identifier(). The two must agree, or ids made by occurrenceKey()
        // would no longer be found.
        const QString &id = e.externalIdentifier.isEmpty() ? e.localIdentifier : e.externalIdentifier;
        if (!id.isEmpty() && id == seriesId)
            return e;
    }
    return std::nullopt;
}

std::optional<CalendarEvent> CalendarService::plainLookup(const QString &id)
{
    // Several events can share an external identifier; the first one the store returns is used.
    // The local identifier is tried only when there is none.
    const QList<CalendarEvent> byUid = m_store->eventsWithExternalIdentifier(id);
    if (!byUid.isEmpty())
        return byUid.first();
    return m_store->event(id);
}

Done CalendarService::saveEvent(CalendarEvent &event, CalendarSpan span)
{
    try {
        m_store->save(event, span);
    } catch (const CalendarStoreError &e) {
        return Failure { e.message() };
    }
    return {};
}

Done CalendarService::deleteEvent(const CalendarEvent &event, CalendarSpan span)
{
    try {
        m_store->remove(event, span);
    } catch (const CalendarStoreError &e) {
        return Failure { e.message() };
    }
    return {};
}

void CalendarService::beginBatch()
{
    // Starts with no days, even if a batch is already open. Batches do not nest: the first
    // endBatch() ends them all. Saving or deleting an event does not update days already read.
    m_batchDays.emplace();
}

void CalendarService::endBatch()
{
    m_batchDays.reset();
}

QString CalendarService::identifier(const CalendarEvent &event)
{
    return event.externalIdentifier.isEmpty() ? event.localIdentifier : event.externalIdentifier;
}

QString CalendarService::occurrenceKey(const CalendarEvent &event)
{
    // An occurrence is named by its occurrenceDate, other events by their start, each as a local
    // day. Identifier "a@b" on 5 March 2024 gives "a@b@2024-03-05", the form findEvent() splits.
    const QDateTime day = event.isOccurrence() ? event.occurrenceDate : event.start;
    return identifier(event) + u'@' + formatDate(day);
}

} // namespace mirvo
