/*
 * Runs time blocking against a temporary vault and calendar store: each test writes notes and
 * events, has them indexed, moves or blocks a task, and reads back the event, the note's line and
 * the status text. A task goes to blockTask and scheduleTask as a token made from its indexed
 * line, while unscheduleTask takes the task itself. The `evt:` marker in a line ties it to its
 * event. Since tasks come from the index, a test reindexes after a line has changed and before it
 * looks that task up again.
 */
#include "FakeEditor.h"
#include "TaskRig.h"

#include "core/appstate/OpenNote.h"
#include "core/appstate/StatusModel.h"
#include "core/appstate/TimeBlocking.h"

using namespace mirvo;
using mirvo::test::local;
using mirvo::test::TaskRig;

namespace {

// An editor that only reports its text and caret: every in-place edit is refused.
struct CaretEditor : mirvo::test::FakeEditor
{
    // The flag is set here, so a test fills in nothing but text and caret.
    CaretEditor() { refuse = true; }
};

// Puts the line at a zero-based index behind that many filler lines: index 12 makes it the
// thirteenth line of the note. The result ends in a line break, as the expected texts below do
// too.
QString padded(const QString &line, int index)
{
    QString text;
    for (int i = 0; i < index; ++i)
        text += "text\n";
    return text + line + "\n";
}

// Follows one task through two drops. Its old range 15:30-16:00 gives the length, 30 minutes, so a
// drop at 09:00 ends at 09:30 and the next one at 14:10 ends at 14:40.
TEST(TimeBlockingTest, DraggingATaskBlocksItAtTheDropTime)
{
    TaskRig rig;
    rig.write("Projekte/Plan.md", padded("- [ ] Call supplier >2026-07-13 15:30-16:00 !hoch", 12).toUtf8());
    rig.reindex();
    const QString token = TimeBlocking::dragToken(rig.task("Projekte/Plan.md", 12));
    rig.state->timeBlocking().blockTask(token, local("2026-07-14 09:00"));

    const auto events = rig.events("2026-07-14");
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].title, "Call supplier");
    EXPECT_EQ(events[0].end, local("2026-07-14 09:30"));
    EXPECT_EQ(events[0].notes, "Zeitblock aus quorvel\nQuelle: Projekte/Plan.md:13");
    EXPECT_EQ(events[0].alarmOffsets, QList<qint64> { -300 });
    // The old range in front of `!hoch` is taken out and the new one is appended behind it,
    // followed by the marker. The checkbox goes from `[ ]` to `[/]`.
    EXPECT_EQ(rig.read("Projekte/Plan.md"),
        padded("- [/] Call supplier !hoch >2026-07-14 09:00-09:30 <!-- evt:" + events[0].externalIdentifier
                + " -->",
            12));
    EXPECT_EQ(rig.state->status().text(), "Blocked: Call supplier");

    // Dragged again it moves its block and keeps its length.
    rig.reindex();
    // The token is made anew because it carries the line's text, which the first drop has
    // rewritten. A token whose text no longer stands in the note is ignored.
    rig.state->timeBlocking().blockTask(
        TimeBlocking::dragToken(rig.task("Projekte/Plan.md", 12)), local("2026-07-14 14:10"));
    // Looking it up by the first event's identifier shows that the same event was moved and not
    // replaced by another.
    const auto moved = rig.service->findEvent(events[0].externalIdentifier);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->start, local("2026-07-14 14:10"));
    EXPECT_EQ(moved->end, local("2026-07-14 14:40"));
    EXPECT_EQ(rig.read("Projekte/Plan.md"),
        padded("- [/] Call supplier !hoch >2026-07-14 14:10-14:40 <!-- evt:" + events[0].externalIdentifier
                + " -->",
            12));
    rig.settle();
}

struct DragCase
{
    const char *name;
    // No value leaves the setting as it is, -1 means no alarm and 0 an alarm at the start.
    std::optional<qint64> alarmMinutes;
    const char *line;
    const char *title;
    // The clock time alone; the test puts the day of the drop in front of it.
    const char *end;
    QList<qint64> alarms;
};

class DragCases : public testing::TestWithParam<DragCase>
{
};

