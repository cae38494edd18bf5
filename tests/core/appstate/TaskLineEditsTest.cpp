/*
 * Drives single and bulk task edits against notes and calendar items laid out by a TaskRig, then
 * compares the note text, the linked event and the status text. The usual path is to write the
 * files, call reindex(), fetch a task by note and line (-1 for a task that is a whole note), edit
 * it and read the note back. A fetched task remembers the line as it was indexed, so several tests
 * rewrite the note afterwards to see whether the edit still finds its line. Other tests attach a
 * fake editor, move the clock or hook into the moment before a note is replaced. Each test that
 * builds a rig ends with settle().
 */
#include "FakeEditor.h"
#include "TaskRig.h"

#include "core/appstate/OpenNote.h"
#include "core/appstate/StatusModel.h"
#include "core/appstate/TaskLineEdits.h"
#include "core/appstate/WatcherPause.h"
#include "core/tasks/NoteRewrite.h"

#include <utility>

using namespace mirvo;
using mirvo::test::TaskRig;

namespace {

using Bulk = TaskLineEdits::BulkAction;

using mirvo::test::FakeEditor;

// One row of the status table: the target status and the two deletion settings go in, the
// rewritten line, event title and status text are expected back.
struct StatusCase
{
    const char *name;
    TaskStatus to;
    bool deleteOnDone;
    bool deleteOnCancelled;
    // The expected second line of the note, without its newline; the test adds the heading before
    // it and the newline after it.
    const char *line;
    const char *eventTitle; // empty: the event is gone
    const char *status;
};

class TaskStatusCases : public testing::TestWithParam<StatusCase>
{
};

// One starting note and event serve all rows, so the rows differ only in target status and
// settings. The starting line has an indent, a star bullet and an emoji priority: the expected
// lines keep the two spaces but turn "* " into "- " and 🔼 into "!mittel".
TEST_P(TaskStatusCases, RewritesTheLineAndKeepsTheEventInStep)
{
    const StatusCase &c = GetParam();
    TaskRig rig([&](Config &config) {
        // Set only when the row asks for it, so a false row runs with the setting's default rather
        // than with an explicit false.
        if (c.deleteOnDone)
            config.deleteEventOnTaskDone = true;
        if (c.deleteOnCancelled)
            config.deleteEventOnTaskCancelled = true;
    });
    // The event already bears the done mark although the task is in progress. A row can thus show
    // the mark kept once, swapped for ✕ or taken off, and a second ✓ put in front would be
    // noticed.
    rig.home.item("e1.ics", "E1", "✓ Plan", "2026-07-13 09:00", "2026-07-13 10:00");
    rig.write("a.md", "# A\n  * [/] Plan 🔼 >2026-07-13 9:00-10:00 <!-- evt:E1 -->\n");
    rig.reindex();
    // Done goes through the toggle, which has to take a task in progress to done, not back to
    // open. The other statuses are set directly, and true is expected because the line really
    // changes.
    if (c.to == TaskStatus::done)
        rig.state->taskEdits().toggleTaskDone(rig.task("a.md", 1));
    else
        EXPECT_TRUE(rig.state->taskEdits().setTaskStatus(rig.task("a.md", 1), c.to));
    EXPECT_EQ(rig.read("a.md").toStdString(), std::string("# A\n") + c.line + "\n");
    EXPECT_EQ(rig.state->status().text().toStdString(), c.status);
    const auto event = rig.service->findEvent("E1");
    if (*c.eventTitle) {
        // Stops the test here if the event is missing, as the next line dereferences it.
        ASSERT_TRUE(event);
        EXPECT_EQ(event->title.toStdString(), c.eventTitle);
    } else {
        EXPECT_FALSE(event);
    }
    rig.settle();
}

// The settings are crossed on purpose: CancelledMarksTheTitle turns on deletion for done only, and
// OnHoldTakesTheMarkOff turns on both, yet the event stays in each. Where the event is deleted,
// its evt marker leaves the line too, so the note doesn't point at an event that is gone. Only the
// done text mentions the deletion; a cancelled task reads the same either way.
INSTANTIATE_TEST_SUITE_P(Statuses, TaskStatusCases,
    testing::Values(
        StatusCase { "DoneMarksTheTitle", TaskStatus::done, false, false,
            "  - [x] Plan !mittel >2026-07-13 9:00-10:00 <!-- evt:E1 -->", "✓ Plan", "Done: Plan" },
        StatusCase { "DoneRemovesTheEvent", TaskStatus::done, true, false,
            "  - [x] Plan !mittel >2026-07-13 9:00-10:00", "", "Done (event deleted): Plan" },
        StatusCase { "CancelledMarksTheTitle", TaskStatus::cancelled, true, false,
            "  - [-] Plan !mittel >2026-07-13 9:00-10:00 <!-- evt:E1 -->", "✕ Plan", "Plan: Cancelled" },
        StatusCase { "CancelledRemovesTheEvent", TaskStatus::cancelled, false, true,
            "  - [-] Plan !mittel >2026-07-13 9:00-10:00", "", "Plan: Cancelled" },
        StatusCase { "OnHoldTakesTheMarkOff", TaskStatus::onHold, true, true,
            "  - [>] Plan !mittel >2026-07-13 9:00-10:00 <!-- evt:E1 -->", "Plan",
            "Plan: Delegated / on hold" }),
    [](const testing::TestParamInfo<StatusCase> &p) { return std::string(p.param.name); });

TEST(TaskLineEditsTest, ReopeningTakesTheDoneMarkOffTheEvent)
{
    TaskRig rig;
    rig.home.item("e1.ics", "E1", "✓ Plan", "2026-07-13 09:00", "2026-07-13 10:00");
    // The capital X must count as done for the toggle to reopen the task. The note has no final
    // newline, and the rewrite must not add one.
    rig.write("a.md", "* [X] Plan 🔼 >2026-07-13 9:00-10:00 <!-- evt:E1 -->");
    rig.reindex();
    rig.state->taskEdits().toggleTaskDone(rig.task("a.md", 0));
    EXPECT_EQ(rig.read("a.md"), "- [ ] Plan !mittel >2026-07-13 9:00-10:00 <!-- evt:E1 -->");
    EXPECT_EQ(rig.state->status().text(), "Reopened: Plan");
    EXPECT_EQ(rig.service->findEvent("E1")->title, "Plan");

    // The status it has already: nothing written, no text.
    rig.reindex();
    // A marker text: if the refused edit reported anything at all, "before" would be replaced.
    rig.state->status().setText("before");
    EXPECT_FALSE(rig.state->taskEdits().setTaskStatus(rig.task("a.md", 0), TaskStatus::open));
    EXPECT_EQ(rig.state->status().text(), "before");
    rig.settle();
}

TEST(TaskLineEditsTest, AMovedLineIsFoundAndAChangedOneIsRefused)
{
    TaskRig rig;
    rig.write("a.md", "- [ ] Call [[Supplier|supplier]]\nend");
    rig.reindex();
    const VaultTask task = rig.task("a.md", 0);

    // Another program puts lines above it, one of them the same text further up.
    rig.write("a.md", "x\n- [ ] Call [[Supplier|supplier]]\ny\n- [ ] Call [[Supplier|supplier]]\nend");
    rig.state->taskEdits().setTaskPriority(task, TaskPriority::high);
    EXPECT_EQ(rig.read("a.md"),
        "x\n- [ ] Call [[Supplier|supplier]] !hoch\ny\n- [ ] Call [[Supplier|supplier]]\nend");
    // The status text shows a link by its alias: [[Supplier|supplier]] becomes "supplier".
    EXPECT_EQ(rig.state->status().text(), "Call supplier: priority High");

    rig.write("a.md", "- [ ] Call someone else\n");
    rig.state->taskEdits().setTaskDate(task, QDate(2026, 7, 20));
    EXPECT_EQ(rig.state->status().text(),
        "Set date failed: Line 1 in a.md was changed in the meantime — skipped. Please try again.");
    EXPECT_EQ(rig.read("a.md"), "- [ ] Call someone else\n");
    rig.settle();
}

TEST(TaskLineEditsTest, EditsKeepTheLineEndingsOfACrlfNote)
{
    TaskRig rig;
    // The last line has no ending at all, so the comparisons also show that none is added to it.
    rig.write("a.md", "- [ ] One\r\n- [ ] Two\r\n- [ ] Three\r\nend");
    rig.reindex();
    rig.state->taskEdits().setTaskPriority(rig.task("a.md", 0), TaskPriority::high);
    EXPECT_EQ(rig.read("a.md"), "- [ ] One !hoch\r\n- [ ] Two\r\n- [ ] Three\r\nend");

    // A line that moved is found again and keeps its ending too.
    const VaultTask two = rig.task("a.md", 1);
    rig.write("a.md", "x\r\n- [ ] One !hoch\r\n- [ ] Two\r\n- [ ] Three\r\nend");
    rig.state->taskEdits().toggleTaskDone(two);
    EXPECT_EQ(rig.read("a.md"), "x\r\n- [ ] One !hoch\r\n- [x] Two\r\n- [ ] Three\r\nend");

    rig.reindex();
    rig.state->taskEdits().applyTaskBulk({ { rig.task("a.md", 3), Bulk::setStatus(TaskStatus::done) } });
    EXPECT_EQ(rig.read("a.md"), "x\r\n- [ ] One !hoch\r\n- [x] Two\r\n- [x] Three\r\nend");
    rig.settle();
}

TEST(TaskLineEditsTest, DatesMoveTheEventAndRemovingOneKeepsTheLink)
{
    TaskRig rig;
    rig.home.item("e1.ics", "E1", "Plan", "2026-07-13 09:00", "2026-07-13 09:45");
    rig.write("a.md", "- [/] Plan >2026-07-13 09:00-09:45 <!-- evt:E1 -->\n");
    rig.reindex();
    // Only the day is given. The times 09:00-09:45 must survive in the line, and the event must
    // move by the same two days with its 45 minutes unchanged.
    rig.state->taskEdits().setTaskDate(rig.task("a.md", 0), QDate(2026, 7, 15));
    const auto moved = rig.service->findEvent("E1");
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->start, mirvo::test::local("2026-07-15 09:00"));
    EXPECT_EQ(moved->end, mirvo::test::local("2026-07-15 09:45"));
    EXPECT_EQ(rig.read("a.md"), "- [/] Plan >2026-07-15 09:00-09:45 <!-- evt:E1 -->\n");
    EXPECT_EQ(rig.state->status().text(), "Plan: due 2026-07-15");

