/*
 * Checks the order of version texts with a table of pairs, each compared in both directions. A row
 * gives the two texts and the result of the first direction; the other must be its negative.
 */
#include "core/support/VersionCompare.h"

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

struct Row
{
    const char *name;
    const char *a;
    const char *b;
    int expected; // compare(a, b); compare(b, a) must give the opposite
};

class VersionCompareTest : public ::testing::TestWithParam<Row>
{
};

TEST_P(VersionCompareTest, OrdersBothWays)
{
    const Row &row = GetParam();
    // Compares exact values and not just signs, so a result of 2 would fail where 1 is expected.
    EXPECT_EQ(VersionCompare::compare(QString::fromUtf8(row.a), QString::fromUtf8(row.b)), row.expected);
    EXPECT_EQ(VersionCompare::compare(QString::fromUtf8(row.b), QString::fromUtf8(row.a)), -row.expected);
}

// In "V1.2" the part "V1" is no number and counts as 0, so 0.2 comes before 1.2. A number too
// large to hold also counts as 0. "1.0--beta" splits at the first hyphen, which leaves "-beta",
// and the hyphen sorts before the "b" of "beta".
INSTANTIATE_TEST_SUITE_P(Versions, VersionCompareTest,
    ::testing::Values(Row { "LeadingSmallVIsDropped", "v1.2", "1.2.0", 0 },
        Row { "CapitalVStaysAndCountsAsZero", "V1.2", "1.2", -1 }, Row { "NumbersNotText", "1.10", "1.9", 1 },
        Row { "MissingPositionsAreZero", "1.2", "1.2.0.0", 0 },
        Row { "PreReleaseBeforeRelease", "1.0-beta", "1.0", -1 },
        Row { "NumericPreReleaseParts", "1.0-beta.2", "1.0-beta.10", -1 },
        Row { "ShorterPreReleaseFirst", "1.0-beta", "1.0-beta.1", -1 },
        Row { "AlphaBeforeBeta", "1.0-alpha", "1.0-beta", -1 },
        Row { "BetaBeforeRc", "1.0-beta", "1.0-rc", -1 },
        Row { "CapitalsBeforeSmallLetters", "1.0-RC", "1.0-alpha", -1 },
        Row { "NumberAgainstWordAsText", "1.0-2", "1.0-beta", -1 },
        Row { "CoreDecidesBeforePreRelease", "1.1-alpha", "1.0", 1 },
        Row { "LetterInComponentCountsZero", "1.2a", "1.0", 0 },
        Row { "SignedComponents", "1.+2.-1", "1.2", -1 },
        Row { "OverflowCountsZero", "1.99999999999999999999", "1.0", 0 },
        Row { "EmptyComponentsDropped", "1..2", "1.2", 0 },
        Row { "HyphensInFrontSkipped", "--1.0", "1.0", 0 },
        Row { "HyphenAtTheEndIsNoPreRelease", "1.0-", "1.0", 0 },
        Row { "SecondHyphenBelongsToPreRelease", "1.0--beta", "1.0-beta", -1 },
        Row { "EmptyIsAllZeros", "", "0.0", 0 }, Row { "OnlyVIsEmpty", "v", "", 0 },
        Row { "OnlyHyphensIsEmpty", "---", "0", 0 }, Row { "EmptyOlderThanAnyVersion", "", "0.0.1", -1 }),
    [](const ::testing::TestParamInfo<Row> &row) { return std::string(row.param.name); });

} // namespace
