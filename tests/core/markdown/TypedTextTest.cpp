/*
 * Checks what happens to a line right after something was typed into it. The marked text already
 * contains the typing; TypedText::afterInsert gets it together with the piece that came in last
 * and a fixed date. Its outcome holds an edit, read back through MarkedEdit, and a flag that asks
 * for a recording. Where no rule applies the edit reads as "standard" and the typing stands as it
 * is.
 */
#include "MarkedEdit.h"

#include "core/markdown/TypedText.h"

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::MarkedEdit;

namespace {

struct Row
{
    const char *name;
    const char *before; // the text just typed stands before the caret
    // Must repeat the end of the text before the caret, since afterInsert gets it in addition to
    // the text and does not insert it.
    const char *typed; // what came in last
    const char *after; // "standard": nothing but the typing
    // The default keeps the other rows short, and the test still checks that they ask for no
    // recording.
    bool recording = false;
};

void PrintTo(const Row &row, std::ostream *os)
{
    *os << row.name;
}

class TypedTextRows : public ::testing::TestWithParam<Row>
{
};

// Monday, 13 July 2026.
const QDate today(2026, 7, 13);

// The date is passed in, so the expected days do not depend on when the test runs.
TEST_P(TypedTextRows, RewritesTheLineToTheCaret)
{
    const MarkedEdit m = MarkedEdit::parse(GetParam().before);
    const TypedText::Outcome outcome
        = TypedText::afterInsert(m.edit, QString::fromUtf8(GetParam().typed), today);
    EXPECT_EQ(m.after(outcome.edit), QString::fromUtf8(GetParam().after));
    EXPECT_EQ(outcome.asksForRecording, GetParam().recording);
}

// Weekdays count forward from today and include it: on this Monday "@montag" gives the 13th and
// "@sonntag" the 19th, six days on. The blank that triggers a date or a priority stays in front of
// the caret. "!High" is rewritten to "!hoch", but "!hoch" and "!niedrig" are already in their
// final form and cause no edit. The microphone row with U+FE0F shows that the selector is removed
// along with the sign.
const Row rows[] = {
    // Shorthands become a task, keeping the indent.
    { "dashBoxAtLineStart", "-[]|", "]", "- [ ] |" },
    { "starBoxKeepsTheIndent", "  *[]|", "]", "  - [ ] |" },
    { "starAndBlank", "* |", " ", "- [ ] |" },
    { "starAndBlankOnALaterLine", "a\n\t* |", " ", "a\n\t- [ ] |" },
    { "dashBoxAboveALaterLine", "-[]|\nnext", "]", "- [ ] |\nnext" },
    { "textBeforeStarStays", "a * |", " ", "standard" },
    { "textBeforeDashBoxStays", "x -[]|", "]", "standard" },
    { "shorthandInTheFrontmatterStays", "---\n-[]|\n---\n", "]", "standard" },
    // "@" and a day word become the date.
    { "todayOnATaskLine", "- [ ] Call @heute |", " ", "- [ ] Call >2026-07-13 |" },
    { "wordInCapitals", "@HEUTE |", " ", ">2026-07-13 |" },
    { "atNeedNotFollowABlank", "mail@morgen |", " ", "mail>2026-07-14 |" },
    { "textAfterTheCaretStays", "@tomorrow |\nnext", " ", ">2026-07-14 |\nnext" },
    { "weekdayOfTodayIsToday", "@montag |", " ", ">2026-07-13 |" },
    { "sundayIsSixDaysOn", "@sonntag |", " ", ">2026-07-19 |" },
    { "yesterday", "@gestern |", " ", ">2026-07-12 |" },
    { "unknownWordStays", "@foo |", " ", "standard" },
    { "bareAtStays", "@ |", " ", "standard" },
    // Priority words take their canonical form on task lines.
    { "twoBangsAreHigh", "- [ ] a !! |", " ", "- [ ] a !hoch |" },
    { "oneBangIsMedium", "- [ ] a ! |", " ", "- [ ] a !mittel |" },
    { "englishWordIsCanonicalised", "- [ ] a !High |", " ", "- [ ] a !hoch |" },
    { "nestedTaskLine", "- [ ] a\n  - [ ] b !! |", " ", "- [ ] a\n  - [ ] b !hoch |" },
    { "canonicalWordStays", "- [ ] a !hoch |", " ", "standard" },
    { "lowWordStays", "- [ ] a !niedrig |", " ", "standard" },
    { "plainLineKeepsBangs", "a !! |", " ", "standard" },
    { "otherTextIsNoRule", "- [ ] a|", "a", "standard" },
    // The microphone alone on a line empties it and asks for a recording.
    { "microphoneAlone", "a\n\U0001F399|", "\U0001F399", "a\n|", true },
    { "microphoneWithVariationSelector", "\U0001F399\uFE0F|", "\U0001F399\uFE0F", "|", true },
    { "blanksBeforeTheMicrophoneGoToo", "x\n  \U0001F399|\ny", "\U0001F399", "x\n|\ny", true },
    { "microphoneAfterTextStays", "Note \U0001F399|", "\U0001F399", "standard" },
};

INSTANTIATE_TEST_SUITE_P(Rows, TypedTextRows, ::testing::ValuesIn(rows),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
