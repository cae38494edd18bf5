#include "core/commands/ConsoleCalendar.h"

#include "core/config/QuorvelError.h"

namespace mirvo {

std::unique_ptr<ConsoleCalendar> ConsoleCalendar::open()
{
    // The calendar store is not part of this build yet.
    throw QuorvelError(QStringLiteral("Der Kalender ist in dieser Version von Mirvo noch nicht verfügbar."));
}

} // namespace mirvo
