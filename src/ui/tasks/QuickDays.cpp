#include "ui/tasks/QuickDays.h"

#include "core/calendar/CalendarService.h"
#include "core/i18n/Localization.h"

#include <QDateTime>

namespace mirvo {

QList<QuickDay> quickDays(QDate today)
{
    const int ahead = (Qt::Monday - today.dayOfWeek() + 7) % 7;
    const QDate monday = today.addDays(ahead == 0 ? 7 : ahead);
    QString mondayLabel = CalendarService::displayShortDay(QDateTime(monday, QTime(12, 0)));
    mondayLabel.replace(QStringLiteral(". "), QStringLiteral(" "));
    return {
        { L("Today"), today },
        { L("Tomorrow"), today.addDays(1) },
        { mondayLabel, monday },
    };
}

} // namespace mirvo
