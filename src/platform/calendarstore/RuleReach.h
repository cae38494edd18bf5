#pragma once

#include "platform/calendarstore/Ical.h"

#include <QDate>
#include <QString>

namespace mirvo::platform {

// What the day parts of a rule of a day or longer select, worked out without libical over one
// whole cycle of the periods the rule visits (after 400 Gregorian years weekdays and leap years
// repeat, so every later period looks like one of these). libical's iterator searches for the next
// occurrence inside one call, up to the year 2582 and with no other bound; already creating it runs
// that search. A rule whose parts select nothing (BYSETPOS=-366 in a month, BYWEEKNO=53 with
// BYMONTH=6) keeps it busy for seconds per series, and one that passes over decades between two
// occurrences nearly as long. Neither may reach it.
class RuleReach
{
public:
    // Days libical may look through between two occurrences: fifty years' worth. A 29 February
    // that falls on a Monday comes every 28 years, at a century without a leap day after 40.
    static constexpr qint64 kMaxFruitlessDays = 50 * 366;

    // Why the rule must not be expanded (a German phrase), or empty when its search is short.
    // start: the date of DTSTART, from which a rule without day parts takes its day.
    static QString problem(const icalrecurrencetype &rule, QDate start);
    // The most days libical looks through without finding an occurrence, over the cycle; -1 when
    // the rule selects nothing at all.
    static qint64 longestFruitlessDays(const icalrecurrencetype &rule, QDate start);
};

} // namespace mirvo::platform
