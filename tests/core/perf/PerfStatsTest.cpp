/*
 * Drives the process-wide PerfStats through its static calls and reads the outcome back with
 * snapshot() or report(). A test that records first forces the switch on, because by default
 * nothing is measured. The groups cover how the switch is decided, how timings add up per name,
 * which slow calls are kept as outliers, and how begin() and end() form an interval. Since all of
 * this is shared static state, the fixture clears it around each test.
 */
#include "core/perf/PerfReport.h"
#include "core/perf/PerfSpan.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::ScopedEnv;
using mirvo::test::TempHome;

namespace {

constexpr std::uint64_t kMs = 1'000'000;

// Clearing before and after keeps the tests independent of their order, and of timings left by
// other tests in the same process.
class PerfStatsTest : public testing::Test
{
protected:
    void SetUp() override { PerfStats::resetForTesting(); }
    void TearDown() override
    {
        PerfStats::resetForTesting();
        // Drops a forced or already made decision, so that code running later decides anew instead
        // of inheriting this test's setting.
        PerfStats::forgetEnabledForTesting();
    }
    // Returns the names in the order the store holds them, which is not by length while the list
    // has not yet overflowed.
    static QStringList outlierNames()
    {
        QStringList names;
        // The loop binds to a member of the returned snapshot, which keeps a temporary one alive
        // until the loop is done.
        for (const auto &o : PerfStats::snapshot().outliers)
            names << o.name;
        return names;
    }
};

TEST_F(PerfStatsTest, OffUnlessSwitchedOn)
{
    // A null value means the variable is not set by the row. Only "1" switches measuring on; the
    // word "true" does not.
    const std::pair<const char *, bool> rows[]
        = { { nullptr, false }, { "0", false }, { "true", false }, { "1", true } };
    for (const auto &[value, on] : rows) {
        // A fresh home for each row, so no stored default can switch measuring on behind the
        // variable's back.
        TempHome home;
        // Optional, because the unset row must not create the variable at all. It is destroyed
        // before the home at the end of each pass.
        std::optional<ScopedEnv> env;
        if (value)
            env.emplace("MIRVO_PERF", value);
        // Must come after the variable is set and before the question: the answer is remembered,
        // and without this the later rows would get the first row's answer.
        PerfStats::forgetEnabledForTesting();
        EXPECT_EQ(PerfStats::isEnabled(), on) << (value ? value : "unset");
    }
}

TEST_F(PerfStatsTest, TheUserDefaultSwitchesItOnToo)
{
    TempHome home;
    // Unlike the environment variable, the stored default is a boolean and is switched on by
    // "true".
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
    // The variable is set now, but the first question above has already settled the answer for
    // this process.
    EXPECT_FALSE(PerfStats::isEnabled());
}

TEST_F(PerfStatsTest, NothingIsRecordedWhileOff)
{
    PerfStats::setEnabledForTesting(false);
    PerfStats::record("vaultIndex", 300 * kMs, 10);
    {
        // A span reports when it goes out of scope, so the block makes it end before the snapshot
        // is taken.
        PerfSpan span("treeReload");
    }
    const auto s = PerfStats::snapshot();
    EXPECT_TRUE(s.entries.empty());
    EXPECT_TRUE(s.outliers.isEmpty());
}

TEST_F(PerfStatsTest, EntriesAddUp)
{
    PerfStats::setEnabledForTesting(true);
    // The two clock readings enclose only the first timing. The start must lie between them, so a
    // start moved by a later record() would be noticed.
    const auto before = PerfStats::WallClock::now();
    PerfStats::record("vaultIndex", 5 * kMs, 10);
    const auto after = PerfStats::WallClock::now();
    PerfStats::record("vaultIndex", 7 * kMs, 3);
    PerfStats::record("vaultIndex", 2 * kMs, 0);
    PerfStats::record("calendarQuery", 1, 4);
    {
        PerfSpan span("savePending", 1);
        // Replaces the 1 given to the constructor and does not add to it: the entry ends up with
        // 42 units, not 43.
        span.setUnits(42);
    }
    const auto s = PerfStats::snapshot();
    // The observation starts with the first timing, not with the process.
    ASSERT_TRUE(s.since);
    EXPECT_GE(*s.since, before);
    EXPECT_LE(*s.since, after);
    ASSERT_EQ(s.entries.size(), 3u);
    const auto &index = s.entries.at(QStringLiteral("vaultIndex"));
    // Three calls of 5, 7 and 2 ms: the total is 14 ms, the longest 7 ms, and the units are 10 + 3
    // + 0 = 13.
    EXPECT_EQ(index.count, 3u);
    EXPECT_EQ(index.nanos, 14 * kMs);
    EXPECT_EQ(index.maxNanos, 7 * kMs);
    EXPECT_EQ(index.units, 13);
    EXPECT_EQ(s.entries.at(QStringLiteral("calendarQuery")).units, 4);
    EXPECT_EQ(s.entries.at(QStringLiteral("savePending")).count, 1u);
    EXPECT_EQ(s.entries.at(QStringLiteral("savePending")).units, 42);
    EXPECT_TRUE(s.outliers.isEmpty());
}

TEST_F(PerfStatsTest, OutliersKeepTheTwentyLongest)
{
    PerfStats::setEnabledForTesting(true);
    // One nanosecond below 250 ms. It must not become an outlier, but it still gets its ordinary
    // entry, checked at the end.
    PerfStats::record("fast", 249 * kMs + 999'999, 0);
    // 30 slow calls of 250 ms, 260 ms, … in a shuffled order.
    for (int i = 0; i < 30; ++i) {
        // 7 and 30 have no common factor, so each step from 0 to 29 occurs exactly once: 0, 7, 14,
        // 21, 28, 5 and so on.
        const int step = (i * 7) % 30;
        // Odd steps get one name and even steps the other, so a name that came apart from its
        // duration would show up below.
        PerfStats::record(step % 2 ? "autoBlock" : "vaultIndex", (250 + 10 * std::uint64_t(step)) * kMs, 1);
    }
    const auto s = PerfStats::snapshot();
    ASSERT_EQ(s.outliers.size(), 20);
    for (int i = 0; i < 20; ++i) {
        // Longest first: i = 0 expects step 29, which is 540 ms, and i = 19 expects step 10, which
        // is 350 ms. The ten shorter calls are gone.
        const std::uint64_t expected = (250 + 10 * std::uint64_t(29 - i)) * kMs;
        EXPECT_EQ(s.outliers[i].nanos, expected) << i;
        EXPECT_EQ(
            s.outliers[i].name, (29 - i) % 2 ? QStringLiteral("autoBlock") : QStringLiteral("vaultIndex"));
        EXPECT_GE(s.outliers[i].at, 0.0);
    }
    EXPECT_EQ(s.entries.at(QStringLiteral("fast")).count, 1u);
}

TEST_F(PerfStatsTest, OutlierThresholdIsInclusive)
{
    PerfStats::setEnabledForTesting(true);
    const std::pair<std::uint64_t, int> rows[]
        = { { 249'999'999, 0 }, { 250'000'000, 1 }, { 4'000 * kMs, 1 } };
    for (const auto &[nanos, outliers] : rows) {
        // Each row needs an empty store, or outliers would pile up and the timing would not be the
        // first of its run. The reset leaves the forced switch on.
        PerfStats::resetForTesting();
        PerfStats::record("vaultIndex", nanos, 0);
        const auto s = PerfStats::snapshot();
        ASSERT_EQ(s.outliers.size(), outliers) << nanos;
        // The first timing of the run starts the observation: it happened at 0.
        if (outliers) {
            EXPECT_EQ(s.outliers[0].at, 0.0) << nanos;
        }
    }
}

TEST_F(PerfStatsTest, TheTwentyFirstOutlierDropsTheShortestThatCameLast)
{
    PerfStats::setEnabledForTesting(true);
    PerfStats::record("earlyTie", 260 * kMs, 0);
    for (int i = 0; i < 18; ++i)
        PerfStats::record("slow", 400 * kMs, 0);
    // The twentieth outlier, 1 + 18 + 1, fills the list without pushing anything out.
    PerfStats::record("lateTie", 260 * kMs, 0);
    // Twenty are kept as they came.
    EXPECT_EQ(outlierNames().first(), "earlyTie");
    // Both ties are shorter than the 400 ms calls between them, so the list is still in order of
    // arrival here.
    EXPECT_EQ(outlierNames().last(), "lateTie");

    // Longer than both 260 ms ties, so one of them has to leave. Of two equally short calls the
    // earlier one stays.
    PerfStats::record("newest", 300 * kMs, 0);
    const QStringList names = outlierNames();
    ASSERT_EQ(names.size(), 20);
    EXPECT_FALSE(names.contains("lateTie"));
    EXPECT_TRUE(names.contains("earlyTie"));
    EXPECT_TRUE(names.contains("newest"));

    // The report lists the twenty in the order they happened: the newest last.
    const QString report = PerfStats::report();
    const QStringList lines = report.split(u'\n');
    const qsizetype heading = lines.indexOf(QStringLiteral("Ausreißer (einzelne Aufrufe über 250.0 ms)"));
    // Stops the test here if the heading is missing, since the lines below are found by counting
    // from it.
    ASSERT_GE(heading, 0) << report.toStdString();
    EXPECT_TRUE(lines[heading + 1].contains("earlyTie")) << report.toStdString();
    EXPECT_TRUE(lines[heading + 20].contains("newest")) << report.toStdString();
    // The twenty rows fill heading + 1 to heading + 20. The next piece is the empty one that
    // split() returns after the final line break.
    EXPECT_EQ(lines[heading + 21], "");
}

TEST_F(PerfStatsTest, IntervalsRecordFromBeginToEnd)
{
    PerfStats::setEnabledForTesting(true);
    PerfStats::end("liveResize", 7);
    EXPECT_TRUE(PerfStats::snapshot().entries.empty()) << "an end without its begin records nothing";

    // begin() takes only an id; the name comes with end(). Two ids can be open at the same time
    // without disturbing each other.
    PerfStats::begin(7);
    PerfStats::begin(8);
    PerfStats::end("liveResize", 7);
    // The first end() has used up the interval, so this one finds no begin and records nothing.
    PerfStats::end("liveResize", 7);
    const auto s = PerfStats::snapshot();
    ASSERT_EQ(s.entries.count(QStringLiteral("liveResize")), 1u);
    EXPECT_EQ(s.entries.at(QStringLiteral("liveResize")).count, 1u) << "an interval ends once";
    EXPECT_EQ(s.entries.at(QStringLiteral("liveResize")).units, 0);

    PerfStats::setEnabledForTesting(false);
    // Interval 8 was begun while measuring was on, but its end falls into the time it is off, so
    // the count stays at 1.
    PerfStats::end("liveResize", 8);
    PerfStats::setEnabledForTesting(true);
    EXPECT_EQ(PerfStats::snapshot().entries.at(QStringLiteral("liveResize")).count, 1u);
}

} // namespace
