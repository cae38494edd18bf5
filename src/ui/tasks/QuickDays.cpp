#include "ui/tasks/QuickDays.h"

#include "core/calendar/DayCalendar.h"

namespace mirvo {

QList<QuickDay> quickDays(QDate today)
{
    // Noon lies on the day whatever the clock does around midnight.
    const DayCalendar calendar = DayCalendar::current();
    return QuickDay::list(
        calendar, calendar.combine(calendar.midnight(today), QDateTime(today, QTime(12, 0))));
}

} // namespace mirvo
