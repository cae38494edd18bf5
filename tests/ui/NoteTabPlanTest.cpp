#include "ui/notepane/NoteTabPlan.h"

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

struct PlanCase
{
    const char *name;
    int tabs;
    int selected; // -1: nothing selected, 99: a note without a tab
    double width;
    const char *visible; // tab numbers, space separated
    const char *hidden;
    double tabWidth;
};

QString numbers(const QStringList &files)
{
    QStringList out;
    for (const QString &f : files)
        out.append(f.section(u'/', -1).section(u'.', 0, 0));
    return out.join(u' ');
}

class NoteTabPlanTest : public ::testing::TestWithParam<PlanCase>
{
};

TEST_P(NoteTabPlanTest, ShowsWhatFitsAndKeepsTheSelectedTab)
{
    const PlanCase &c = GetParam();
    QStringList tabs;
    for (int i = 0; i < c.tabs; ++i)
        tabs.append(QStringLiteral("/v/%1.md").arg(i));
    std::optional<QString> selected;
    if (c.selected >= 0)
        selected = QStringLiteral("/v/%1.md").arg(c.selected);
    const NoteTabPlan plan = NoteTabPlan::compute(tabs, selected, c.width);
    EXPECT_EQ(numbers(plan.visible), QString::fromLatin1(c.visible));
    EXPECT_EQ(numbers(plan.hidden), QString::fromLatin1(c.hidden));
    EXPECT_DOUBLE_EQ(plan.width, c.tabWidth);
}

INSTANTIATE_TEST_SUITE_P(Widths, NoteTabPlanTest,
    ::testing::Values(PlanCase { "NoTabs", 0, -1, 600, "", "", 168 },
        PlanCase { "BeforeTheFirstLayout", 3, 0, 0, "0 1 2", "", 96 },
        PlanCase { "ThreeTabsShareSixHundred", 3, 0, 600, "0 1 2", "", 168 },
        PlanCase { "SharedWidthBetweenTheBounds", 4, 0, 506, "0 1 2 3", "", 123.5 },
        PlanCase { "ExactFitAtTheMinimum", 4, 0, 396, "0 1 2 3", "", 96 },
        PlanCase { "TenInFiveHundredSixthSelected", 10, 5, 500, "2 3 4 5", "0 1 6 7 8 9", 96 },
        PlanCase { "TenInFiveHundredFirstSelected", 10, 1, 500, "0 1 2 3", "4 5 6 7 8 9", 96 },
        PlanCase { "NarrowShowsOnlyTheSelected", 5, 3, 60, "3", "0 1 2 4", 96 },
        PlanCase { "NarrowWithoutSelectionShowsTheFirst", 5, -1, 60, "0", "1 2 3 4", 96 },
        PlanCase { "SelectionWithoutTabStartsAtTheFirst", 10, 99, 500, "0 1 2 3", "4 5 6 7 8 9", 96 }),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
