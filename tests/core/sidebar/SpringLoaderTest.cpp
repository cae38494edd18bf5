/*
 * Checks when a folder that is hovered during a drag opens by itself. targeted() reports entering
 * and leaving, and a scheduler moved by hand stands in for time, so each test decides when the
 * delayed look happens. After 600 ms the loader opens the folder if it is the target at that
 * moment. It asks whether a folder is open and opens it through two callbacks that share one set.
 */
#include "core/sidebar/SpringLoader.h"
#include "../work/ManualScheduler.h"

#include <QSet>

#include <gtest/gtest.h>

namespace mirvo {
namespace {

// The loader uses the clock and the set, so both are declared before it. Its callbacks capture
// this, so a rig must stay where it was created.
struct SpringRig
{
    test::ManualScheduler clock;
    QSet<QString> expanded;
    SpringLoader loader { clock,
        { [this](const QString &f) { return expanded.contains(f); },
            [this](const QString &f) { expanded.insert(f); } } };
};

TEST(SpringLoader, OpensAFolderHoveredForTheDelay)
{
    SpringRig rig;
    rig.loader.targeted("/v/A", true);
    rig.clock.advance(599);
    EXPECT_FALSE(rig.expanded.contains("/v/A"));
    // The 600th millisecond completes the delay; one millisecond earlier the folder is still
    // closed.
    rig.clock.advance(1);
    EXPECT_TRUE(rig.expanded.contains("/v/A"));
    EXPECT_EQ(rig.loader.target(), QStringLiteral("/v/A")) << "the target stays until the drag leaves";
    rig.loader.targeted("/v/A", false);
    EXPECT_EQ(rig.loader.target(), std::nullopt);
    EXPECT_TRUE(rig.expanded.contains("/v/A")) << "spring loading never closes";
}

TEST(SpringLoader, LeavingEarlyKeepsItClosed)
{
    SpringRig rig;
    rig.loader.targeted("/v/A", true);
    rig.clock.advance(500);
    rig.loader.targeted("/v/A", false);
    // Goes well past the delay, so a look that is still waiting would run here. It must find no
    // target and open nothing.
    rig.clock.advance(1000);
    EXPECT_TRUE(rig.expanded.isEmpty());
}

TEST(SpringLoader, MovingOnOpensOnlyTheLastFolder)
{
    SpringRig rig;
    rig.loader.targeted("/v/A", true);
    rig.clock.advance(300);
    // The next row is entered before the first one reports leaving.
    rig.loader.targeted("/v/B", true);
    // A late leave for A must not clear the target, which is B by now.
    rig.loader.targeted("/v/A", false);
    EXPECT_EQ(rig.loader.target(), QStringLiteral("/v/B"));
    // 600 ms after entering A, but only 300 after entering B. A's look runs and finds another
    // target, so nothing opens until B has had its own 600.
    rig.clock.advance(300);
    EXPECT_TRUE(rig.expanded.isEmpty());
    rig.clock.advance(300);
    EXPECT_EQ(rig.expanded, QSet<QString> { "/v/B" });
}

TEST(SpringLoader, ReenteringOpensWhenTheFirstLookRuns)
{
    SpringRig rig;
    rig.loader.targeted("/v/A", true);
    rig.clock.advance(200);
    rig.loader.targeted("/v/A", false);
    rig.clock.advance(100);
    // Leaving has not cancelled the look from the first entry. It checks only whether A is the
    // target when it runs, so the short absence goes unnoticed.
    rig.loader.targeted("/v/A", true);
    rig.clock.advance(300); // 600 after the first entry, 300 after the second
    EXPECT_TRUE(rig.expanded.contains("/v/A"));
}

TEST(SpringLoader, ExpandedFoldersAreLeftAlone)
{
    SpringRig rig;
    rig.expanded.insert("/v/A");
    rig.loader.targeted("/v/A", true);
    // An open folder needs no delayed look, so none is scheduled, but it still becomes the target.
    EXPECT_EQ(rig.clock.pendingCount(), 0);
    EXPECT_EQ(rig.loader.target(), QStringLiteral("/v/A"));
}

} // namespace
} // namespace mirvo
