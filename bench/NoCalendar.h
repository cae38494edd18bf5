#pragma once

// A calendar source without access, for benchmarks of views that need no events.
#include "core/appstate/CalendarSource.h"

namespace mirvo::bench {

class NoCalendar : public CalendarSource
{
public:
    bool hasAccess() override { return false; }
    std::optional<QString> targetCalendarIdentifier(const Config &) override { return std::nullopt; }
    QList<platform::CalendarEvent> events(const QDate &) override { return {}; }
};

} // namespace mirvo::bench
