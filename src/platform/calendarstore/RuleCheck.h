#pragma once

#include "platform/calendarstore/Ical.h"

#include <QDate>
#include <QString>

namespace mirvo::platform {

// Whether an RRULE may go to libical's iterator at all. The iterator looks for the next occurrence
// one step of the rule's frequency at a time, up to the year 2582, without any other bound: a rule
// that never or seldom matches keeps one call busy for seconds (daily steps) to hours (steps of
// minutes or seconds). The rules refused here are those RFC 5545 does not allow and those whose
// search has no short bound (RuleReach works that out for rules of a day or longer); everything
// else is expanded as written.
class RuleCheck
{
public:
    // Why the rule is not expanded (a German phrase), or empty when it may be. dateStart: the
    // series starts on a date (an all-day DTSTART); start: the date of DTSTART.
    static QString problem(const icalrecurrencetype &rule, bool dateStart, QDate start);
    // A frequency below a day (SECONDLY, MINUTELY, HOURLY).
    static bool belowDaily(const icalrecurrencetype &rule);
};

} // namespace mirvo::platform
