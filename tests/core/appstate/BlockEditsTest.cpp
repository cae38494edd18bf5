/*
 * Each operation on a block is run against a small home with two calendars and a note whose line
 * carries an event marker, and is then checked in up to three places: the stored event, the note's
 * line and the status text. Edits of the other calendar's event must leave it as it was, some with
 * a message and some silently. The note must be indexed before an edit, so that the linked line
 * can be found. Separate suites cover the filter for visible calendars and a repeating series that
 * khal reads back.
 */
#include "TaskRig.h"

#include "core/appstate/BlockEdits.h"
#include "core/appstate/StatusModel.h"
#include "support/Khal.h"

using namespace mirvo;
using mirvo::test::local;
using mirvo::test::TaskRig;
using Span = platform::CalendarSpan;

namespace {

// A block of the target calendar linked from a note, and one of another calendar.
class BlockEditsTest : public testing::Test
{
protected:
    // Calendar files without a folder argument go to Lokal/mirvo, the target calendar; o.ics goes
    // to Work/team and serves as the event that must not be edited. Only uid-s has a line in a
    // note, so uid-f shows what happens to a block without one.
    void SetUp() override
    {
        rig.home.item("s.ics", "uid-s", "Standup", "2026-07-13 09:00", "2026-07-13 09:45");
        rig.home.item("o.ics", "uid-o", "Foreign", "2026-07-13 09:00", "2026-07-13 10:00", {}, "Work/team");
        rig.home.item("f.ics", "uid-f", "Free", "2026-07-13 13:00", "2026-07-13 14:00");
        rig.write("a.md", "- [/] Standup !hoch >2026-07-13 09:00-09:45 <!-- evt:uid-s -->\n");
        rig.reindex();
    }
    // Reads the event anew on each call, so an edit starts from the current state. The event must
    // exist; tests that expect it to be gone ask findEvent directly.
    platform::CalendarEvent event(const QString &id) const { return *rig.service->findEvent(id); }
    BlockEdits &edits() { return rig.state->blockEdits(); }

