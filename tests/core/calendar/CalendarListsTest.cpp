/*
 * Covers the lists a calendar picker needs: sorting, grouping by account, filtering to writable
 * calendars and suggesting a default. Most tests work on calendars built in memory and follow the
 * order the code needs, sorting first, then filtering or grouping, then asking for a suggestion.
 * The last test reads real folders through a service's store.
 */
#include "core/calendar/CalendarLists.h"
#include "core/calendar/ServiceTestSupport.h"

#include <gtest/gtest.h>

using namespace mirvo;
using platform::CalendarInfo;

namespace {

// The identifier is built as account/title, so calendar("Work", "team") gets "Work/team".
CalendarInfo calendar(const QString &account, const QString &title, bool writable = true)
{
    return CalendarInfo { account + u'/' + title, title, account, QString(), writable };
}

// Joins account and title, so one string list checks both the order and the membership of a
// result.
QStringList titles(const QList<CalendarInfo> &calendars)
{
    QStringList out;
    for (const CalendarInfo &c : calendars)
        out << c.accountTitle + u':' + c.title;
    return out;
}

TEST(CalendarLists, SortsByAccountThenTitleByCodePoints)
{
    const QList<CalendarInfo> sorted = CalendarLists::sorted(
        { calendar("family", "kids"), calendar("Work", "team"), calendar("Work", "Board"),
            calendar("family", "Garden"), calendar("Ärzte", "Termine"), calendar("Zoo", "a") });
    // Upper case before lower case, and "Ä" (U+00C4) after every ASCII letter: no locale rules.
    EXPECT_EQ(titles(sorted),
        QStringList({ "Work:Board", "Work:team", "Zoo:a", "family:Garden", "family:kids", "Ärzte:Termine" }));
}

TEST(CalendarLists, ComparesCodePointsAboveTheBasicPlane)
{
    // U+1F600 is a surrogate pair in UTF-16 and sorts before U+FF01 there; by code point it is after.
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    const QString fullwidth = QString::fromUcs4(U"\uFF01");
    EXPECT_TRUE(CalendarLists::codePointLess(fullwidth, emoji));
    EXPECT_FALSE(CalendarLists::codePointLess(emoji, fullwidth));
    // A prefix sorts before the longer text, and equal texts are not less than each other, which a
    // sort needs from its comparison.
    EXPECT_TRUE(CalendarLists::codePointLess("Work", "Works"));
    EXPECT_FALSE(CalendarLists::codePointLess("Work", "Work"));
}

TEST(CalendarLists, AccountsOfTheSameTitleAreOneGroup)
{
    // Grouping goes by the account's title, not by the folder the calendar came from.
    QList<CalendarInfo> calendars
        = { calendar("iCloud", "Work"), calendar("Exchange", "Tasks"), calendar("iCloud", "Home") };
    // The path now begins with "other" while the account title stays iCloud; grouping by path
    // would give three groups instead of two.
    calendars[2].identifier = "other/iCloud/Home";
    const QList<CalendarLists::Group> groups = CalendarLists::groups(CalendarLists::sorted(calendars));
    // Stops here on a wrong count, because the lines below index both groups.
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0].account, "Exchange");
    EXPECT_EQ(titles(groups[0].calendars), QStringList({ "Exchange:Tasks" }));
    EXPECT_EQ(groups[1].account, "iCloud");
    EXPECT_EQ(titles(groups[1].calendars), QStringList({ "iCloud:Home", "iCloud:Work" }));
}

struct SuggestionCase
{
    const char *name;
    QList<CalendarInfo> calendars; // in store order; sorted before the suggestion is asked
    std::optional<QString> suggested; // the title
};

class CalendarSuggestion : public ::testing::TestWithParam<SuggestionCase>
{
};

// Sorting comes before filtering because the suggestion depends on the order of the list it is
// given, both among preferred titles and for the fallback to the first entry.
TEST_P(CalendarSuggestion, FirstPreferredTitleInCalendarOrderElseTheFirst)
{
    const QList<CalendarInfo> writable
        = CalendarLists::writableOf(CalendarLists::sorted(GetParam().calendars));
    const std::optional<CalendarInfo> suggested = CalendarLists::suggestion(writable);
    ASSERT_EQ(suggested.has_value(), GetParam().suggested.has_value());
    if (suggested) {
        EXPECT_EQ(suggested->title, *GetParam().suggested);
    }
}

// In CaseIgnored, Home is first in order and TASKS still wins. In WholeTitleOnly, "My Tasks" does
// not count as Tasks, so the first entry is taken, and "Mirvo Plan" sorts before "My Tasks".
// DecomposedUmlaut writes ö as o plus U+0308: it must match as preferred, yet the title comes back
// unchanged. In CalendarOrderNotNameOrder the account Lokal precedes Mail, so Zeitblöcke beats
// Aufgaben despite its later letter.
INSTANTIATE_TEST_SUITE_P(CalendarLists, CalendarSuggestion,
    ::testing::Values(
        SuggestionCase { "TasksInAnEarlierAccount",
            { calendar("iCloud", "Work"), calendar("iCloud", "Home"), calendar("Exchange", "Tasks") },
            QString("Tasks") },
        SuggestionCase { "CalendarOrderNotNameOrder",
            { calendar("Lokal", QString::fromUtf8("Zeitblöcke")), calendar("Mail", "Aufgaben") },
            QString::fromUtf8("Zeitblöcke") },
        SuggestionCase { "CaseIgnored", { calendar("A", "Home"), calendar("B", "TASKS") }, QString("TASKS") },
        SuggestionCase { "WholeTitleOnly", { calendar("A", "My Tasks"), calendar("A", "Mirvo Plan") },
            QString("Mirvo Plan") },
        SuggestionCase { "DecomposedUmlaut",
            { calendar("A", "Home"), calendar("B", QString::fromUtf8("Zeitblo\u0308cke")) },
            QString::fromUtf8("Zeitblo\u0308cke") },
        SuggestionCase { "ReadOnlyNeverSuggested", { calendar("A", "Tasks", false), calendar("B", "Plans") },
            QString("Plans") },
        SuggestionCase { "NoWritableCalendar", { calendar("A", "Tasks", false) }, std::nullopt },
        SuggestionCase { "Empty", {}, std::nullopt }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(CalendarLists, ReadsTheStoreAfreshAndKeepsReadOnlyOnesOutOfTheWritableList)
{
    test::ServiceHome home;
    test::writeFile(home.root + "/Lokal/mirvo/displayname", "Mirvo");
    test::writeFile(home.root + "/work/team/displayname", "Team");
    // The marker file makes this calendar read-only. It has no displayname file, so its title is
    // the folder name, feiertage.
    test::writeFile(home.root + "/Abos/feiertage/.readonly", "");
    auto service = home.service();
    EXPECT_EQ(titles(CalendarLists::all(service->store())),
        QStringList({ "Abos:feiertage", "Lokal:Mirvo", "work:Team" }));
    EXPECT_EQ(titles(CalendarLists::writable(service->store())), QStringList({ "Lokal:Mirvo", "work:Team" }));

    // Added while the same service is in use: the next call has to list it, so the earlier result
    // may not be cached.
    test::writeFile(home.root + "/Exchange/tasks/displayname", "Tasks");
    EXPECT_EQ(titles(CalendarLists::writable(service->store())),
        QStringList({ "Exchange:Tasks", "Lokal:Mirvo", "work:Team" }));
}

} // namespace