    rig.reindex();
    // No date means that the whole ">" part goes, times included. The evt marker stays, and so
    // does the event, so the task can still be tied to it.
    rig.state->taskEdits().setTaskDate(rig.task("a.md", 0), std::nullopt);
    EXPECT_EQ(rig.read("a.md"), "- [/] Plan <!-- evt:E1 -->\n");
    EXPECT_EQ(rig.state->status().text(), "Plan: date removed");
    EXPECT_TRUE(rig.service->findEvent("E1"));
    rig.settle();
}

TEST(TaskLineEditsTest, TaskNotesKeepTheirFirstCompletionDate)
{
    TaskRig rig;
    rig.write(
        "Aufgaben/Angebot.md", "---\ntyp: aufgabe\nstatus: offen\nprio: hoch\nprojekt: X\n---\n\nText\n");
    rig.reindex();
    auto &edits = rig.state->taskEdits();
    // Line -1 addresses the note's own frontmatter. Besides the status, the edit adds "angelegt"
    // and "erledigt" with the rig's current day, between the existing keys, and leaves "projekt"
    // and the body alone.
    edits.setTaskStatus(rig.task("Aufgaben/Angebot.md", -1), TaskStatus::done);
    EXPECT_EQ(rig.read("Aufgaben/Angebot.md"),
        "---\ntyp: aufgabe\nstatus: erledigt\nprio: hoch\nangelegt: 2026-07-13\nerledigt: "
        "2026-07-13\nprojekt: X\n---\n\nText\n");

    // A week passes before the next edit, so a date stamped anew would read 2026-07-20 and be
    // caught by the comparison. Priority none removes the "prio" key instead of writing an empty
    // value.
    rig.clock->setNow(QDateTime(QDate(2026, 7, 20), QTime(8, 0)));
    rig.reindex();
    edits.setTaskPriority(rig.task("Aufgaben/Angebot.md", -1), TaskPriority::none);
    EXPECT_EQ(rig.read("Aufgaben/Angebot.md"),
        "---\ntyp: aufgabe\nstatus: erledigt\nangelegt: 2026-07-13\nerledigt: 2026-07-13\nprojekt: "
        "X\n---\n\nText\n");

    rig.reindex();
    // Reopening drops "erledigt", so a later completion can get its own date, while "angelegt"
    // stays.
    edits.toggleTaskDone(rig.task("Aufgaben/Angebot.md", -1));
    EXPECT_EQ(rig.read("Aufgaben/Angebot.md"),
        "---\ntyp: aufgabe\nstatus: offen\nangelegt: 2026-07-13\nprojekt: X\n---\n\nText\n");
    rig.settle();
}

