#pragma once

// A calendar the benchmarks' window state cannot reach: no access, no target, no events, so that
// a measurement over the vault alone never waits on a calendar store.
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
