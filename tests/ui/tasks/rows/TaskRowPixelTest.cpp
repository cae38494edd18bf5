// The colours a person sees on a drawn task row: the accent bar in the lane colour for every status
// but open, the status badge's lane-coloured capsule, the whole row faded for done and cancelled
// tasks, the hover background, and the date pill in the colours of its day.
#include "TaskRowRig.h"

#include "ui/style/Brand.h"
#include "ui/tasks/LaneStyle.h"

#include <gtest/gtest.h>

namespace mirvo {
namespace {

using test::dayFromToday;
using test::rowTask;

// `color` at `alpha` over white, as the row's painter leaves it on the white image.
QColor overWhite(const QColor &color, double alpha)
{
    const double a = color.alphaF() * alpha;
    const auto mix = [a](int c) { return int(std::lround(c * a + 255 * (1 - a))); };
    return QColor(mix(color.red()), mix(color.green()), mix(color.blue()));
}

::testing::AssertionResult near(const QColor &seen, const QColor &wanted)
{
    const int d = std::max({ std::abs(seen.red() - wanted.red()), std::abs(seen.green() - wanted.green()),
        std::abs(seen.blue() - wanted.blue()) });
    if (d <= 4)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << "seen " << seen.name().toStdString() << ", wanted " << wanted.name().toStdString();
}

enum class Probe { accentBar, badge, hoverBackground, pill };

struct PixelRow
{
    const char *name;
    TaskStatus status;
    std::optional<int> dueInDays;
    bool hovering;
    Probe probe;
    // The colour expected there, from the lane colour of the status and the view's palette, and
    // the opacity it is drawn at.
    std::function<QColor(const QColor &lane, const QPalette &)> color;
    double alpha;
};

class RowColours : public testing::TestWithParam<PixelRow>
{
};

TEST_P(RowColours, AtTheProbe)
{
    test::TaskRowRig rig;
    const PixelRow &c = GetParam();
    const TaskRow row = rig.row(rowTask(rig.vault, QStringLiteral("Call Anna"), [&c](VaultTask &t) {
        t.status = c.status;
        if (c.dueInDays)
            t.date = dayFromToday(*c.dueInDays);
    }));
    const QImage image = rig.draw(row, 300, c.hovering);
    const TaskRowLayout &l = row.layout(300);
    QPoint at;
    switch (c.probe) {
    case Probe::accentBar:
        at = QPoint(1, image.height() / 2);
        break;
    case Probe::badge:
        // In the capsule's left padding, clear of its text and its rounded ends.
        at = QPoint(l.badge.left() + 3, l.badge.center().y());
        break;
    case Probe::hoverBackground:
        at = QPoint(image.width() - 30, image.height() - 3);
        break;
    case Probe::pill:
        at = QPoint(l.time.left() + l.time.height() / 2, l.time.top() + 1);
        break;
    }
    const QColor lane = LaneStyle::color(rig.state->laneStyles(), c.status, rig.view.palette());
    EXPECT_TRUE(near(image.pixelColor(at), overWhite(c.color(lane, rig.view.palette()), c.alpha)));
}

const auto laneColour = [](const QColor &lane, const QPalette &) { return lane; };
const auto badgeFill = [](const QColor &lane, const QPalette &) {
    QColor c = lane;
    c.setAlphaF(0.14f);
    return c;
};
const auto white = [](const QColor &, const QPalette &) { return QColor(Qt::white); };
const auto subtle = [](const QColor &, const QPalette &p) { return Brand::surfaceSubtle(p); };
const auto coral = [](const QColor &, const QPalette &) { return Brand::coral(); };
const auto coralSoft = [](const QColor &, const QPalette &p) { return Brand::coralSoft(p); };

INSTANTIATE_TEST_SUITE_P(Probes, RowColours,
    testing::Values(
        PixelRow { "OpenHasNoAccentBar", TaskStatus::open, {}, false, Probe::accentBar, white, 1.0 },
        PixelRow { "InProgressBar", TaskStatus::inProgress, {}, false, Probe::accentBar, laneColour, 1.0 },
        PixelRow { "OnHoldBar", TaskStatus::onHold, {}, false, Probe::accentBar, laneColour, 1.0 },
        PixelRow { "DoneBarFaded", TaskStatus::done, {}, false, Probe::accentBar, laneColour, 0.65 },
        PixelRow {
            "CancelledBarFaded", TaskStatus::cancelled, {}, false, Probe::accentBar, laneColour, 0.65 },
        PixelRow { "OnHoldBadge", TaskStatus::onHold, {}, false, Probe::badge, badgeFill, 1.0 },
        PixelRow { "DoneBadgeFaded", TaskStatus::done, {}, false, Probe::badge, badgeFill, 0.65 },
        PixelRow { "NoHoverNoBackground", TaskStatus::open, {}, false, Probe::hoverBackground, white, 1.0 },
        PixelRow { "HoverBackground", TaskStatus::open, {}, true, Probe::hoverBackground, subtle, 1.0 },
        PixelRow { "HoverBackgroundFaded", TaskStatus::done, {}, true, Probe::hoverBackground, subtle, 0.65 },
        PixelRow { "OverdueOpenPillCoral", TaskStatus::open, -1, false, Probe::pill, coral, 1.0 },
        PixelRow { "DueOpenPillSoft", TaskStatus::inProgress, 2, false, Probe::pill, coralSoft, 1.0 },
        PixelRow { "OverdueDonePillSubtle", TaskStatus::done, -1, false, Probe::pill, subtle, 0.65 }),
    [](const testing::TestParamInfo<PixelRow> &row) { return std::string(row.param.name); });

// The status symbol is drawn in the lane colour: a done task's button holds mint pixels, faded.
TEST(RowColours, StatusButtonInLaneColour)
{
    test::TaskRowRig rig;
    const TaskRow row
        = rig.row(rowTask(rig.vault, QStringLiteral("x"), [](VaultTask &t) { t.status = TaskStatus::done; }));
    const QImage image = rig.draw(row, 300);
    const QRect button = row.layout(300).button;
    const QColor wanted = overWhite(Brand::mint(), 0.65);
    bool found = false;
    for (int y = button.top(); y <= button.bottom() && !found; ++y)
        for (int x = button.left(); x <= button.right() && !found; ++x)
            found = near(image.pixelColor(x, y), wanted);
    EXPECT_TRUE(found);
}

} // namespace
} // namespace mirvo