TEST(TaskLineEditsTest, TheOpenEditorTakesTheLineInPlaceOrReloadsWithItsCaretShifted)
{
    TaskRig rig;
    const QString path = rig.write("a.md", "- [ ] A\n- [ ] B\ntail");
    rig.reindex();
    FakeEditor editor;
    editor.text = "- [ ] A\n- [ ] B\ntail";
    // With the caret below both lines, any change in their length has to be made up for when the
    // note is reloaded.
    editor.caret = editor.text.size(); // below both lines
    rig.state->activeEditor().set(&editor);
    rig.state->note().open(path);
    // Compared after each edit: an unchanged token means the editor took the line in place, one
    // more means it was told to reload.
    const int token = rig.state->note().editorReloadToken();

    rig.state->taskEdits().setTaskPriority(rig.task("a.md", 0), TaskPriority::high);
    EXPECT_EQ(editor.text, "- [ ] A !hoch\n- [ ] B\ntail");
    EXPECT_EQ(rig.state->note().editorReloadToken(), token);
    EXPECT_EQ(rig.state->note().fileContent(), editor.text);

    // From here the editor turns down in-place changes, which forces the way through a reload.
    editor.refuse = true;
    editor.caret = editor.text.size();
    rig.reindex();
    rig.state->taskEdits().setTaskPriority(rig.task("a.md", 1), TaskPriority::lowest);
    EXPECT_EQ(rig.state->note().editorReloadToken(), token + 1);
    EXPECT_EQ(rig.state->note().fileContent(), "- [ ] A !hoch\n- [ ] B !niedrigste\ntail");
    // The added " !niedrigste" is 12 characters long and stands above the caret, so the caret must
    // move 12 further to stay at the same text.
    EXPECT_EQ(rig.state->note().pendingCaretShift(), 12);

    // Unsaved edits are written first and the line is changed in them: neither is lost.
    rig.reindex();
    editor.refuse = false;
    editor.text = "- [ ] A !hoch\n- [ ] B !niedrigste\ntail typed";
    // Makes the typed text known as unsaved. The disk still lacks " typed" at this point, so an
    // edit based on the file alone would lose it.
    rig.state->note().noteEdited(editor.text);
    rig.state->taskEdits().setTaskPriority(rig.task("a.md", 1), TaskPriority::none);
    EXPECT_FALSE(rig.state->note().isDirty());
    EXPECT_EQ(editor.text, "- [ ] A !hoch\n- [ ] B\ntail typed");
    EXPECT_EQ(rig.read("a.md"), editor.text);
    // Lets the delay of the automatic save run out: a save still waiting with the text from before
    // the edit would bring "!niedrigste" back.
    rig.clock->advance(OpenNote::kSaveDelayMs);
    EXPECT_EQ(rig.read("a.md"), editor.text);
    // The editor is a local declared after the rig and is destroyed before it, so the pointer has
    // to be withdrawn first.
    rig.state->activeEditor().set(nullptr);
    rig.settle();
}

