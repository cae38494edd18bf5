#include "FakeEditor.h"
#include "TaskRig.h"

#include "core/appstate/OpenNote.h"
#include "core/appstate/TimeBlocking.h"

#include <algorithm>

using namespace mirvo;
using mirvo::test::TaskRig;

namespace {

// Publishes the named notes as a saved keystroke does: only they are read again.
void publish(TaskRig &rig, const QStringList &notes)
{
    rig.settle();
    QSet<QString> files;
    for (const QString &n : notes)
        files.insert(rig.note(n));
    bool done = false;
    rig.state->planning().reindexVault([&] { done = true; }, files);
    ASSERT_TRUE(mirvo::test::waitUntil([&] { return done; }));
}

void edit(TaskRig &rig, const QString &note, const QString &from, const QString &to)
{
    QString text = rig.read(note);
    ASSERT_TRUE(text.contains(from)) << text.toStdString();
    rig.write(note, text.replace(from, to).toUtf8());
}

// The blocks of the rig's day, "HH:mm-HH:mm title" by start.
QStringList blocks(const TaskRig &rig)
{
    QStringList out;
    for (const auto &e : rig.events("2026-07-13"))
        out.append(e.start.toString("HH:mm") + u'-' + e.end.toString("HH:mm") + u' ' + e.title);
    std::sort(out.begin(), out.end());
    return out;
}

// After a first pass has blocked the timed task of Plan.md, something changes in the vault, and
// the next pass, which only looks at the notes changed since, keeps the blocks in step.
struct PassRow
{
    const char *name;
    void (*change)(TaskRig &rig);
    QStringList blocks;
};

class AutoBlockPass : public testing::TestWithParam<PassRow>
{
};

TEST_P(AutoBlockPass, KeepsTheBlocksInStepWithTheLines)
{
    TaskRig rig;
    rig.write("Plan.md", "- [ ] Call >2026-07-13 15:00-16:00\n");
    rig.write("Other.md", "- [ ] Read\n");
    rig.reindex();
    rig.state->timeBlocking().autoBlockScheduledTasks();
    ASSERT_EQ(blocks(rig), QStringList { "15:00-16:00 Call" });
    rig.reindex();
    const QString linked = rig.read("Plan.md");
    ASSERT_TRUE(linked.contains("<!-- evt:")) << linked.toStdString();

    GetParam().change(rig);
    rig.state->timeBlocking().autoBlockScheduledTasks();
    EXPECT_EQ(blocks(rig), GetParam().blocks);
    rig.settle();
}

INSTANTIATE_TEST_SUITE_P(Rows, AutoBlockPass,
    testing::Values(PassRow { "ATagAddedKeepsTheBlock",
                        [](TaskRig &rig) {
                            rig.write("Plan.md", (rig.read("Plan.md") + "#neu\n").toUtf8());
                            publish(rig, { "Plan.md" });
                        },
                        { "15:00-16:00 Call" } },
        PassRow { "AChangedTimeMovesTheBlock",
            [](TaskRig &rig) {
                edit(rig, "Plan.md", "15:00-16:00", "17:00-18:30");
                publish(rig, { "Plan.md" });
            },
            { "17:00-18:30 Call" } },
        // The pass runs after the second publication only: the first one's task counts as well.
        PassRow { "ATaskAddedBeforeAnotherPublicationIsBlocked",
            [](TaskRig &rig) {
                rig.write("Other.md", "- [ ] Read\n- [ ] Meet >2026-07-13 12:00-12:30\n");
                publish(rig, { "Other.md" });
                rig.write("Plan.md", (rig.read("Plan.md") + "#neu\n").toUtf8());
                publish(rig, { "Plan.md" });
            },
            { "12:00-12:30 Meet", "15:00-16:00 Call" } },
        PassRow { "ATaskDoneInAChangedNoteGetsNoBlock",
            [](TaskRig &rig) {
                rig.write("Other.md", "- [x] Meet >2026-07-13 12:00-12:30\n");
                publish(rig, { "Other.md" });
            },
            { "15:00-16:00 Call" } }),
    [](const testing::TestParamInfo<PassRow> &row) { return std::string(row.param.name); });

// A task passed over because the caret is on its line is blocked by a later pass, even when only
// another note changed in between.
TEST(AutoBlockPassTest, ATaskPassedOverAtTheCaretIsBlockedLater)
{
    TaskRig rig;
    const QString path = rig.write("Plan.md", "- [ ] Call >2026-07-13 15:00-16:00\n");
    rig.write("Other.md", "- [ ] Read\n");
    rig.reindex();
    mirvo::test::FakeEditor editor;
    editor.refuse = true;
    editor.text = rig.read("Plan.md");
    editor.caret = editor.text.indexOf("Call");
    rig.state->activeEditor().set(&editor);
    rig.state->note().open(path);

    rig.state->timeBlocking().autoBlockScheduledTasks();
    EXPECT_TRUE(blocks(rig).isEmpty());
    // The caret leaves the line; then another note is saved.
    editor.text += "\n";
    editor.caret = editor.text.size();
    rig.write("Other.md", "- [ ] Read #neu\n");
    publish(rig, { "Other.md" });
    rig.state->timeBlocking().autoBlockScheduledTasks();
    EXPECT_EQ(blocks(rig), QStringList { "15:00-16:00 Call" });
    rig.state->activeEditor().set(nullptr);
    rig.settle();
}

} // namespace
