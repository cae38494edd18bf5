/*
 * Publishes small vaults through the planning refresh and checks that the task lists follow the
 * notes while copies taken earlier keep their content. A test writes notes, publishes either
 * everything or just the named files, and then reads the lists, each of which refers to a store of
 * note entries. Weak pointers to such entries show whether a list has let go of an earlier build,
 * even when its tasks are equal and no signal was sent. The last part compares lists that were
 * built separately.
 */
#include "../work/ManualScheduler.h"
#include "Wait.h"

#include "core/appstate/IndexResults.h"
#include "core/appstate/PlanningRefresh.h"
#include "core/appstate/TaskModel.h"
#include "core/tasks/TaskParser.h"
#include "core/vault/VaultFileCache.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace mirvo;
using mirvo::test::ManualScheduler;
using mirvo::test::waitUntil;

namespace {

// The published task lists hold places in the index's note entries and build each task when it is
// read: what they show must follow the notes through every publication.
class PublishedTasksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VaultFileCache::clearForTesting();
        refresh.setHooks({ [this] { return QList<Vault> { Vault(dir.path()) }; }, {}, {} });
        QObject::connect(&refresh, &PlanningRefresh::published, &refresh, [this] { ++publications; });
    }

    // Returns the full path, the form in which publish() expects the names of changed files.
    QString put(const QString &name, const QByteArray &text)
    {
        mirvo::test::writeFile(dir.filePath(name), text);
        return dir.filePath(name);
    }

    // Takes the count first and waits for it to grow, so an earlier publication cannot be mistaken
    // for this one. Without an argument the run is a full one.
    void publish(PlanningRefresh::Files files = std::nullopt)
    {
        const int before = publications;
        refresh.refreshPlanning({}, std::move(files));
        ASSERT_TRUE(waitUntil([&] { return publications > before; }));
    }

    // Writes each task as its zero-based line and its title, so "- [ ] beta" on the second line
    // gives "1:beta". A moved task therefore differs even when its title stays the same.
    static QStringList lines(const TaskRefList &list)
    {
        QStringList out;
        for (const VaultTask &t : list)
            out << QStringLiteral("%1:%2").arg(t.lineIndex).arg(t.title);
        return out;
    }

    QTemporaryDir dir;
    ManualScheduler clock; // its day is 2026-07-13
    TaskModel tasks;
    IndexResults results;
    PlanningRefresh refresh { clock, tasks, results };
    int publications = 0;
};

TEST_F(PublishedTasksTest, AnEntryShowsItsTaskAfterTheNoteChangedAndAnOldCopyKeepsItsOwn)
{
    const QString plan = put("Plan.md", "- [ ] alpha >2026-07-13\n- [ ] beta\n");
    put("Calls.md", "- [ ] gamma >2026-07-20 10:00-11:00 <!-- evt:E1 -->\n");
    publish();
    // This copy is kept across the next publication and is compared again at the end.
    const TaskRefList inboxBefore = tasks.inbox();
    ASSERT_EQ(lines(inboxBefore), QStringList { "1:beta" });

    // The lines move and one is renamed: each entry shows the task at its new place.
    put("Plan.md", "Intro\n- [ ] beta renamed\n\n- [ ] alpha >2026-07-13\n");
    publish(QSet<QString> { plan });
    EXPECT_EQ(lines(tasks.today()), QStringList { "3:alpha" });
    EXPECT_EQ(lines(tasks.inbox()), QStringList { "1:beta renamed" });
    ASSERT_TRUE(tasks.tracked().find("E1"));
    // Calls.md was not named in the second run, so its task has to be carried over with the right
    // file and title.
    EXPECT_EQ(tasks.tracked().find("E1")->title, "gamma");
    EXPECT_EQ(tasks.tracked().find("E1")->file, dir.filePath("Calls.md"));
    // A list taken before still reads the tasks as they were when it was published.
    EXPECT_EQ(lines(inboxBefore), QStringList { "1:beta" });
    EXPECT_EQ(inboxBefore.first().file, plan);
}

TEST_F(PublishedTasksTest, ARemovedNotesTasksVanishFromEveryList)
{
    put("Plan.md", "- [ ] alpha\n");
    const QString calls
        = put("Calls.md", "- [ ] gamma >2026-07-01 10:00-11:00 <!-- evt:E1 -->\n- [ ] delta\n");
    // Gives three tasks in two notes. Gamma is dated before the clock's day and has an event, so
    // it stands in the overdue and the tracked list as well.
    publish();
    ASSERT_EQ(tasks.all().size(), 3);
    ASSERT_EQ(tasks.overdue().size(), 1);
    ASSERT_TRUE(tasks.tracked().contains("E1"));

    ASSERT_TRUE(QFile::remove(calls));
    // The deleted file is named like a changed one; the narrow run has to notice that it is gone
    // and drop both of its tasks.
    publish(QSet<QString> { calls });
    EXPECT_EQ(lines(tasks.all()), QStringList { "0:alpha" });
    EXPECT_EQ(lines(tasks.allOpen()), QStringList { "0:alpha" });
    EXPECT_EQ(lines(tasks.inbox()), QStringList { "0:alpha" });
    EXPECT_TRUE(tasks.overdue().isEmpty());
    EXPECT_TRUE(tasks.tracked().isEmpty());
    EXPECT_FALSE(tasks.tracked().find("E1"));
}

