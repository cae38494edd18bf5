#pragma once

#include "platform/calendarstore/RecurrenceRule.h"
#include "platform/calendarstore/SeriesFile.h"

#include <optional>

namespace mirvo::platform {

// What a "this and future" split hands from the old series to the new one that starts at the
// edited occurrence, so that the split loses nothing the user did to the later occurrences.
class SeriesSplit
{
public:
    // The rule the new series gets. A COUNT left as the caller was handed it belongs to the whole
    // series: the new part keeps what is left of it, so that both parts end where the old series
    // would have. A count the caller changed is the new part's own.
    static std::optional<RecurrenceRule> remainderRule(const SeriesFile &old,
        const std::optional<RecurrenceRule> &rule, const std::optional<RecurrenceRule> &asHandedOut,
        qint64 occurrenceUtc);
    // Copies the old series' overrides and EXDATEs after the occurrence into the new series (a file
    // holding only its master), moved as the edit moved the series.
    static void carryLater(const SeriesFile &old, SeriesFile &fresh, qint64 occurrenceUtc);
};

} // namespace mirvo::platform