TEST(TaskLineEditsTest, BulkClaimsIdenticalLinesOneByOne)
{
    TaskRig rig;
    rig.home.item("e1.ics", "E1", "Old", "2026-07-13 09:00", "2026-07-13 10:00");
    rig.write("a.md", "- [ ] Same\n- [ ] Same\n- [ ] Gone <!-- evt:E1 -->\n- [x] Done\n");
    // These two bytes are not valid UTF-8, which makes the note one that can't be edited as text.
    rig.write("b.md", "\xff\xfe");
    rig.reindex();
    // The same task as the first item, not a third line: once both "Same" lines have been claimed,
    // there is nothing left for it to match.
    VaultTask third = rig.task("a.md", 0);
    // Built by hand, since b.md holds no task line to fetch: a copy of a valid task with just its
    // file switched.
    VaultTask unreadable = third;
    unreadable.file = rig.note("b.md");
    const QList<TaskLineEdits::BulkItem> items {
        { rig.task("a.md", 0), Bulk::setStatus(TaskStatus::done) },
        { rig.task("a.md", 1), Bulk::setStatus(TaskStatus::done) },
        { third, Bulk::setStatus(TaskStatus::done) }, // only two such lines: skipped
        { rig.task("a.md", 2), Bulk::remove() },
        { rig.task("a.md", 3), Bulk::setStatus(TaskStatus::done) }, // already done: counted nowhere
        { unreadable, Bulk::setStatus(TaskStatus::done) },
        { unreadable, Bulk::remove() },
    };
    const auto result = rig.state->taskEdits().applyTaskBulk(items);
    // The seven items come to 2 + 1 + 3: the task that is already done is in none of the counts.
    // The skipped ones are the surplus "Same" and both items of b.md, though that file is named
    // just once below.
    EXPECT_EQ(result.changed, 2);
    EXPECT_EQ(result.deleted, 1);
    EXPECT_EQ(result.skipped, 3);
    EXPECT_EQ(result.failedFiles, QStringList { "b.md" });
    EXPECT_EQ(rig.read("a.md"), "- [x] Same\n- [x] Same\n- [x] Done\n");
    // Removing a task line takes its linked event along, with no deletion setting turned on.
    EXPECT_FALSE(rig.service->findEvent("E1"));
    EXPECT_EQ(rig.state->taskEdits().applyTaskBulk({}), TaskLineEdits::BulkResult {});
    rig.settle();
}

