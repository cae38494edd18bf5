// Every action the task lists offer, driven against a vault note and the calendar store: the
// task's line and its block after the action, and the refusal when the line changed on disk since
// the list was drawn (said in the status line for a menu action; a dropped token that no longer
// names the line is ignored). A refused action edits no line and no block.
#include "TaskRig.h"

#include "core/appstate/StatusModel.h"
#include "core/appstate/TaskLineEdits.h"
#include "core/appstate/TimeBlocking.h"

using namespace mirvo;
using mirvo::test::local;
using mirvo::test::TaskRig;

namespace {

// The starting line for the cases: a task in progress with a date and a time range, tied by its
// marker to the calendar event E1.
const QString kLinked = "- [/] Plan >2026-07-13 9:00-10:00 <!-- evt:E1 -->";

// One action and its expected result, used by two tests: once on an unchanged note and once on a
// note rewritten behind the action's back.
struct ActionCase
{
    const char *name;
    std::function<void(AppState &, const VaultTask &)> act;
    const char *line; // the task's line afterwards
    const char *status;
    const char *block; // E1 afterwards: "title start-end"; empty when it is gone
    const char *refused; // the status when the line changed first; nullptr: ignored without a word
};

class TaskActionCases : public testing::TestWithParam<ActionCase>
{
protected:
    TaskRig rig;

