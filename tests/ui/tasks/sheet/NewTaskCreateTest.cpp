#include "ui/tasks/sheet/SheetRig.h"

#include "core/appstate/TaskModel.h"
#include "core/calendar/CalendarService.h"

#include <QFile>

using namespace mirvo;
using mirvo::test::berlin;
using mirvo::test::ripgrepTaskLines;
using mirvo::test::SheetRig;
using mirvo::test::slotOn;

namespace {

const QDate kMonday(2026, 7, 13);

QStringList linesOf(const QString &text)
{
    return text.split(u'\n');
}

std::optional<VaultTask> indexed(AppState &state, const QString &title)
{
    for (const VaultTask &task : state.tasks().all())
        if (task.title == title)
            return task;
    return std::nullopt;
}

// The line of the first example goes into a note that does not exist yet, in a folder that does
// not exist yet, byte for byte; the index and a plain search read it back as a task line.
TEST(NewTaskCreate, WritesTheLineIntoANewNoteOfANewFolder)
{
    SheetRig rig;
    NewTaskDraft draft = rig.draft(TaskStatus::open, slotOn(kMonday, QTime(9, 0), QTime(10, 0)));
    draft.title = "  Call the garage ";
    draft.priority = TaskPriority::high;
    draft.beginTargetEdit();
    draft.draftTarget = "Projects/Alpha";
    draft.applyTarget();
    ASSERT_TRUE(draft.create());
    rig.settle();

    const QString line = "- [ ] Call the garage >2026-07-13 09:00-10:00 !hoch";
    EXPECT_EQ(rig.status(), "Task created: Call the garage");
    EXPECT_TRUE(linesOf(rig.read("Projects/Alpha.md")).contains(line))
        << rig.read("Projects/Alpha.md").toStdString();
    EXPECT_FALSE(QFile::exists(rig.note("Tagesnotizen")));

    rig.reindex();
    const std::optional<VaultTask> task = indexed(*rig.state, "Call the garage");
    ASSERT_TRUE(task);
    EXPECT_EQ(QDir::cleanPath(task->file), QDir::cleanPath(rig.note("Projects/Alpha.md")));
    EXPECT_EQ(task->rawLine, line);
    EXPECT_EQ(task->date, "2026-07-13");
    EXPECT_EQ(task->start, "09:00");
    EXPECT_EQ(task->end, "10:00");
    EXPECT_EQ(task->priority, TaskPriority::high);
    EXPECT_EQ(task->status, TaskStatus::open);

    if (QStandardPaths::findExecutable("rg").isEmpty())
        GTEST_SKIP() << "ripgrep is not installed";
    EXPECT_EQ(ripgrepTaskLines(rig.vault), QStringList { line });
}

// With the note option the line links a task note, which keeps status and due day in its
// frontmatter; the index reads the task from there.
TEST(NewTaskCreate, WithTheNoteOptionTheLineLinksATaskNote)
{
    SheetRig rig;
    NewTaskDraft draft = rig.draft(TaskStatus::inProgress);
    draft.title = "Quarterly report";
    draft.pickDay(berlin(QDate(2026, 7, 14), QTime(0, 0)));
    draft.toggleWithNote();
    draft.beginTargetEdit();
    draft.draftTarget = "Inbox.md";
    draft.applyTarget();
    EXPECT_EQ(draft.preview(), "- [/] [[Quarterly report]] >2026-07-14");
    ASSERT_TRUE(draft.create());
    draft.toggleWithNote();
    rig.settle();

    EXPECT_TRUE(linesOf(rig.read("Inbox.md")).contains("- [[Quarterly report]]"))
        << rig.read("Inbox.md").toStdString();
    ASSERT_TRUE(QFile::exists(rig.note("Aufgaben/Quarterly report.md")));
    rig.reindex();
    const std::optional<VaultTask> task = indexed(*rig.state, "Quarterly report");
    ASSERT_TRUE(task);
    EXPECT_EQ(task->source, VaultTask::Source::frontmatter);
    EXPECT_EQ(task->status, TaskStatus::inProgress);
    EXPECT_EQ(task->date, "2026-07-14");
    EXPECT_EQ(task->start, std::nullopt);
}

struct RefusedRow
{
    std::string name;
    QString typed;
};

class OutsideTarget : public testing::TestWithParam<RefusedRow>
{
};

// A typed target that leads out of the vault, also through a symbolic link inside it, is refused
// with a message, and nothing is written anywhere.
TEST_P(OutsideTarget, IsRefusedWithAMessage)
{
    SheetRig rig;
    const QString outside = rig.home.home.filePath("Outside");
    const QString elsewhere = rig.home.home.filePath("Elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QFile::link(elsewhere, rig.note("Link")));
    NewTaskDraft draft = rig.draft();
    draft.title = "Escape";
    draft.beginTargetEdit();
    draft.draftTarget = QString(GetParam().typed).replace("$OUTSIDE", outside);
    draft.applyTarget();
    EXPECT_TRUE(draft.create());
    rig.settle();
    EXPECT_EQ(rig.status(), "Create task failed: The note lies outside the vaults.");
    EXPECT_FALSE(QFile::exists(outside + ".md"));
    EXPECT_FALSE(QFile::exists(outside));
    EXPECT_TRUE(QDir(elsewhere).isEmpty());
    EXPECT_TRUE(ripgrepTaskLines(rig.home.home.path()).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Targets, OutsideTarget,
    testing::Values(RefusedRow { "UpAndOut", "../Outside" }, RefusedRow { "AbsolutePath", "$OUTSIDE" },
        RefusedRow { "DeepUpAndOut", "Projects/../../Outside/Note" },
        RefusedRow { "ThroughALinkInTheVault", "Link/Note" }),
    [](const testing::TestParamInfo<RefusedRow> &row) { return row.param.name; });

// A title of blanks creates nothing: the sheet stays open.
TEST(NewTaskCreate, ABlankTitleCreatesNothing)
{
    SheetRig rig;
    NewTaskDraft draft = rig.draft();
    draft.title = " \t";
    EXPECT_FALSE(draft.canCreate());
    EXPECT_FALSE(draft.create());
    rig.settle();
    EXPECT_TRUE(ripgrepTaskLines(rig.vault).isEmpty());
    EXPECT_FALSE(QFile::exists(rig.note("Tagesnotizen")));
}

// A line from 23:30 for an hour ends at 00:30; the same as a weekly series ends at 00:30 the next
// day, writes no line, and another calendar program lists every week of it.
TEST(NewTaskCreate, PastMidnightAsLineAndAsSeries)
{
    SheetRig rig;
    NewTaskDraft line = rig.draft(TaskStatus::open, slotOn(kMonday, QTime(23, 30), QTime(23, 45)));
    line.title = "Night shift";
    line.beginTimeEdit();
    line.draftDuration = 60;
    line.applyTime();
    line.beginTargetEdit();
    line.draftTarget = "Shifts";
    line.applyTarget();
    ASSERT_TRUE(line.create());
    rig.settle();
    EXPECT_TRUE(linesOf(rig.read("Shifts.md")).contains("- [ ] Night shift >2026-07-13 23:30-00:30"));

    NewTaskDraft series = line;
    series.title = "Late watch";
    series.repeatMode = BlockRepeat::Weekly;
    series.priority = TaskPriority::high;
    EXPECT_EQ(series.seriesStart(), berlin(kMonday, QTime(23, 30)));
    EXPECT_EQ(series.seriesEnd(), berlin(kMonday.addDays(1), QTime(0, 30)));
    const QString before = rig.read("Shifts.md");
    ASSERT_TRUE(series.create());
    rig.settle();
    EXPECT_EQ(rig.status(), "Series \"Late watch\" (wöchentlich) created in calendar \"Mirvo\".");
    EXPECT_EQ(rig.read("Shifts.md"), before);
    EXPECT_EQ(ripgrepTaskLines(rig.vault).filter("Late watch"), QStringList());

    const auto events = rig.events("2026-07-20");
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].start, berlin(QDate(2026, 7, 20), QTime(23, 30)));
    EXPECT_EQ(events[0].end, berlin(QDate(2026, 7, 21), QTime(0, 30)));

    const mirvo::test::Khal khal = rig.khal();
    if (!khal.installed())
        GTEST_SKIP() << "khal is not installed";
    // khal lists a block that runs past midnight under both of its days.
    QStringList listed
        = khal.run({ "list", "--day-format", "", "--format", "{start} {end} {title}", "2026-07-13", "15d" })
              .filter("Late watch");
    listed.removeDuplicates();
    EXPECT_EQ(listed,
        QStringList(
            { "2026-07-13 23:30 2026-07-14 00:30 Late watch", "2026-07-20 23:30 2026-07-21 00:30 Late watch",
                "2026-07-27 23:30 2026-07-28 00:30 Late watch" }));
}

} // namespace