TEST(TaskLineEditsTest, BulkRedoesItsChangesOverASaveByAnotherProgram)
{
    TaskRig rig;
    const QString path = rig.write("a.md", "- [ ] One\n- [ ] Two\n");
    rig.reindex();
    bool saved = false;
    NoteRewrite::setBeforeReplaceHookForTesting([&] {
        // exchange() returns the old value, so the other program's save happens on the first
        // attempt only. Without the flag each new attempt would find the note changed once more
        // and the expected text could not come out.
        if (!std::exchange(saved, true))
            mirvo::test::writeFile(path, "- [ ] New from elsewhere\n- [ ] One\n- [ ] Two\n");
    });
    const auto result
        = rig.state->taskEdits().applyTaskBulk({ { rig.task("a.md", 0), Bulk::setStatus(TaskStatus::done) },
            { rig.task("a.md", 1), Bulk::remove() } });
    // The hook is held outside the rig and captures locals by reference, so it must be cleared
    // before they go out of scope.
    NoteRewrite::setBeforeReplaceHookForTesting({});
    EXPECT_EQ(result.changed, 1);
    EXPECT_EQ(result.deleted, 1);
    EXPECT_EQ(result.skipped, 0);
    EXPECT_EQ(rig.read("a.md"), "- [ ] New from elsewhere\n- [x] One\n");
    rig.settle();
}