TEST_P(DragCases, BlockFields)
{
    const DragCase &c = GetParam();
    TaskRig rig([&](Config &config) {
        config.blockAlarmMinutes = c.alarmMinutes;
        // 45 minutes tells the configured default apart from the lengths the lines themselves
        // give.
        config.defaultDurationMinutes = 45;
    });
    rig.write("a.md", QByteArray(c.line) + "\n");
    rig.reindex();
    rig.state->timeBlocking().blockTask(
        TimeBlocking::dragToken(rig.task("a.md", 0)), local("2026-07-14 09:00"));
    const auto events = rig.events("2026-07-14");
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].title.toStdString(), c.title);
    EXPECT_EQ(events[0].end, local(QString("2026-07-14 ") + c.end));
    EXPECT_EQ(events[0].alarmOffsets, c.alarms);
    rig.settle();
}

// Each drop is at 09:00. A line with no range, or with one that ends before it starts, takes the
// 45 minutes and ends at 09:45; 10:00-12:00 lasts two hours and ends at 11:00. In the title a
// wikilink shows its alias if it has one, otherwise the note's name without the heading.
INSTANTIATE_TEST_SUITE_P(Drags, DragCases,
    testing::Values(DragCase { "DefaultDuration", std::nullopt, "- [ ] Plain", "Plain", "09:45", { -300 } },
        DragCase { "NoAlarm", -1, "- [ ] Plain", "Plain", "09:45", {} },
        DragCase { "AlarmAtTheStart", 0, "- [ ] Plain", "Plain", "09:45", { 0 } },
        DragCase { "EndBeforeStartTakesTheDefault", std::nullopt, "- [ ] Odd >2026-07-13 15:00-14:00", "Odd",
            "09:45", { -300 } },
        DragCase { "WikilinksShowTheirText", std::nullopt,
            "- [ ] Call [[Supplier|supplier]] about [[Offer#Terms]] >2026-07-13 10:00-12:00",
            "Call supplier about Offer", "11:00", { -300 } }),
    [](const testing::TestParamInfo<DragCase> &p) { return std::string(p.param.name); });

// An event with the task's title that starts within half a minute of the drop is taken as its
// block: the line gets that event's identifier and the day still holds one event. The written
// range starts at the drop and ends at 10:00, not at the event's own end of 11:00.
TEST(TimeBlockingTest, ABlockAlreadyThereIsLinkedInsteadOfASecondOne)
{
    TaskRig rig;
    rig.home.item("x.ics", "uid-x", "Plain", "2026-07-14 09:00", "2026-07-14 11:00");
    rig.write("a.md", "- [ ] Plain\n");
    rig.reindex();
    // 30 seconds away from the existing block's start.
    rig.state->timeBlocking().blockTask(
        TimeBlocking::dragToken(rig.task("a.md", 0)), local("2026-07-14 09:00").addSecs(30));
    EXPECT_EQ(rig.events("2026-07-14").size(), 1);
    EXPECT_EQ(rig.read("a.md"), "- [/] Plain >2026-07-14 09:00-10:00 <!-- evt:uid-x -->\n");
    rig.settle();
}

TEST(TimeBlockingTest, TokensOnlyNameNotesOfTheVaultWhoseLineIsStillThere)
{
    TaskRig rig;
    const QString outside = rig.home.home.write("Outside/a.md", "- [ ] Evil\n");
    rig.write("a.md", "- [ ] Here\n");
    rig.write("a.txt", "- [ ] Text\n");
    rig.reindex();
    // Separates the four parts of a token: the tag, the note's absolute path, the zero-based line
    // index and the line's text.
    const QChar s(0x0001);
    const QString prefix = "quorvel-task" + QString(s);
    // In order: a note outside the vault, a path that starts in the vault but climbs out of it, a
    // file that is not Markdown, a text the note does not hold, an index with a leading space, a
    // token without its text, and a wrong tag.
    const QStringList ignored {
        prefix + outside + s + "0" + s + "- [ ] Evil",
        prefix + rig.note("sub/../../Outside/a.md") + s + "0" + s + "- [ ] Evil",
        prefix + rig.note("a.txt") + s + "0" + s + "- [ ] Text",
        prefix + rig.note("a.md") + s + "0" + s + "- [ ] Not there any more",
        prefix + rig.note("a.md") + s + " 0" + s + "- [ ] Here",
        prefix + rig.note("a.md") + s + "0",
        "other" + QString(s) + rig.note("a.md") + s + "0" + s + "- [ ] Here",
    };
    for (const QString &token : ignored) {
        EXPECT_FALSE(rig.state->timeBlocking().task(token)) << token.toStdString();
        // Blocking must refuse the token as well as the lookup does. The checks after the loop
        // show that no event, no change to the outside note and no status text came of it.
        rig.state->timeBlocking().blockTask(token, local("2026-07-14 09:00"));
    }
    EXPECT_TRUE(rig.events("2026-07-14").isEmpty());
    EXPECT_EQ(mirvo::test::readFile(outside), "- [ ] Evil\n");
    EXPECT_EQ(rig.state->status().text(), "");
    // A plus sign before the index is accepted, so the number may be written in more than one way.
    const auto task = rig.state->timeBlocking().task(prefix + rig.note("a.md") + s + "+0" + s + "- [ ] Here");
    ASSERT_TRUE(task);
    EXPECT_EQ(task->title, "Here");
    rig.settle();
}

