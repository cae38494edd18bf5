// The bulk change of the task clean-up against other programs that change its notes: before it
// reads them, and between its read and its write.
#include "TaskRig.h"

#include "core/appstate/TaskLineEdits.h"
#include "core/tasks/NoteRewrite.h"
#include "support/OutsideWriter.h"

#include <utility>

using namespace mirvo;
using mirvo::test::OutsideWriter;
using mirvo::test::TaskRig;
using Bulk = mirvo::TaskLineEdits::BulkAction;

namespace {

const QByteArray kNote = "# A\n- [ ] One\n- [ ] Two\n";

struct RaceCase
{
    const char *name;
    const char *before; // what another program saved after the index read the note; "" none
    const char *inBetween; // what it saves between the bulk's read and its write; "" none
    const char *after; // the note afterwards
    int changed;
    int deleted;
    int skipped;
};

class BulkAgainstOtherWriters : public testing::TestWithParam<RaceCase>
{
protected:
    void TearDown() override { NoteRewrite::setBeforeReplaceHookForTesting({}); }
};

// One is marked done and Two deleted. A line found elsewhere in the note is still changed; a line
// whose text changed is skipped and left as the other program wrote it.
TEST_P(BulkAgainstOtherWriters, ChangesWhatIsStillThereAndKeepsTheOtherSave)
{
    const RaceCase &c = GetParam();
    TaskRig rig;
    const QString path = rig.write("a.md", kNote);
    rig.reindex();
    const QList<TaskLineEdits::BulkItem> items { { rig.task("a.md", 1), Bulk::setStatus(TaskStatus::done) },
        { rig.task("a.md", 2), Bulk::remove() } };
    if (*c.before)
        rig.write("a.md", c.before);
    bool saved = !*c.inBetween;
    NoteRewrite::setBeforeReplaceHookForTesting([&] {
        if (!std::exchange(saved, true))
            mirvo::test::writeFile(path, c.inBetween);
    });
    const TaskLineEdits::BulkResult result = rig.state->taskEdits().applyTaskBulk(items);
    EXPECT_EQ(rig.read("a.md").toStdString(), c.after);
    EXPECT_EQ(result.changed, c.changed);
    EXPECT_EQ(result.deleted, c.deleted);
    EXPECT_EQ(result.skipped, c.skipped);
    EXPECT_TRUE(result.failedFiles.isEmpty());
    rig.settle();
}

INSTANTIATE_TEST_SUITE_P(Cases, BulkAgainstOtherWriters,
    testing::Values(RaceCase { "MovedBeforeTheRead", "x\ny\n# A\n- [ ] One\n- [ ] Two\n", "",
                        "x\ny\n# A\n- [x] One\n", 1, 1, 0 },
        RaceCase { "ChangedBeforeTheRead", "# A\n- [ ] One!\n- [ ] Two\n", "", "# A\n- [ ] One!\n", 0, 1, 1 },
        RaceCase { "RemovedBeforeTheRead", "# A\n- [ ] Two\n", "", "# A\n", 0, 1, 1 },
        RaceCase { "ChangedBetweenReadAndWrite", "", "# A\n- [ ] One\n- [ ] Two edited\nnew\n",
            "# A\n- [x] One\n- [ ] Two edited\nnew\n", 1, 0, 1 },
        RaceCase { "RemovedBetweenReadAndWrite", "", "# A\n- [ ] Two\n", "# A\n", 0, 1, 1 }),
    [](const testing::TestParamInfo<RaceCase> &p) { return std::string(p.param.name); });

struct WriterCase
{
    const char *name;
    OutsideWriter::Style style;
    // An editor that saves a whole copy may itself save over a line the bulk had just written: its
    // loss, not ours, so only the lines of an appending writer must all survive.
    bool oursMustSurvive;
};

class BulkRacingAWriter : public testing::TestWithParam<WriterCase>
{
};

// Another program adds line after line while one bulk change after the other marks a task done:
// none of its lines goes missing, and every task is either written or reported.
TEST_P(BulkRacingAWriter, LosesNoLineOfTheOtherProgram)
{
    const WriterCase &c = GetParam();
    TaskRig rig;
    constexpr int kTasks = 40;
    QByteArray text = "# Log\n";
    for (int i = 0; i < kTasks; ++i)
        text += "- [ ] task " + QByteArray::number(i) + "\n";
    const QString path = rig.write("log.md", text);
    rig.reindex();
    QList<VaultTask> tasks;
    for (int i = 0; i < kTasks; ++i)
        tasks.append(rig.task("log.md", i + 1));

    OutsideWriter writer(path, 200, c.style);
    int changed = 0, reported = 0;
    for (const VaultTask &task : tasks) {
        const auto result
            = rig.state->taskEdits().applyTaskBulk({ { task, Bulk::setStatus(TaskStatus::done) } });
        changed += result.changed;
        reported += result.skipped;
    }
    ASSERT_TRUE(writer.finish());
    const QString saved = rig.read("log.md");
    EXPECT_EQ(writer.lost(saved), QStringList());
    EXPECT_EQ(changed + reported, kTasks);
    if (c.oursMustSurvive) {
        EXPECT_EQ(saved.count(QStringLiteral("- [x] task ")), changed);
        EXPECT_EQ(saved.count(QStringLiteral("- [ ] task ")), reported);
    }
    rig.settle();
}

INSTANTIATE_TEST_SUITE_P(Writers, BulkRacingAWriter,
    testing::Values(WriterCase { "Appending", OutsideWriter::Style::append, true },
        WriterCase { "SavingCopies", OutsideWriter::Style::replace, false }),
    [](const testing::TestParamInfo<WriterCase> &p) { return std::string(p.param.name); });

} // namespace
