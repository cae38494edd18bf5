/*
 * Walks WidthRules through sequences of window widths and checks after each one whether the
 * planning panel and the sidebar are shown. The order of the widths matters, since the same width
 * can give different results depending on what came before: at 850 the panel stays hidden if 750
 * had hidden it. The remaining tests cover the user overriding the rule and the range of panel
 * widths that are kept.
 */
#include "ui/state/WidthRules.h"

#include <gtest/gtest.h>

#include <vector>

using namespace mirvo;

namespace {

// One width and the panel state expected right after it.
struct Step
{
    int width;
    bool showPlanning;
    bool autoHidden;
    bool sidebarCollapsed;
};

struct Walk
{
    const char *name;
    bool startShown;
    std::vector<Step> steps; // the first width is the one at first display
};

class WidthRulesWalk : public ::testing::TestWithParam<Walk>
{
};

TEST_P(WidthRulesWalk, StepByStep)
{
    const Walk &walk = GetParam();
    // Only the planning panel's visibility is set; the other flags keep their defaults.
    WidthRules::Panels start;
    start.showPlanning = walk.startShown;
    WidthRules rules(start);
    for (const Step &s : walk.steps) {
        rules.widthChanged(s.width);
        EXPECT_EQ(rules.panels().showPlanning, s.showPlanning) << "at " << s.width;
        EXPECT_EQ(rules.panels().planningAutoHidden, s.autoHidden) << "at " << s.width;
        EXPECT_EQ(rules.panels().sidebarCollapsed, s.sidebarCollapsed) << "at " << s.width;
    }
}

// The gap between 800 and 900 keeps the panel from flickering: 750 hides it, 850 and 899 leave it
// hidden, 900 brings it back. It returns only if the rule hid it, so a panel that starts hidden
// stays so even at 1400. The sidebar has no way back: collapsed at 650, it is still collapsed at
// 1200.
INSTANTIATE_TEST_SUITE_P(Table, WidthRulesWalk,
    ::testing::Values(
        Walk { "hidesBelow800AndReturnsAt900", true,
            { { 1000, true, false, false }, { 750, false, true, false }, { 850, false, true, false },
                { 899, false, true, false }, { 900, true, false, false } } },
        Walk { "userHiddenStaysHidden", false,
            { { 1000, false, false, false }, { 750, false, false, false }, { 900, false, false, false } } },
        Walk { "firstWidthDoesNothing", true, { { 600, true, false, false }, { 600, true, false, false } } },
        Walk { "sidebarCollapsesBelow700AndStays", true,
            { { 1000, true, false, false }, { 650, false, true, true }, { 1200, true, false, true } } },
        Walk { "restartAfterAutoHideStaysHidden", false,
            { { 700, false, false, false }, { 1400, false, false, false } } }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(WidthRules, TheUserTakesThePanelBackFromTheRule)
{
    WidthRules rules;
    rules.widthChanged(1000);
    rules.widthChanged(750);
    ASSERT_TRUE(rules.panels().planningAutoHidden);
    // Hiding the panel by hand while the rule has it hidden turns this into the user's choice, so
    // 950 no longer brings it back although it is above 900.
    rules.setShowPlanning(false);
    rules.widthChanged(950);
    EXPECT_FALSE(rules.panels().showPlanning);
}

// The upper limit is pinned exactly, 400 is kept and 401 is not; the lower one is only known to
// lie above 250 and at most at 260.
TEST(WidthRules, OnlyPanelWidthsInRangeAreKept)
{
    EXPECT_FALSE(WidthRules::keepsPanelWidth(250));
    EXPECT_TRUE(WidthRules::keepsPanelWidth(260));
    EXPECT_TRUE(WidthRules::keepsPanelWidth(300));
    EXPECT_TRUE(WidthRules::keepsPanelWidth(400));
    EXPECT_FALSE(WidthRules::keepsPanelWidth(401));
}

} // namespace
