#pragma once

#include "core/calendar/CalendarService.h"

namespace mirvo::test {

// Pins the locale that day texts are written in, and follows the system again after.
struct ScopedDisplayLocale
{
    explicit ScopedDisplayLocale(const QString &locale) { CalendarService::setDisplayLocale(locale); }
    ~ScopedDisplayLocale() { CalendarService::setDisplayLocale(QString()); }
    ScopedDisplayLocale(const ScopedDisplayLocale &) = delete;
    ScopedDisplayLocale &operator=(const ScopedDisplayLocale &) = delete;
};

} // namespace mirvo::test