TEST(TaskLineEditsTest, EventTitleMarks)
{
    // An existing mark is replaced, not stacked, and a status without a mark of its own just
    // strips it.
    EXPECT_EQ(TaskLineEdits::eventTitle("✓ Call supplier", TaskStatus::cancelled), "✕ Call supplier");
    EXPECT_EQ(TaskLineEdits::eventTitle("✓ Call supplier", TaskStatus::open), "Call supplier");
    EXPECT_EQ(TaskLineEdits::eventTitle("Call", TaskStatus::done), "✓ Call");
    EXPECT_EQ(TaskLineEdits::eventTitle("✕ Call", TaskStatus::inProgress), "Call");
}

// A removal the calendar refuses is reported as such, never as done.
TEST(TaskLineEditsTest, ARefusedEventRemovalIsReported)
{
    TaskRig rig([](Config &config) { config.deleteEventOnTaskDone = true; });
    rig.home.item("r.ics", "uid-r", "Fixed", "2026-07-13 09:00", "2026-07-13 10:00", {}, "Work/team");
    // The empty .readonly file in the calendar's folder is what makes the calendar refuse the
    // removal.
    mirvo::test::writeFile(rig.home.file("Work/team/.readonly"), "");
    rig.write("a.md", "- [ ] Fixed >2026-07-13 09:00-10:00 <!-- evt:uid-r -->\n");
    rig.reindex();
    rig.state->taskEdits().toggleTaskDone(rig.task("a.md", 0));
    // The marker stays, so that the task keeps track of the event that is still there.
    EXPECT_EQ(rig.read("a.md"), "- [x] Fixed >2026-07-13 09:00-10:00 <!-- evt:uid-r -->\n");
    // Only the start is compared, because the calendar's own reason follows it. The line itself is
    // done all the same: the refusal doesn't undo the status change.
    EXPECT_TRUE(rig.state->status().text().startsWith("Delete event failed: "))
        << rig.state->status().text().toStdString();
    EXPECT_TRUE(rig.service->findEvent("uid-r"));
    rig.settle();
}

