/*
 * Turns a month into a flat list of day and blank cells, and sizes into row and line counts, by
 * date and number arithmetic that keeps no state.
 */
#include "ui/planning/mode/MonthGeometry.h"

#include <algorithm>
#include <cmath>

namespace mirvo::MonthGeometry {

QDate startOfMonth(QDate day)
{
    return day.isValid() ? QDate(day.year(), day.month(), 1) : day;
}

QList<std::optional<QDate>> cells(QDate monthStart)
{
    QList<std::optional<QDate>> out;
    if (!monthStart.isValid())
        return out;
    // Qt counts Monday as 1 and Sunday as 7: Monday needs no blank, Sunday six.
    const int blanks = monthStart.dayOfWeek() - 1;
    for (int i = 0; i < blanks; ++i)
        out.append(std::nullopt);
    for (int d = 0; d < monthStart.daysInMonth(); ++d)
        out.append(monthStart.addDays(d));
    // A 30-day month starting on a Sunday has 6 + 30 = 36 entries and is filled up to 42.
    while (out.size() % 7 != 0)
        out.append(std::nullopt);
    return out;
}

int rowCount(qsizetype cellCount)
{
    return std::max(int(cellCount / 7), 1);
}

int linesPerCell(double cellHeight)
{
    // A height of 100 gives floor(76 / 13) = 5; below 24 the quotient is negative and becomes 0.
    return std::max(int(std::floor((cellHeight - kCellChrome) / kLineHeight)), 0);
}

} // namespace mirvo::MonthGeometry
