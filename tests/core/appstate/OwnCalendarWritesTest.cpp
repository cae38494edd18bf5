/*
 * Performs one calendar write per row on a rig that holds a task linked to an event and an
 * unlinked one, then checks whether the write leads to a sync back into the vault. The order
 * matters: the write runs, the store's notice arrives in real time, and then the manual clock
 * moves past the sync delay so that a scheduled pull can fire. The rows that write through the app
 * state expect no pull, and the row that renames a file over the item expects one.
 */
#include "../work/ManualScheduler.h"

#include "core/appstate/PlanningRefresh.h"
#include "core/appstate/TaskLineEdits.h"
#include "core/appstate/TaskModel.h"
#include "core/appstate/TimeBlocking.h"
#include "support/CalendarStateRig.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstdio>

using namespace mirvo;
using mirvo::test::CalendarStateRig;
using mirvo::test::waitUntil;

namespace {

// A calendar write right after which the store tells of a change: by this program (its echo must
// start no pull) or by another one (it must).
struct WriteRow
{
    const char *name;
    void (*write)(CalendarStateRig &rig, const VaultTask &linked, const VaultTask &open);
    // Expected value of two counters: the pulls started through the hook and the notices the rig
    // counts as coming from outside.
    int pulls;
};

class CalendarWrites : public testing::TestWithParam<WriteRow>
{
};

TEST_P(CalendarWrites, OnlyAnotherProgramsChangeIsPulled)
{
    CalendarStateRig rig;
    rig.home.item("a.ics", "uid-a", "Call", "2026-07-13 15:30", "2026-07-13 16:00");
    rig.write("Plan.md",
        "- [/] Call >2026-07-13 15:30-16:00 <!-- evt:uid-a -->\n- [ ] Write >2026-07-13 11:00-12:00\n");
    auto clock = std::make_shared<mirvo::test::ManualScheduler>();
    // The setting is on for all rows, but it is the row that completes the linked task which
    // relies on it to reach the calendar.
    rig.start({ [](Config &c) { c.deleteEventOnTaskDone = true; }, clock, 30 });
    int pulls = 0;
    AppState::Hooks hooks;
    hooks.syncCalendarToVault = [&] { ++pulls; };
    rig.state->setHooks(hooks);
    VaultTask linked, open;
    // Tells the tasks apart by their event ID: "Call" carries evt:uid-a and becomes linked,
    // "Write" has none and becomes open.
    for (const VaultTask &t : rig.state->tasks().all())
        (t.eventID ? linked : open) = t;
    ASSERT_TRUE(linked.eventID && open.start);

    GetParam().write(rig, linked, open);
    // The notice has to be in before the clock moves. Otherwise a row expecting 0 could pass
    // merely because the echo of its write had not arrived yet.
    ASSERT_TRUE(waitUntil([&] { return rig.storeNotices > 0; }));
    clock->advance(AppState::kCalendarSyncDelayMs);
    EXPECT_EQ(pulls, GetParam().pulls);
    EXPECT_EQ(rig.outsideNotices, GetParam().pulls);
    rig.settle();
}

INSTANTIATE_TEST_SUITE_P(Rows, CalendarWrites,
    testing::Values(WriteRow { "ABlockDraggedOut",
                        [](CalendarStateRig &rig, const VaultTask &, const VaultTask &open) {
                            rig.state->timeBlocking().blockTask(
                                TimeBlocking::dragToken(open), mirvo::test::local("2026-07-13 13:00"));
                        },
                        0 },
        WriteRow { "ALinkedTaskDoneDeletesItsBlock",
            [](CalendarStateRig &rig, const VaultTask &linked, const VaultTask &) {
                rig.state->taskEdits().toggleTaskDone(linked);
            },
            0 },
        WriteRow { "ABlockUnscheduled",
            [](CalendarStateRig &rig, const VaultTask &linked, const VaultTask &) {
                rig.state->timeBlocking().unscheduleTask(linked);
            },
            0 },
        // As a sync client writes: a hidden copy renamed over the item.
        WriteRow { "AnotherProgramMovesTheBlock",
            [](CalendarStateRig &rig, const VaultTask &, const VaultTask &) {
                const QString item = rig.home.file("Lokal/mirvo/a.ics");
                const QString copy = rig.home.file("Lokal/mirvo/.a.ics.new");
                mirvo::test::writeFile(copy, mirvo::test::readFile(item).replace("T153000", "T170000"));
                // The POSIX call replaces an existing target in one step, while QFile::rename
                // refuses to overwrite one.
                ASSERT_EQ(
                    ::rename(QFile::encodeName(copy).constData(), QFile::encodeName(item).constData()), 0);
            },
            1 }),
    [](const testing::TestParamInfo<WriteRow> &row) { return std::string(row.param.name); });

} // namespace
