#pragma once

#include "platform/calendarstore/CalendarEvent.h"
#include "platform/calendarstore/EventZone.h"
#include "platform/calendarstore/Ical.h"
#include "platform/calendarstore/RuleExpansion.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace mirvo::platform {

// One parsed .ics item of the store: a single event, or a series (a master VEVENT with its
// RECURRENCE-ID overrides under the same UID). Occurrences are expanded lazily and kept, so a
// series already expanded over a day costs a binary search for that day.
class SeriesFile
{
public:
    // One VEVENT of the file with its times read.
    struct Item
    {
        icalcomponent *component = nullptr; // owned by the file's VCALENDAR
        CalendarEvent fields; // everything but the identifiers and the occurrence
        EventZone zone; // of DTSTART
        qint64 startUtc = 0;
        qint64 endUtc = 0;
        qint64 startWall = 0;
        qint64 wallLength = 0; // DTEND − DTSTART on the wall clock (days of an all-day event)
        std::optional<qint64> recurrenceIdUtc;
        bool cancelled = false;
    };

    static std::unique_ptr<SeriesFile> parse(
        const QByteArray &bytes, const QString &calendarIdentifier, const QString &fileName);

    icalcomponent *calendar() const { return m_calendar.get(); }
    const QString &uid() const { return m_uid; }
    const QString &calendarIdentifier() const { return m_calendarIdentifier; }
    const QString &localIdentifier() const { return m_localIdentifier; }
    const Item *master() const { return m_master ? &*m_master : nullptr; }
    const std::vector<Item> &overrides() const { return m_overrides; }
    bool isRecurring() const { return m_master && m_master->fields.recurrence.has_value(); }

    // Every occurrence (or the single event) that overlaps [fromUtc, toUtc), in start order.
    // Times come out in the given zone (the system zone: local times without the C library's cost).
    void collect(qint64 fromUtc, qint64 toUtc, const QTimeZone &zone, QList<CalendarEvent> &out) const;
    // The event itself, or the series' first occurrence.
    std::optional<CalendarEvent> first(const QTimeZone &zone) const;
    // The occurrence whose original start is that instant (an override when there is one).
    std::optional<CalendarEvent> occurrenceAt(qint64 occurrenceUtc, const QTimeZone &zone) const;
    const Item *overrideAt(qint64 occurrenceUtc) const;
    // Whether the rule (or the RDATEs) puts an occurrence at that instant, exclusions and overrides
    // aside: what a RECURRENCE-ID or EXDATE can refer to.
    bool generates(qint64 occurrenceUtc) const;
    // The occurrences the rule puts before that instant, excluded ones included: what its COUNT
    // has used up by then.
    int ruleCountBefore(qint64 occurrenceUtc) const;
    // What of the file is not shown as written, in German, one phrase each: a repetition rule
    // left unexpanded or expanded in part, events of other UIDs than the one shown.
    QStringList warnings() const;

    // Where on the time line the file's occurrences can lie, known without expanding the rule over
    // a query: from the earliest start to the latest end, both instants as read in the system
    // zone. A query that ends before firstUtc or begins after lastUtc gets nothing from the file,
    // and expanding it there finds nothing to warn about, unless alwaysRead is set: the file has
    // warnings, or may come to have some over any range (a rule of many occurrences a day, or one
    // whose expansion from its start runs into the bounds).
    struct Reach
    {
        static constexpr qint64 kOpenEnd = std::numeric_limits<qint64>::max(); // a rule without end
        qint64 firstUtc = 0;
        qint64 lastUtc = 0;
        bool alwaysRead = false;
    };
    Reach reach() const;

private:
    SeriesFile() = default;
    CalendarEvent eventFor(
        const Item &item, std::optional<qint64> occurrenceUtc, const QTimeZone &zone) const;
    CalendarEvent instance(qint64 startUtc, const QTimeZone &zone) const;
    // The single event (no rule) with its times in the zone.
    const CalendarEvent &single(const QTimeZone &zone) const;
    qint64 endOf(qint64 occurrenceUtc) const;
    static bool overlaps(qint64 startUtc, qint64 endUtc, qint64 fromUtc, qint64 toUtc);
    bool excluded(qint64 occurrenceUtc) const;
    RuleExpansion &expansion() const;

    IcalComponentPtr m_calendar;
    QString m_uid;
    QString m_calendarIdentifier;
    QString m_localIdentifier;
    std::optional<Item> m_master;
    std::vector<Item> m_overrides;
    std::optional<qint64> m_untilUtc;
    QSet<qint64> m_exdates;
    QSet<QDate> m_exdateDays;
    std::vector<qint64> m_rdateWalls;
    QString m_ruleText; // the RRULE as written, for warnings
    QString m_ruleProblem; // why the rule is not expanded; empty when it is
    QString m_otherEvents; // a warning about events of other UIDs in the file

    mutable std::unique_ptr<RuleExpansion> m_expansion; // made at the first question about occurrences
    // The single event as last handed out, and the zone its times are in: a view asks for the same
    // week on every refresh, and making the event anew costs several times copying it. The file
    // never changes once parsed (a changed file is parsed again), so the copy cannot go stale.
    mutable std::optional<std::pair<QTimeZone, CalendarEvent>> m_single;
};

} // namespace mirvo::platform
