#include "Wait.h"

#include "core/appstate/Navigation.h"
#include "core/perf/Perf.h"
#include "core/perf/SpanUntilIdle.h"

#include <QTimer>

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

class PerfSpansTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PerfStats::setEnabledForTesting(true);
        PerfStats::resetForTesting();
    }
    void TearDown() override
    {
        mirvo::test::waitUntil([] { return pendingIdleSpansForTesting() == 0; });
        PerfStats::setEnabledForTesting(false);
        PerfStats::resetForTesting();
    }
    static PerfStats::Entry entry(const char *name)
    {
        const auto snap = PerfStats::snapshot();
        const auto it = snap.entries.find(QString::fromLatin1(name));
        return it == snap.entries.end() ? PerfStats::Entry() : it->second;
    }
};

TEST_F(PerfSpansTest, ASpanEndsWhenTheLoopGoesIdleAndFoldsRepeatedStarts)
{
    spanUntilIdle("editorLoad", 10);
    spanUntilIdle("editorLoad", 5);
    EXPECT_EQ(pendingIdleSpansForTesting(), 1);
    EXPECT_EQ(entry("editorLoad").calls, 0u);
    ASSERT_TRUE(mirvo::test::waitUntil([] { return pendingIdleSpansForTesting() == 0; }));
    EXPECT_EQ(entry("editorLoad").calls, 1u);
    EXPECT_EQ(entry("editorLoad").units, 15);
}

TEST_F(PerfSpansTest, ModeSwitchIsMeasuredOnlyForARealSwitch)
{
    Navigation navigation;
    navigation.setEditorMode(EditorMode::notes);
    EXPECT_EQ(pendingIdleSpansForTesting(), 0);
    navigation.setEditorMode(EditorMode::planning);
    EXPECT_EQ(pendingIdleSpansForTesting(), 1);
}

TEST(PerfSpansOffTest, NothingIsPendingWhileMeasurementIsOff)
{
    PerfStats::setEnabledForTesting(false);
    spanUntilIdle("daySwitch");
    EXPECT_EQ(pendingIdleSpansForTesting(), 0);
}

} // namespace
