/*
 * Tests how TaskOverviewModel turns a task list into what the overview shows: filtered and sorted
 * tasks, due-date groups, a Done list, an open count and a stored lane order. Task lines go
 * through TaskParser into a TaskRefList, the model's filter and sort fields are assigned, and
 * base(), groups() or evaluate() is read back, mostly as titles. Where dates matter the clock is
 * handed in as a function, so results do not depend on the real day. A LanguageEnv is set up
 * before the models, because the lane order is read from the user defaults.
 */
#include "core/appstate/TaskOverviewModel.h"
#include "../i18n/LanguageEnv.h"
#include "core/tasks/KanbanLanes.h"
#include "core/tasks/TaskParser.h"
#include "platform/paths/Paths.h"
#include "platform/settings/UserDefaults.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::LanguageEnv;
using Model = TaskOverviewModel;

namespace {

// The day the rows below are evaluated on: a Monday.
QDateTime july13()
{
    return QDateTime(QDate(2026, 7, 13), QTime(10, 0));
}

// Tasks as the index hands them over, one note per task so that rows tell files apart.
TaskRefList tasksOf(const QStringList &lines)
{
    QList<VaultTask> tasks;
    for (int i = 0; i < lines.size(); ++i) {
        auto t = TaskParser::parse(lines.at(i), QStringLiteral("/v/n%1.md").arg(i), 3);
        // EXPECT and not ASSERT, since ASSERT macros need a function that returns void. A line
        // that does not parse is left out, and the test goes on with a shorter list.
        EXPECT_TRUE(t) << lines.at(i).toStdString();
        if (t)
            tasks << *t;
    }
    return TaskRefList(tasks);
}

// These are the titles as written, links included, so [[Zebra|Ant]] walk is expected in full even
// where the model searches or sorts by Ant walk.
QStringList titles(const TaskRefList &list)
{
    QStringList out;
    for (const VaultTask &t : list)
        out << t.title;
    return out;
}

// Members are built in declaration order and destroyed in reverse, so the private environment is
// in place before the model is constructed and outlives it. Keep language first.
struct Overview
{
    LanguageEnv language; // private HOME: the lane order of one test never reaches another
    Model model { [] { return july13(); } };
    explicit Overview(const QStringList &lines) { model.setTasks(tasksOf(lines)); }
};

// ---- search, priority and date filters ------------------------------------------------------

struct FilterRow
{
    // Becomes the last part of the test's name, so it must be unique among the rows and made of
    // letters, digits and underscores.
    const char *name;
    QStringList lines;
    QString filter;
    Model::PriorityFilter priority;
    Model::DateFilter date;
    QStringList kept; // titles, in the order of the list (every row sorts by date)
};

class OverviewFilter : public testing::TestWithParam<FilterRow>
{
};

TEST_P(OverviewFilter, KeepsWhatTheFiltersAllow)
{
    const FilterRow &row = GetParam();
    Overview o(row.lines);
    // Undated tasks tie under this key and stay in input order: MediumPlus expects m before h,
    // which a sort by priority would swap.
    o.model.sortBy = Model::SortKey::date;
    o.model.filter = row.filter;
    o.model.priorityFilter = row.priority;
    o.model.dateFilter = row.date;
    EXPECT_EQ(titles(o.model.base()), row.kept);
}

using P = Model::PriorityFilter;
using D = Model::DateFilter;

// The search sees the displayed text: [[Project X|X]] call counts as X call, so "x CALL" finds it
// whatever the case and "project" does not. Outer blanks are dropped, which is why "call " also
// finds callback. Date filters count from 13 July: dueWeek takes the 13th through the 20th, a done
// task included, while overdue wants an earlier day and a task still open, so the [/] line stays
// and the [x] and [-] lines go.
INSTANTIATE_TEST_SUITE_P(Rows, OverviewFilter,
    testing::Values(FilterRow { "AliasFoundByAliasNotTarget", { "- [ ] [[Project X|X]] call", "- [ ] other" },
                        "x CALL", P::all, D::all, { "[[Project X|X]] call" } },
        FilterRow {
            "AliasTargetIsNotSearched", { "- [ ] [[Project X|X]] call" }, "project", P::all, D::all, {} },
        FilterRow { "HeadingLinkFoundByTarget", { "- [ ] see [[Plans#Q3]]", "- [ ] other" }, "plans", P::all,
            D::all, { "see [[Plans#Q3]]" } },
        FilterRow {
            "OnlyTheTitleIsSearched", { "- [ ] call >2026-07-13 !hoch" }, "hoch", P::all, D::all, {} },
        FilterRow {
            "BlanksOnlyFilterNothing", { "- [ ] a", "- [ ] b" }, " \t ", P::all, D::all, { "a", "b" } },
        FilterRow { "TrailingBlankIgnored", { "- [ ] call mum", "- [ ] callback" }, "call ", P::all, D::all,
            { "call mum", "callback" } },
        FilterRow { "HighPlus", { "- [ ] h !hoch", "- [ ] x !höchste", "- [ ] m !mittel", "- [ ] n" }, "",
            P::highPlus, D::all, { "h", "x" } },
        FilterRow { "MediumPlus", { "- [ ] m !mittel", "- [ ] l !niedrig", "- [ ] h !hoch", "- [ ] n" }, "",
            P::mediumPlus, D::all, { "m", "h" } },
        FilterRow { "DueWeekFromTodayToSevenDaysAhead",
            { "- [ ] d12 >2026-07-12", "- [ ] d13 >2026-07-13", "- [x] d20 >2026-07-20",
                "- [ ] d21 >2026-07-21", "- [ ] none" },
            "", P::all, D::dueWeek, { "d13", "d20" } },
        FilterRow { "OverdueOnlyOpenBeforeToday",
            { "- [/] w >2026-07-01", "- [x] done >2026-07-06", "- [-] dropped >2026-07-06",
                "- [ ] y >2026-07-12", "- [ ] t >2026-07-13" },
            "", P::all, D::overdue, { "w", "y" } },
        FilterRow { "DueTodayWhateverTheStatus", { "- [x] done >2026-07-13", "- [ ] later >2026-07-14" }, "",
            P::all, D::dueToday, { "done" } },
        FilterRow { "HasDate", { "- [ ] a >2026-01-01", "- [ ] b" }, "", P::all, D::hasDate, { "a" } },
        FilterRow { "NoDate", { "- [ ] a >2026-01-01", "- [ ] b" }, "", P::all, D::noDate, { "b" } },
        FilterRow { "AllThreeTogether",
            { "- [ ] call a >2026-07-13 !hoch", "- [ ] call b >2026-07-13", "- [ ] write >2026-07-13 !hoch" },
            "call", P::highPlus, D::dueToday, { "call a" } }),
    [](const auto &row) { return std::string(row.param.name); });

// ---- sort keys ----------------------------------------------------------------------------

struct SortRow
{
    const char *name;
    QStringList lines;
    Model::SortKey key;
    QStringList order;
};

class OverviewSort : public testing::TestWithParam<SortRow>
{
};

// The filters stay at their defaults, which let everything through, so each row expects all of its
// lines back and only their order differs.
TEST_P(OverviewSort, OrdersTheList)
{
    const SortRow &row = GetParam();
    Overview o(row.lines);
    o.model.sortBy = row.key;
    EXPECT_EQ(titles(o.model.base()), row.order);
}

// Equal priorities fall back to the date with undated last, so "high dated" on 20 July comes
// before "high undated", and both come before "medium" on 1 July. Tasks equal in both keep their
// input order, which needs a stable sort. The date key compares days only: 18:00 stays ahead of
// 08:00 on 14 July because it was listed first. The title key reads [[Zebra|Ant]] walk as Ant
// walk, ahead of Bee.
INSTANTIATE_TEST_SUITE_P(Rows, OverviewSort,
    testing::Values(SortRow { "PriorityThenDateUndatedLast",
                        { "- [ ] none >2026-07-02", "- [ ] high undated !hoch",
                            "- [ ] medium >2026-07-01 !mittel", "- [ ] high dated >2026-07-20 !hoch" },
                        Model::SortKey::priority, { "high dated", "high undated", "medium", "none" } },
        SortRow { "PriorityTiesKeepTheirOrder",
            { "- [ ] second >2026-07-20 !hoch", "- [ ] first >2026-07-20 !hoch" }, Model::SortKey::priority,
            { "second", "first" } },
        SortRow { "DateIgnoresStartTimes",
            { "- [ ] late >2026-07-14 18:00-19:00", "- [ ] undated", "- [ ] early >2026-07-14 08:00-09:00",
                "- [ ] before >2026-07-01" },
            Model::SortKey::date, { "before", "late", "early", "undated" } },
        SortRow { "TitleIgnoresCase", { "- [ ] Banana", "- [ ] cherry", "- [ ] apple" },
            Model::SortKey::title, { "apple", "Banana", "cherry" } },
        SortRow { "TitleUsesTheDisplayTitle", { "- [ ] [[Zebra|Ant]] walk", "- [ ] Bee" },
            Model::SortKey::title, { "[[Zebra|Ant]] walk", "Bee" } }),
    [](const auto &row) { return std::string(row.param.name); });

// German collation puts Ä beside A and ranks letters before case. Comparing code points would give
// Zebra, apfel, birne, Äpfel instead.
TEST(OverviewSortTitle, FollowsTheLanguageOfTheLocale)
{
    const mirvo::test::ScopedLocale german("de_DE.UTF-8");
    Overview o({ "- [ ] Zebra", "- [ ] Äpfel", "- [ ] birne", "- [ ] apfel" });
    o.model.sortBy = Model::SortKey::title;
    EXPECT_EQ(titles(o.model.base()), (QStringList { "apfel", "Äpfel", "birne", "Zebra" }));
}

// ---- groups, Done list, open count --------------------------------------------------------

TEST(OverviewGroups, DueDateGroupsAroundToday)
{
    // Six of the eight tasks are open or in progress; they fill the five groups and make up
    // openCount. "finished" goes to the Done list although its date has passed, and "dropped" is
    // in neither. Seen from 13 July, the 12th is overdue, the 14th through the 20th are this week
    // and the 21st is later.
    Overview o({ "- [ ] later >2026-07-21", "- [ ] week end >2026-07-20", "- [ ] tomorrow >2026-07-14",
        "- [ ] today >2026-07-13", "- [/] yesterday >2026-07-12", "- [ ] undated",
        "- [x] finished >2026-07-01", "- [-] dropped >2026-07-01" });
    o.model.sortBy = Model::SortKey::date;
    const Model::Evaluation e = o.model.evaluate();
    // Reduced to IDs and titles, so that one comparison covers the order of the groups, their
    // members and the order within each.
    std::vector<std::pair<Model::GroupId, QStringList>> groups;
    for (const Model::Group &g : e.groups)
        groups.emplace_back(g.id, titles(g.tasks));
    const std::vector<std::pair<Model::GroupId, QStringList>> expected {
        { Model::GroupId::overdue, { "yesterday" } },
        { Model::GroupId::today, { "today" } },
        { Model::GroupId::thisWeek, { "tomorrow", "week end" } },
        { Model::GroupId::later, { "later" } },
        { Model::GroupId::noDate, { "undated" } },
    };
    EXPECT_EQ(groups, expected);
    EXPECT_EQ(e.groups.first().title, QStringLiteral("Overdue"));
    EXPECT_EQ(titles(e.doneTasks), QStringList { "finished" });
    EXPECT_EQ(e.openCount, 6);
    // The board gets everything, the cancelled task too.
    EXPECT_EQ(e.base.size(), 8);
}

// A cancelled task is not open, so b makes no overdue group although its date has passed. Both
// tasks are still in base.
TEST(OverviewGroups, OnlyCancelledTasksShowNothingInTheList)
{
    Overview o({ "- [-] a", "- [-] b >2026-07-01" });
    const Model::Evaluation e = o.model.evaluate();
    EXPECT_TRUE(e.groups.isEmpty());
    EXPECT_TRUE(e.doneTasks.isEmpty());
    EXPECT_EQ(e.openCount, 0);
    EXPECT_EQ(e.base.size(), 2);
}

// The model's clock captures now by reference, so moving it is all that changes between the calls.
// A grouping kept from the first call would stay at thisWeek; the task due on the 14th has to
// become today on the 14th and overdue on the 15th.
TEST(OverviewGroups, ReadsTheClockAtEveryEvaluation)
{
    LanguageEnv language;
    QDateTime now = july13();
    Model model([&now] { return now; });
    model.setTasks(tasksOf({ "- [ ] t >2026-07-14" }));
    EXPECT_EQ(model.groups().first().id, Model::GroupId::thisWeek);
    now = now.addDays(1);
    EXPECT_EQ(model.groups().first().id, Model::GroupId::today);
    now = now.addDays(1);
    EXPECT_EQ(model.groups().first().id, Model::GroupId::overdue);
}

TEST(OverviewFilters, SearchDoesNotCountAsFilterAndResetClearsItKeepingTheSort)
{
    Overview o({ "- [ ] a" });
    // Matches no task, yet filtersActive() stays false because it looks at the priority and date
    // filters alone.
    o.model.filter = QStringLiteral("zzz");
    o.model.sortBy = Model::SortKey::title;
    EXPECT_FALSE(o.model.filtersActive());
    o.model.dateFilter = Model::DateFilter::noDate;
    EXPECT_TRUE(o.model.filtersActive());
    // Cleared again so that the next true can come from the priority filter only.
    o.model.dateFilter = Model::DateFilter::all;
    o.model.priorityFilter = Model::PriorityFilter::mediumPlus;
    EXPECT_TRUE(o.model.filtersActive());
    // Now the search text and both filters are set, so the reset has something to clear in each.
    o.model.dateFilter = Model::DateFilter::overdue;
    o.model.resetFilters();
    EXPECT_FALSE(o.model.filtersActive());
    EXPECT_EQ(o.model.priorityFilter, Model::PriorityFilter::all);
    EXPECT_EQ(o.model.dateFilter, Model::DateFilter::all);
    EXPECT_TRUE(o.model.filter.isEmpty());
    EXPECT_EQ(o.model.sortBy, Model::SortKey::title);
}

// base() is read before each further change, so a result kept too long would show up: first after
// a new sort key, then after a new list, where z and y must come out sorted by the title key still
// in force.
TEST(OverviewFilters, FollowsANewTaskList)
{
    Overview o({ "- [ ] a" });
    o.model.setTasks(tasksOf({ "- [ ] b", "- [ ] c" }));
    EXPECT_EQ(titles(o.model.base()), (QStringList { "b", "c" }));
    o.model.sortBy = Model::SortKey::title;
    EXPECT_EQ(titles(o.model.base()), (QStringList { "b", "c" }));
    o.model.setTasks(tasksOf({ "- [ ] z", "- [ ] y" }));
    EXPECT_EQ(titles(o.model.base()), (QStringList { "y", "z" }));
}

// ---- the enumerations ---------------------------------------------------------------------

TEST(OverviewOptions, RawValuesAreTheCaseNamesAndLabelsAreLookedUp)
{
    LanguageEnv language;
    QStringList raws;
    for (auto v : Model::sortKeys())
        raws << Model::rawValue(v);
    for (auto v : Model::priorityFilters())
        raws << Model::rawValue(v);
    for (auto v : Model::dateFilters())
        raws << Model::rawValue(v);
    for (auto v : Model::modes())
        raws << Model::rawValue(v);
    // "all" occurs twice: a raw value is unique only within its own enumeration, so fromRaw needs
    // the type as its template argument.
    EXPECT_EQ(raws,
        (QStringList { "priority", "date", "title", "all", "highPlus", "mediumPlus", "all", "overdue",
            "dueToday", "dueWeek", "hasDate", "noDate", "kanban", "list" }));
    EXPECT_EQ(Model::fromRaw<Model::DateFilter>("dueWeek"), Model::DateFilter::dueWeek);
    EXPECT_EQ(Model::fromRaw<Model::Mode>("list"), Model::Mode::list);
    // The match is exact in case and length: "Title" is not title and "high" does not stand for
    // highPlus. Unknown text gives nullopt, not a default.
    EXPECT_EQ(Model::fromRaw<Model::SortKey>("Title"), std::nullopt);
    EXPECT_EQ(Model::fromRaw<Model::PriorityFilter>("high"), std::nullopt);

    // Labels follow the active language at the time of the call, while raw values are the case
    // names.
    Localization::setActiveLanguage(QStringLiteral("de"));
    EXPECT_EQ(Model::label(Model::SortKey::priority), QStringLiteral("Priorität"));
    EXPECT_EQ(Model::label(Model::DateFilter::dueWeek), QStringLiteral("Diese Woche fällig"));
    Localization::setActiveLanguage(QStringLiteral("en"));
    EXPECT_EQ(Model::label(Model::PriorityFilter::highPlus), QStringLiteral("High and above"));
}

// ---- lane order in the user defaults ------------------------------------------------------

TEST(OverviewLanes, LaneOrderIsReadFromAndWrittenToTheDefaults)
{
    LanguageEnv language;
    // The key in the defaults, used below to check the stored text without going through the
    // model.
    const QString key = QString::fromLatin1(KanbanLanes::kDefaultsKey);
    Model fresh;
    EXPECT_EQ(fresh.laneOrder(), QStringLiteral("open,inProgress,onHold,done,cancelled"));
    EXPECT_EQ(fresh.collapsed, (QList<TaskStatus> { TaskStatus::done, TaskStatus::cancelled }));
    EXPECT_TRUE(fresh.setLaneOrder(QStringLiteral("done,open")));
    EXPECT_EQ(platform::UserDefaults::standard().value(key).toString(), QStringLiteral("done,open"));
    // A new model has to read the defaults, so this shows that the order was stored and not merely
    // kept in fresh.
    EXPECT_EQ(Model().laneOrder(), QStringLiteral("done,open"));
    // Hiding the last lane stores the empty order, which shows every lane again.
    EXPECT_TRUE(fresh.setLaneOrder(QString()));
    // A stored empty order is not the same as none stored: with nothing stored, the first model
    // above came up with all five lanes named.
    EXPECT_EQ(Model().laneOrder(), QString());
}

TEST(OverviewLanes, AnOrderThatCannotBeStoredIsShownAndReported)
{
    LanguageEnv language;
    // A folder where the defaults file belongs cannot be written, whoever runs the test.
    ASSERT_TRUE(QDir().mkpath(platform::Paths::defaultsFile()));
    // Built while the folder is in the way, so the constructor too has to cope with defaults it
    // cannot read.
    Model model;
    // The result tells only whether storing worked. The model takes the new order either way, as
    // the next check shows.
    EXPECT_FALSE(model.setLaneOrder(QStringLiteral("onHold")));
    EXPECT_EQ(model.laneOrder(), QStringLiteral("onHold"));
    // The folder occupies the path of the defaults file, so it has to go before the same model can
    // store an order again.
    ASSERT_TRUE(QDir(platform::Paths::defaultsFile()).removeRecursively());
    // Once the file can be written again, writes say so again.
    EXPECT_TRUE(model.setLaneOrder(QStringLiteral("open")));
}

} // namespace
