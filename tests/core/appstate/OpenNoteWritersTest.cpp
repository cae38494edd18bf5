#include "TaskRig.h"

#include "core/appstate/OpenNote.h"
#include "core/appstate/TaskCapture.h"
#include "core/appstate/TaskLineEdits.h"

using namespace mirvo;
using mirvo::test::TaskRig;

namespace {

// The program writes into the note that the editor holds with unsaved edits; in every order of the
// typing, the program's write and the delayed save, both the typing and the program's change end
// up in the note and in the editor.
struct WriterCase
{
    const char *name;
    std::function<void(TaskRig &, const QString &note)> write;
    const char *written; // what the program's change puts into the note
};

void PrintTo(const WriterCase &c, std::ostream *os)
{
    *os << c.name;
}

class ProgramWritesIntoTheOpenNote : public testing::TestWithParam<WriterCase>
{
};

constexpr const char *kLoaded = "# Plan\n- [ ] Call supplier\n\nNotes\n";
constexpr const char *kTyped = "# Plan\n- [ ] Call supplier\n\nNotes typed before the write\n";

TEST_P(ProgramWritesIntoTheOpenNote, KeepsTheTypingBeforeAndAfterIt)
{
    const WriterCase &c = GetParam();
    TaskRig rig;
    const QString plan = rig.write("Plan.md", kLoaded);
    rig.reindex();
    OpenNote &note = rig.state->note();
    note.open(plan);

    note.noteEdited(kTyped);
    rig.clock->advance(OpenNote::kSaveDelayMs / 2);
    c.write(rig, plan);
    // The editor holds the program's change now, so further typing builds on it.
    ASSERT_TRUE(note.fileContent().contains(c.written)) << note.fileContent().toStdString();
    note.noteEdited(note.fileContent() + "typed after the write\n");
    rig.clock->advance(OpenNote::kSaveDelayMs);

    const QString saved = rig.read("Plan.md");
    EXPECT_TRUE(saved.contains("Notes typed before the write\n")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("typed after the write\n")) << saved.toStdString();
    EXPECT_TRUE(saved.contains(c.written)) << saved.toStdString();
    EXPECT_FALSE(note.isDirty());
    EXPECT_EQ(note.fileContent(), saved);
    rig.settle();
}

INSTANTIATE_TEST_SUITE_P(Writers, ProgramWritesIntoTheOpenNote,
    testing::Values(WriterCase { "TaskCapture",
                        [](TaskRig &rig, const QString &note) {
                            rig.state->capture().addTask("Order paper", TaskStatus::open, std::nullopt,
                                std::nullopt, std::nullopt, TaskPriority::none, note, false);
                        },
                        "- [ ] Order paper" },
        WriterCase { "ToggleDone",
            [](TaskRig &rig, const QString &) {
                rig.state->taskEdits().toggleTaskDone(rig.task("Plan.md", 1));
            },
            "- [x] Call supplier" },
        WriterCase { "Priority",
            [](TaskRig &rig, const QString &) {
                rig.state->taskEdits().setTaskPriority(rig.task("Plan.md", 1), TaskPriority::high);
            },
            "- [ ] Call supplier !hoch" },
        WriterCase { "BulkDone",
            [](TaskRig &rig, const QString &) {
                rig.state->taskEdits().applyTaskBulk(
                    { { rig.task("Plan.md", 1), TaskLineEdits::BulkAction::setStatus(TaskStatus::done) } });
            },
            "- [x] Call supplier" }),
    [](const testing::TestParamInfo<WriterCase> &p) { return std::string(p.param.name); });

} // namespace