TEST_F(PublishedTasksTest, ANoteChangedBesideItsTasksChangesNoListAndItsOldEntryIsLetGo)
{
    const QString plan = put("Plan.md", "- [ ] alpha\n- [ ] beta <!-- evt:E1 -->\n");
    publish();
    // A weak pointer watches the entry without keeping it alive. The loop variable is a reference,
    // so after the loop the test itself owns no entry.
    std::weak_ptr<const NoteEntry> oldEntry;
    for (const NoteEntryPtr &e : tasks.all().store()->entries()) {
        if (e->note.url == plan)
            oldEntry = e;
    }
    ASSERT_FALSE(oldEntry.expired());
    mirvo::test::SignalCounter allCount(&tasks, &TaskModel::allChanged);
    mirvo::test::SignalCounter trackedCount(&tasks, &TaskModel::trackedChanged);

    // Only a tag line is added: the note gets a new entry, but its tasks keep their lines and
    // titles.
    put("Plan.md", "- [ ] alpha\n- [ ] beta <!-- evt:E1 -->\n#neu\n");
    publish(QSet<QString> { plan });
    EXPECT_EQ(allCount.count(), 0);
    EXPECT_EQ(trackedCount.count(), 0);
    EXPECT_EQ(lines(tasks.all()), (QStringList { "0:alpha", "1:beta" }));
    EXPECT_EQ(tasks.tracked().value("E1").title, "beta");
    // Equal lists must send no signal and yet move on to the new entries; keeping the old list
    // because it compares equal would hold the replaced entry in memory.
    EXPECT_TRUE(oldEntry.expired()) << "the lists still hold the note's entry of the build before";
}

TEST_F(PublishedTasksTest, AListLeftEqualByAChangeElsewhereStillLetsGoOfEntriesLaterBuildsReplace)
{
    const QString plan = put("Plan.md", "- [ ] alpha >2026-07-13\n");
    const QString inbox = put("Inbox.md", "- [ ] beta\n");
    publish();
    std::weak_ptr<const NoteEntry> oldEntry;
    for (const NoteEntryPtr &e : tasks.today().store()->entries()) {
        if (e->note.url == plan)
            oldEntry = e;
    }
    ASSERT_FALSE(oldEntry.expired());
    mirvo::test::SignalCounter todayCount(&tasks, &TaskModel::todayChanged);

    // Another note's task changes: today's list holds the same tasks and is not announced again.
    put("Inbox.md", "- [ ] beta renamed\n");
    // This run replaces only the entry of Inbox.md. If today's list stayed on the first build's
    // store because its tasks are equal, it would still own the old entry of Plan.md after the
    // next run.
    publish(QSet<QString> { inbox });
    EXPECT_EQ(lines(tasks.inbox()), QStringList { "0:beta renamed" });
    EXPECT_EQ(todayCount.count(), 0);

    // Then the note in today's list changes beside its task: its entry of the first build goes.
    put("Plan.md", "- [ ] alpha >2026-07-13\n#neu\n");
    publish(QSet<QString> { plan });
    EXPECT_EQ(todayCount.count(), 0);
    EXPECT_EQ(lines(tasks.today()), QStringList { "0:alpha" });
    EXPECT_TRUE(oldEntry.expired()) << "today's list still holds the note's entry of the first build";
}

// Lists built apart (over stores of their own) compare by their tasks.
struct EqualityRow
{
    const char *name;
    // Each string is a note path and a task line, separated by "|".
    QStringList left;
    QStringList right;
    bool equal;
};

class TaskRefListEquality : public ::testing::TestWithParam<EqualityRow>
{
};

TaskRefList listOf(const QStringList &lines)
{
    QList<VaultTask> tasks;
    for (const QString &line : lines) {
        const QStringList parts = line.split(u'|');
        // The position in the list serves as the line index, so equal rows get equal indexes. The
        // parse result is read without a check, so each row must hold a valid task line, and
        // neither part may contain "|".
        tasks.append(*TaskParser::parse(parts[1], parts[0], int(tasks.size())));
    }
    return TaskRefList(tasks);
}

TEST_P(TaskRefListEquality, ComparesTheTasks)
{
    const EqualityRow &row = GetParam();
    // Each call builds a list over its own store, so equality cannot come from shared entries. The
    // plain lists are compared next to it to show that both comparisons agree.
    EXPECT_EQ(listOf(row.left) == listOf(row.right), row.equal);
    EXPECT_EQ(listOf(row.left).toList() == listOf(row.right).toList(), row.equal);
}

// The unequal rows differ in a single respect each: title, note, status or length.
INSTANTIATE_TEST_SUITE_P(Rows, TaskRefListEquality,
    ::testing::Values(EqualityRow { "BothEmpty", {}, {}, true },
        EqualityRow { "SameTasks", { "/v/a.md|- [ ] one", "/v/b.md|- [ ] two" },
            { "/v/a.md|- [ ] one", "/v/b.md|- [ ] two" }, true },
        EqualityRow { "OtherTitle", { "/v/a.md|- [ ] one" }, { "/v/a.md|- [ ] uno" }, false },
        EqualityRow { "OtherNote", { "/v/a.md|- [ ] one" }, { "/v/b.md|- [ ] one" }, false },
        EqualityRow { "OtherStatus", { "/v/a.md|- [ ] one" }, { "/v/a.md|- [x] one" }, false },
        EqualityRow {
            "OneMore", { "/v/a.md|- [ ] one" }, { "/v/a.md|- [ ] one", "/v/a.md|- [ ] two" }, false }),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
