#include "PopoverRig.h"
#include "PopoverSteps.h"

using namespace mirvo;
using mirvo::test::block;
using mirvo::test::local;
using mirvo::test::PopoverRig;
using namespace mirvo::test::steps;

namespace {

struct SequenceRow
{
    const char *name;
    bool weekly; // a weekly series from Monday 13 July at 09:00, else a single block then
    QDate shown; // the occurrence the preview shows
    QList<Step> steps;
    QStringList expected; // July's events: "dd HH:mm-HH:mm location"
};

class PopoverSequence : public testing::TestWithParam<SequenceRow>
{
};

// Two edits in a row in one preview both land: the second acts on what the first saved.
TEST_P(PopoverSequence, EveryEditLands)
{
    PopoverRig rig;
    const SequenceRow &row = GetParam();
    platform::CalendarEvent first = row.weekly
        ? mirvo::test::weekly("Standup", "2026-07-13 09:00", "2026-07-13 09:30")
        : block("Standup", "2026-07-13 09:00", "2026-07-13 09:30");
    first = rig.show(first);
    if (row.weekly)
        rig.showOccurrence(first.externalIdentifier, row.shown);
    for (const Step &step : row.steps) {
        step(rig);
        EXPECT_NE(rig.status(), "") << "no report";
        EXPECT_FALSE(rig.status().contains("failed")) << rig.status().toStdString();
        rig.state->status().setText("");
    }
    QStringList events;
    for (const auto &e : rig.service->store().events(local("2026-07-01 00:00"), local("2026-08-01 00:00")))
        events << e.start.toString("dd HH:mm-") + e.end.toString("HH:mm ") + e.location;
    // A split series lies in two files, whose order says nothing.
    events.sort();
    EXPECT_EQ(events, row.expected);
}

INSTANTIATE_TEST_SUITE_P(Edits, PopoverSequence,
    testing::Values(SequenceRow { "SingleMovedThenTimed", false, {},
                        { moveTo(QDate(2026, 7, 15)), startAt(QTime(16, 20), {}) }, { "15 16:20-16:50 " } },
        SequenceRow {
            "PlacedThenRemoved", false, {}, { placeAt("Hall"), removeLocation() }, { "13 09:00-09:30 " } },
        SequenceRow { "SingleRepeatedThenPlaced", false, {}, { repeatWeekly(), placeAt("Hall") },
            { "13 09:00-09:30 Hall", "20 09:00-09:30 ", "27 09:00-09:30 " } },
        SequenceRow { "OccurrenceMovedThenPlaced", true, QDate(2026, 7, 20),
            { moveTo(QDate(2026, 7, 22)), placeAt("Hall") },
            { "13 09:00-09:30 ", "22 09:00-09:30 Hall", "27 09:00-09:30 " } },
        SequenceRow { "AllFutureThenPlaced", true, QDate(2026, 7, 20),
            { startAt(QTime(11, 0), platform::CalendarSpan::FutureEvents), placeAt("Hall") },
            { "13 09:00-09:30 ", "20 11:00-11:30 Hall", "27 11:00-11:30 " } },
        SequenceRow { "AllFutureTwice", true, QDate(2026, 7, 20),
            { startAt(QTime(11, 0), platform::CalendarSpan::FutureEvents),
                startAt(QTime(12, 0), platform::CalendarSpan::FutureEvents) },
            { "13 09:00-09:30 ", "20 12:00-12:30 ", "27 12:00-12:30 " } }),
    [](const testing::TestParamInfo<SequenceRow> &row) { return std::string(row.param.name); });

} // namespace
