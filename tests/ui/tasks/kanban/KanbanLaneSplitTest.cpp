// Sorting the board's tasks into lanes across index updates: only the notes that changed are read.
#include "ui/tasks/kanban/KanbanLaneSplit.h"
#include "../../UiRig.h"
#include "core/appstate/TaskModel.h"

#include <gtest/gtest.h>

namespace mirvo {
namespace {

// The refs of a lane are resolved through the store of the list they were split from, so `all`
// must be the list that was given to split().
QStringList titles(const TaskRefList &all, const QList<TaskRefList::Ref> &lane)
{
    QStringList list;
    for (const VaultTask &t : TaskRefList(all.store(), lane))
        list << t.title;
    return list;
}

TEST(KanbanLaneSplit, KeepsTheOrderAndReadsOnlyTheNotesAnUpdateReplaced)
{
    test::UiRig rig;
    const QString a = rig.put(QStringLiteral("A.md"), "- [ ] A1\n- [x] A2\n- [/] A3\n");
    rig.put(QStringLiteral("B.md"), "- [-] B1\n- [ ] B2\n");
    rig.start();
    KanbanLaneSplit split;
    TaskRefList all = rig.state->tasks().all();
    KanbanLaneSplit::Lanes lanes = split.split(all);
    // The count is of notes, not tasks: two notes with five tasks between them give 2.
    EXPECT_EQ(split.entriesRead(), 2);
    QStringList open = titles(all, lanes[TaskStatus::open]);
    // Tasks from different notes are sorted first, so the check does not depend on the order of
    // the notes.
    open.sort();
    EXPECT_EQ(open, (QStringList { "A1", "B2" }));
    EXPECT_EQ(titles(all, lanes[TaskStatus::done]), QStringList { "A2" });
    EXPECT_EQ(titles(all, lanes[TaskStatus::cancelled]), QStringList { "B1" });

    test::writeFile(a, "- [x] A1\n- [x] A2\n- [/] A3\n");
    bool published = false;
    // Only A.md is named as changed, and the callback tells when the new list can be fetched.
    rig.state->refreshPlanning([&published] { published = true; }, QSet<QString> { a });
    ASSERT_TRUE(test::waitFor([&published] { return published; }));
    all = rig.state->tasks().all();
    lanes = split.split(all);
    // The same split object is used again and its count starts afresh with each call. B.md is not
    // read a second time, yet B2 is still in the open lane.
    EXPECT_EQ(split.entriesRead(), 1);
    EXPECT_EQ(titles(all, lanes[TaskStatus::open]), QStringList { "B2" });
    QStringList done = titles(all, lanes[TaskStatus::done]);
    done.sort();
    EXPECT_EQ(done, (QStringList { "A1", "A2" }));
    EXPECT_EQ(titles(all, lanes[TaskStatus::inProgress]), QStringList { "A3" });
}

} // namespace
} // namespace mirvo
