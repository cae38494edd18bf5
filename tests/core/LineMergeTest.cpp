/*
 * Checks a three-way merge of notes by line, where mine and theirs both started from base. A table
 * fixes the merged text and the conflict flag for small hand-made notes, and a random test builds
 * larger ones whose right answer is known in advance. One more test follows a caret from a
 * position in mine to its place in the merged text, using the result object that the merge
 * returned.
 */
#include "core/text/LineMerge.h"

#include <QRandomGenerator>
#include <QStringList>

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

struct MergeCase
{
    const char *name;
    const char *base;
    const char *mine;
    const char *theirs;
    const char *merged;
    // True only where both sides changed the same stretch in different ways. The merged text is
    // still complete then: it holds my version of that stretch.
    bool conflicts;
};

// GoogleTest finds this overload through the argument's namespace and prints the row's name,
// instead of the bytes of a struct full of pointers.
void PrintTo(const MergeCase &c, std::ostream *os)
{
    *os << c.name;
}

class LineMergeCases : public ::testing::TestWithParam<MergeCase>
{
};

TEST_P(LineMergeCases, MergesLineByLine)
{
    const MergeCase &c = GetParam();
    const LineMerge::Result result
        = LineMerge::merge(QString::fromUtf8(c.base), QString::fromUtf8(c.mine), QString::fromUtf8(c.theirs));
    EXPECT_EQ(result.text.toStdString(), c.merged);
    EXPECT_EQ(result.conflicts, c.conflicts);
}

// Changes on neighbouring lines count as separate, so A over a and B over b merge to both. Two
// insertions at the same place are no conflict either: mine comes first, then theirs, also when
// the base is empty. Deleting a line that the other side changed is a conflict.
INSTANTIATE_TEST_SUITE_P(Cases, LineMergeCases,
    ::testing::Values(MergeCase { "NothingChanged", "a\nb\n", "a\nb\n", "a\nb\n", "a\nb\n", false },
        MergeCase { "OnlyMine", "a\nb\n", "a\nB\n", "a\nb\n", "a\nB\n", false },
        MergeCase { "OnlyTheirs", "a\nb\n", "a\nb\n", "a\nB\n", "a\nB\n", false },
        MergeCase { "BothTheSame", "a\nb\n", "a\nB\n", "a\nB\n", "a\nB\n", false },
        MergeCase { "ApartInOneNote", "1\n2\n3\n4\n5\n", "1\nmine\n3\n4\n5\n", "1\n2\n3\n4\ntheirs\n",
            "1\nmine\n3\n4\ntheirs\n", false },
        MergeCase { "TheyAppendWhileITypeOnTheLastLine", "# T\n\nline", "# T\n\nline typed",
            "# T\n\nline\n- [ ] task\n", "# T\n\nline typed\n- [ ] task\n", false },
        MergeCase { "TheyInsertAboveTheLineIChange", "a\nb\nc\n", "a\nb\nC\n", "a\nb\nnew\nc\n",
            "a\nb\nnew\nC\n", false },
        MergeCase {
            "IAppendWhileTheyChangeTheLastLine", "a\nb\n", "a\nb\nmine\n", "a\nB\n", "a\nB\nmine\n", false },
        MergeCase { "BothAppend", "a\n", "a\nmine\n", "a\ntheirs\n", "a\nmine\ntheirs\n", false },
        MergeCase { "TheyDeleteALineIKeep", "a\nb\nc\nd\n", "a\nb\nc\nD\n", "a\nc\nd\n", "a\nc\nD\n", false },
        MergeCase { "IDeleteALineTheyKeep", "a\nb\nc\nd\n", "a\nc\nd\n", "A\nb\nc\nd\n", "A\nc\nd\n", false },
        MergeCase { "NeighbouringLines", "a\nb\n", "A\nb\n", "a\nB\n", "A\nB\n", false },
        MergeCase {
            "OverlappingStretches", "a\nb\nc\nd\n", "a\nX\nY\nd\n", "a\nb\nZ\nd\n", "a\nX\nY\nd\n", true },
        MergeCase { "SameLineBothWays", "a\nb\nc\n", "a\nmine\nc\n", "a\ntheirs\nc\n", "a\nmine\nc\n", true },
        MergeCase { "TheyDeleteTheLineIChange", "a\nb\nc\n", "a\nB\nc\n", "a\nc\n", "a\nB\nc\n", true },
        MergeCase { "CrlfLinesStayCrlf", "a\r\nb\r\nc\r\n", "a\r\nB\r\nc\r\n", "a\r\nb\r\nc\r\nd\r\n",
            "a\r\nB\r\nc\r\nd\r\n", false },
        MergeCase { "TheirFinalLineBreakIsKept", "a\nb", "A\nb", "a\nb\n", "A\nb\n", false },
        MergeCase { "MyFinalLineBreakIsKept", "a\nb", "a\nb\n", "a\nB", "a\nB\n", false },
        MergeCase { "EmptyBase", "", "mine\n", "theirs\n", "mine\ntheirs\n", false },
        MergeCase { "TheyEmptiedIt", "a\nb\n", "a\nb\n", "", "", false },
        MergeCase { "UnicodeLines", "Äpfel\nÜbung 🙂\n", "Äpfel!\nÜbung 🙂\n",
            "Äpfel\nÜbung 🙂🙂\n", "Äpfel!\nÜbung 🙂🙂\n", false }),
    [](const ::testing::TestParamInfo<MergeCase> &p) { return std::string(p.param.name); });

