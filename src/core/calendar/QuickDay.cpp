#include "core/calendar/QuickDay.h"

#include "core/calendar/CalendarService.h"
#include "core/calendar/DayCalendar.h"
#include "core/i18n/Localization.h"

namespace mirvo {

QList<QuickDay> QuickDay::list(const DayCalendar &calendar, const QDateTime &now)
{
    const QDate today = calendar.dayOf(now);
    if (!today.isValid())
        return {};
    // Qt counts Monday as 1: the days to the next Monday, a whole week when today is one.
    const int toMonday = 8 - today.dayOfWeek();
    const QDateTime monday = calendar.midnight(today.addDays(toMonday));
    QString mondayLabel = CalendarService::displayShortDay(monday);
    mondayLabel.replace(QStringLiteral(". "), QStringLiteral(" "));
    return {
        { L("Today"), calendar.midnight(today) },
        { L("Tomorrow"), calendar.midnight(today.addDays(1)) },
        { mondayLabel, monday },
    };
}

} // namespace mirvo
