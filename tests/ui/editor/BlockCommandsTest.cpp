/*
 * Runs the editor's formatting commands over small marked texts and compares the text, caret and
 * selection that come out. A parameterized test loads a row's text into a fresh rig, applies the
 * command by its id, reads the marked text back and then checks that one undo restores the text.
 * The rows are grouped by how a command edits: line prefixes, markers around a selection, inserted
 * blocks, colour spans and tables. Separate tests look at effects outside the text, such as the
 * status line, a signal and the picker flag. The last group sends real key events, so that the way
 * from shortcut to command is covered too.
 */
#include "EditorRig.h"
#include "MarkedText.h"

#include "ui/editor/SlashItem.h"
#include "ui/icons/SymbolIcons.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::EditorRig;
using mirvo::test::MarkedText;

namespace {

// Rows of (text with selection, command, text with selection afterwards): "‸" is the caret, "‹"
// and "›" the selection's ends.
struct CommandRow
{
    const char *name;
    const char *before;
    const char *command;
    const char *after;
};

// GoogleTest finds this overload by the argument's type, so it has to stay in the same namespace
// as the row. A failing case then shows the row's name instead of its raw bytes.
void PrintTo(const CommandRow &row, std::ostream *os)
{
    *os << row.name;
}

// Holds no state. It ties the row type to the test, and each group of rows below is instantiated
// on it under its own prefix.
class BlockCommand : public ::testing::TestWithParam<CommandRow>
{
};

TEST_P(BlockCommand, RewritesTheTextAsOneUndoStep)
{
    const CommandRow row = GetParam();
    EditorRig rig;
    MarkedText::load(rig, QString::fromUtf8(row.before));
    // Taken from the view after loading, because the row's own text still holds the caret and
    // selection marks and could not be compared with the text after undo.
    const QString original = rig.view.currentText();
    rig.view.applyBlockCommand(QString::fromLatin1(row.command));
    EXPECT_EQ(MarkedText::of(rig), QString::fromUtf8(row.after));
    EXPECT_EQ(rig.note.editorText(), rig.view.currentText()) << "the open note took the edit";
    // Rows such as "unknownIdDoesNothing" end with the text they began with, so an undo would
    // prove nothing there. For the others a command that edits line by line must still be a single
    // step: one undo has to bring back both lines of "h2OverThreeLines".
    if (rig.view.currentText() != original) {
        rig.view.undo();
        EXPECT_EQ(rig.view.currentText(), original) << "one undo takes the whole command back";
    }
}

// A prefix comes off only when all lines with text already have exactly that prefix; otherwise it
// is put on everywhere, in place of another one. So "1. a" and "b" become "1. a" and "2. b", and
// only numbering the finished list again clears it. Blank lines between others are skipped and not
// counted: "a", blank, "b" gives 1 and 2. A caret alone on an empty line still gets the prefix.
// The caret keeps its distance from the line's end, so "ab‸c" becomes "### ab‸c".
INSTANTIATE_TEST_SUITE_P(Prefixes, BlockCommand,
    ::testing::Values(CommandRow { "h2OverThreeLines", "‹a\n\n# b›\n", "h2", "‹## a\n\n## b›\n" },
        CommandRow { "h2AgainRemoves", "‹## a\n\n## b›\n", "h2", "‹a\n\nb›\n" },
        CommandRow { "h2WithTwoBlanksIsAnotherPrefix", "##  a‸", "h2", "## a‸" },
        CommandRow { "numberCountsTheLines", "‹x\n- y\n3. z›", "number", "‹1. x\n2. y\n3. z›" },
        CommandRow { "numberAgainRemovesAll", "‹1. x\n2. y\n3. z›", "number", "‹x\ny\nz›" },
        CommandRow { "numberCompletesAList", "‹1. a\nb›", "number", "‹1. a\n2. b›" },
        CommandRow { "numberSkipsBlankLines", "‹a\n\nb›", "number", "‹1. a\n\n2. b›" },
        CommandRow { "taskReplacesADoneTask", "- [x] paid‸", "task", "- [ ] paid‸" },
        CommandRow { "taskOnAnOpenTaskRemovesIt", "- [ ] call‸ Bob", "task", "call‸ Bob" },
        CommandRow { "quoteKeepsTheIndent", "  - item‸\n", "quote", "  > item‸\n" },
        CommandRow { "h1OnAnEmptyNote", "‸", "h1", "# ‸" },
        CommandRow { "bulletAfterTheLastLineBreak", "a\n‸", "bullet", "a\n- ‸" },
        CommandRow { "caretKeepsItsDistanceFromTheEnd", "ab‸c\nd", "h3", "### ab‸c\nd" }),
    [](const auto &row) { return std::string(row.param.name); });

// The selection stays on the words and leaves the markers outside, which lets the same command
// find them next to it and take them off again, as in "italicComesOff". Without a selection a
// placeholder goes in and is selected, so that typing replaces it.
INSTANTIATE_TEST_SUITE_P(Markers, BlockCommand,
    ::testing::Values(CommandRow { "boldWrapsTheSelection", "a ‹word› b", "bold", "a **‹word›** b" },
        CommandRow { "boldWithoutSelectionSelectsThePlaceholder", "a ‸", "bold", "a **‹bold›**" },
        CommandRow { "italicComesOff", "a *‹word›* b", "italic", "a ‹word› b" },
        CommandRow { "strike", "‹x›", "strike", "~~‹x›~~" },
        CommandRow { "highlight", "‸", "highlight", "==‹text›==" },
        CommandRow { "inlineCode", "run ‸", "code", "run `‹code›`" }),
    [](const auto &row) { return std::string(row.param.name); });

// Blocks need a line of their own. In "abc‸def" the divider first breaks the line, while on a line
// that is empty or holds only blanks it adds no break in front. The caret ends where writing goes
// on: after the divider or table, but between the fences of a code block. A link drops the
// selected word and does not use it as its label.
INSTANTIATE_TEST_SUITE_P(LineBlocks, BlockCommand,
    ::testing::Values(CommandRow { "dividerSplitsTheLine", "abc‸def", "divider", "abc\n---\n‸def" },
        CommandRow { "dividerOnABlankLine", "x\n‸", "divider", "x\n---\n‸" },
        CommandRow { "dividerAfterBlanksOnly", "  ‸", "divider", "  ---\n‸" },
        CommandRow { "codeBlockPutsTheCaretInside", "‸", "codeblock", "```\n‸\n```\n" },
        CommandRow { "tableTemplate", "Intro\n‸", "table",
            "Intro\n| Column 1 | Column 2 |\n| --- | --- |\n|  |  |\n‸" },
        CommandRow { "linkReplacesTheSelection", "see ‹this› now", "link", "see [‸Text](https://) now" },
        CommandRow { "wikilink", "go ‸", "wikilink", "go [[‸" }),
    [](const auto &row) { return std::string(row.param.name); });

// With the caret inside a span only the colour value is exchanged, so spans do not nest and the
// caret stays between the same letters. A caret directly before the closing tag still counts as
// inside, and clearing there leaves the freed text selected. Clearing without a span, an unknown
// id and an id in the wrong case must all leave the text alone.
INSTANTIATE_TEST_SUITE_P(Colors, BlockCommand,
    ::testing::Values(CommandRow { "colorWithoutSelection", "a ‸b", "color:#FF3B30",
                          "a <span style=\"color:#FF3B30\">‹Text›</span>b" },
        CommandRow {
            "colorOfASelection", "‹red› x", "color:#FF3B30", "<span style=\"color:#FF3B30\">‹red›</span> x" },
        CommandRow { "colorInsideASpanChangesOnlyTheColour", "<span style=\"color:#FF3B30\">Te‸xt</span>",
            "color:#007AFF", "<span style=\"color:#007AFF\">Te‸xt</span>" },
        CommandRow { "colorAcrossLinesIsOneSpan", "‹a\nb›", "color:#34C759",
            "<span style=\"color:#34C759\">‹a\nb›</span>" },
        CommandRow { "clearRightAfterTheText", "x <span style=\"color:#FF3B30\">Text‸</span>!", "colorclear",
            "x ‹Text›!" },
        CommandRow { "clearWithoutASpanDoesNothing", "plain‸", "colorclear", "plain‸" },
        CommandRow { "unknownIdDoesNothing", "plain‸", "bogus", "plain‸" },
        CommandRow { "idsAreCaseSensitive", "plain‸", "H1", "plain‸" }),
    [](const auto &row) { return std::string(row.param.name); });

// A column is as wide as its longest cell but at least 3, the length of "---". Here "ccc" sets the
// first column to 3, and "bb" is padded to 3 by that minimum. The colons of ":-:" survive, yet the
// cells are padded on the right even in that centred column.
INSTANTIATE_TEST_SUITE_P(Tables, BlockCommand,
    ::testing::Values(CommandRow { "alignFromTheLastRow", "| a | bb |\n|-|:-:|\n| ccc | d |‸", "tablealign",
                          "| a   | bb  |\n| --- | :-: |\n| ccc | d   |‸" },
        CommandRow { "alignOutsideATableDoesNothing", "‹In›tro\n| a |\n|-|\n", "tablealign",
            "‹In›tro\n| a |\n|-|\n" }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(BlockCommands, TableAlignReportsOnTheStatusLine)
{
    EditorRig rig;
    MarkedText::load(rig, "| a | bb |\n|-|:-:|\n| ccc | d‸ |\n\nx\n");
    rig.view.applyBlockCommand("tablealign");
    EXPECT_EQ(rig.status.text(), "Table aligned.");
    EXPECT_EQ(rig.view.currentText(), "| a   | bb  |\n| --- | :-: |\n| ccc | d   |\n\nx\n");

    // Emptied first, or the message of the first call would still be there and hide whether the
    // second call wrote one.
    rig.status.setText({});
    // Offset 3 is just behind the "a" in the header row, so the caret is still inside the table.
    rig.caretAt(3);
    rig.view.applyBlockCommand("tablealign");
    EXPECT_EQ(rig.status.text(), "") << "an aligned table is left alone without a word";

    // Pipes alone do not make a table: there is no delimiter row under this line, so the command
    // reports that and leaves the text as it is.
    MarkedText::load(rig, "a | b‸ | c\n");
    rig.view.applyBlockCommand("tablealign");
    EXPECT_EQ(rig.status.text(), "No table block at cursor.");
    EXPECT_EQ(rig.view.currentText(), "a | b | c\n");
}

TEST(BlockCommands, WikilinkAsksForTheNoteCompletionAndImageForThePicker)
{
    EditorRig rig;
    MarkedText::load(rig, "go ‸");
    // Set up after loading, so that only signals sent by the command itself are counted.
    QSignalSpy completion(&rig.view, &CheckboxTextView::noteCompletionRequested);
    rig.view.applyBlockCommand("wikilink");
    EXPECT_EQ(completion.count(), 1);
    rig.view.applyBlockCommand("image");
    EXPECT_TRUE(rig.navigation.showDrawingPicker());
}

TEST(BlockCommands, NothingChangesWhileNoNoteIsOpen)
{
    EditorRig rig; // no note open: the editor takes no edits
    rig.view.applyBlockCommand("h1");
    rig.view.applyBlockCommand("table");
    EXPECT_EQ(rig.view.currentText(), "");
    // The empty text alone would not show an edit that was made and reversed; the undo history has
    // to be empty as well.
    EXPECT_FALSE(rig.view.canUndo());
}

TEST(SlashItems, TwentyFiveRowsInOrderWithThePaletteColours)
{
    const QList<SlashItem> &items = CheckboxTextView::slashItems();
    // Stops the test on a wrong size, because the checks below index up to row 24.
    ASSERT_EQ(items.size(), 25);
    QStringList ids;
    for (const SlashItem &item : items)
        ids.append(item.id);
    // These are the ids that applyBlockCommand takes, compared as one list so that a moved row
    // fails as well as a missing one.
    EXPECT_EQ(ids,
        QStringList({ "h1", "h2", "h3", "task", "bullet", "number", "quote", "code", "codeblock", "divider",
            "table", "tablealign", "link", "wikilink", "image", "record", "color:#8E8E93", "color:#FF3B30",
            "color:#FF9500", "color:#FFCC00", "color:#34C759", "color:#007AFF", "color:#AF52DE",
            "color:#FF2D55", "colorclear" }));
    EXPECT_EQ(items[0].title, "Heading 1");
    EXPECT_EQ(items[0].symbol, "1.square");
    EXPECT_EQ(items[7].hint, QString::fromUtf8("`…`"));
    EXPECT_EQ(items[10].hint, QString::fromUtf8("| … |"));
    EXPECT_EQ(items[11].hint, "");
    EXPECT_EQ(items[15].hint, QString::fromUtf8("🎙️"));
    EXPECT_EQ(items[17].title, "Color: Red");
    EXPECT_EQ(items[17].symbol, "paintpalette");
    EXPECT_EQ(items[24].title, "Remove color");
}

// Checks the name and the drawing separately: a symbol may be listed as known and still yield an
// empty picture.
TEST(SlashItems, EveryRowHasASymbolThatDraws)
{
    for (const SlashItem &item : CheckboxTextView::slashItems()) {
        EXPECT_TRUE(SymbolIcons::isKnown(item.symbol))
            << item.id.toStdString() << ": " << item.symbol.toStdString();
        EXPECT_FALSE(SymbolIcons::pixmap(item.symbol, 16, Qt::black).isNull()) << item.symbol.toStdString();
    }
}

// Rows of (key, text before, text after): the editor's formatting shortcuts.
struct KeyRow
{
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char *before;
    const char *after;
};

void PrintTo(const KeyRow &row, std::ostream *os)
{
    *os << row.name;
}

class FormatKey : public ::testing::TestWithParam<KeyRow>
{
};

TEST_P(FormatKey, RunsItsCommandInTheEditor)
{
    const KeyRow row = GetParam();
    EditorRig rig;
    MarkedText::load(rig, QString::fromUtf8(row.before));
    // Goes through the view's key handling and not through applyBlockCommand, so a shortcut bound
    // to the wrong command shows up here.
    QTest::keyClick(&rig.view, row.key, row.modifiers);
    EXPECT_EQ(MarkedText::of(rig), QString::fromUtf8(row.after));
}

const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;

// The whole set of modifiers decides, not just the key: T aligns a table with Ctrl+Alt and makes a
// task with Ctrl+Shift. One modifier too many means no command, which the last two rows hold fast.
INSTANTIATE_TEST_SUITE_P(Keys, FormatKey,
    ::testing::Values(KeyRow { "ctrlB", Qt::Key_B, ctrl, "‹w›", "**‹w›**" },
        KeyRow { "ctrlI", Qt::Key_I, ctrl, "‹w›", "*‹w›*" },
        KeyRow { "ctrlAlt2", Qt::Key_2, ctrlAlt, "t‸", "## t‸" },
        KeyRow { "ctrlAltT", Qt::Key_T, ctrlAlt, "| a |\n|-|‸", "| a   |\n| --- |‸" },
        KeyRow { "ctrlShiftK", Qt::Key_K, ctrlShift, "‸", "[‸Text](https://)" },
        KeyRow { "ctrlShiftX", Qt::Key_X, ctrlShift, "‹w›", "~~‹w›~~" },
        KeyRow { "ctrlShiftH", Qt::Key_H, ctrlShift, "‹w›", "==‹w›==" },
        KeyRow { "ctrlShiftC", Qt::Key_C, ctrlShift, "‹w›", "`‹w›`" },
        KeyRow { "ctrlShiftT", Qt::Key_T, ctrlShift, "t‸", "- [ ] t‸" },
        KeyRow { "ctrlShiftQ", Qt::Key_Q, ctrlShift, "t‸", "> t‸" },
        KeyRow { "ctrlShiftU", Qt::Key_U, ctrlShift, "t‸", "- t‸" },
        KeyRow { "ctrlShiftO", Qt::Key_O, ctrlShift, "t‸", "1. t‸" },
        // Not commands: the text edit's own handling takes them, and puts the key's text in.
        KeyRow { "ctrlShiftAltKIsNotLink", Qt::Key_K, ctrlShift | Qt::AltModifier, "t‸", "tk‸" },
        KeyRow { "ctrlMetaBIsNotBold", Qt::Key_B, ctrl | Qt::MetaModifier, "‹w›", "b‸" }),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
