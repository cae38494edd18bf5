/*
 * Checks on a real Qt event loop that delayed work runs once, repeating work runs until cancelled,
 * and a handle governs its work. The tests wait for counters to change, and use a later item as
 * proof that enough time has passed for unwanted work to show itself.
 */
#include "../appstate/Wait.h"

#include "core/work/QtScheduler.h"

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::waitUntil;

namespace {

TEST(QtSchedulerTest, DelayedWorkRunsOnceUnlessCancelledOrDropped)
{
    QtScheduler scheduler;
    int ran = 0;
    int cancelled = 0;
    int dropped = 0;
    WorkItem item = scheduler.after(10, [&] { ++ran; });
    WorkItem stopped = scheduler.after(10, [&] { ++cancelled; });
    stopped.cancel();
    scheduler.after(10, [&] { ++dropped; }); // the handle is dropped at once
    EXPECT_TRUE(item.isPending());
    ASSERT_TRUE(waitUntil([&] { return ran == 1; }));
    EXPECT_FALSE(item.isPending());
    // Due well after the 10 ms of the items above, so a cancelled or dropped one would have
    // counted by the time ran is 2.
    WorkItem later = scheduler.after(30, [&] { ++ran; });
    ASSERT_TRUE(waitUntil([&] { return ran == 2; }));
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(dropped, 0);
}

TEST(QtSchedulerTest, RepeatingWorkRunsUntilCancelled)
{
    QtScheduler scheduler;
    int ticks = 0;
    WorkItem item = scheduler.every(5, [&] { ++ticks; });
    ASSERT_TRUE(waitUntil([&] { return ticks >= 3; }));
    item.cancel();
    const int atCancel = ticks;
    // Work due six periods later has run: the cancelled work would have run meanwhile.
    bool later = false;
    WorkItem check = scheduler.after(30, [&later] { later = true; });
    ASSERT_TRUE(waitUntil([&] { return later; }));
    EXPECT_EQ(ticks, atCancel);
}

TEST(QtSchedulerTest, WorkMayReplaceItsOwnHandle)
{
    QtScheduler scheduler;
    int ran = 0;
    WorkItem item;
    // The assignment gives up the handle of the very work that is running. ran becomes 1 here and
    // 2 in the replacement, which schedules nothing more.
    item = scheduler.after(5, [&] {
        ++ran;
        if (ran < 3)
            item = scheduler.after(5, [&] { ++ran; });
    });
    ASSERT_TRUE(waitUntil([&] { return ran == 2; }));
}

} // namespace
