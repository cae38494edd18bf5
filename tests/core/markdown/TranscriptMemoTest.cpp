// The transcript memo after edits: its sections always equal a fresh reading of the new text, and
// an edit away from section boundaries reads no more than the lines around it.
#include "core/markdown/TranscriptMemo.h"
#include "core/markdown/TranscriptSections.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

// Builds a note with exactly two sections that end in different ways. The first closes at an end
// marker behind "B: last", the second at the two blank lines after "D: second end". The 30
// numbered lines make the first section long enough that reading it whole would break the limit
// for local edits.
QString note()
{
    QString s = QStringLiteral("# Notes\nintro line\n\n## Transkript\nA: one\n");
    for (int i = 0; i < 30; ++i)
        s += QStringLiteral("Speaker %1: and then we talked\n").arg(i);
    s += QStringLiteral("B: last <!-- /transkript -->\nafter line\nmore after\n\n"
                        "## Transcript\nC: second\n\nD: second end\n\n\ntail line\n");
    return s;
}

// One replacement in the text from note(). An empty replacement deletes the fragment.
struct EditRow
{
    const char *name;
    const char *find; // the first occurrence is replaced
    const char *replace;
    // False only means that the amount read is not checked; the sections must match a fresh scan
    // either way.
    bool local; // reads no more than the lines around the edit
};

void PrintTo(const EditRow &row, std::ostream *os)
{
    *os << row.name;
}

// Only the first occurrence changes, so the fragment must be specific: the colon in "Speaker 2:"
// keeps it apart from "Speaker 20:". The check on the offset reports a fragment that note() no
// longer contains.
QString edited(const EditRow &row)
{
    QString text = note();
    const QString find = QString::fromUtf8(row.find);
    const qsizetype at = text.indexOf(find);
    EXPECT_GE(at, 0) << row.find;
    return text.replace(at, find.size(), QString::fromUtf8(row.replace));
}

class TranscriptMemoEdits : public ::testing::TestWithParam<EditRow>
{
};

// The memo first reads the old text, so the second update has an earlier result to build on. A
// memo that went straight to the new text would have nothing to carry over, and the comparison
// would prove little.
TEST_P(TranscriptMemoEdits, MatchAFreshReading)
{
    const EditRow &row = GetParam();
    const QString before = note();
    const QString after = edited(row);
    TranscriptMemo memo;
    memo.update(before);
    // Guards the starting point: if note() stopped giving two sections, the rows would test other
    // cases than their names say.
    ASSERT_EQ(memo.sections().size(), 2);
    EXPECT_EQ(memo.update(after), TranscriptSections::scan(after));
    if (row.local) {
        // Must be taken before the update below that goes back to the old text, because the range
        // belongs to the latest update and its offsets to the text after the edit.
        const TextRange read = memo.lastRead();
        EXPECT_LE(QStringView(after).mid(read.location, read.length).count(u'\n'), 6)
            << "read " << read.location << "+" << read.length;
    }
    // Undo brings the first text back.
    EXPECT_EQ(memo.update(before), TranscriptSections::scan(before));
}

