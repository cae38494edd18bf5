#pragma once

#include "core/calendar/QuickDay.h"

#include <QDate>
#include <QList>

namespace mirvo {

// The three one-click days of the date popovers (today, tomorrow and the next Monday) counted from
// `today` in the current calendar; the one list the event preview's date popover uses as well.
QList<QuickDay> quickDays(QDate today = QDate::currentDate());

} // namespace mirvo
