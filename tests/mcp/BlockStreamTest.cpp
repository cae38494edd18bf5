#include "mcp/BlockStream.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <stdexcept>

using namespace mirvo;

namespace {

// Block b: its number and a run of letters whose length varies from block to block, some far
// beyond the room reserved for them.
QByteArray blockText(qsizetype b)
{
    return QByteArray::number(b) + ':' + QByteArray(b % 5 == 3 ? 5000 : b % 7, char('a' + b % 26)) + '\n';
}

QByteArray allBlocks(qsizetype count)
{
    QByteArray text;
    for (qsizetype b = 0; b < count; ++b)
        text += blockText(b);
    return text;
}

void makeBlock(qsizetype b, QByteArray &into)
{
    into += blockText(b);
}

} // namespace

struct StreamRow
{
    const char *name;
    friend void PrintTo(const StreamRow &row, std::ostream *os) { *os << row.name; }
    qsizetype count;
    qsizetype threads;
    qsizetype buffers;
};

class BlockStreamRun : public testing::TestWithParam<StreamRow>
{
};

// Every block arrives once and in order, whatever the threads and buffers, and never more buffers
// are in use than were asked for: the text is never whole in memory. Room for the largest block,
// so that no buffer moves as it grows (the rows below let blocks outgrow their room).
TEST_P(BlockStreamRun, HandsOnEveryBlockInOrderThroughItsBuffers)
{
    const StreamRow &row = GetParam();
    QByteArray taken;
    std::set<const char *> buffers;
    EXPECT_TRUE(
        BlockStream::run(row.count, row.threads, row.buffers, 8192, &makeBlock, [&](QByteArrayView block) {
            taken += block;
            buffers.insert(block.data());
            return true;
        }));
    EXPECT_EQ(taken, allBlocks(row.count));
    EXPECT_LE(qsizetype(buffers.size()), row.buffers);
}

INSTANTIATE_TEST_SUITE_P(Rows, BlockStreamRun,
    testing::Values(StreamRow { "none", 0, 4, 8 }, StreamRow { "oneAlone", 1, 1, 1 },
        StreamRow { "manyAloneInOneBuffer", 40, 1, 1 }, StreamRow { "manyThreadsOneBuffer", 40, 8, 1 },
        StreamRow { "manyThreadsTwoBuffers", 200, 8, 2 }, StreamRow { "moreThreadsThanBlocks", 3, 8, 16 },
        StreamRow { "moreBuffersThanBlocks", 20, 3, 64 }),
    [](const auto &row) { return std::string(row.param.name); });

// A reader that goes away stops the stream: nothing more is handed on, and the run says so.
TEST(BlockStream, StopsWhenTheTakerRefuses)
{
    for (const qsizetype threads : { 1, 8 }) {
        qsizetype calls = 0;
        EXPECT_FALSE(
            BlockStream::run(100, threads, 4, 64, &makeBlock, [&](QByteArrayView) { return ++calls < 10; }));
        EXPECT_EQ(calls, 10) << threads << " threads";
    }
}

// A block that cannot be made ends the stream: nothing from it or after it is handed on, and its
// failure reaches the caller once every thread has ended. Alone, the stream hands on every block
// before it first; with helpers, those still waiting for their turn may be dropped.
TEST(BlockStream, AFailingBlockEndsTheStreamAfterTheBlocksBeforeIt)
{
    for (const qsizetype threads : { 1, 8 }) {
        QByteArray taken;
        EXPECT_THROW(BlockStream::run(
                         100, threads, 4, 64,
                         [](qsizetype b, QByteArray &into) {
                             if (b == 37)
                                 throw std::runtime_error("Block 37");
                             makeBlock(b, into);
                         },
                         [&](QByteArrayView block) {
                             taken += block;
                             return true;
                         }),
            std::runtime_error);
        EXPECT_TRUE(threads == 1 ? taken == allBlocks(37) : allBlocks(37).startsWith(taken))
            << threads << " threads: " << taken.size() << " bytes";
    }
}