    // Looks the event up by its identifier and not by day, so a block that moved to another date
    // is still found. The date is written once, for the start; an event that is gone gives an
    // empty string.
    QString blockOfE1() const
    {
        const auto event = rig.service->findEvent("E1");
        if (!event)
            return {};
        return event->title + u' ' + event->start.toString("yyyy-MM-dd HH:mm") + u'-'
            + event->end.toString("HH:mm");
    }
    // Puts the task at index 2, counted from zero, between two others. The last line has the same
    // title but no marker, so an action that searched by title alone could hit the wrong one. The
    // event and the note are written before the index reads them.
    void setUpNote(const QString &taskLine)
    {
        rig.home.item("e1.ics", "E1", "Plan", "2026-07-13 09:00", "2026-07-13 10:00");
        rig.write("a.md", ("# A\n- [ ] Other\n" + taskLine + "\n- [ ] Plan\n").toUtf8());
        rig.reindex();
    }
};

TEST_P(TaskActionCases, WritesTheLineAndTheBlock)
{
    const ActionCase &c = GetParam();
    setUpNote(kLinked);
    c.act(*rig.state, rig.task("a.md", 2));
    rig.settle();
    EXPECT_EQ(rig.read("a.md").toStdString(), std::string("# A\n- [ ] Other\n") + c.line + "\n- [ ] Plan\n");
    EXPECT_EQ(rig.state->status().text().toStdString(), c.status);
    EXPECT_EQ(blockOfE1().toStdString(), c.block);
    // Counts events on both days the cases use. A move from the 13th to the 20th that left the old
    // block behind would give 2 instead of 1. An empty `block` starts with the terminating zero,
    // so it asks for no event.
    EXPECT_EQ(rig.events("2026-07-13").size() + rig.events("2026-07-20").size(), *c.block ? 1 : 0);
}

TEST_P(TaskActionCases, RefusesALineThatChangedOnDisk)
{
    const ActionCase &c = GetParam();
    setUpNote(kLinked);
    // Taken before the file is rewritten, so the action works with an outdated copy of the line,
    // as a list drawn earlier would.
    const VaultTask task = rig.task("a.md", 2);
    // Only the title differs; position, date and marker are the same. The marker alone must
    // therefore not be enough to accept the line.
    const QByteArray changed
        = "# A\n- [ ] Other\n- [/] Plan with Ann >2026-07-13 9:00-10:00 <!-- evt:E1 -->\n"
          "- [ ] Plan\n";
    rig.write("a.md", changed);
    // A text no action writes, so a case that is to be ignored silently can show that the status
    // was left alone.
    rig.state->status().setText("before");
    c.act(*rig.state, task);
    rig.settle();
    EXPECT_EQ(rig.read("a.md").toUtf8(), changed);
    EXPECT_EQ(rig.state->status().text().toStdString(), c.refused ? c.refused : "before");
    EXPECT_EQ(blockOfE1(), "Plan 2026-07-13 09:00-10:00");
    EXPECT_EQ(rig.events("2026-07-13").size() + rig.events("2026-07-20").size(), 1);
}

const char kChanged[] = "Line 3 in a.md was changed in the meantime — skipped. Please try again.";

std::string failed(const char *what)
{
    return std::string(what) + kChanged;
}

// The cases below keep only the c_str() pointers of these strings. They must stay at namespace
// scope and unchanged, so that the pointers hold while the tests run.
const std::string kStatusFailed = failed("Status change failed: ");
const std::string kPriorityFailed = failed("Set priority failed: ");
const std::string kDateFailed = failed("Set date failed: ");
const std::string kUnscheduleFailed = failed("Unschedule failed: ");

// Unscheduling takes away the time range and the marker but keeps the date, and sets the task from
// in progress back to open. Marking it done keeps the block and puts a check mark before its
// title. A new date takes the block along at the same hours.
INSTANTIATE_TEST_SUITE_P(Actions, TaskActionCases,
    testing::Values(ActionCase { "ToggleDone",
                        [](AppState &s, const VaultTask &task) { s.taskEdits().toggleTaskDone(task); },
                        "- [x] Plan >2026-07-13 9:00-10:00 <!-- evt:E1 -->", "Done: Plan",
                        "✓ Plan 2026-07-13 09:00-10:00", kStatusFailed.c_str() },
        ActionCase { "Status",
            [](AppState &s, const VaultTask &task) { s.taskEdits().setTaskStatus(task, TaskStatus::onHold); },
            "- [>] Plan >2026-07-13 9:00-10:00 <!-- evt:E1 -->", "Plan: Delegated / on hold",
            "Plan 2026-07-13 09:00-10:00", kStatusFailed.c_str() },
        ActionCase { "Priority",
            [](AppState &s, const VaultTask &task) {
                // The note stores the German word `!hoch`, placed before the date, while the
                // status line names the priority in the interface language.
                s.taskEdits().setTaskPriority(task, TaskPriority::high);
            },
            "- [/] Plan !hoch >2026-07-13 9:00-10:00 <!-- evt:E1 -->", "Plan: priority High",
            "Plan 2026-07-13 09:00-10:00", kPriorityFailed.c_str() },
        ActionCase { "Date",
            [](AppState &s, const VaultTask &task) { s.taskEdits().setTaskDate(task, QDate(2026, 7, 20)); },
            "- [/] Plan >2026-07-20 9:00-10:00 <!-- evt:E1 -->", "Plan: due 2026-07-20",
            "Plan 2026-07-20 09:00-10:00", kDateFailed.c_str() },
        ActionCase { "Unschedule",
            [](AppState &s, const VaultTask &task) { s.timeBlocking().unscheduleTask(task); },
            "- [ ] Plan >2026-07-13", "Removed from calendar: Plan", "", kUnscheduleFailed.c_str() },
        ActionCase { "BlockOntoATime",
            [](AppState &s, const VaultTask &task) {
                // The drop gives only a start; the block stays one hour long, so 14:00 leads to
                // 14:00-15:00 in the line and in the calendar.
                s.timeBlocking().blockTask(TimeBlocking::dragToken(task), local("2026-07-13 14:00"));
            },
            "- [/] Plan >2026-07-13 14:00-15:00 <!-- evt:E1 -->", "Plan moved.",
            "Plan 2026-07-13 14:00-15:00", nullptr },
        ActionCase { "ScheduleOntoADay",
            [](AppState &s, const VaultTask &task) {
                // A day carries no time, so the block keeps its hours and only the date changes.
                // The line is written with 09:00 where it had 9:00.
                s.timeBlocking().scheduleTask(TimeBlocking::dragToken(task), QDate(2026, 7, 20));
            },
            "- [/] Plan >2026-07-20 09:00-10:00 <!-- evt:E1 -->", "Plan moved.",
            "Plan 2026-07-20 09:00-10:00", nullptr }),
    [](const testing::TestParamInfo<ActionCase> &p) { return std::string(p.param.name); });

// A task note whose block this program cannot rewrite without losing what is written there: the
// index lists it, every action leaves it alone and says why.
struct BrokenCase
{
    const char *name;
    // Raw lines of the note's front matter; each must end with a newline, because the closing
    // dashes follow directly.
    const char *block;
    const char *why;
};

class BrokenTaskNotes : public testing::TestWithParam<BrokenCase>
{
};

TEST_P(BrokenTaskNotes, AreListedAndNeverRewritten)
{
    const BrokenCase &c = GetParam();
    TaskRig rig;
    const QByteArray text = QByteArray("---\ntyp: aufgabe\n") + c.block + "---\n\nBody\n";
    rig.write("Aufgaben/Review.md", text);
    rig.reindex();
    // Index -1 asks for the task that is the note itself and not one of its lines.
    const VaultTask task = rig.task("Aufgaben/Review.md", -1);
    EXPECT_EQ(task.title, "Review");

    auto &edits = rig.state->taskEdits();
    // Each action changes a different value, yet all three are refused for the same reason. With
    // `prio: urgent`, for example, marking the task done fails over the priority as well, so the
    // whole block is checked before anything is written.
    edits.setTaskPriority(task, TaskPriority::high);
    EXPECT_EQ(rig.state->status().text().toStdString(), std::string("Set priority failed: ") + c.why);
    edits.toggleTaskDone(task);
    EXPECT_EQ(rig.state->status().text().toStdString(), std::string("Status change failed: ") + c.why);
    rig.state->timeBlocking().blockTask(TimeBlocking::dragToken(task), local("2026-07-13 14:00"));
    EXPECT_EQ(rig.state->status().text().toStdString(), std::string("Block failed: ") + c.why);
    // The block made for the drop went again when the note refused it.
    EXPECT_TRUE(rig.events("2026-07-13").isEmpty());
    EXPECT_EQ(mirvo::test::readFile(rig.note("Aufgaben/Review.md")), text);
    rig.settle();
}

// The first two cases have a well-formed value with an unknown word. In the others the value does
// not stand on one line of its own: it is a list, a folded text, given twice, or nested under
// another key.
INSTANTIATE_TEST_SUITE_P(Blocks, BrokenTaskNotes,
    testing::Values(BrokenCase { "UnknownStatusWord", "status: done\n",
                        "The task note's “status” value “done” is not one of this program's words; the note "
                        "is left as it is." },
        BrokenCase { "UnknownPriorityWord", "prio: urgent\n",
            "The task note's “prio” value “urgent” is not one of this program's words; the note is left as "
            "it is." },
        BrokenCase { "ValueAsAList", "termin:\n  - E1\n  - E2\n",
            "The task note's “termin” value is not a single line of its own; the note is left as it is." },
        BrokenCase { "BlockScalar", "faellig: >\n  2026-07-13\n",
            "The task note's “faellig” value is not a single line of its own; the note is left as it is." },
        BrokenCase { "RepeatedKey", "status: offen\nstatus: wartet\n",
            "The task note's “status” value is not a single line of its own; the note is left as it is." },
        BrokenCase { "NestedUnderAnotherKey", "meta:\n  von: 9:00\n",
            "The task note's “von” value is not a single line of its own; the note is left as it is." }),
    [](const testing::TestParamInfo<BrokenCase> &p) { return std::string(p.param.name); });

TEST(TaskActionsTest, ATaskNoteChangedOnDiskIsNotOverwritten)
{
    TaskRig rig;
    rig.write("Aufgaben/Review.md", "---\ntyp: aufgabe\nstatus: offen\n---\n\nBody\n");
    rig.reindex();
    const VaultTask task = rig.task("Aufgaben/Review.md", -1);
    // The new text is valid in itself, so the refusal can only come from the difference to what
    // the index read.
    const QByteArray changed = "---\ntyp: aufgabe\nstatus: wartet\nprio: hoch\n---\n\nBody\n";
    rig.write("Aufgaben/Review.md", changed);
    rig.state->taskEdits().setTaskPriority(task, TaskPriority::low);
    // No line number here, unlike the refusal for a task line: the task is the whole note.
    EXPECT_EQ(
        rig.state->status().text(), "Set priority failed: Review.md was changed in the meantime — skipped.");
    EXPECT_EQ(mirvo::test::readFile(rig.note("Aufgaben/Review.md")), changed);
    rig.settle();
}

} // namespace
