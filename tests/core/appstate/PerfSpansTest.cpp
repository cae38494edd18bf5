/*
 * Checks that setting the notes mode on a new Navigation opens no measurement, while the change to
 * planning leaves one pending, which finishes a little later and is counted once under modeSwitch.
 */
#include "Wait.h"

#include "core/appstate/Navigation.h"
#include "core/perf/Perf.h"
#include "support/PerfSwitches.h"

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

TEST(PerfSpansTest, ModeSwitchIsMeasuredOnlyForARealSwitch)
{
    const mirvo::test::ScopedPerfSwitches switches(true, false);
    Navigation navigation;
    navigation.setEditorMode(EditorMode::notes);
    EXPECT_EQ(Perf::pendingForTesting(), 0);
    navigation.setEditorMode(EditorMode::planning);
    EXPECT_EQ(Perf::pendingForTesting(), 1);
    ASSERT_TRUE(mirvo::test::waitUntil([] { return Perf::pendingForTesting() == 0; }));
    EXPECT_EQ(PerfStats::snapshot().entries.at(QStringLiteral("modeSwitch")).count, 1u);
}

} // namespace