// Covers both kinds of marker: `uid-x` has an event, `uid-gone` has none. The index is rebuilt
// between the steps because each of them rewrites a line.
TEST(TimeBlockingTest, SchedulingAndUnscheduling)
{
    TaskRig rig;
    rig.home.item("x.ics", "uid-x", "Linked", "2026-07-14 09:00", "2026-07-14 09:45");
    rig.write("a.md",
        "- [/] Linked >2026-07-14 09:00-09:45 <!-- evt:uid-x -->\n"
        "- [ ] Stale >2026-07-13 8:00-9:00 <!-- evt:uid-gone -->\n");
    rig.reindex();
    auto &blocking = rig.state->timeBlocking();
    // Unlinked (its event is gone): the date changes, the times stay, the stale marker goes.
    blocking.scheduleTask(TimeBlocking::dragToken(rig.task("a.md", 1)), QDate(2026, 7, 21));
    EXPECT_EQ(rig.state->status().text(), "Scheduled: Stale → 2026-07-21");
    rig.reindex();
    // Linked: the event moves to the day at its old time, and the pull brings the line along.
    blocking.scheduleTask(TimeBlocking::dragToken(rig.task("a.md", 0)), QDate(2026, 7, 20));
    EXPECT_EQ(rig.service->findEvent("uid-x")->start, local("2026-07-20 09:00"));
    EXPECT_EQ(rig.state->status().text(), "Linked moved.");

    rig.reindex();
    // Of the stale line only the date and the marker change; its times keep their spelling, 8:00
    // without a leading zero.
    EXPECT_EQ(rig.read("a.md"),
        "- [/] Linked >2026-07-20 09:00-09:45 <!-- evt:uid-x -->\n"
        "- [ ] Stale >2026-07-21 8:00-9:00\n");
    blocking.unscheduleTask(rig.task("a.md", 0));
    // Unscheduling takes away the times and the marker, keeps the day and sets `[/]` back to `[
    // ]`. The other line stays as it was.
    EXPECT_EQ(rig.read("a.md"), "- [ ] Linked >2026-07-20\n- [ ] Stale >2026-07-21 8:00-9:00\n");
    EXPECT_FALSE(rig.service->findEvent("uid-x"));
    EXPECT_EQ(rig.state->status().text(), "Removed from calendar: Linked");
    rig.settle();
}

// A store that is gone must not be mistaken for an event that is gone. The latter costs a line its
// marker, as the test above shows, but here both calls have to leave the line alone.
TEST(TimeBlockingTest, WithoutCalendarAccessNoMarkerIsDropped)
{
    TaskRig rig;
    rig.write("a.md", "- [/] Linked >2026-07-14 09:00-09:45 <!-- evt:uid-x -->\n");
    rig.home.item("x.ics", "uid-x", "Linked", "2026-07-14 09:00", "2026-07-14 09:45");
    rig.reindex();
    // Removed only after indexing, so the task is still found with its link when the calls are
    // made.
    QDir(rig.home.root).removeRecursively();
    const QString before = rig.read("a.md");
    rig.state->timeBlocking().unscheduleTask(rig.task("a.md", 0));
    rig.state->timeBlocking().scheduleTask(TimeBlocking::dragToken(rig.task("a.md", 0)), QDate(2026, 7, 20));
    EXPECT_EQ(rig.read("a.md"), before);
    EXPECT_EQ(rig.state->status().text(), "Calendar not available — task lines left unchanged.");
    rig.settle();
}