TEST(LineMerge, CarriesTheCaretAlongWhenLinesAreInsertedAbove)
{
    const QString base = "a\nb\nc\n";
    const QString mine = "a\nb\nc typed\n";
    const QString theirs = "new 1\nnew 2\na\nb\nc\n";
    const LineMerge::Result result = LineMerge::merge(base, mine, theirs);
    ASSERT_EQ(result.text, "new 1\nnew 2\na\nb\nc typed\n");
    const qsizetype caret = mine.indexOf("typed");
    // The caret sits at 6 in mine, and the two lines inserted above are 6 characters each with
    // their line feeds, so it must arrive at 18.
    EXPECT_EQ(result.carry(mine, caret), result.text.indexOf("typed"));
    // A line that their change replaced puts the caret where the replacement starts.
    const LineMerge::Result replaced = LineMerge::merge("a\nb\nc\n", "a\nb\nc\nmine\n", "a\nB\nc\n");
    // Position 3 is the end of the line b, which they replaced with B. That replacement starts at
    // 2 in the merged text.
    EXPECT_EQ(replaced.carry("a\nb\nc\nmine\n", 3), 2);
}

// Many random notes: each side changes its own lines; the merge must hold both sides' changes and
// every untouched line in order.
TEST(LineMerge, ChangesOnSeparateLinesAlwaysMergeCleanly)
{
    // The fixed seed makes every run draw the same notes, so a reported round number is enough to
    // reproduce a failure.
    QRandomGenerator random(20261214);
    for (int round = 0; round < 300; ++round) {
        // Between 4 and 63 lines, so each note has at least one line that either side may change.
        const int count = 4 + int(random.bounded(60));
        QStringList base;
        for (int i = 0; i < count; ++i)
            base.append(QStringLiteral("line %1 %2").arg(i).arg(random.bounded(3)));
        // All three start as copies of base and are then changed in place. Nothing is inserted or
        // removed, so index i means the same line in each of them.
        QStringList mine = base;
        QStringList theirs = base;
        QStringList expected = base;
        // Lines 0, 4, 8… are mine to change and lines 2, 6, 10… theirs, so that an unchanged line
        // always lies between a change of one side and a change of the other.
        for (int i = 0; i < count; ++i) {
            if (i % 4 == 0 && random.bounded(2)) {
                mine[i] = QStringLiteral("mine %1").arg(i);
                expected[i] = mine[i];
            } else if (i % 4 == 2 && random.bounded(2)) {
                theirs[i] = QStringLiteral("theirs %1").arg(i);
                expected[i] = theirs[i];
            }
        }
        // join puts line feeds only between the lines; the one added here ends the last line as
        // well, alike in all four texts.
        const QString joinedBase = base.join('\n') + '\n';
        const LineMerge::Result result
            = LineMerge::merge(joinedBase, mine.join('\n') + '\n', theirs.join('\n') + '\n');
        ASSERT_FALSE(result.conflicts) << "round " << round;
        ASSERT_EQ(result.text, expected.join('\n') + '\n') << "round " << round;
    }
}

} // namespace
