#include "mcp/tools/EventsTodayTool.h"

#include "core/calendar/CalendarService.h"
#include "core/config/QuorvelError.h"

#include <QHash>
#include <QSet>

namespace mirvo {

EventsTodayTool::EventsTodayTool(const Config &config, std::function<QDate()> today)
    : MCPToolRecord(config, QStringLiteral("events_today"),
        QStringLiteral("Liefert die Termine eines Tages aus dem Kalender: Titel, Beginn, Ende, Kalendername, "
                       "Ganztägig-Kennzeichen. Ohne Datum: heute. Bewusst OHNE Teilnehmer, Ort und "
                       "Einladungstext — die bleiben im Kalender."),
        objectSchema({ { QStringLiteral("date"),
            property("string", QStringLiteral("Tag als yyyy-MM-dd (Standard: heute).")) } }))
    , m_today(std::move(today))
{ }

QString EventsTodayTool::call(const JSONValue::Object &arguments)
{
    QDate day = m_today();
    if (const QString *date = stringArgument(arguments, "date"); date && !date->isEmpty()) {
        const auto parsed = CalendarService::parseDate(*date);
        if (!parsed)
            throw QuorvelError(
                QStringLiteral("Datum „") + *date + QStringLiteral("“ nicht lesbar — erwartet yyyy-MM-dd."));
        day = *parsed;
    }

    // A service of its own per call: the store is read afresh, and nothing outlives the call.
    CalendarService service;
    if (const Done access = service.requestAccess(); !access.ok())
        throw QuorvelError(access.error());

    const QStringList visibleList = config().visibleCalendarIDs.value_or(QStringList {});
    const QSet<QString> visible(visibleList.cbegin(), visibleList.cend());
    QHash<QString, QString> calendarTitles;
    for (const CalendarInfo &calendar : service.store().calendars())
        calendarTitles.insert(calendar.identifier, calendar.title);

    JSONValue::Array events;
    for (const CalendarEvent &event : service.events(day)) {
        if (!visible.isEmpty() && !visible.contains(event.calendarIdentifier))
            continue;
        // Attendees, place, notes and links stay in the calendar: the assistant sees only these.
        events.append(JSONValue::Object {
            { QStringLiteral("title"), event.title },
            { QStringLiteral("start"), CalendarService::formatTime(event.start) },
            { QStringLiteral("end"), CalendarService::formatTime(event.end) },
            { QStringLiteral("allDay"), event.allDay },
            { QStringLiteral("calendar"), calendarTitles.value(event.calendarIdentifier) },
        });
    }

    JSONValue::Object result {
        { QStringLiteral("date"), CalendarService::formatDate(day) },
        { QStringLiteral("count"), events.size() },
        { QStringLiteral("events"), events },
    };
    // Only when there are any: a repetition left unexpanded and the like, so the assistant does not
    // take a missing occurrence for a free slot.
    const QStringList warnings = service.store().warnings(visibleList);
    if (!warnings.isEmpty()) {
        JSONValue::Array lines;
        for (const QString &w : warnings)
            lines.append(w);
        result.insert(QStringLiteral("warnings"), lines);
    }
    return JSONValue(result).prettyPrinted();
}

} // namespace mirvo
