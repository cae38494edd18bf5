/*
 * Checks how task lists are searched, sorted and split into groups by date. Most tests parse short
 * task lines into tasks, pass them through one TaskListModel function and compare the titles that
 * come out, in order. Sorting has two routes, keys built from tasks and packed keys read from
 * NoteTasks, and both must give the same order. The group tests set the language first, because
 * group titles are looked up in it.
 */
#include "core/tasks/TaskListModel.h"
#include "../i18n/LanguageEnv.h"
#include "core/tasks/NoteTasks.h"
#include "core/tasks/TaskParser.h"

#include <random>

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::LanguageEnv;

namespace {

// Tasks are built from lines so that they are what the index would hand over; each carries a
// distinct line index to tell equal-looking tasks apart.
VaultTask task(const char *line, const char *file = "/v/Inbox.md")
{
    // The counter runs on across all tests in the process, so a test must compare with the index
    // stored in its tasks and not count from zero.
    static int index = 0;
    auto t = TaskParser::parse(QString::fromUtf8(line), QString::fromUtf8(file), index++);
    // An ASSERT cannot be used in a function that returns a value, so a line that fails to parse
    // is reported here and an empty task goes on in its place.
    EXPECT_TRUE(t) << line;
    return t.value_or(VaultTask {});
}

// Returns the titles as stored, with link brackets, even where the model compares the displayed
// text.
QStringList titles(const QList<VaultTask> &tasks)
{
    QStringList out;
    for (const VaultTask &t : tasks)
        out << t.title;
    return out;
}

QStringList reversed(QStringList list)
{
    std::reverse(list.begin(), list.end());
    return list;
}

TEST(TaskSort, RawValues)
{
    const char *const raws[] = { "date", "priority", "title" };
    // Stops the test before the loop could index past the end of a shorter list.
    ASSERT_EQ(TaskSort::allCases().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(TaskSort::allCases()[i].rawValue(), QString::fromLatin1(raws[i]));
        EXPECT_EQ(TaskSort::fromRaw(QString::fromLatin1(raws[i])), TaskSort::allCases()[i]);
    }
    // Raw values are matched with their case, and a null string matches none.
    EXPECT_FALSE(TaskSort::fromRaw(QStringLiteral("Date")));
    EXPECT_FALSE(TaskSort::fromRaw(QString()));
}

TEST(TaskListModel, FilterByDisplayTitleOrNoteName)
{
    const QList<VaultTask> tasks = {
        task("- [ ] Call APPLE support"),
        task("- [ ] Buy bread", "/v/Apfel.md"),
        task("- [ ] [[Projekt Alpha|Alpha]] review"),
        task("- [ ] Plan [[Reise#Tag 1]]", "/v/Ideen.md"),
        task("- [ ] Nothing here", "/v/Ap.d/x.md"),
    };
    // The query is trimmed, and one shorter than two characters leaves the list unfiltered: "Z"
    // returns all five tasks though none contains it. The rocket and the "e" with its combining
    // accent count as one character each, despite taking two UTF-16 units. "Ap" finds "Buy bread"
    // through its note name Apfel, but not the task whose folder is Ap.d. Links are searched as
    // displayed: "[[Projekt Alpha|Alpha]]" is only "Alpha", and "[[Reise#Tag 1]]" is not found by
    // "tag 1".
    const std::pair<const char *, QStringList> rows[] = {
        { "a", titles(tasks) },
        { "   ", titles(tasks) },
        { " \tZ\t ", titles(tasks) },
        { "", titles(tasks) },
        { " Ap ", { "Call APPLE support", "Buy bread" } },
        { "alpha review", { "[[Projekt Alpha|Alpha]] review" } },
        { "projekt alpha review", {} },
        { "reise", { "Plan [[Reise#Tag 1]]" } },
        { "tag 1", {} },
        { "IDEEN", { "Plan [[Reise#Tag 1]]" } },
        { "nothing", { "Nothing here" } },
        { "🚀", titles(tasks) },
        { "e\u0301", titles(tasks) },
    };
    for (const auto &[query, expected] : rows)
        EXPECT_EQ(titles(TaskListModel::filter(tasks, QString::fromUtf8(query))), expected)
            << '"' << query << '"';
}

TEST(TaskListModel, FilterComparesComposedAndDecomposedLettersAlike)
{
    const QList<VaultTask> tasks = {
        task("- [ ] A\u0308pfel kaufen"), // "Ä" as "A" and a combining diaeresis
        task("- [ ] Einkauf", "/v/Cafe\u0301 Mo\u0308we.md"), // a file name as macOS writes it
        task("- [ ] Zucker"),
    };
    // The expected title is taken from the task because filtering returns it in its stored,
    // decomposed form. Writing "Äpfel" here with the composed letter would not compare equal.
    EXPECT_EQ(titles(TaskListModel::filter(tasks, QStringLiteral("äpfel"))), QStringList { tasks[0].title });
    EXPECT_EQ(titles(TaskListModel::filter(tasks, QStringLiteral("CAFÉ MÖ"))), QStringList { "Einkauf" });
    EXPECT_EQ(
        titles(TaskListModel::filter(tasks, QStringLiteral("A\u0308P"))), QStringList { tasks[0].title });
}

TEST(TaskListModel, SortByDate)
{
    // The two tasks at 10:00 end at different times but keep their input order, since the end is
    // not part of the key. Undated tasks come last, also in input order.
    const QList<VaultTask> tasks = {
        task("- [ ] undated A"),
        task("- [ ] late >2026-07-14"),
        task("- [ ] untimed >2026-07-13"),
        task("- [ ] nine >2026-07-13 9:00-9:30"),
        task("- [ ] ten >2026-07-13 10:00-11:00"),
        task("- [ ] early >2026-07-12 23:00-23:30"),
        task("- [ ] undated B"),
        task("- [ ] ten again >2026-07-13 10:00-10:15"),
    };
    // Times compare as text with "99:99" for none: "10:00" goes before "99:99", and that before "9:00".
    const QStringList expected
        = { "early", "ten", "ten again", "untimed", "nine", "late", "undated A", "undated B" };
    EXPECT_EQ(titles(TaskListModel::sort(tasks, TaskSort::date, true)), expected);
    // Descending is the exact mirror of ascending, so the undated tasks come first and ties are
    // turned round too.
    EXPECT_EQ(titles(TaskListModel::sort(tasks, TaskSort::date, false)), reversed(expected));
}

TEST(TaskListModel, SortByPriority)
{
    // Priority decides first, then the date, with undated tasks last inside each priority. So
    // "high undated" still precedes "low", although "low" has the earliest date of all. The mark
    // "!!" and the emoji take part in the order just as the written words do.
    const QList<VaultTask> tasks = {
        task("- [ ] none undated"),
        task("- [ ] high late !hoch >2026-08-01"),
        task("- [ ] none dated >2026-07-01"),
        task("- [ ] highest 🔺"),
        task("- [ ] high early !! >2026-07-01"),
        task("- [ ] high undated !hoch"),
        task("- [ ] low ⏬ >2026-01-01"),
        task("- [ ] none undated 2"),
    };
    const QStringList expected = { "highest", "high early", "high late", "high undated", "low", "none dated",
        "none undated", "none undated 2" };
    EXPECT_EQ(titles(TaskListModel::sort(tasks, TaskSort::priority, true)), expected);
    EXPECT_EQ(titles(TaskListModel::sort(tasks, TaskSort::priority, false)), reversed(expected));
}

TEST(TaskListModel, SortByTitle)
{
    const QList<VaultTask> tasks = {
        task("- [ ] zebra"),
        task("- [ ] [[Projekt Alpha|Alpha]] review"),
        task("- [ ] Banana"),
        task("- [ ] apple"),
        task("- [ ] BANANA"),
        task("- [ ] [[Mango]] salad"),
    };
    // The displayed text is compared without regard to case: the first entry sorts as "Alpha
    // review" and "[[Mango]] salad" sorts under M. "Banana" and "BANANA" are equal and stay in
    // input order.
    const QStringList expected
        = { "[[Projekt Alpha|Alpha]] review", "apple", "Banana", "BANANA", "[[Mango]] salad", "zebra" };
    EXPECT_EQ(titles(TaskListModel::sort(tasks, TaskSort::title, true)), expected);
    EXPECT_EQ(titles(TaskListModel::sort(tasks, TaskSort::title, false)), reversed(expected));
}

TEST(TaskListModel, SortKeepsEqualTasksInOrder)
{
    // An unstable sort often leaves short lists in order by chance, so the list is made long
    // enough for lost order to show. The tasks differ only in their line index.
    QList<VaultTask> tasks;
    for (int i = 0; i < 40; ++i)
        tasks << task("- [ ] same >2026-07-13 10:00-11:00 !hoch");
    for (TaskSort by : TaskSort::allCases()) {
        const auto up = TaskListModel::sort(tasks, by, true);
        const auto down = TaskListModel::sort(tasks, by, false);
        ASSERT_EQ(up.size(), tasks.size());
        for (qsizetype i = 0; i < tasks.size(); ++i) {
            EXPECT_EQ(up[i].lineIndex, tasks[i].lineIndex) << by.rawValue().toStdString();
            // Equal tasks are mirrored as well: with 40 tasks, position 0 holds the one that was
            // at 39.
            EXPECT_EQ(down[i].lineIndex, tasks[tasks.size() - 1 - i].lineIndex)
                << by.rawValue().toStdString();
        }
    }
}

// The task lists sort by keys read from the stored tasks; they must order as the keys of the built
// tasks do, in both directions, for dates and times that share beginnings, lack parts or are
// missing, in notes of ASCII and of other text.
TEST(TaskListModel, PackedKeysSortAsBuiltKeys)
{
    // Several entries are beginnings of others, such as "2026-07-1" of "2026-07-13" and "999" of
    // "9999", where the shorter text must sort first. The empty string stands for no date.
    const char *const dates[] = { "", "2026-07-13", "2026-07-01", "2025-12-31", "9999", "9999-01-01",
        "2026-07-1", "2026-7-13", "999" };
    // "99:99" is the text a missing start compares as, so such a task must tie with one that has
    // no start.
    const char *const starts[] = { "", "09:00", "9:00", "15:30", "15:3", "99:99", "00:00" };
    // "Grüße" brings text outside ASCII into the stored note.
    const char *const titles[] = { "Angebot", "Grüße", "Plan" };
    // The seed is fixed and the raw output is reduced with a remainder, because the standard
    // defines this engine's numbers exactly but not those of its distributions. A failure
    // therefore repeats on every platform.
    std::mt19937 random(7);
    QList<VaultTask> tasks;
    for (int i = 0; i < 600; ++i) {
        VaultTask t;
        t.file = QStringLiteral("/v/a.md");
        t.lineIndex = i;
        t.title = QString::fromUtf8(titles[random() % std::size(titles)]);
        t.rawLine = QStringLiteral("- [ ] ") + t.title;
        // An empty entry leaves the optional unset, which is different from setting it to an empty
        // string.
        if (const char *date = dates[random() % std::size(dates)]; *date)
            t.date = QString::fromLatin1(date);
        if (const char *start = starts[random() % std::size(starts)]; *start)
            t.start = QString::fromLatin1(start);
        t.priority = TaskPriority(TaskPriority::Value(random() % 6));
        tasks << t;
    }
    const NoteTasks stored(tasks);
    // The title sort is left out because it has no packed keys.
    for (const TaskSort by : { TaskSort::date, TaskSort::priority }) {
        QList<PackedSortKey> packed;
        QList<TaskSortKey> built;
        for (qsizetype i = 0; i < stored.size(); ++i) {
            const auto key = TaskListModel::packedKey(stored, i, by);
            // Each task must yield a key. A skipped one would shift the later positions, and the
            // two orders could no longer be compared.
            ASSERT_TRUE(key) << i;
            packed << *key;
            built << TaskListModel::sortKey(stored.at(i), by);
        }
        // The complete orders are compared, not just the keys. With 9 dates and 7 starts there are
        // at most 63 date keys for 600 tasks, so ties are common and their order is checked along
        // the way.
        for (const bool ascending : { true, false })
            EXPECT_EQ(
                TaskListModel::sortOrder(packed, ascending), TaskListModel::sortOrder(built, by, ascending))
                << by.rawValue().toStdString() << ascending;
    }
}

// Where a date or time is written with other characters or is too long, and for the title sort,
// there is no packed key: the list is then sorted by built keys.
TEST(TaskListModel, PackedKeyOnlyWhereTheTextsPack)
{
    // The first row is the plain case, and others change one thing: "2026-07-13T" has one
    // character more than a full date, "heute" is made of letters, and "9.30" has a dot for the
    // colon. The last row shows that missing parts do not prevent packing.
    struct Row
    {
        const char *date;
        const char *start;
        TaskSort by;
        bool packs;
    } const rows[] = {
        { "2026-07-13", "15:30", TaskSort::date, true },
        { "2026-07-13", "15:30", TaskSort::title, false },
        { "2026-07-13T", "", TaskSort::date, false },
        { "2026-07-13T", "", TaskSort::priority, false },
        { "heute", "", TaskSort::priority, false },
        { "2026-07-13", "9.30", TaskSort::date, false },
        // The priority sort does not look at the start.
        { "2026-07-13", "9.30", TaskSort::priority, true },
        { "", "", TaskSort::date, true },
    };
    for (const Row &row : rows) {
        // Title and raw line are the same for each row, so only the date, the start and the sort
        // can decide whether a key exists.
        VaultTask t;
        t.file = QStringLiteral("/v/a.md");
        t.title = QStringLiteral("Plan");
        t.rawLine = QStringLiteral("- [ ] Plan");
        if (*row.date)
            t.date = QString::fromLatin1(row.date);
        if (*row.start)
            t.start = QString::fromLatin1(row.start);
        const NoteTasks stored({ t });
        EXPECT_EQ(TaskListModel::packedKey(stored, 0, row.by).has_value(), row.packs)
            << row.date << " " << row.start << " " << row.by.rawValue().toStdString();
    }
}

QStringList groupIds(const QList<TaskGroup> &groups)
{
    QStringList out;
    for (const TaskGroup &g : groups)
        out << g.id;
    return out;
}

TEST(TaskListModel, SearchGroups)
{
    // Set before the groups are built, since the English titles expected below depend on it.
    LanguageEnv env(LanguageEnv::Vars { { "LANG", "en_US.UTF-8" } });
    // Today is passed in as text, so the result does not depend on the clock.
    const QString today = QStringLiteral("2026-07-13");
    const QList<VaultTask> tasks = {
        task("- [ ] undated"),
        task("- [x] done today >2026-07-13 09:00-10:00"),
        task("- [ ] tomorrow !hoch >2026-07-14"),
        task("- [ ] yesterday >2026-07-12"),
        task("- [ ] today late >2026-07-13 18:00-19:00"),
        task("- [ ] next year >2027-01-01"),
    };
    const auto groups = TaskListModel::searchGroups(tasks, today, TaskSort::date, true);
    // Groups are formed by comparing with today: "2026-07-12" is smaller and overdue, "2026-07-14"
    // and "2027-01-01" are greater and upcoming. A finished task is grouped by its date like an
    // open one. This check must also stop the test before the loop below indexes four groups.
    ASSERT_EQ(groupIds(groups), QStringList({ "overdue", "today", "upcoming", "undated" }));
    const QStringList titlesOf[]
        = { { "yesterday" }, { "done today", "today late" }, { "tomorrow", "next year" }, { "undated" } };
    const char *const groupTitles[] = { "Overdue", "Today", "Upcoming", "No date" };
    const char *const symbols[] = { "exclamationmark.circle", "sun.max", "calendar", "tray" };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(titles(groups[i].tasks), titlesOf[i]) << i;
        EXPECT_EQ(groups[i].title, QString::fromLatin1(groupTitles[i]));
        EXPECT_EQ(groups[i].symbol, QString::fromLatin1(symbols[i]));
    }