    TaskRig rig;
};

// Standup lasts 45 minutes, so a start of 14:10 gives an end of 14:55. In the line only the date
// and times change; its state, its other text and the marker stay.
TEST_F(BlockEditsTest, MovingKeepsTheLengthAndTheLineFollows)
{
    edits().moveEvent(event("uid-s"), local("2026-07-13 14:10"));
    EXPECT_EQ(event("uid-s").end, local("2026-07-13 14:55"));
    EXPECT_EQ(rig.state->status().text(), "Standup moved.");
    EXPECT_EQ(rig.read("a.md"), "- [/] Standup !hoch >2026-07-13 14:10-14:55 <!-- evt:uid-s -->\n");

    // The first move rewrote the note, so the index is brought up to date before the next one.
    rig.reindex();
    // With a date instead of a date and time, the clock time is kept: 14:10 moves from the 13th to
    // the 15th.
    edits().moveEvent(event("uid-s"), QDate(2026, 7, 15));
    EXPECT_EQ(event("uid-s").start, local("2026-07-15 14:10"));
    EXPECT_EQ(rig.read("a.md"), "- [/] Standup !hoch >2026-07-15 14:10-14:55 <!-- evt:uid-s -->\n");

    edits().moveEvent(event("uid-o"), local("2026-07-13 15:00"));
    EXPECT_EQ(rig.state->status().text(), "Only time blocks in the target calendar can be moved.");
    EXPECT_EQ(event("uid-o").start, local("2026-07-13 09:00"));
    rig.settle();
}

TEST_F(BlockEditsTest, ABlockIsNeverShorterThanFiveMinutes)
{
    // Cleared first, so the empty status further down proves that both refused resizes were
    // silent.
    rig.state->status().setText("");
    // The new end must lie more than five minutes after the start: from 13:00, an end of 13:05
    // changes nothing, while 13:05:01 is accepted below.
    edits().resizeEvent(event("uid-f"), local("2026-07-13 13:05"));
    EXPECT_EQ(event("uid-f").end, local("2026-07-13 14:00"));
    edits().resizeEvent(event("uid-o"), local("2026-07-13 12:00"));
    EXPECT_EQ(event("uid-o").end, local("2026-07-13 10:00"));
    EXPECT_EQ(rig.state->status().text(), "");
    edits().resizeEvent(event("uid-f"), local("2026-07-13 13:05:01"));
    EXPECT_EQ(event("uid-f").end, local("2026-07-13 13:05:01"));
    EXPECT_EQ(rig.state->status().text(), "Free resized.");
    rig.settle();
}

TEST_F(BlockEditsTest, EditingDetailsRewritesTheLinkedLine)
{
    // The spaces around the title are trimmed before it reaches the event, the line and the
    // status.
    edits().updateEventDetails(event("uid-s"), "  Review  ", local("2026-07-14 10:00"),
        local("2026-07-14 11:00"), std::nullopt, Span::ThisEvent, std::nullopt);
    EXPECT_EQ(event("uid-s").title, "Review");
    EXPECT_EQ(rig.read("a.md"), "- [/] Review !hoch >2026-07-14 10:00-11:00 <!-- evt:uid-s -->\n");
    EXPECT_EQ(rig.state->status().text(), "Review updated.");

    // A title of blanks counts as empty once trimmed, although the times are valid.
    edits().updateEventDetails(event("uid-s"), " ", local("2026-07-14 10:00"), local("2026-07-14 11:00"),
        std::nullopt, Span::ThisEvent, std::nullopt);
    EXPECT_EQ(rig.state->status().text(), "Title must not be empty and the end must be after the start.");
    rig.settle();
}

TEST_F(BlockEditsTest, LocationIsWrittenRemovedOrReported)
{
    edits().setEventLocation(event("uid-f"), "Room 4");
    EXPECT_EQ(event("uid-f").location, "Room 4");
    EXPECT_EQ(rig.state->status().text(), "Location: Room 4");
    // An empty text removes the location and has a message of its own.
    edits().setEventLocation(event("uid-f"), "");
    EXPECT_EQ(event("uid-f").location, "");
    EXPECT_EQ(rig.state->status().text(), "Location removed.");

    // Another calendar's event: nothing, not even a report.
    rig.state->status().setText("");
    edits().setEventLocation(event("uid-o"), "Room 4");
    EXPECT_EQ(event("uid-o").location, "");
    EXPECT_EQ(rig.state->status().text(), "");

    // The file went away under the preview.
    const platform::CalendarEvent gone = event("uid-f");
    // The copy in gone outlives its file, so the edit below works on an event that can no longer
    // be saved.
    ASSERT_TRUE(QFile::remove(rig.home.file(gone.localIdentifier)));
    edits().setEventLocation(gone, "Room 4");
    // Only the beginning is compared, since the reason for the failure follows it.
    EXPECT_TRUE(rig.state->status().text().startsWith("Location not saved: "))
        << rig.state->status().text().toStdString();
    rig.settle();
}

// The result says whether the task's link has to go. It is true when the event was not found or
// has just been removed, and false when the event stays, whether it was changed, refused or
// already had these times.
TEST_F(BlockEditsTest, TaskMetaCarriesTimesOverOrRemovesTheEvent)
{
    EXPECT_TRUE(
        edits().applyTaskMetaToEvent("uid-none", local("2026-07-13 09:00"), local("2026-07-13 10:00")));
    EXPECT_EQ(rig.state->status().text(), "Linked event not found — link removed.");
    EXPECT_FALSE(edits().applyTaskMetaToEvent("uid-o", local("2026-07-13 09:00"), local("2026-07-13 10:00")));
    EXPECT_EQ(rig.state->status().text(), "Only time blocks in the target calendar can be edited.");
    // An end equal to the start is refused too, not only an earlier one.
    EXPECT_FALSE(edits().applyTaskMetaToEvent("uid-f", local("2026-07-13 10:00"), local("2026-07-13 10:00")));
    EXPECT_EQ(rig.state->status().text(), "The end must be after the start — event unchanged.");
    rig.state->status().setText("");
    // These are the times the event already has, so nothing is reported.
    EXPECT_FALSE(edits().applyTaskMetaToEvent("uid-f", local("2026-07-13 13:00"), local("2026-07-13 14:00")));
    EXPECT_EQ(rig.state->status().text(), "");
    EXPECT_FALSE(edits().applyTaskMetaToEvent("uid-f", local("2026-07-13 13:30"), local("2026-07-13 14:00")));
    EXPECT_EQ(event("uid-f").start, local("2026-07-13 13:30"));
    EXPECT_EQ(rig.state->status().text(), "Free updated.");
    // No start and no end means the task is no longer scheduled, and the event is deleted with it.
    EXPECT_TRUE(edits().applyTaskMetaToEvent("uid-f", std::nullopt, std::nullopt));
    EXPECT_FALSE(rig.service->findEvent("uid-f"));
    EXPECT_EQ(rig.state->status().text(), "Removed from calendar: Free");
    rig.settle();
}

TEST_F(BlockEditsTest, DeletingUnschedulesALinkedTaskOrRemovesTheBlock)
{
    edits().deleteBlock(event("uid-o"), Span::ThisEvent);
    EXPECT_EQ(rig.state->status().text(), "Only time blocks in the target calendar can be deleted.");
    // For a linked block the task is unscheduled as well: the line loses its times and its marker
    // and goes back to an open box, but keeps its date.
    edits().deleteBlock(event("uid-s"), Span::FutureEvents);
    EXPECT_EQ(rig.read("a.md"), "- [ ] Standup !hoch >2026-07-13\n");
    EXPECT_FALSE(rig.service->findEvent("uid-s"));
    // Without a linked line only the event is removed, and the status names it.
    edits().deleteBlock(event("uid-f"), Span::ThisEvent);
    EXPECT_EQ(rig.state->status().text(), "“Free” removed from the calendar.");
    rig.settle();
}

TEST_F(BlockEditsTest, GroupedEventsAndLookups)
{
    rig.home.item("d.ics", "uid-d", "All day", "2026-07-14 00:00", "2026-07-15 00:00");
    // Rewritten as a real all-day event (DATE values).
    mirvo::test::writeFile(rig.home.file("Lokal/mirvo/d.ics"),
        "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:test\nBEGIN:VEVENT\nUID:uid-d\nSUMMARY:All day\n"
        "DTSTART;VALUE=DATE:20260714\nDTEND;VALUE=DATE:20260715\nEND:VEVENT\nEND:VCALENDAR\n");
    rig.home.item("e.ics", "uid-e", "Early", "2026-07-14 07:00", "2026-07-14 08:00");
    // The end is exclusive: midnight of the 15th gives the 13th and the 14th as keys, with no
    // entry for the 15th.
    const auto days = edits().eventsGrouped(local("2026-07-13 00:00"), local("2026-07-15 00:00"));
    ASSERT_EQ(days.keys(), QStringList({ "2026-07-13", "2026-07-14" }));
    QStringList first;
    for (const auto &e : days["2026-07-13"])
        first << e.title;
    // Equal starts keep the store's order (calendar by calendar).
    EXPECT_EQ(first, QStringList({ "Standup", "Foreign", "Free" }));
    // Both the all-day event and Early fall on the 14th, yet only one block is grouped there.
    EXPECT_EQ(days["2026-07-14"].size(), 1);

    EXPECT_TRUE(edits().hasNote(event("uid-s")));
    EXPECT_FALSE(edits().hasNote(event("uid-f")));
    ASSERT_TRUE(edits().taskForEvent(event("uid-s")));
    EXPECT_EQ(edits().taskForEvent(event("uid-s"))->title, "Standup");
    rig.settle();
}

struct FilterCase
{
    // No value and an empty list both mean that no calendar is filtered out.
    std::optional<QStringList> visible;
    int expected;
};

class CalendarFilterCases : public testing::TestWithParam<FilterCase>
{
};

TEST_P(CalendarFilterCases, KeepsTheVisibleCalendars)
{
    TaskRig rig([&](Config &config) { config.visibleCalendarIDs = GetParam().visible; });
    rig.home.item("s.ics", "uid-s", "Standup", "2026-07-13 09:00", "2026-07-13 09:45");
    rig.home.item("o.ics", "uid-o", "Foreign", "2026-07-13 09:00", "2026-07-13 10:00", {}, "Work/team");
    const auto days
        = rig.state->blockEdits().eventsGrouped(local("2026-07-13 00:00"), local("2026-07-14 00:00"));
    // A day without events has no entry; value() then gives an empty list, so the row with an
    // unknown calendar counts 0.
    EXPECT_EQ(days.value("2026-07-13").size(), GetParam().expected);
    rig.settle();
}

INSTANTIATE_TEST_SUITE_P(Filters, CalendarFilterCases,
    testing::Values(FilterCase { std::nullopt, 2 }, FilterCase { QStringList(), 2 },
        FilterCase { QStringList { "Work/team" }, 1 }, FilterCase { QStringList { "Nowhere" }, 0 }));

// A repeating block edited for one occurrence and for this and all later ones, read back by khal.
TEST(BlockEditsKhalTest, RepeatingBlockEditsReadBackByKhal)
{
    TaskRig rig;
    const mirvo::test::Khal khal(rig.home.home, rig.home.root + "/Lokal/mirvo");
    if (!khal.installed())
        GTEST_SKIP() << "khal is not installed";
    // A series as the new-task sheet saves it.
    platform::CalendarEvent series = mirvo::test::block("Standup", "2026-07-13 09:00", "2026-07-13 09:30");
    series.recurrence = platform::RecurrenceRule {};
    // Five daily occurrences, from 13 to 17 July.
    series.recurrence->count = 5;
    EXPECT_TRUE(rig.service->saveEvent(series, Span::ThisEvent).ok());
    const QString uid = series.externalIdentifier;
    // Reports a missing occurrence and returns an empty event, because a lambda with a result
    // cannot use ASSERT_TRUE.
    auto occurrence = [&](int day) {
        const auto found = rig.service->occurrence(uid, QDate(2026, 7, day));
        EXPECT_TRUE(found) << "no occurrence on the " << day << "th of " << uid.toStdString();
        return found.value_or(platform::CalendarEvent {});
    };
    BlockEdits &edits = rig.state->blockEdits();

    // One occurrence: a new repetition cannot change the series from there.
    edits.updateEventDetails(occurrence(14), "Standup", local("2026-07-14 10:00"), local("2026-07-14 10:30"),
        std::nullopt, Span::ThisEvent, RecurrenceEdit { BlockRepeat::Weekly, std::nullopt });
    // The weekly repetition passed above has no effect on the series: the list below still shows
    // the 15th at 09:00.
    EXPECT_EQ(rig.state->status().text(), "Standup updated.");
    // This and all later ones, with a new end of the rule.
    edits.updateEventDetails(occurrence(16), "Late standup", local("2026-07-16 11:00"),
        local("2026-07-16 11:30"), std::nullopt, Span::FutureEvents,
        RecurrenceEdit { std::nullopt, QDate(2026, 7, 18) });
    EXPECT_EQ(rig.state->status().text(), "Late standup updated.");

    // The split gives the later part an end date in place of the count: five occurrences would
    // have stopped on the 17th, but the 18th is listed. Ten days reach to the 22nd, so an
    // occurrence after the new end would show up here.
    EXPECT_EQ(khal.list("2026-07-13", "10d"),
        QStringList({ "2026-07-13 09:00-09:30 Standup", "2026-07-14 10:00-10:30 Standup",
            "2026-07-15 09:00-09:30 Standup", "2026-07-16 11:00-11:30 Late standup",
            "2026-07-17 11:00-11:30 Late standup", "2026-07-18 11:00-11:30 Late standup" }));
    // The later part is a series of its own, ending with the new end of the rule.
    const auto later = rig.events("2026-07-18");
    ASSERT_EQ(later.size(), 1);
    EXPECT_NE(later[0].externalIdentifier, uid);
    ASSERT_TRUE(later[0].recurrence);
    // The chosen day is stored as its last second, so the 11:00 occurrence on the 18th still
    // belongs to the series.
    EXPECT_EQ(later[0].recurrence->until, local("2026-07-18 23:59:59"));
    rig.settle();
}

} // namespace
