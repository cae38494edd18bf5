/*
 * Checks the small text rules behind task boxes, speaker labels and event markers in a note. The
 * functions under test take a text, and some also a position or a label, and return a new mark, a
 * range or nothing; the marker test applies the returned range itself and compares the whole text.
 * Positions are offsets into the QString, so the numbers in the rows count UTF-16 units.
 */
#include "core/markdown/TaskMarks.h"

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

// ---- what a click writes ------------------------------------------------------------------------

struct CycleRow
{
    const char *name;
    // The single character between the brackets of the task box.
    const char *mark;
    const char *written;
};

class TaskMarkCycle : public ::testing::TestWithParam<CycleRow>
{
};

TEST_P(TaskMarkCycle, FinishedTasksOpenAndOthersAreDone)
{
    EXPECT_EQ(TaskMarks::cycled(QString::fromUtf8(GetParam().mark)), QString::fromUtf8(GetParam().written));
}

// Done and cancelled both count as finished and go back to a blank. The open, running and waiting
// marks go straight to "x", so a click does not step through the states in between.
const CycleRow cycleRows[] = {
    { "open", " ", "x" },
    { "inProgress", "/", "x" },
    { "onHold", ">", "x" },
    { "done", "x", " " },
    { "doneCapital", "X", " " },
    { "cancelled", "-", " " },
};

INSTANTIATE_TEST_SUITE_P(Rows, TaskMarkCycle, ::testing::ValuesIn(cycleRows),
    [](const auto &row) { return std::string(row.param.name); });

// In "  - [/] Title" the bullet is at 2 and the bracket at 4, so the mark is the one unit at 5 and
// the prefix ends at 7, just behind "]". The blank before the title is not part of the prefix.
TEST(TaskMarks, BoxEndsAtTheClosingBracketAndNeedsABullet)
{
    const auto box = TaskMarks::box("  - [/] Title");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->mark, (TextRange { 5, 1 }));
    EXPECT_EQ(box->prefixEnd, 7);
    EXPECT_FALSE(TaskMarks::box("[ ] no bullet"));
    EXPECT_FALSE(TaskMarks::box("- [?] unknown mark"));
}

// ---- speaker labels -----------------------------------------------------------------------------

struct SpeakerRow
{
    const char *name;
    const char *text;
    const char *label;
    // The starts of the occurrences found.
    std::vector<int> starts;
};

class SpeakerLabels : public ::testing::TestWithParam<SpeakerRow>
{
};

// The ranges cover the label alone, without the asterisks and the colon, so replacing a range
// leaves the bold markup in place.
TEST_P(SpeakerLabels, OnlyLineStartsWithExactlyThatLabel)
{
    std::vector<int> starts;
    for (const TextRange &r :
        TaskMarks::speakerLabelRanges(QString::fromUtf8(GetParam().text), GetParam().label)) {
        // qstrlen counts bytes while the range counts UTF-16 units. The two agree only for ASCII
        // labels, so a row with an umlaut in its label would need another length.
        EXPECT_EQ(r.length, qsizetype(qstrlen(GetParam().label)));
        starts.push_back(int(r.location));
    }
    EXPECT_EQ(starts, GetParam().starts);
}

// In everyLineStart a line takes 18 units with its break: 2 asterisks, 10 for the label, 3 for
// ":**", 2 for " a" and 1 for the break. The third line therefore starts at 36 and its label at
// 38. A label whose colon stands outside the bold text gives no match.
const SpeakerRow speakerRows[] = {
    { "everyLineStart", "**Sprecher 2:** a\n**Sprecher 1:** b\n**Sprecher 2:** c", "Sprecher 2", { 2, 38 } },
    { "notALongerNumber", "**Sprecher 12:** a\n**Sprecher 2:** b", "Sprecher 2", { 21 } },
    { "notInsideALine", "Hallo **Sprecher 2:** a\n**Sprecher 2:** b", "Sprecher 2", { 26 } },
    { "colonInsideTheBold", "**Sprecher 2**: a", "Sprecher 2", {} },
    { "attendeeName", "**Anna:** hi\n\n**Anna:** again", "Anna", { 2, 16 } },
};

