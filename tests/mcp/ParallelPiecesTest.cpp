#include "mcp/ParallelPieces.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace mirvo;

// Every item falls into exactly one range, the ranges in order and without gaps, whether the
// job is done alone or shared, and however the items divide among the pieces.
TEST(ParallelPieces, RangesCoverEveryItemOnce)
{
    for (const qsizetype items : { 0, 1, 7, 500, 501, 10'007 }) {
        std::vector<int> seen(size_t(items), 0);
        const qsizetype pieces = ParallelPieces::count(items, 500);
        EXPECT_TRUE(items <= 500 ? pieces == 1 : pieces >= 1 && pieces <= 8) << items;
        ParallelPieces::ranges(items, 500, [&](qsizetype begin, qsizetype end) {
            for (qsizetype i = begin; i < end; ++i)
                ++seen[size_t(i)];
        });
        EXPECT_EQ(seen, std::vector<int>(size_t(items), 1)) << items;
    }
}

// A piece that fails does not stop the others; its exception reaches the caller.
TEST(ParallelPieces, AFailingPieceIsReportedAfterAllPiecesRan)
{
    std::vector<int> ran(5, 0);
    EXPECT_THROW(ParallelPieces::run(5,
                     [&](qsizetype piece) {
                         ran[size_t(piece)] = 1;
                         if (piece == 3)
                             throw std::runtime_error("Stück 3");
                     }),
        std::runtime_error);
    EXPECT_EQ(ran, std::vector<int>(5, 1));
}

TEST(ParallelPieces, CopiesLargeBlocksWhole)
{
    QByteArray from(3 * 1024 * 1024 + 5, Qt::Uninitialized);
    for (qsizetype i = 0; i < from.size(); ++i)
        from[i] = char(i * 7 % 251);
    QByteArray to(from.size(), '\0');
    ParallelPieces::copy(to.data(), from.constData(), from.size());
    EXPECT_EQ(to, from);
}
