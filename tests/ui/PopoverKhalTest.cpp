/*
 * Edits a calendar block through the preview's popovers and checks the result in khal's listing of
 * the same store. Each row saves the Standup block, runs its steps on the rig's shared event and
 * fields, and compares khal's lines with the expected ones in order. Without khal the test is
 * skipped before anything is saved.
 */
#include "PopoverRig.h"
#include "PopoverSteps.h"

using namespace mirvo;
using mirvo::test::PopoverRig;
using namespace mirvo::test::steps;

namespace {

class PopoverEditsInKhal : public testing::TestWithParam<StandupRow>
{
};

// What the popovers write, read back by another calendar program: khal's list of 13 to 31 July,
// "date start-end title|location".
TEST_P(PopoverEditsInKhal, KhalListsTheChange)
{
    PopoverRig rig;
    const mirvo::test::Khal khal = rig.khal();
    if (!khal.installed())
        GTEST_SKIP() << "khal is not installed";
    const StandupRow &row = GetParam();
    showStandup(rig, row);
    for (const Step &step : row.steps)
        step(rig);
    // The 19 days count 13 July itself, so a weekly series without an end gives three lines and
    // its occurrence on 3 August stays out.
    EXPECT_EQ(khal.run({ "list", "--day-format", "", "--format",
                  "{start-date} {start-time}-{end-time} {title}|{location}", "2026-07-13", "19d" }),
        row.expected);
}

// The time change keeps the 30 minutes, so a start at 14:15 ends at 14:45. The blanks around the
// typed location are gone when it is read back.
INSTANTIATE_TEST_SUITE_P(Edits, PopoverEditsInKhal,
    testing::Values(StandupRow { "SingleMoved", false, {}, { moveTo(QDate(2026, 7, 16)) },
                        { "2026-07-16 09:00-09:30 Standup|" } },
        StandupRow { "OccurrenceMovedOnlyThis", true, QDate(2026, 7, 20), { moveTo(QDate(2026, 7, 22)) },
            { "2026-07-13 09:00-09:30 Standup|", "2026-07-22 09:00-09:30 Standup|",
                "2026-07-27 09:00-09:30 Standup|" } },
        StandupRow { "AllFutureTimeChange", true, QDate(2026, 7, 20),
            { startAt(QTime(14, 15), platform::CalendarSpan::FutureEvents) },
            { "2026-07-13 09:00-09:30 Standup|", "2026-07-20 14:15-14:45 Standup|",
                "2026-07-27 14:15-14:45 Standup|" } },
        StandupRow { "LocationOfOneOccurrence", true, QDate(2026, 7, 20), { placeAt(" Room 4\t") },
            { "2026-07-13 09:00-09:30 Standup|", "2026-07-20 09:00-09:30 Standup|Room 4",
                "2026-07-27 09:00-09:30 Standup|" } },
        StandupRow { "RepeatWeeklyUntil", false, {}, { repeatWeekly(QDate(2026, 7, 27)) },
            { "2026-07-13 09:00-09:30 Standup|", "2026-07-20 09:00-09:30 Standup|",
                "2026-07-27 09:00-09:30 Standup|" } }),
    rowName);

} // namespace
