/*
 * Runs several popover edits one after the other on the same rig and reads the outcome straight
 * from the calendar store. The steps share the rig's event and fields, so an edit that left these
 * stale would make the next one act on the wrong block. After each step the status must hold a
 * report without the word "failed"; at the end July's events are compared as sorted text.
 */
#include "PopoverRig.h"
#include "PopoverSteps.h"

using namespace mirvo;
using mirvo::test::local;
using mirvo::test::PopoverRig;
using namespace mirvo::test::steps;

namespace {

class PopoverSequence : public testing::TestWithParam<StandupRow>
{
};

// Two edits in a row in one preview both land: the second acts on what the first saved. July's
// events after them, "dd HH:mm-HH:mm location".
TEST_P(PopoverSequence, EveryEditLands)
{
    PopoverRig rig;
    const StandupRow &row = GetParam();
    showStandup(rig, row);
    for (const Step &step : row.steps) {
        step(rig);
        EXPECT_NE(rig.status(), "") << "no report";
        EXPECT_FALSE(rig.status().contains("failed")) << rig.status().toStdString();
        // Cleared so that the next step has to make a report of its own and cannot pass on this
        // one's text.
        rig.state->status().setText("");
    }
    QStringList events;
    for (const auto &e : rig.service->store().events(local("2026-07-01 00:00"), local("2026-08-01 00:00")))
        events << e.start.toString("dd HH:mm-") + e.end.toString("HH:mm ") + e.location;
    // A split series lies in two files, whose order says nothing.
    events.sort();
    // The text starts with a two-digit day, so sorting it also puts the events in date order.
    EXPECT_EQ(events, row.expected);
}

// A location set after an edit of all future events goes to the shown occurrence alone: the 20th
// gets Hall, while the 27th keeps the new time and no location.
INSTANTIATE_TEST_SUITE_P(Edits, PopoverSequence,
    testing::Values(StandupRow { "SingleMovedThenTimed", false, {},
                        { moveTo(QDate(2026, 7, 15)), startAt(QTime(16, 20), {}) }, { "15 16:20-16:50 " } },
        StandupRow {
            "PlacedThenRemoved", false, {}, { placeAt("Hall"), removeLocation() }, { "13 09:00-09:30 " } },
        StandupRow { "SingleRepeatedThenPlaced", false, {}, { repeatWeekly(), placeAt("Hall") },
            { "13 09:00-09:30 Hall", "20 09:00-09:30 ", "27 09:00-09:30 " } },
        StandupRow { "OccurrenceMovedThenPlaced", true, QDate(2026, 7, 20),
            { moveTo(QDate(2026, 7, 22)), placeAt("Hall") },
            { "13 09:00-09:30 ", "22 09:00-09:30 Hall", "27 09:00-09:30 " } },
        StandupRow { "AllFutureThenPlaced", true, QDate(2026, 7, 20),
            { startAt(QTime(11, 0), platform::CalendarSpan::FutureEvents), placeAt("Hall") },
            { "13 09:00-09:30 ", "20 11:00-11:30 Hall", "27 11:00-11:30 " } },
        StandupRow { "AllFutureTwice", true, QDate(2026, 7, 20),
            { startAt(QTime(11, 0), platform::CalendarSpan::FutureEvents),
                startAt(QTime(12, 0), platform::CalendarSpan::FutureEvents) },
            { "13 09:00-09:30 ", "20 12:00-12:30 ", "27 12:00-12:30 " } }),
    rowName);

} // namespace
