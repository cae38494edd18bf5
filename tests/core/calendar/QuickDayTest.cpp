/*
 * Checks the three quick choices for a day: today, tomorrow and the next Monday, each with its
 * label and its date. A row fixes the moment in Berlin, the language and the display locale; the
 * test sets these, lists the days and compares labels and midnights as two parallel lists.
 */
#include "core/calendar/QuickDay.h"
#include "core/calendar/CalendarService.h"
#include "core/calendar/DayCalendar.h"
#include "core/i18n/Localization.h"
#include "platform/calendarstore/StoreTestSupport.h"

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::local;
using mirvo::test::ScopedLocale;
using mirvo::test::ScopedZone;

namespace {

struct QuickDayRow
{
    const char *name;
    const char *now; // Berlin
    const char *language;
    const char *displayLocale;
    // Entry by entry the counterpart of days, in the order in which the choices are listed.
    QStringList labels;
    QStringList days; // Berlin midnights
};

class QuickDays : public testing::TestWithParam<QuickDayRow>
{
protected:
    void TearDown() override
    {
        // Language and display locale are set through static calls and outlive the test object, so
        // without this the next test would start with the last row's settings.
        CalendarService::setDisplayLocale({});
        Localization::setActiveLanguage(QStringLiteral("en"));
    }
};

TEST_P(QuickDays, TodayTomorrowAndTheNextMonday)
{
    const ScopedZone zone("Europe/Berlin");
    // Stays German in all rows, so "Mon, 07/13" in an English row shows that the label follows the
    // display locale and not the process locale.
    const ScopedLocale locale("de_DE.UTF-8");
    const QuickDayRow &row = GetParam();
    Localization::setActiveLanguage(QString::fromLatin1(row.language));
    CalendarService::setDisplayLocale(QString::fromLatin1(row.displayLocale));
    QStringList labels;
    QStringList days;
    for (const QuickDay &day : QuickDay::list(DayCalendar::current(), local(QString::fromLatin1(row.now)))) {
        labels << day.label;
        // The time is written out too, so a choice that is not at midnight in Berlin fails.
        days << day.date.toTimeZone(QTimeZone("Europe/Berlin")).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    }
    EXPECT_EQ(labels, row.labels);
    EXPECT_EQ(days, row.days);
}

// The Monday is strictly after today: on Monday the 13th it is the 20th. On a Sunday it falls on
// the same date as tomorrow, and the list still has three entries.
INSTANTIATE_TEST_SUITE_P(Berlin, QuickDays,
    testing::Values(
        // On a Sunday, tomorrow is the Monday.
        QuickDayRow { "Sunday", "2026-07-12 15:00", "en", "en_US", { "Today", "Tomorrow", "Mon, 07/13" },
            { "2026-07-12 00:00", "2026-07-13 00:00", "2026-07-13 00:00" } },
        // On a Monday, the Monday a week later.
        QuickDayRow { "Monday", "2026-07-13 00:00", "de", "de_DE", { "Heute", "Morgen", "Mo., 20.07." },
            { "2026-07-13 00:00", "2026-07-14 00:00", "2026-07-20 00:00" } },
        QuickDayRow { "SaturdayLateEvening", "2026-07-18 23:59", "en", "en_US",
            { "Today", "Tomorrow", "Mon, 07/20" },
            { "2026-07-18 00:00", "2026-07-19 00:00", "2026-07-20 00:00" } },
        // The week of the spring-forward Sunday: calendar days, never 24-hour steps.
        QuickDayRow { "OverTheClockChange", "2026-03-28 23:30", "en", "en_US",
            { "Today", "Tomorrow", "Mon, 03/30" },
            { "2026-03-28 00:00", "2026-03-29 00:00", "2026-03-30 00:00" } }),
    [](const testing::TestParamInfo<QuickDayRow> &row) { return std::string(row.param.name); });

} // namespace
