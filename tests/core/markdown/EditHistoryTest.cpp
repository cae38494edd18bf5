/*
 * Checks the two halves of EditHistory: finding the edit that leads from one text to another, and
 * grouping recorded edits into undo steps. The history keeps edits and not the text, so the step
 * test holds its own string, changes it alongside record() and replays the steps it takes back
 * through apply(). Undoing everything and then redoing everything must end at the edited text
 * again.
 */
#include "core/markdown/EditHistory.h"

#include <gtest/gtest.h>

#include <vector>

using namespace mirvo;

namespace {

// ---- the smallest edit between two texts --------------------------------------------------------

struct DifferenceRow
{
    const char *name;
    const char *before;
    const char *after;
    // Where the caller believes the change starts. It settles cases in which several positions
    // would explain the same result.
    qsizetype from;
    std::optional<EditHistory::Edit> edit;
};

void PrintTo(const DifferenceRow &row, std::ostream *os)
{
    *os << row.name;
}

class DifferenceRows : public ::testing::TestWithParam<DifferenceRow>
{
};

TEST_P(DifferenceRows, FindsTheSmallestEdit)
{
    const DifferenceRow &row = GetParam();
    const auto edit
        = EditHistory::difference(QString::fromUtf8(row.before), QString::fromUtf8(row.after), row.from);
    EXPECT_EQ(edit, row.edit);
}

EditHistory::Edit edit(qsizetype position, const char *removed, const char *inserted)
{
    return { position, QString::fromUtf8(removed), QString::fromUtf8(inserted) };
}

// The edit is what remains between the common start and the common end: "abcd" to "ad" shares "a"
// and "d", which leaves "bc" removed at 1. For "aaa" to "aaaa" an insertion at 0, 1, 2 or 3 would
// fit equally well, and the start of 3 decides for 3.
INSTANTIATE_TEST_SUITE_P(EditHistory, DifferenceRows,
    ::testing::Values(DifferenceRow { "equalTextsNone", "abc", "abc", 0, std::nullopt },
        DifferenceRow { "insertInTheMiddle", "abc", "abXc", 0, edit(2, "", "X") },
        DifferenceRow { "removalOfTwo", "abcd", "ad", 0, edit(1, "bc", "") },
        // A repeated letter: the insertion counts after the run, as typing at its end makes it.
        DifferenceRow { "insertAfterARun", "aaa", "aaaa", 3, edit(3, "", "a") },
        DifferenceRow { "replacement", "one two", "one 2", 0, edit(4, "two", "2") },
        // A start past the first difference (changes merged by the document) is not trusted.
        DifferenceRow { "startPastTheDifference", "abc", "xbc", 2, edit(0, "a", "x") }),
    [](const auto &row) { return std::string(row.param.name); });

// ---- steps --------------------------------------------------------------------------------------

struct Op
{
    // typed and command change the text and are recorded; the other three only call the history
    // and ignore the remaining fields.
    enum Kind { typed, command, begin, end, moved } kind;
    qsizetype position = 0;
    // A count of characters. The removed text itself is read from the current text when the
    // operation runs.
    qsizetype removed = 0;
    const char *inserted = "";
};

struct StepRow
{
    const char *name;
    const char *start;
    std::vector<Op> ops;
    // The text after each undo, until none is left.
    std::vector<const char *> undone;
};

void PrintTo(const StepRow &row, std::ostream *os)
{
    *os << row.name;
}

class StepRows : public ::testing::TestWithParam<StepRow>
{
};

void apply(QString &text, const EditHistory::Step &step, bool undoing)
{
    if (undoing) {
        // Each position is valid in the text as it stood when that edit was made, so a step is
        // undone from its last edit to its first. In the group row "!" went in at 5 after two
        // blanks at 0; taking the blanks out first would leave "!" at 3.
        for (auto it = step.crbegin(); it != step.crend(); ++it)
            text.replace(it->position, it->inserted.size(), it->removed);
    } else {
        for (const auto &e : step)
            text.replace(e.position, e.removed.size(), e.inserted);
    }
}

TEST_P(StepRows, UndoTakesBackOneStepAtATimeAndRedoMakesThemAgain)
{
    const StepRow &row = GetParam();
    EditHistory history;
    QString text = QString::fromUtf8(row.start);
    for (const Op &op : row.ops) {
        // "continue" applies to the surrounding loop, so the group and caret operations skip the
        // recording below.
        switch (op.kind) {
        case Op::begin:
            history.beginGroup();
            continue;
        case Op::end:
            history.endGroup();
            continue;
        case Op::moved:
            history.breakTyping();
            continue;
        case Op::typed:
        case Op::command:
            break;
        }
        // Built before the replacement, because it copies the text that is about to disappear.
        const EditHistory::Edit e { op.position, text.mid(op.position, op.removed),
            QString::fromUtf8(op.inserted) };
        text.replace(op.position, op.removed, e.inserted);
        history.record(e, op.kind == Op::typed);
    }
    const QString edited = text;
    std::vector<QString> undone;
    while (const auto step = history.takeUndo()) {
        apply(text, *step, true);
        undone.push_back(text);
    }
    // An ASSERT, so that the loop below never reads past the expected list.
    ASSERT_EQ(undone.size(), row.undone.size());
    for (size_t i = 0; i < undone.size(); ++i)
        EXPECT_EQ(undone[i], QString::fromUtf8(row.undone[i])) << "undo " << i + 1;
    EXPECT_FALSE(history.canUndo());
    // Redo hands the steps back in their original order, which is why apply() runs forwards here.
    while (const auto step = history.takeRedo())
        apply(text, *step, false);
    EXPECT_EQ(text, edited);
}

// Typed edits join while each continues where the last one ended: "a" at 0 and "b" at 1 are one
// step, but "b" at 3 starts another. Backspaces at 2 and then 1 join as well. A line break, an
// insertion of several characters, a command or a moved caret separates steps. A closed group
// takes in nothing more, even when "?" is typed directly after its "!".
INSTANTIATE_TEST_SUITE_P(EditHistory, StepRows,
    ::testing::Values(
        StepRow { "typingIsOneStep", "",
            { { Op::typed, 0, 0, "a" }, { Op::typed, 1, 0, "b" }, { Op::typed, 2, 0, "c" } }, { "" } },
        StepRow { "aMovedCaretStartsAStep", "",
            { { Op::typed, 0, 0, "a" }, { Op::typed, 1, 0, "b" }, { Op::moved }, { Op::typed, 2, 0, "c" } },
            { "ab", "" } },
        StepRow { "typingElsewhereStartsAStep", "xy", { { Op::typed, 0, 0, "a" }, { Op::typed, 3, 0, "b" } },
            { "axy", "xy" } },
        StepRow {
            "backspacesAreOneStep", "abc", { { Op::typed, 2, 1, "" }, { Op::typed, 1, 1, "" } }, { "abc" } },
        StepRow { "aLineBreakIsAStepOfItsOwn", "",
            { { Op::typed, 0, 0, "a" }, { Op::typed, 1, 0, "\n" }, { Op::typed, 2, 0, "b" } },
            { "a\n", "a", "" } },
        StepRow { "aPasteIsAStepOfItsOwn", "", { { Op::typed, 0, 0, "a" }, { Op::typed, 1, 0, "bc" } },
            { "a", "" } },
        StepRow { "commandsAreStepsOfTheirOwn", "",
            { { Op::command, 0, 0, "a" }, { Op::command, 1, 0, "b" } }, { "a", "" } },
        StepRow { "aGroupIsOneStep", "- a",
            { { Op::begin }, { Op::command, 0, 0, "  " }, { Op::typed, 5, 0, "!" }, { Op::end },
                { Op::typed, 6, 0, "?" } },
            { "  - a!", "- a" } }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(EditHistoryTest, ANewEditForgetsWhatCouldBeMadeAgain)
{
    EditHistory history;
    history.record({ 0, "", "a" }, false);
    history.record({ 1, "", "b" }, false);
    ASSERT_TRUE(history.takeUndo());
    // Takes the place of the undone "b" at position 1, so redoing "b" would no longer fit the
    // text.
    history.record({ 1, "", "c" }, false);
    EXPECT_FALSE(history.takeRedo());
    // Two edits, "a" and "c", could still be undone at this point.
    history.clear();
    EXPECT_FALSE(history.canUndo());
}

} // namespace