    // The direction turns only the tasks inside a group. Index 2 is still the upcoming group,
    // where the task without priority now precedes the one marked "!hoch".
    const auto byPriorityDown = TaskListModel::searchGroups(tasks, today, TaskSort::priority, false);
    EXPECT_EQ(titles(byPriorityDown[2].tasks), QStringList({ "next year", "tomorrow" }));

    // Groups without tasks are left out, so no tasks at all give an empty list.
    const auto onlyUndated = TaskListModel::searchGroups({ tasks[0] }, today, TaskSort::title, true);
    EXPECT_EQ(groupIds(onlyUndated), QStringList { "undated" });
    EXPECT_TRUE(TaskListModel::searchGroups({}, today, TaskSort::date, true).isEmpty());

    // Dates compare as text: a date of another shape still lands somewhere, never lost.
    const auto odd
        = TaskListModel::searchGroups({ task("- [ ] odd >2026-02-31") }, today, TaskSort::date, true);
    // The day does not exist, yet as text "2026-02-31" is smaller than "2026-07-13".
    EXPECT_EQ(groupIds(odd), QStringList { "overdue" });
}

TEST(TaskListModel, SearchGroupTitlesAreLookedUp)
{
    LanguageEnv env(LanguageEnv::Vars { { "LANG", "de_DE.UTF-8" } });
    // One task for each group, so that all four titles appear.
    const auto groups
        = TaskListModel::searchGroups({ task("- [ ] a >2026-07-12"), task("- [ ] b >2026-07-13"),
                                          task("- [ ] c >2026-07-14"), task("- [ ] d") },
            QStringLiteral("2026-07-13"), TaskSort::date, true);
    ASSERT_EQ(groups.size(), 4);
    EXPECT_EQ(groups[0].title, QStringLiteral("Überfällig"));
    EXPECT_EQ(groups[1].title, QStringLiteral("Heute"));
    EXPECT_EQ(groups[2].title, QStringLiteral("Demnächst"));
    EXPECT_EQ(groups[3].title, QStringLiteral("Ohne Datum"));
}

} // namespace
