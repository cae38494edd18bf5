/*
 * Checks two operations on Markdown tables given as plain text. One group formats a table and
 * compares the padded text, then formats the output again to show that it is stable. The other
 * asks which range of a note is the table around a position, with the position written into the
 * test text as a mark that is taken out before the call.
 */
#include "core/markdown/TableFormat.h"

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

struct FormatRow
{
    const char *name;
    const char *before;
    const char *after;
};

void PrintTo(const FormatRow &row, std::ostream *os)
{
    *os << row.name;
}

class TableFormatting : public ::testing::TestWithParam<FormatRow>
{
};

// The second format call takes the first one's output, so a width that grew on each pass would
// fail here even if the first result matched.
TEST_P(TableFormatting, PadsEveryCellToItsColumn)
{
    const auto out = TableFormat::format(QString::fromUtf8(GetParam().before));
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, QString::fromUtf8(GetParam().after));
    EXPECT_EQ(TableFormat::format(*out), *out) << "an aligned table stays as it is";
}

// Columns are at least three characters wide, so "|a|" becomes "| a   |". In rightAlignedWidthFive
// "abcde" sets the width to 5 and the separator becomes "----:", four dashes and the colon. A
// separator with fewer cells than the header, two against three, is padded like data and gets an
// empty third cell.
INSTANTIATE_TEST_SUITE_P(Rows, TableFormatting,
    ::testing::Values(FormatRow { "centredColumn", "| a | bb |\n|-|:-:|\n| ccc | d |",
                          "| a   | bb  |\n| --- | :-: |\n| ccc | d   |" },
        FormatRow {
            "rightAlignedWidthFive", "| x | abcde |\n|-|--:|\n", "| x   | abcde |\n| --- | ----: |\n" },
        FormatRow { "shortSeparatorIsAnOrdinaryRow", "| a | b | c |\n|-|:-|",
            "| a   | b   | c   |\n| -   | :-  |     |" },
        FormatRow { "accentsAndEmojiCountAsOneCharacter",
            "| Zoë | 🎉 |\n| Anna | 👩‍💻👩‍💻 |",
            "| Zoë  | 🎉   |\n| Anna | 👩‍💻👩‍💻  |" },
        FormatRow { "escapedPipeSplitsTheCell", "| a\\|b | c |", "| a\\  | b   | c   |" },
        FormatRow { "withoutFinalLineBreak", "|a|", "| a   |" },
        FormatRow { "keepsOneFinalLineBreak", "|a|\n", "| a   |\n" },
        FormatRow { "blanksAndTabsTrimmed", "  \t|  a\t|b |  ", "| a   | b   |" }),
    [](const ::testing::TestParamInfo<FormatRow> &row) { return std::string(row.param.name); });

// A null string gives no result at all, which callers must tell apart from a table that comes back
// unchanged.
TEST(TableFormat, NothingToFormatWithoutALine)
{
    EXPECT_FALSE(TableFormat::format(QString()));
}

struct RangeRow
{
    const char *name;
    const char *text; // "‸" marks the position asked about
    int location; // -1: no table
    int length;
};

void PrintTo(const RangeRow &row, std::ostream *os)
{
    *os << row.name;
}

class TableBlock : public ::testing::TestWithParam<RangeRow>
{
};

TEST_P(TableBlock, IsTheRunOfTableLinesAroundThePosition)
{
    QString text = QString::fromUtf8(GetParam().text);
    // Each row needs the mark, since indexOf gives -1 without it. Taking it out first makes
    // location and length count in the text that blockRange sees.
    const qsizetype at = text.indexOf(QChar(0x2038));
    text.remove(at, 1);
    const auto range = TableFormat::blockRange(text, at);
    if (GetParam().location < 0) {
        EXPECT_FALSE(range);
        return;
    }
    ASSERT_TRUE(range);
    EXPECT_EQ(*range, (TextRange { GetParam().location, GetParam().length }));
}

// Lengths include line breaks: in middleRow "x\n" takes 2 units and the three rows 4 each, which
// gives 2 and 12. Without a final break the last row counts 3, so two rows make 7. In
// afterFencedCode the three fenced lines take 12 units, and the table starts right behind them.
INSTANTIATE_TEST_SUITE_P(Rows, TableBlock,
    ::testing::Values(RangeRow { "middleRow", "x\n|a|\n|b‸|\n|c|\ny\n", 2, 12 },
        RangeRow { "atTheEndWithoutBreak", "x\n|a|\n|b|‸", 2, 7 },
        RangeRow { "indentedRow", "  |a|\n ‸ |b|\n", 0, 12 },
        RangeRow { "pipeInTheMiddleIsNoTable", "a | b‸ | c", -1, 0 }, RangeRow { "emptyText", "‸", -1, 0 },
        RangeRow { "insideFencedCode", "```\n|a‸|\n|b|\n```\n", -1, 0 },
        RangeRow { "afterFencedCode", "```\n|a|\n```\n|b‸|\n", 12, 4 }),
    [](const ::testing::TestParamInfo<RangeRow> &row) { return std::string(row.param.name); });

} // namespace
