#include "ui/editor/popover/PopoverPlacement.h"

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

struct PlacementRow
{
    const char *name;
    QRectF anchor;
    int height;
    QRect frame;
    int arrow;
};

class PopoverPlace : public ::testing::TestWithParam<PlacementRow>
{
};

// A screen whose free area starts below a 30-point bar.
const QRect screen(0, 30, 1280, 770);

TEST_P(PopoverPlace, HangsBelowTheAnchorInsideTheScreenWithTheArrowOnIt)
{
    const auto placed = PopoverPlacement::place(GetParam().anchor, screen, GetParam().height);
    EXPECT_EQ(placed.frame, GetParam().frame);
    EXPECT_EQ(placed.arrowOffset, GetParam().arrow);
}

const PlacementRow placementRows[] = {
    // Centred on the anchor, 3 points up into it.
    { "middle", QRectF(600, 200, 80, 20), 300, QRect(464, 217, 352, 300), 176 },
    // 8 inside the left edge; the arrow still on the anchor's centre.
    { "leftEdge", QRectF(2, 200, 30, 20), 300, QRect(8, 217, 352, 300), 16 },
    { "nearLeftEdge", QRectF(40, 200, 40, 20), 300, QRect(8, 217, 352, 300), 52 },
    // 8 inside the right edge.
    { "rightEdge", QRectF(1250, 200, 20, 20), 300, QRect(920, 217, 352, 300), 336 },
    { "nearRightEdge", QRectF(1180, 200, 20, 20), 300, QRect(920, 217, 352, 300), 270 },
    // Raised so that its bottom stays 8 above the screen's.
    { "bottomEdge", QRectF(600, 700, 80, 20), 300, QRect(464, 492, 352, 300), 176 },
};

INSTANTIATE_TEST_SUITE_P(Rows, PopoverPlace, ::testing::ValuesIn(placementRows),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