// A bulk says which events the calendar refused to remove; those tasks keep their markers, and a
// task to be deleted keeps its line or its note.
TEST(TaskLineEditsTest, ABulkKeepsTheMarkersOfEventsThatCouldNotBeRemoved)
{
    TaskRig rig([](Config &config) { config.deleteEventOnTaskDone = true; });
    for (const char *uid : { "uid-r", "uid-s", "uid-t", "uid-u" })
        rig.home.item(
            QString(uid) + ".ics", uid, uid, "2026-07-13 09:00", "2026-07-13 10:00", {}, "Work/team");
    mirvo::test::writeFile(rig.home.file("Work/team/.readonly"), "");
    // This event lies outside the read-only folder, so the same bulk holds one removal that works
    // among four that don't.
    rig.home.item("e1.ics", "E1", "Free", "2026-07-13 13:00", "2026-07-13 14:00");
    rig.write("a.md",
        "- [ ] Fixed >2026-07-13 09:00-10:00 <!-- evt:uid-r -->\n- [ ] Stuck <!-- evt:uid-s -->\n"
        "- [ ] Free >2026-07-13 13:00-14:00 <!-- evt:E1 -->\n");
    // A task note names its event in the "termin" key, which plays the part of the evt marker in a
    // line.
    const QString gone
        = rig.write("Aufgaben/Gone.md", "---\ntyp: aufgabe\nstatus: offen\ntermin: uid-t\n---\n");
    rig.write("Aufgaben/Finished.md", "---\ntyp: aufgabe\nstatus: offen\ntermin: uid-u\n---\n");
    rig.reindex();
    const auto result = rig.state->taskEdits().applyTaskBulk({
        { rig.task("a.md", 0), Bulk::setStatus(TaskStatus::done) },
        { rig.task("a.md", 1), Bulk::remove() },
        { rig.task("a.md", 2), Bulk::setStatus(TaskStatus::done) },
        { rig.task("Aufgaben/Gone.md", -1), Bulk::remove() },
        { rig.task("Aufgaben/Finished.md", -1), Bulk::setStatus(TaskStatus::done) },
    });
    // Fixed, Free and Finished change status whether or not their event could go. Stuck and Gone
    // were to be deleted, which is held back while their event remains, so they count as skipped.
    EXPECT_EQ(result.changed, 3);
    EXPECT_EQ(result.deleted, 0);
    EXPECT_EQ(result.skipped, 2);
    // The notes themselves could be read and written; a refused event is listed by task title in
    // failedEvents instead.
    EXPECT_TRUE(result.failedFiles.isEmpty());
    // Sorted in a copy, so the test doesn't depend on the order in which refusals are collected.
    QStringList failed = result.failedEvents;
    failed.sort();
    EXPECT_EQ(failed, (QStringList { "Finished", "Fixed", "Gone", "Stuck" }));
    EXPECT_FALSE(result.eventError.isEmpty());
    EXPECT_EQ(rig.read("a.md"),
        "- [x] Fixed >2026-07-13 09:00-10:00 <!-- evt:uid-r -->\n- [ ] Stuck <!-- evt:uid-s -->\n"
        "- [x] Free >2026-07-13 13:00-14:00\n");
    EXPECT_TRUE(QFileInfo::exists(gone));
    EXPECT_TRUE(rig.read("Aufgaben/Finished.md").contains("termin: uid-u"))
        << rig.read("Aufgaben/Finished.md").toStdString();
    EXPECT_TRUE(rig.read("Aufgaben/Finished.md").contains("status: erledigt"));
    for (const char *uid : { "uid-r", "uid-s", "uid-t", "uid-u" })
        EXPECT_TRUE(rig.service->findEvent(uid)) << uid;
    EXPECT_FALSE(rig.service->findEvent("E1"));
    const QString status = rig.state->status().text();
    EXPECT_TRUE(status.startsWith("Delete event failed: ")) << status.toStdString();
    for (const char *title : { "Fixed", "Stuck", "Gone", "Finished" })
        EXPECT_TRUE(status.contains(title)) << status.toStdString();
    EXPECT_TRUE(status.endsWith(result.eventError)) << status.toStdString();
    rig.settle();
}

// A task note that the trash refuses is still there: it counts as skipped and is named, never as
// deleted.
TEST(TaskLineEditsTest, ABulkDeletionThatTheTrashRefusesIsNotCountedAsDone)
{
    TaskRig rig;
    const QString kept = rig.write("Aufgaben/Kept.md", "---\ntyp: aufgabe\nstatus: offen\n---\n");
    rig.reindex();
    AppState::Hooks hooks;
    // Stands in for a trash that refuses: it sets a status text, returns nothing and leaves the
    // file where it is. The bulk therefore can't take the call itself as proof of a deletion.
    hooks.trashFile = [&](const QString &) { rig.state->status().setText("Delete failed: refused"); };
    rig.state->setHooks(hooks);
    const auto result
        = rig.state->taskEdits().applyTaskBulk({ { rig.task("Aufgaben/Kept.md", -1), Bulk::remove() } });
    EXPECT_EQ(result.deleted, 0);
    EXPECT_EQ(result.skipped, 1);
    // The note is named by its file name, without the folder.
    EXPECT_EQ(result.failedFiles, QStringList { "Kept.md" });
    EXPECT_TRUE(QFileInfo::exists(kept));
    rig.settle();
}

} // namespace