INSTANTIATE_TEST_SUITE_P(Rows, SpeakerLabels, ::testing::ValuesIn(speakerRows),
    [](const auto &row) { return std::string(row.param.name); });

// A generic label is "Sprecher", a blank and a number with nothing behind it; other labels must
// equal an attendee's name, including its case. The last check shows that a label must start in
// the first column, since one leading blank is enough to lose it.
TEST(TaskMarks, RenamableLabelsAreGenericOrAttendees)
{
    const QStringList attendees { "Anna", "Ben Ott" };
    EXPECT_TRUE(TaskMarks::renamable("Sprecher 3", attendees));
    EXPECT_TRUE(TaskMarks::renamable("Ben Ott", attendees));
    EXPECT_FALSE(TaskMarks::renamable("Speaker 2", attendees));
    EXPECT_FALSE(TaskMarks::renamable("Sprecher", attendees));
    EXPECT_FALSE(TaskMarks::renamable("Sprecher 2b", attendees));
    EXPECT_FALSE(TaskMarks::renamable("anna", attendees));
    EXPECT_EQ(TaskMarks::speakerLabel("**Anna:** hallo"), QString("Anna"));
    EXPECT_FALSE(TaskMarks::speakerLabel(" **Anna:** hallo"));
}

// ---- event markers ------------------------------------------------------------------------------

struct MarkerRow
{
    const char *name;
    const char *text;
    // Picks the line, not the marker: the offset may be anywhere on the line, even behind the
    // marker or before it.
    int index;
    // The text after the removal; equal to the text when nothing goes.
    const char *after;
};

class MarkerRemoval : public ::testing::TestWithParam<MarkerRow>
{
};

TEST_P(MarkerRemoval, TheFirstMarkerOfTheLineWithTheBlankBeforeIt)
{
    QString text = QString::fromUtf8(GetParam().text);
    // Without a range the text stays untouched, so rows where nothing goes expect their own input.
    if (const auto range = TaskMarks::eventMarkerRemoval(text, GetParam().index))
        text.remove(range->location, range->length);
    EXPECT_EQ(text, QString::fromUtf8(GetParam().after));
}

// In indexOnTheLineBreak the first line is 23 units long, so 23 is its line break and still
// belongs to that line. An index past the end, such as 999, falls on the last line. In firstOfTwo
// one blank goes with the first marker, and the blank before the second stays to separate it from
// the text.
const MarkerRow markerRows[] = {
    { "blankBefore", "- [ ] a >2026-07-13 09:00 <!-- evt:E1 -->\nnext", 3,
        "- [ ] a >2026-07-13 09:00\nnext" },
    { "startOfLine", "<!-- evt:E1 --> rest", 0, " rest" },
    { "noBlankBefore", "- [ ] a<!--evt:E1-->", 2, "- [ ] a" },
    { "onlyItsOwnLine", "- [ ] a <!-- evt:E1 -->\n- [ ] b <!-- evt:E2 -->", 30,
        "- [ ] a <!-- evt:E1 -->\n- [ ] b" },
    { "firstOfTwo", "- [ ] a <!-- evt:E1 --> <!-- evt:E2 -->", 0, "- [ ] a <!-- evt:E2 -->" },
    { "indexOnTheLineBreak", "- [ ] a <!-- evt:E1 -->\nb", 23, "- [ ] a\nb" },
    { "indexPastTheEnd", "x\n- [ ] a <!-- evt:E1 -->", 999, "x\n- [ ] a" },
    { "noMarker", "- [ ] a <!-- evtnote:K -->", 0, "- [ ] a <!-- evtnote:K -->" },
    { "emptyText", "", 0, "" },
};

INSTANTIATE_TEST_SUITE_P(Rows, MarkerRemoval, ::testing::ValuesIn(markerRows),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
