#pragma once

#include <QDateTime>
#include <QList>

#include <optional>

namespace mirvo::platform {

// The parts of an RRULE that callers read and write. A BY list that the rule names is present
// (even when it came out empty); one it does not name is absent.
struct RecurrenceRule
{
    enum class Frequency { Daily, Weekly, Monthly, Yearly, Other };

    Frequency frequency = Frequency::Daily;
    int interval = 1;
    std::optional<QList<int>> daysOfWeek; // 1 = Monday … 7 = Sunday
    std::optional<QList<int>> daysOfMonth;
    std::optional<QList<int>> monthsOfYear;
    std::optional<QList<int>> weeksOfYear;
    std::optional<QList<int>> daysOfYear;
    std::optional<QList<int>> setPositions;
    std::optional<QDateTime> until; // the last instant an occurrence may start at
    int count = 0; // 0: no count

    bool operator==(const RecurrenceRule &) const = default;
};

} // namespace mirvo::platform
