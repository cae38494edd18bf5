/*
 * Checks the text side of the minutes on plain strings, with no note or model. An answer is read
 * into titled sections, the sections are written as a block between a start line with a token and
 * an end marker, and a block is found again by its token, so what is written has to suit what is
 * searched for. Items are stripped of whatever could pass for a marker. Titles follow the active
 * language, a shared setting, so tests that compare titles set it first and leave English behind.
 */
#include "recording/minutes/MinutesBlock.h"

#include "core/i18n/Localization.h"

#include <gtest/gtest.h>

namespace mirvo {

// Has the name and form googletest looks for when it prints a value, so a failed comparison can
// read "Topics: [Budget | Offsite]".
static void PrintTo(const MinutesBlock::Section &section, std::ostream *out)
{
    *out << section.title.toStdString() << ": [" << section.items.join(" | ").toStdString() << "]";
}

namespace {

using Section = MinutesBlock::Section;

// Holds the language at English for the length of a test. The end sets English again and not the
// language found at the start, so later tests begin from a known state.
struct English
{
    English() { Localization::setActiveLanguage(QStringLiteral("en")); }
    ~English() { Localization::setActiveLanguage(QStringLiteral("en")); }
};

struct AnswerCase
{
    const char *name;
    QString answer;
    // In the order expected back; a section without items does not appear at all.
    QList<Section> sections;
};

class ReadingTheAnswer : public testing::TestWithParam<AnswerCase>
{
};

TEST_P(ReadingTheAnswer, GathersTheItemsOfEachMark)
{
    // Has to come before the call below, which looks up the titles in the active language.
    English english;
    EXPECT_EQ(MinutesBlock::sections(GetParam().answer), GetParam().sections);
}

// The titles as shown in the note, which differ from the marks in the answer, such as TOPICS.
const QString kTopics = QStringLiteral("Topics");
const QString kDecisions = QStringLiteral("Decisions");
const QString kOpen = QStringLiteral("Open items");

// The first row strips four kinds of bullet. A NONE is dropped as an item and does not close its
// section: "Who pays" after "NoNe" is kept. Just the first colon ends a mark, so "TOPICS: Budget:
// 2027" gives the item "Budget: 2027".
INSTANTIATE_TEST_SUITE_P(Answers, ReadingTheAnswer,
    testing::Values(
        AnswerCase { "plain",
            QString::fromUtf8("TOPICS:\n- Budget\n* Offsite\n• Hiring\n– Rooms\nDECISIONS:\n- Venue is Bonn\n"
                              "OPEN ITEMS:\n- Anna books rooms"),
            { { kTopics, { "Budget", "Offsite", "Hiring", "Rooms" } }, { kDecisions, { "Venue is Bonn" } },
                { kOpen, { "Anna books rooms" } } } },
        // NONE in any case leaves the section out; the others stay.
        AnswerCase { "noneInAnyCase",
            QStringLiteral("TOPICS:\n- Budget\nDECISIONS:\n- none\nOPEN ITEMS: NoNe\n- Who pays"),
            { { kTopics, { "Budget" } }, { kOpen, { "Who pays" } } } },
        AnswerCase { "boldWithColonInside", QStringLiteral("**TOPICS:**\n- Budget\n**Decisions**:\n- Bonn"),
            { { kTopics, { "Budget" } }, { kDecisions, { "Bonn" } } } },
        AnswerCase { "headingWithoutColon", QStringLiteral("## Topics\n- Budget\n### OPEN ITEMS\n- Rooms"),
            { { kTopics, { "Budget" } }, { kOpen, { "Rooms" } } } },
        AnswerCase { "itemOnTheMarkLine", QStringLiteral("TOPICS: Budget: 2027\nDECISIONS:NONE"),
            { { kTopics, { "Budget: 2027" } } } },
        // A line that starts with the word but goes on is an item of the current section.
        AnswerCase { "topicsOfTheDayIsAnItem",
            QStringLiteral("TOPICS:\n- Budget\nTopics of the day\nTopics are many"),
            { { kTopics, { "Budget", "Topics of the day", "Topics are many" } } } },
        AnswerCase { "repeatedMarkStartsOver",
            QStringLiteral("TOPICS:\n- Old\nDECISIONS:\n- Bonn\nTOPICS:\n- New"),
            { { kTopics, { "New" } }, { kDecisions, { "Bonn" } } } },
        AnswerCase { "textBeforeTheFirstMarkIsIgnored",
            QStringLiteral("Sure! Here are the minutes:\n- Intro\nTOPICS:\n- Budget"),
            { { kTopics, { "Budget" } } } },
        AnswerCase { "crLfAnswer", QStringLiteral("TOPICS:\r\n- Budget\r\n\r\nDECISIONS:\r\n- NONE\r\n"),
            { { kTopics, { "Budget" } } } },
        AnswerCase { "noMarksNoSections", QStringLiteral("I cannot summarise this.\n- Budget"), {} }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(MinutesBlockText, SectionsInOrderBetweenStartLineAndEndMarker)
{
    English english;
    // The block ends right at its end marker; the blank line towards the following text is not
    // part of what this call returns.
    const QString block = MinutesBlock::block(QStringLiteral("1765184400000"),
        { { kTopics, { "Budget", "Offsite" } }, { kOpen, { "Anna books rooms" } } });
    EXPECT_EQ(block,
        QStringLiteral("### Minutes <!-- protokoll:1765184400000 -->\n\n**Topics**\n- Budget\n- Offsite\n\n"
                       "**Open items**\n- Anna books rooms\n\n<!-- /protokoll -->"));
}

TEST(MinutesBlockText, GermanTitles)
{
    // Set for both calls below: the section titles come from reading the answer, the heading from
    // writing the block.
    Localization::setActiveLanguage(QStringLiteral("de"));
    const QString block
        = MinutesBlock::block(QStringLiteral("7"), MinutesBlock::sections("DECISIONS:\n- Bonn"));
    Localization::setActiveLanguage(QStringLiteral("en"));
    // Heading and titles are translated but the markers are not, so a block can be found again
    // after the language has changed.
    EXPECT_EQ(block,
        QStringLiteral(
            "### Protokoll <!-- protokoll:7 -->\n\n**Entscheidungen**\n- Bonn\n\n<!-- /protokoll -->"));
}

struct ItemCase
{
    const char *name;
    QString item;
    QString plain;
};

class PlainItem : public testing::TestWithParam<ItemCase>
{
};

TEST_P(PlainItem, CannotFormAMarkerOrASecondLine)
{
    // The result goes into the note as one line, so line breaks become blanks and other control
    // characters disappear.
    EXPECT_EQ(MinutesBlock::plainItem(GetParam().item), GetParam().plain);
}

// In the last row, taking out "<!--" completes the second "{{transcript", and taking out both of
// those joins "<!" and "--" into a new opener. Once that is gone too, "}}" is left. One pass for
// each kind would not be enough. The row with control characters gives its length of 9, as the
// zero character would otherwise end the string.
INSTANTIATE_TEST_SUITE_P(Items, PlainItem,
    testing::Values(ItemCase { "endMarker", QStringLiteral("stop <!-- /protokoll --> here"),
                        QStringLiteral("stop  /protokoll  here") },
        // Removing the inner opener joins the outer one: removed again until none is left.
        ItemCase { "nestedOpeners", QStringLiteral("<!<!---- x"), QStringLiteral("x") },
        ItemCase {
            "deeplyNested", QStringLiteral("<!<!<!------ /transkript -->"), QStringLiteral("/transkript") },
        ItemCase { "lineBreaksInside", QString::fromUtf8("a\rb\u2028## Transcript"),
            QStringLiteral("a b ## Transcript") },
        ItemCase { "controlCharacters", QString::fromUtf16(u"a\u0000b\u001B[1m\u0001c", 9),
            QStringLiteral("ab[1mc") },
        ItemCase { "closerAloneGoes", QStringLiteral("a --> b"), QStringLiteral("a  b") },
        ItemCase { "transcriptPlaceholder", QStringLiteral("siehe {{transcript:1765890000000}}"),
            QStringLiteral("siehe :1765890000000}}") },
        // A placeholder whose removal leaves a comment opener behind, and the other way round.
        ItemCase { "placeholderAndCommentInterleaved", QStringLiteral("<!{{transcript-- {{trans<!--cript}}"),
            QStringLiteral("}}") }),
    [](const auto &row) { return std::string(row.param.name); });

struct RangeCase
{
    const char *name;
    QString text;
    std::optional<QString> covered; // the text the token's block range covers
};

class BlockRange : public testing::TestWithParam<RangeCase>
{
};

TEST_P(BlockRange, FromTheStartLineToTheEndMarkerAndTwoLineBreaks)
{
    const std::optional<TextRange> range = MinutesBlock::range(QStringLiteral("42"), GetParam().text);
    ASSERT_EQ(range.has_value(), GetParam().covered.has_value());
    if (range) {
        // Compares the covered text instead of bare offsets, which checks both the start and the
        // length.
        EXPECT_EQ(GetParam().text.mid(range->location, range->length), *GetParam().covered);
    }
}

// The first row has three line breaks after the end marker and two are taken, so the third stays
// in the note; a CR LF pair counts as one. Without an end marker just the start line is covered,
// which keeps the text below it. Token 42 must not match 421, although it begins the same.
INSTANTIATE_TEST_SUITE_P(Notes, BlockRange,
    testing::Values(
        RangeCase { "wholeBlock",
            "x\n### Minutes <!-- protokoll:42 -->\n\n- a\n\n<!-- /protokoll -->\n\n\n### Transcript",
            "### Minutes <!-- protokoll:42 -->\n\n- a\n\n<!-- /protokoll -->\n\n" },
        RangeCase { "oneLineBreak", "### Minutes <!-- protokoll:42 -->\n<!-- /protokoll -->\nrest",
            "### Minutes <!-- protokoll:42 -->\n<!-- /protokoll -->\n" },
        RangeCase { "crLf", "a\r\n## M <!-- protokoll:42 -->\r\n<!-- /protokoll -->\r\n\r\n### T",
            "## M <!-- protokoll:42 -->\r\n<!-- /protokoll -->\r\n\r\n" },
        RangeCase { "noEndMarkerTakesTheStartLine", "### Minutes <!-- protokoll:42 -->\n- a\n",
            "### Minutes <!-- protokoll:42 -->\n" },
        RangeCase { "otherToken", "### Minutes <!-- protokoll:421 -->\n<!-- /protokoll -->", std::nullopt },
        RangeCase { "noBlock", "### Transcript\n", std::nullopt }),
    [](const auto &row) { return std::string(row.param.name); });

struct AboveCase
{
    const char *name;
    // Its length is the position of the transcript heading, which is handed to tokenAbove.
    QString beforeSection;
    std::optional<QString> token;
};

class TokenAbove : public testing::TestWithParam<AboveCase>
{
};

TEST_P(TokenAbove, OnlyABlockDirectlyAboveTheSection)
{
    const QString text = GetParam().beforeSection + "### Transcript\n\nhello <!-- /transkript -->\n";
    EXPECT_EQ(MinutesBlock::tokenAbove(GetParam().beforeSection.size(), text), GetParam().token);
}

// A line with just a blank in it still counts as empty, so the second row finds its block. A word
// in between separates the two, and the next run then must not take over that block.
INSTANTIATE_TEST_SUITE_P(Notes, TokenAbove,
    testing::Values(AboveCase { "directlyAbove",
                        "# N\n\n### Minutes <!-- protokoll:9 -->\n\n<!-- /protokoll -->\n\n", "9" },
        AboveCase {
            "blankLinesBetween", "### Minutes <!-- protokoll:9 -->\n<!-- /protokoll -->\n\n \n\n", "9" },
        AboveCase { "textBetween", "### Minutes <!-- protokoll:9 -->\n<!-- /protokoll -->\n\nNotes\n\n",
            std::nullopt },
        // The first block of the token is the one a run would replace: not this one.
        AboveCase { "tokenUsedEarlier",
            "<!-- protokoll:9 -->\n<!-- /protokoll -->\n\nx\n\n<!-- protokoll:9 -->\n<!-- /protokoll -->\n\n",
            std::nullopt },
        AboveCase { "noBlock", "# N\n\n", std::nullopt }),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
} // namespace mirvo