// An event whose file cannot be read is not gone: moving, dropping or unscheduling its task
// leaves the marker (a block made later would be a second event) and names the file.
TEST(TimeBlockingTest, AnEventInAFileThatCannotBeReadKeepsItsMarker)
{
    TaskRig rig;
    rig.write("a.md", "- [/] Linked >2026-07-14 09:00-09:45 <!-- evt:uid-x -->\n");
    rig.home.item("x.ics", "uid-x", "Linked", "2026-07-14 09:00", "2026-07-14 09:45");
    rig.reindex();
    const QString file = rig.home.file("Lokal/mirvo/x.ics");
    // Cut off after the UID, with neither component closed: the file still names the event but
    // cannot be read as a calendar.
    mirvo::test::writeFile(file, "BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:uid-x\n");
    const QString before = rig.read("a.md");
    const QString said = "Calendar not fully readable — task line left unchanged: " + file;

    auto &blocking = rig.state->timeBlocking();
    blocking.unscheduleTask(rig.task("a.md", 0));
    EXPECT_EQ(rig.state->status().text().toStdString(), said.toStdString());
    blocking.scheduleTask(TimeBlocking::dragToken(rig.task("a.md", 0)), QDate(2026, 7, 20));
    EXPECT_EQ(rig.state->status().text().toStdString(), said.toStdString());
    // Cleared because the scheduling before it left the very same text; otherwise the next check
    // would hold even if blockTask said nothing.
    rig.state->status().setText(QString());
    blocking.blockTask(TimeBlocking::dragToken(rig.task("a.md", 0)), local("2026-07-20 11:00"));
    EXPECT_EQ(rig.state->status().text().toStdString(), said.toStdString());
    EXPECT_EQ(rig.read("a.md"), before);
    EXPECT_TRUE(rig.events("2026-07-20").isEmpty());
    rig.settle();
}

