#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace mirvo {

class DayCalendar;

// One of the buttons above the date popover's calendar: a label and the day (its first moment)
// it moves an event to.
struct QuickDay
{
    QString label;
    QDateTime date;

    // "Today", "Tomorrow" and the next Monday (labelled with its short date; on a Monday the one a
    // week later), counted in the calendar's days from now.
    static QList<QuickDay> list(const DayCalendar &calendar, const QDateTime &now);

    bool operator==(const QuickDay &) const = default;
};

} // namespace mirvo
