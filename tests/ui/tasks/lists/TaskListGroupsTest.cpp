/*
 * Checks which groups and rows the task lists show for a tab or a search, and that they follow
 * later changes. Each case writes one note with days relative to today, sets tab and search on the
 * navigation before the view is made, then reads group ids and row titles back from the view's
 * items. The same expectations are checked twice, once after showing and once after a rebuild with
 * the limit for building in place set to 0. The last test changes the file and the sort direction
 * under a view already shown.
 */
#include "ListsRig.h"

#include <gtest/gtest.h>

namespace mirvo::test {
namespace {

// A day relative to today, written into a task line where the vault text says "{-1}" and so on.
QByteArray withDays(const char *text)
{
    QString s = QString::fromUtf8(text);
    // Only these four offsets are filled in. A case that uses another one, such as {2}, would keep
    // the braces in its task line, so the offset has to be added here first.
    for (int offset : { -3, -1, 0, 1 })
        s.replace(QStringLiteral("{%1}").arg(offset), ListsRig::day(offset));
    return s.toUtf8();
}

struct GroupCase
{
    const char *name;
    const char *note;
    TaskTab tab;
    const char *search;
    QStringList groups;
    QStringList rows; // titles in the order shown
    const char *empty; // the line shown when there are no groups
};

class TaskListGroups : public ::testing::TestWithParam<GroupCase>
{
};

// Two overdue tasks, one for today, one for tomorrow, one without a date and one done. The later
// date of the overdue pair comes first in the note, so their expected order shows that the rows
// are sorted by date.
constexpr const char *kMixed = "# Mixed\n"
                               "- [ ] pay rent >{-1}\n"
                               "- [ ] call dentist >{-3}\n"
                               "- [ ] water plants >{0}\n"
                               "- [ ] plan trip >{1}\n"
                               "- [ ] sort photos\n"
                               "- [x] done yesterday >{-1}\n";

TEST_P(TaskListGroups, FromTheTabOrTheSearch)
{
    const GroupCase &c = GetParam();
    ListsRig rig;
    rig.put(QStringLiteral("Mixed.md"), withDays(c.note));
    rig.start();
    rig.state->navigation().setTaskTab(c.tab);
    rig.state->navigation().setTaskSearch(QString::fromUtf8(c.search));
    rig.show();

    EXPECT_EQ(rig.groupIds(), c.groups);
    EXPECT_EQ(rig.rowTitles(), c.rows);
    if (c.groups.isEmpty()) {
        EXPECT_EQ(rig.view->items().emptyMessage(), L(c.empty));
    }

    // Made on the worker, as the groups of a large vault are, once the options turn and come back:
    // the same groups.
    rig.view->setBuildHereUpTo(0);
    // Descending and back to ascending changes the options twice but ends where the first check
    // stood, so the lists are made again and the same expectations hold.
    rig.state->navigation().setTaskSortAscending(false);
    rig.state->navigation().setTaskSortAscending(true);
    // The finished groups are delivered through the event loop, so it has to be served while
    // waiting.
    ASSERT_TRUE(waitFor([&] {
        QCoreApplication::processEvents();
        return !rig.view->isBuilding();
    }));
    EXPECT_EQ(rig.groupIds(), c.groups) << "made on the worker";
    EXPECT_EQ(rig.rowTitles(), c.rows) << "made on the worker";
}

// A search takes over from the tab at two characters, blanks at the ends not counted: " p " is one
// character and keeps the Today tab, while "pl" finds "water plants" and "plan trip" although the
// tab is the inbox. "mixed" is in no task title and matches through the note's name, which brings
// up all five open tasks but not the done one.
INSTANTIATE_TEST_SUITE_P(TaskLists, TaskListGroups,
    ::testing::Values(GroupCase { "TodayTabOverdueThenToday", kMixed, TaskTab::today, "",
                          { "overdue", "today" }, { "call dentist", "pay rent", "water plants" }, "" },
        GroupCase { "OverdueOnly", "- [ ] pay rent >{-1}\n- [ ] plan trip >{1}\n", TaskTab::today, "",
            { "overdue" }, { "pay rent" }, "" },
        GroupCase { "TodayTabEmpty", "- [ ] plan trip >{1}\n- [x] old >{-1}\n", TaskTab::today, "", {}, {},
            "No tasks for today" },
        GroupCase { "InboxTab", kMixed, TaskTab::inbox, "", { "inbox" }, { "sort photos" }, "" },
        GroupCase { "InboxEmpty", "- [ ] pay rent >{-1}\n", TaskTab::inbox, "", {}, {},
            "Inbox is empty — tasks without a date land here" },
        GroupCase { "OneCharacterKeepsTheTab", kMixed, TaskTab::today, " p ", { "overdue", "today" },
            { "call dentist", "pay rent", "water plants" }, "" },
        GroupCase { "TwoCharactersSearchAllOpen", kMixed, TaskTab::inbox, "pl", { "today", "upcoming" },
            { "water plants", "plan trip" }, "" },
        GroupCase { "SearchMatchesTheNoteName", kMixed, TaskTab::today, "mixed",
            { "overdue", "today", "upcoming", "undated" },
            { "call dentist", "pay rent", "water plants", "plan trip", "sort photos" }, "" },
        GroupCase { "NothingFound", kMixed, TaskTab::today, "zebra", {}, {}, "Nothing found" }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(TaskLists, FollowTheNavigationAndThePublishedLists)
{
    ListsRig rig;
    rig.showTab(TaskTab::inbox, QStringLiteral("Inbox.md"), "- [ ] first\n");
    const QString note = rig.vault + u'/' + QStringLiteral("Inbox.md");
    ASSERT_EQ(rig.rowTitles(), QStringList { "first" });

    // The file is written behind the view's back, so the second task can only appear after the
    // refresh has published it.
    writeFile(note, "- [ ] first\n- [ ] second\n");
    rig.state->refreshPlanning();
    EXPECT_TRUE(waitFor([&] {
        QCoreApplication::processEvents();
        return rig.rowTitles() == QStringList({ "first", "second" });
    })) << "a publication reaches the lists";

    // Neither task has a date, so under the date sort they stand in line order, and descending
    // turns that round.
    rig.state->navigation().setTaskSortAscending(false);
    rig.settle();
    EXPECT_EQ(rig.rowTitles(), QStringList({ "second", "first" })) << "descending reverses the order";
}

} // namespace
} // namespace mirvo::test