// It is 10:00 on 13 July. Yesterday's task, the done one and the one under the caret are passed
// over; the open one at 15:00 and the waiting one on the next day get events, which makes the two
// in the status text.
TEST(TimeBlockingTest, AutomaticBlockingSkipsWhatDoesNotQualify)
{
    TaskRig rig;
    const QString path = rig.write("a.md",
        "- [ ] Yesterday >2026-07-12 9:00-10:00\n"
        "- [x] Done >2026-07-13 11:00-12:00\n"
        "- [ ] Caret >2026-07-13 12:00-13:00\n"
        "- [ ] Odd >2026-07-13 15:00-14:00\n"
        "- [>] Waiting >2026-07-14 8:00-8:30\n");
    rig.reindex();
    CaretEditor editor;
    editor.text = rig.read("a.md");
    // Places the caret inside the third line, which must therefore stay without a marker.
    editor.caret = editor.text.indexOf("Caret");
    rig.state->activeEditor().set(&editor);
    rig.state->note().open(path);

    rig.state->timeBlocking().autoBlockScheduledTasks();
    EXPECT_EQ(rig.state->status().text(), "2 tasks added to the calendar");
    const QString text = rig.read("a.md");
    // Automatic blocking appends the marker and nothing else: the checkbox is not set to `[/]`,
    // and even the reversed range stays as written.
    EXPECT_TRUE(
        text.contains("- [ ] Yesterday >2026-07-12 9:00-10:00\n- [x] Done >2026-07-13 11:00-12:00\n"
                      "- [ ] Caret >2026-07-13 12:00-13:00\n- [ ] Odd >2026-07-13 15:00-14:00 <!-- evt:"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("- [>] Waiting >2026-07-14 8:00-8:30 <!-- evt:")) << text.toStdString();
    const auto odd = rig.events("2026-07-13");
    ASSERT_EQ(odd.size(), 1);
    EXPECT_EQ(odd[0].start, local("2026-07-13 15:00"));
    // The event cannot end at 14:00, so it gets an hour from its start, while the line keeps
    // 15:00-14:00.
    EXPECT_EQ(odd[0].end, local("2026-07-13 16:00"));
    // The editor is declared after the rig and so is destroyed before it; the state must let go of
    // the pointer first.
    rig.state->activeEditor().set(nullptr);
    rig.settle();
}

// Blocking is asked for 1000 ms after the edit. Nothing has happened at 2400 ms, and the event is
// there at 2500 ms without a second call, so the request is put off and not dropped.
TEST(TimeBlockingTest, AutomaticBlockingWaitsWhileTypingGoesOn)
{
    TaskRig rig;
    const QString path = rig.write("a.md", "- [ ] Later >2026-07-13 15:00-16:00\n");
    rig.reindex();
    rig.state->note().open(path);
    rig.state->note().noteEdited("- [ ] Later >2026-07-13 15:00-16:00\n");
    // Saved at once, so the wait comes from the recent typing and not from unsaved text.
    ASSERT_TRUE(rig.state->note().flushSave());
    rig.clock->advance(1000);
    rig.state->timeBlocking().autoBlockScheduledTasks();
    EXPECT_TRUE(rig.events("2026-07-13").isEmpty());
    rig.clock->advance(1400);
    EXPECT_TRUE(rig.events("2026-07-13").isEmpty());
    rig.clock->advance(100);
    EXPECT_EQ(rig.events("2026-07-13").size(), 1);
    rig.settle();
}

// The note wins over the event here. Call starts ten minutes later than its event, Other half an
// hour later and in another calendar, and Near already agrees, so two events are counted and not
// three.
TEST(TimeBlockingTest, EditedTimesArePushedToTheirEventsWhateverTheCalendar)
{
    TaskRig rig;
    rig.home.item("a.ics", "uid-a", "Call", "2026-07-13 15:30", "2026-07-13 16:00");
    rig.home.item("b.ics", "uid-b", "Other", "2026-07-13 09:00", "2026-07-13 10:00", {}, "Work/team");
    rig.home.item("c.ics", "uid-c", "Near", "2026-07-13 11:00", "2026-07-13 12:00");
    rig.write("a.md",
        "- [ ] Call >2026-07-13 15:40-16:00 <!-- evt:uid-a -->\n"
        "- [ ] Near >2026-07-13 11:00-12:00 <!-- evt:uid-c -->\n");
    // A task note has its link in `termin` and its start in `von`, in place of a marker and a
    // range.
    rig.write("Aufgaben/Other.md",
        "---\ntyp: aufgabe\nstatus: offen\nfaellig: 2026-07-13\nvon: 9:30\ntermin: uid-b\n---\n");
    rig.reindex();
    rig.state->timeBlocking().autoBlockScheduledTasks();
    EXPECT_EQ(rig.state->status().text(), "2 events matched to the note");
    EXPECT_EQ(rig.service->findEvent("uid-a")->start, local("2026-07-13 15:40"));
    EXPECT_EQ(rig.service->findEvent("uid-a")->end, local("2026-07-13 16:00"));
    // No end (a task note without `bis`): the event keeps its length from the new start.
    EXPECT_EQ(rig.service->findEvent("uid-b")->start, local("2026-07-13 09:30"));
    EXPECT_EQ(rig.service->findEvent("uid-b")->end, local("2026-07-13 10:30"));
    rig.settle();
}

TEST(TimeBlockingTest, ARefusedEventRemovalIsReportedWhenUnscheduling)
{
    TaskRig rig;
    rig.home.item("r.ics", "uid-r", "Fixed", "2026-07-13 09:00", "2026-07-13 10:00", {}, "Work/team");
    // The mere presence of this empty file makes the calendar refuse the removal.
    mirvo::test::writeFile(rig.home.file("Work/team/.readonly"), "");
    rig.write("a.md", "- [/] Fixed >2026-07-13 09:00-10:00 <!-- evt:uid-r -->\n");
    rig.reindex();
    rig.state->timeBlocking().unscheduleTask(rig.task("a.md", 0));
    // The line loses its times and marker although the event could not be deleted; the status text
    // is what tells the user.
    EXPECT_EQ(rig.read("a.md"), "- [ ] Fixed >2026-07-13\n");
    EXPECT_TRUE(rig.state->status().text().startsWith("Delete event failed: "))
        << rig.state->status().text().toStdString();
    rig.settle();
}

} // namespace