// The local rows leave the section boundaries' causes alone, even when they touch the line that
// holds the end marker. The others add or remove something that opens or closes a section. In
// addBlankInsideSecondSection a second blank line follows "C: second", so the section ends there
// and "D: second end" falls out. Without the first end marker that section runs on through "more
// after" up to the next heading.
const EditRow editRows[] = {
    { "typeInsideTranscript", "A: one", "A: onex", true },
    { "typeInLastTranscriptLine", "B: last", "B: lastx", true },
    { "typeBeforeTranscript", "intro line", "intro lines", true },
    { "typeAfterTranscript", "after line", "after linex", true },
    { "typeInSecondSectionAfterItsBlank", "D: second end", "D: second endx", true },
    { "newLineInsideTranscript", "A: one\n", "A: one\n\n", true },
    { "newLineWithTextInsideTranscript", "A: one\n", "A: one\nnew\n", true },
    { "deleteLineInsideTranscript", "Speaker 5: and then we talked\n", "", true },
    { "joinTwoTranscriptLines", "Speaker 7: and then we talked\n", "Speaker 7: and then we talked", true },
    { "twoBlankLinesCloseTheSectionEarly", "Speaker 3: and then we talked\n",
        "Speaker 3: and then we talked\n\n\n", false },
    { "removeStartHeading", "## Transkript\n", "", false },
    { "renameStartHeading", "## Transkript", "## Transkripte", false },
    { "addStartHeadingAbove", "intro line\n", "intro line\n## Transcript\n", false },
    { "addStartHeadingInside", "Speaker 9: and then we talked\n",
        "Speaker 9: and then we talked\n### transcript\n", false },
    { "removeEndMarker", " <!-- /transkript -->", "", false },
    { "addEndMarkerInside", "Speaker 12: and then we talked", "Speaker 12: and then <!-- /Transkript -->",
        false },
    { "addEndMarkerLineInside", "Speaker 12: and then we talked\n",
        "Speaker 12: and then we talked\n<!-- /transkript -->\n", false },
    { "addRuleInside", "Speaker 20: and then we talked\n", "Speaker 20: and then we talked\n---\n", false },
    { "addPlaceholderInside", "Speaker 2: and", "{{transcript:2}} and", false },
    { "removeBlankBeforeSecondHeading", "more after\n\n", "more after\n", true },
    { "removeBlankInsideSecondSection", "C: second\n\n", "C: second\n", false },
    { "addBlankInsideSecondSection", "C: second\n\n", "C: second\n\n\n", false },
    { "pasteWholeTranscriptAtTheEnd", "tail line\n",
        "tail line\n## Transkript\nX: pasted\nY: pasted <!-- /transkript -->\n", false },
    { "pasteWholeTranscriptInsideOne", "Speaker 15: and then we talked\n",
        "Speaker 15: and then we talked\n## Transkript\nX: pasted\n<!-- /transkript -->\nafter\n", false },
    { "deleteAcrossBothSections", "Speaker 25: and then we talked\n", "", true },
    { "deleteEverything", "# Notes", "", false },
};

INSTANTIATE_TEST_SUITE_P(Rows, TranscriptMemoEdits, ::testing::ValuesIn(editRows),
    [](const auto &row) { return std::string(row.param.name); });

// The cut runs from inside the first section to inside the second and takes the end marker and the
// second heading with it. "D: second end" then follows "Speaker 24" directly, so one section
// remains, and it closes at the two blank lines that used to end the second.
TEST(TranscriptMemo, DeletingAcrossSectionsMatchesAFreshReading)
{
    const QString before = note();
    const qsizetype from = before.indexOf(QStringLiteral("Speaker 25"));
    const qsizetype to = before.indexOf(QStringLiteral("D: second"));
    // Works on a copy, because the old text is needed again for the way back.
    const QString after = QString(before).remove(from, to - from);
    TranscriptMemo memo;
    memo.update(before);
    EXPECT_EQ(memo.update(after), TranscriptSections::scan(after));
    EXPECT_EQ(memo.update(before), TranscriptSections::scan(before));
}

// Many edits in a row, each built from the pieces that move section boundaries, at places drawn
// from a fixed seed: the memo carries its own result from edit to edit.
TEST(TranscriptMemo, ARunOfEditsMatchesAFreshReadingAfterEach)
{
    const QString pieces[] = { QStringLiteral("\n"), QStringLiteral("\n\n"),
        QStringLiteral("## Transkript\n"), QStringLiteral(" <!-- /transkript -->"),
        QStringLiteral("<!-- /transkript -->\n"), QStringLiteral("---\n"), QStringLiteral("x"),
        QStringLiteral("Speaker: words\n"), QStringLiteral("# Other\n"), QStringLiteral("  \n") };
    // The fixed seed gives the same run of edits each time, so a failing round can be reached
    // again.
    QRandomGenerator random(20261214);
    QString text = note();
    TranscriptMemo memo;
    memo.update(text);
    for (int round = 0; round < 400; ++round) {
        // The upper bound of bounded() is exclusive. Adding 1 lets the position equal the text's
        // size, so text can also be added at the very end and an emptied text still gives the
        // valid position 0.
        const qsizetype at = random.bounded(int(text.size() + 1));
        // About one round in three removes text. At the very end there is nothing to remove, so
        // such a round inserts instead.
        if (random.bounded(3) == 0 && at < text.size()) {
            // Removes 1 to 40 units, cut to what is left: with 5 units behind the position, a draw
            // of 30 removes 5.
            text.remove(at, std::min<qsizetype>(random.bounded(40) + 1, text.size() - at));
        } else {
            text.insert(at, pieces[random.bounded(int(std::size(pieces)))]);
        }
        // Stops at the first mismatch, since later rounds build on the memo's state and would only
        // repeat the error.
        ASSERT_EQ(memo.update(text), TranscriptSections::scan(text)) << "round " << round;
    }
}

} // namespace
