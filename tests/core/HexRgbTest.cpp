/*
 * Runs HexRgb in both directions over tables of named rows. The first half parses text into six
 * upper-case hex digits or nothing; the second formats three channels from 0 to 1 into the same
 * six digits. Each table's last argument turns a row's name into the test's name, so names within
 * one table must be unique and hold no blanks or hyphens.
 */
#include "core/text/HexRgb.h"

#include <gtest/gtest.h>

using mirvo::HexRgb;

namespace {

struct ParseRow
{
    const char *name;
    const char *text;
    const char *expected; // "" for none
};

class HexRgbParse : public testing::TestWithParam<ParseRow>
{
};

TEST_P(HexRgbParse, SixDigitsAfterAnOptionalHash)
{
    const ParseRow &row = GetParam();
    const std::optional<QString> hex = HexRgb::parse(QString::fromUtf8(row.text));
    // A missing result becomes an empty string here, which is how a row with "" states that the
    // text is refused.
    EXPECT_EQ(hex.value_or(QString()).toStdString(), row.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, HexRgbParse,
    testing::Values(ParseRow { "WithHash", "#FF5C57", "FF5C57" },
        ParseRow { "LowerWithoutHash", "ff5c57", "FF5C57" }, ParseRow { "MixedCase", "#34bFa3", "34BFA3" },
        ParseRow { "BlanksAndLineBreaksAround", " \t#ff5c57\n", "FF5C57" },
        ParseRow { "ShortForm", "FFF", "" }, ParseRow { "Empty", "", "" },
        ParseRow { "NotHex", "GG0000", "" }, ParseRow { "SevenDigits", "FF5C570", "" },
        ParseRow { "EightDigitsWithAlpha", "#FF5C5780", "" }, ParseRow { "Blanks", "   ", "" },
        ParseRow { "TwoHashes", "##FF5C57", "" }, ParseRow { "BlankInside", "FF 5C57", "" },
        ParseRow { "ColourName", "teal", "" }),
    [](const auto &row) { return std::string(row.param.name); });

struct FormatRow
{
    const char *name;
    double red, green, blue;
    const char *expected;
};

class HexRgbFormat : public testing::TestWithParam<FormatRow>
{
};

TEST_P(HexRgbFormat, RoundsEachChannelToTheNearestByte)
{
    const FormatRow &row = GetParam();
    EXPECT_EQ(HexRgb::format(row.red, row.green, row.blue).toStdString(), row.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, HexRgbFormat,
    testing::Values(FormatRow { "PureRed", 1, 0, 0, "FF0000" },
        FormatRow { "BrandCoral", 1, 92 / 255.0, 87 / 255.0, "FF5C57" },
        // 127.5 and 25.5 round up, away from zero.
        FormatRow { "HalfRoundsUp", 0.5, 0.5, 0.5, "808080" },
        FormatRow { "TenthRoundsUp", 0.1, 0.1, 0.1, "1A1A1A" },
        FormatRow { "JustBelowHalf", 0.498, 0, 1, "7F00FF" },
        FormatRow { "OutOfRangeIsClamped", 1.2, -0.1, 0, "FF0000" }),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
