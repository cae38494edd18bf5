#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace mirvo {

// The three one-click days of the date popovers: today, tomorrow and the next Monday (a week ahead
// on a Monday; on a Sunday the same day as tomorrow, shown twice).
struct QuickDay
{
    QString label;
    QDate date;
};

QList<QuickDay> quickDays(QDate today = QDate::currentDate());

} // namespace mirvo
