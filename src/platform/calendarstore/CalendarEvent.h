#pragma once

#include "platform/calendarstore/RecurrenceRule.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace mirvo::platform {

// One event as callers see it: a single event, or one occurrence of a repeating series. Change the
// fields and hand it back to CalendarStore::save(); fields left alone are written back as they were,
// together with everything in the file this type does not know.
struct CalendarEvent
{
    struct Attendee
    {
        QString name; // CN
        QString email; // without "mailto:"
        QString status; // PARTSTAT as written, e.g. "ACCEPTED"; empty without one

        bool operator==(const Attendee &) const = default;
    };

    QString calendarIdentifier;
    QString localIdentifier; // "<calendar folder>/<file name>"; empty for an event not saved yet
    QString externalIdentifier; // the UID
    QString title;
    QString notes;
    QString location;
    QString url; // the URL property as written; empty without one
    QDateTime start;
    QDateTime end;
    bool allDay = false;
    QList<qint64> alarmOffsets; // seconds relative to the start (−300: five minutes before)
    QList<Attendee> attendees;
    std::optional<RecurrenceRule> recurrence; // the series' rule, on every occurrence of a series
    // The original start of this occurrence (its RECURRENCE-ID); invalid for a single event.
    QDateTime occurrenceDate;
    bool detached = false; // an occurrence changed on its own (an override)
    // The event as the store handed it out (or last saved it). A save writes only the fields that
    // differ from it, so that what another program changed in the file meanwhile stays.
    std::shared_ptr<const CalendarEvent> asRead;

    bool hasRecurrenceRules() const { return recurrence.has_value(); }
    bool isOccurrence() const { return occurrenceDate.isValid(); }
};

} // namespace mirvo::platform
