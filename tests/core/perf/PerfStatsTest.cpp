#include "core/perf/Perf.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::ScopedEnv;
using mirvo::test::TempHome;

namespace {

constexpr std::uint64_t kMs = 1'000'000;

class PerfStatsTest : public testing::Test
{
protected:
    void SetUp() override { PerfStats::resetForTesting(); }
    void TearDown() override
    {
        PerfStats::setEnabledForTesting(false);
        PerfStats::resetForTesting();
    }
};

TEST_F(PerfStatsTest, OffUnlessSwitchedOn)
{
    const std::pair<const char *, bool> rows[]
        = { { nullptr, false }, { "0", false }, { "true", false }, { "1", true } };
    for (const auto &[value, on] : rows) {
        TempHome home;
        std::optional<ScopedEnv> env;
        if (value)
            env.emplace("MIRVO_PERF", value);
        PerfStats::forgetEnabledForTesting();
        EXPECT_EQ(PerfStats::isEnabled(), on) << (value ? value : "unset");
    }
}

TEST_F(PerfStatsTest, TheUserDefaultSwitchesItOnToo)
{
    TempHome home;
    home.write(QStringLiteral(".config/mirvo/defaults.ini"), "[General]\nMirvoPerf=true\n");
    PerfStats::forgetEnabledForTesting();
    EXPECT_TRUE(PerfStats::isEnabled());
}

TEST_F(PerfStatsTest, DecidedOnceOnFirstUse)
{
    TempHome home;
    PerfStats::forgetEnabledForTesting();
    EXPECT_FALSE(PerfStats::isEnabled());
    ScopedEnv on("MIRVO_PERF", "1");
    EXPECT_FALSE(PerfStats::isEnabled());
}

TEST_F(PerfStatsTest, NothingIsRecordedWhileOff)
{
    PerfStats::setEnabledForTesting(false);
    PerfStats::record("vaultIndex", 300 * kMs, 10);
    {
        PerfSpan span("treeReload");
    }
    const auto s = PerfStats::snapshot();
    EXPECT_TRUE(s.entries.empty());
    EXPECT_TRUE(s.outliers.isEmpty());
}

TEST_F(PerfStatsTest, EntriesAddUp)
{
    PerfStats::setEnabledForTesting(true);
    PerfStats::record("vaultIndex", 5 * kMs, 10);
    PerfStats::record("vaultIndex", 7 * kMs, 3);
    PerfStats::record("vaultIndex", 2 * kMs, 0);
    PerfStats::record("calendarQuery", 1, 4);
    {
        PerfSpan span("savePending", 1);
        span.setUnits(42);
    }
    const auto s = PerfStats::snapshot();
    ASSERT_EQ(s.entries.size(), 3u);
    const auto &index = s.entries.at(QStringLiteral("vaultIndex"));
    EXPECT_EQ(index.calls, 3u);
    EXPECT_EQ(index.totalNanos, 14 * kMs);
    EXPECT_EQ(index.maxNanos, 7 * kMs);
    EXPECT_EQ(index.units, 13);
    EXPECT_EQ(s.entries.at(QStringLiteral("calendarQuery")).units, 4);
    EXPECT_EQ(s.entries.at(QStringLiteral("savePending")).calls, 1u);
    EXPECT_EQ(s.entries.at(QStringLiteral("savePending")).units, 42);
    EXPECT_TRUE(s.outliers.isEmpty());
}

TEST_F(PerfStatsTest, OutliersKeepTheTwentyLongest)
{
    PerfStats::setEnabledForTesting(true);
    PerfStats::record("fast", 249 * kMs + 999'999, 0);
    // 30 slow calls of 250 ms, 260 ms, … in a shuffled order.
    for (int i = 0; i < 30; ++i) {
        const int step = (i * 7) % 30;
        PerfStats::record(step % 2 ? "autoBlock" : "vaultIndex", (250 + 10 * std::uint64_t(step)) * kMs, 1);
    }
    const auto s = PerfStats::snapshot();
    ASSERT_EQ(s.outliers.size(), 20);
    for (int i = 0; i < 20; ++i) {
        const std::uint64_t expected = (250 + 10 * std::uint64_t(29 - i)) * kMs;
        EXPECT_EQ(s.outliers[i].nanos, expected) << i;
        EXPECT_EQ(
            s.outliers[i].name, (29 - i) % 2 ? QStringLiteral("autoBlock") : QStringLiteral("vaultIndex"));
        EXPECT_GE(s.outliers[i].secondsSinceStart, 0.0);
    }
    EXPECT_EQ(s.entries.at(QStringLiteral("fast")).calls, 1u);

    PerfStats::resetForTesting();
    PerfStats::record("vaultIndex", 250 * kMs, 0);
    EXPECT_EQ(PerfStats::snapshot().outliers.size(), 1) << "exactly 250 ms counts";
}

} // namespace
