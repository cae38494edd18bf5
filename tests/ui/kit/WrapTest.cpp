/*
 * Checks a wrapping layout with a gap of 8 by laying out blocks of fixed size and comparing their
 * positions and the total height. A table feeds one parameterized test, which shows the host,
 * hides some blocks, sets the geometry by hand and reads the positions back. A separate test
 * covers the size hint, where no width is given.
 */
#include "ui/kit/Wrap.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

using mirvo::Wrap;

namespace {

// A child that asks for a fixed size.
class Block : public QWidget
{
public:
    Block(QSize size, QWidget *parent)
        : QWidget(parent)
        , m_size(size)
    { }
    QSize sizeHint() const override { return m_size; }

private:
    QSize m_size;
};

struct PlaceRow
{
    const char *name;
    int width;
    std::vector<QSize> children;
    // Indices into children, hidden ones counted, so they do not index expected.
    std::vector<int> hidden;
    std::vector<QPoint> expected; // one per shown child, in order
    int height;
};

class WrapPlacement : public testing::TestWithParam<PlaceRow>
{
};

TEST_P(WrapPlacement, PlacesLeftToRightAndBreaksWhenTheNextDoesNotFit)
{
    const PlaceRow &row = GetParam();
    QWidget host;
    auto *wrap = new Wrap(8, &host);
    std::vector<Block *> blocks;
    for (const QSize &size : row.children) {
        blocks.push_back(new Block(size, &host));
        wrap->addWidget(blocks.back());
    }
    host.resize(row.width, 400);
    host.show();
    for (int index : row.hidden)
        blocks[size_t(index)]->hide();

    // After hide() a new layout pass is only posted as an event; setting the geometry here places
    // the blocks without an event loop.
    wrap->setGeometry(QRect(0, 0, row.width, 400));
    std::vector<QPoint> placed;
    for (const Block *block : blocks) {
        if (block->isHidden())
            continue;
        placed.push_back(block->pos());
        // Never shrunk, also when wider than the line.
        EXPECT_EQ(block->size(), block->sizeHint());
    }
    EXPECT_EQ(placed, row.expected);
    // The height is the tallest child of each line plus 8 between lines: 20 + 8 + 30 + 8 + 20 = 86
    // for the row with the too wide middle child.
    EXPECT_EQ(wrap->heightForWidth(row.width), row.height);
    EXPECT_EQ(host.heightForWidth(row.width), row.height);
}

INSTANTIATE_TEST_SUITE_P(Table, WrapPlacement,
    testing::Values(PlaceRow { "ThreeJustFit", 316, { { 100, 20 }, { 100, 20 }, { 100, 20 } }, {},
                        { { 0, 0 }, { 108, 0 }, { 216, 0 } }, 20 },
        // 216 + 100 exceeds 300: the third child opens the second line, 8 below the first.
        PlaceRow { "ThirdOneOnTheNextLine", 300, { { 100, 20 }, { 100, 20 }, { 100, 20 } }, {},
            { { 0, 0 }, { 108, 0 }, { 0, 28 } }, 48 },
        PlaceRow { "TooWideChildStandsAlone", 300, { { 50, 20 }, { 400, 30 }, { 50, 20 } }, {},
            { { 0, 0 }, { 0, 28 }, { 0, 66 } }, 86 },
        PlaceRow { "TooWideFirstChildOpensNoEmptyLine", 300, { { 400, 30 }, { 50, 20 } }, {},
            { { 0, 0 }, { 0, 38 } }, 58 },
        PlaceRow { "TallestChildSetsTheLineHeight", 250, { { 100, 20 }, { 100, 40 }, { 100, 20 } }, {},
            { { 0, 0 }, { 108, 0 }, { 0, 48 } }, 68 },
        PlaceRow { "HiddenChildrenTakeNoPlace", 216, { { 100, 20 }, { 100, 20 }, { 100, 20 } }, { 1 },
            { { 0, 0 }, { 108, 0 } }, 20 }),
    [](const auto &row) { return std::string(row.param.name); });

// The hint's height is two lines of 20 plus one gap, 48, and its width stays 340 although the
// fuller line uses 316.
TEST(Wrap, WithoutAWidthItMeasuresAgainst340)
{
    QWidget host;
    auto *wrap = new Wrap(8, &host);
    for (int i = 0; i < 4; ++i)
        wrap->addWidget(new Block({ 100, 20 }, &host));
    host.show();
    // Three of 100 fit in 340 (316), the fourth wraps.
    EXPECT_EQ(wrap->sizeHint(), QSize(340, 48));
    EXPECT_TRUE(wrap->hasHeightForWidth());
}

} // namespace
