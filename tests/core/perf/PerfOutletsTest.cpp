/*
 * Checks that time measurements reach two separate outlets, the counters in PerfStats and the
 * begin and end marks in SignpostLog, and that a switched-off outlet gets nothing. The
 * parameterised tests run the same measurements under three switch settings and compare both
 * outlets through expectMeasured. Spans that last until idle are closed by the event loop, so
 * those tests must let it run before they read the totals. The last tests cover both outlets off
 * and the environment variable behind the signposts.
 */
#include "core/perf/Perf.h"
#include "core/perf/PerfSpan.h"
#include "support/PerfSwitches.h"
#include "support/TestEnv.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <vector>

using namespace mirvo;

namespace {

struct Outlets
{
    const char *name;
    bool counting;
    bool recording;
};

class PerfOutlets : public testing::TestWithParam<Outlets>
{
protected:
    void TearDown() override
    {
        // A span left pending would end inside the next test.
        ASSERT_TRUE(mirvo::test::waitUntil([] { return Perf::pendingForTesting() == 0; }));
    }
    // A name without an entry gives a default one, so an outlet that is off can be compared as
    // zero without a special case.
    static PerfStats::Entry entry(const char *name)
    {
        const auto snap = PerfStats::snapshot();
        const auto it = snap.entries.find(QString::fromLatin1(name));
        return it == snap.entries.end() ? PerfStats::Entry() : it->second;
    }
    // What each outlet got for a name: timings counted, and begin and end marks.
    void expectMeasured(const char *name, std::uint64_t timings, std::int64_t units)
    {
        // The expected numbers are totals, not differences, so a test relies on its counts
        // beginning at zero. An outlet that is off must show zero for the same calls. Units are
        // checked in the counters only, because the marks are compared by number alone.
        const Outlets &o = GetParam();
        const PerfStats::Entry e = entry(name);
        EXPECT_EQ(e.count, o.counting ? timings : 0u) << name;
        EXPECT_EQ(e.units, o.counting ? units : 0) << name;
        const SignpostLog::Counts marks = SignpostLog::counts(name);
        EXPECT_EQ(marks.begins, o.recording ? std::int64_t(timings) : 0) << name;
        EXPECT_EQ(marks.ends, o.recording ? std::int64_t(timings) : 0) << name;
    }
};

TEST_P(PerfOutlets, ClocksAndMeasuredBodies)
{
    // Comes before the first measurement, since the switches have to be in force when a clock
    // starts.
    const mirvo::test::ScopedPerfSwitches switches(GetParam().counting, GetParam().recording);
    Perf::Clock clock = Perf::Clock::start("calendarQuery");
    clock.stop(4);
    clock.stop(4); // closed once
    // The body's return value is passed through, and the void body below must run exactly once
    // whichever outlet is on.
    EXPECT_EQ(Perf::measure("vaultIndex", [] { return 42; }), 42);
    int ran = 0;
    Perf::measure("treeReload", [&] { ++ran; });
    EXPECT_EQ(ran, 1);
    {
        // The span closes at the end of this block, which is why the block ends before the checks.
        // setUnits replaces the first value: 9 is expected, not 12.
        PerfSpan span("styleApply", 3);
        span.setUnits(9);
    }
    // Dropped without stop: a failed save records nothing.
    Perf::Clock dropped = Perf::Clock::start("savePending");
    (void)dropped;

    expectMeasured("calendarQuery", 1, 4);
    expectMeasured("vaultIndex", 1, 0);
    expectMeasured("treeReload", 1, 0);
    expectMeasured("styleApply", 1, 9);
    EXPECT_EQ(entry("savePending").count, 0u);
    // The begin mark is written at the start, so a dropped clock leaves a begin without an end in
    // the log and no entry in the counters.
    EXPECT_EQ(SignpostLog::counts("savePending").begins, GetParam().recording ? 1 : 0);
    EXPECT_EQ(SignpostLog::counts("savePending").ends, 0);
}

struct Burst
{
    const char *name;
    const char *span;
    std::vector<std::int64_t> units;
    // The units expected for the one folded span.
    std::int64_t recorded;
};

// One span per name per pass of the loop: the units it records are the calls' units, or the
// number of calls when none passed any.
TEST_P(PerfOutlets, UntilIdleSpansFoldABurstIntoOne)
{
    // Three calls without units record 3, the number of calls. 1200 and 800 add up to 2000, and a
    // single call without units records 1.
    const std::vector<Burst> bursts = { { "threeTriggers", "daySwitch", { 0, 0, 0 }, 3 },
        { "unitsAddUp", "editorLoad", { 1200, 800 }, 2000 }, { "oneCall", "modeSwitch", { 0 }, 1 } };
    const mirvo::test::ScopedPerfSwitches switches(GetParam().counting, GetParam().recording);
    for (const Burst &b : bursts) {
        for (std::int64_t units : b.units)
            Perf::spanUntilIdle(b.span, units);
    }
    // Six calls were made under three names, and only the names count as pending.
    EXPECT_EQ(Perf::pendingForTesting(), 3);
    EXPECT_EQ(entry("daySwitch").count, 0u) << "open until the loop goes idle";
    ASSERT_TRUE(mirvo::test::waitUntil([] { return Perf::pendingForTesting() == 0; }));
    for (const Burst &b : bursts)
        expectMeasured(b.span, 1, b.recorded);

    // The next pass opens a new span.
    Perf::spanUntilIdle("daySwitch", 0);
    ASSERT_TRUE(mirvo::test::waitUntil([] { return Perf::pendingForTesting() == 0; }));
    // Totals run on from the first burst: two timings, and 3 units plus 1 make 4.
    expectMeasured("daySwitch", 2, 4);
}

// The setting with both outlets off is left to the tests below, where the checks ask for no
// entries instead of zeros.
INSTANTIATE_TEST_SUITE_P(Switches, PerfOutlets,
    testing::Values(Outlets { "bothOn", true, true }, Outlets { "countingOnly", true, false },
        Outlets { "signpostsOnly", false, true }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(PerfOff, BothOffLeavesNothingBehind)
{
    const mirvo::test::ScopedPerfSwitches off(false, false);
    Perf::spanUntilIdle("daySwitch", 0);
    Perf::spanUntilIdle("editorLoad", 1200);
    // With both outlets off no span is even queued, so there is no need to wait for the loop here.
    EXPECT_EQ(Perf::pendingForTesting(), 0);
    Perf::measure("vaultIndex", [] {});
    const Perf::Clock clock = Perf::Clock::start("calendarQuery");
    // A clock that was not really started keeps zero in both fields.
    EXPECT_EQ(clock.id, 0u);
    EXPECT_EQ(clock.started, 0u);
    EXPECT_TRUE(PerfStats::snapshot().entries.empty());
    EXPECT_TRUE(SignpostLog::allCounts().empty());
}

TEST(PerfOff, SignpostsAreOffUnlessSwitchedOn)
{
    const std::pair<const char *, bool> rows[] = { { nullptr, false }, { "0", false }, { "1", true } };
    for (const auto &[value, on] : rows) {
        // Declared outside the branches so that the setting lasts to the end of the pass and is
        // still in force when isRecording is asked.
        std::optional<mirvo::test::ScopedEnv> env;
        if (value)
            env.emplace("MIRVO_SIGNPOSTS", value);
        else
            env.emplace("MIRVO_SIGNPOSTS", std::nullopt);
        // The answer is remembered once it is known. It has to be forgotten after the variable is
        // set, or the second row would still see the first row's answer.
        SignpostLog::forgetRecordingForTesting();
        EXPECT_EQ(SignpostLog::isRecording(), on) << (value ? value : "unset");
    }
    // The last row leaves "on" remembered. Dropping it makes later tests read the environment
    // afresh.
    SignpostLog::forgetRecordingForTesting();
}

} // namespace
