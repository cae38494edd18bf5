#pragma once

#include "core/calendar/BlockRepeat.h"
#include "platform/calendarstore/CalendarEvent.h"
#include "platform/calendarstore/CalendarSpan.h"

#include <QDateTime>
#include <QString>

namespace mirvo {

// What the event preview shows and its popovers edit, shared by all of them while the preview
// lives: the event as the user sees it now, the series scope of the next edit, and the drafts a
// popover fills when it opens and reads when it applies.
struct EventPreviewFields
{
    QString title;
    QDateTime start = QDateTime::currentDateTime();
    QDateTime end = QDateTime::currentDateTime();
    QString location;
    platform::CalendarSpan span = platform::CalendarSpan::ThisEvent;

    QDateTime draftDay = QDateTime::currentDateTime();
    QDateTime draftStart = QDateTime::currentDateTime();
    int draftDuration = 60; // minutes
    BlockRepeat draftRepeat = BlockRepeat::None;
    bool useUntil = false;
    QDateTime draftUntil = QDateTime::currentDateTime();
    QString draftLocation;

    // Copies the event into the shown fields; a done task's block carries a leading "✓ ", which
    // the title field leaves out.
    void mirror(const platform::CalendarEvent &event);
    // The whole minutes from start to end, at least five.
    int durationMinutes() const;
    // The title a date, time or repeat change saves: the field trimmed, else the event's own
    // title, else "Event".
    QString titleForChange(const platform::CalendarEvent &event) const;
};

} // namespace mirvo
