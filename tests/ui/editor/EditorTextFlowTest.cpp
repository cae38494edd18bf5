/*
 * Drives the editor with keys, undo and direct calls, and compares its text with what the open
 * note holds as loaded, pending or saved. The rig's first load opens a file, and later loads
 * replace the text of that open note, which is how the reload tests work. Edits must reach the
 * note with the whole text, while loading must leave it unchanged and the undo history empty.
 * Tables of rows cover caret shifts, blanks around embeds and line ends, with the last checked
 * byte by byte through a real save.
 */
#include "EditorRig.h"

#include "core/appstate/NoteFile.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::EditorRig;

namespace {

TEST(EditorTextFlow, ReloadReplacesTextOnlyWhenTheTokenMoves)
{
    EditorRig rig;
    rig.load("first line\nsecond\n");
    EXPECT_EQ(rig.view.currentText(), "first line\nsecond\n");
    EXPECT_FALSE(rig.view.canUndo()) << "loading is no edit";
    EXPECT_FALSE(rig.note.isDirty()) << "styling never marks the note changed";

    // Position 5 is the end of "first", so the typed letters join that word.
    rig.caretAt(5);
    QTest::keyClicks(&rig.view, "XY");
    EXPECT_EQ(rig.view.currentText(), "firstXY line\nsecond\n");
    // The state still holds the text it loaded; the editor's own text stays authoritative.
    EXPECT_EQ(rig.note.fileContent(), "first line\nsecond\n");
    // No reload has been announced since the typing, so this call has to leave the text and its
    // undo history alone. Taking the note's loaded text here would throw away the "XY".
    rig.view.updateFromState();
    EXPECT_EQ(rig.view.currentText(), "firstXY line\nsecond\n");
    EXPECT_TRUE(rig.view.canUndo());

    rig.load("other text\n");
    EXPECT_EQ(rig.view.currentText(), "other text\n");
    EXPECT_FALSE(rig.view.canUndo()) << "a reload clears the undo history";
}

// One reload: where the caret stood, the shift set beforehand, and where the caret has to end.
struct ShiftRow
{
    const char *name;
    int caret;
    int shift;
    int expected;
};

class EditorCaretShift : public ::testing::TestWithParam<ShiftRow>
{
};

TEST_P(EditorCaretShift, ReloadMovesTheCaretByThePendingShift)
{
    const ShiftRow row = GetParam();
    EditorRig rig;
    rig.load("0123456789abcdefghij");
    rig.caretAt(row.caret);
    // Set before the reload, because the reload is what applies the shift and resets it to 0.
    rig.note.setPendingCaretShift(row.shift);
    rig.load("0123456789abcdefghijklmn");
    EXPECT_EQ(rig.view.textCursor().position(), row.expected);
    EXPECT_EQ(rig.note.pendingCaretShift(), 0) << "the shift is used once";
    EXPECT_FALSE(rig.view.textCursor().hasSelection());
}

// The text grows from 20 to 24 characters, and the sum of caret and shift is kept within it: 10 +
// 3 gives 13, 2 - 5 stops at 0, and 10 + 100 stops at 24.
INSTANTIATE_TEST_SUITE_P(Rows, EditorCaretShift,
    ::testing::Values(ShiftRow { "forward", 10, 3, 13 }, ShiftRow { "belowZero", 2, -5, 0 },
        ShiftRow { "pastTheEnd", 10, 100, 24 }, ShiftRow { "none", 7, 0, 7 }),
    [](const ::testing::TestParamInfo<ShiftRow> &row) { return std::string(row.param.name); });

TEST(EditorTextFlow, EveryEditReachesTheOpenNoteWithTheWholeText)
{
    EditorRig rig;
    rig.load("alpha\n");
    rig.caretAt(5);
    QStringList seen;
    for (const char *key : { "b", "c" }) {
        QTest::keyClicks(&rig.view, key);
        // The placeholder makes a missing pending text show up in the comparison as different from
        // an empty one.
        seen << rig.note.pendingContent().value_or("<none>");
    }
    QTest::keyClick(&rig.view, Qt::Key_Return);
    seen << rig.note.pendingContent().value_or("<none>");
    // Return is an undo step of its own, so this removes the added line end and leaves both typed
    // letters. The undone text must reach the note just as a typed one does.
    rig.view.undo();
    seen << rig.note.pendingContent().value_or("<none>");
    EXPECT_EQ(seen, QStringList({ "alphab\n", "alphabc\n", "alphabc\n\n", "alphabc\n" }));
    EXPECT_TRUE(rig.note.isDirty());
}

TEST(EditorTextFlow, TypingIsOneUndoStepUntilTheCaretMoves)
{
    EditorRig rig;
    rig.load("text\n");
    rig.caretAt(4);
    QTest::keyClicks(&rig.view, " more");
    // Moving the caret closes the typing step. The five keys of " more" form one step and the "A"
    // at the start another, so the two undos below take them back one at a time.
    rig.caretAt(0);
    QTest::keyClicks(&rig.view, "A");
    rig.view.undo();
    EXPECT_EQ(rig.view.currentText(), "text more\n");
    rig.view.undo();
    EXPECT_EQ(rig.view.currentText(), "text\n");
    EXPECT_FALSE(rig.view.canUndo());
    rig.view.redo();
    EXPECT_EQ(rig.view.currentText(), "text more\n");
    EXPECT_EQ(rig.note.pendingContent(), "text more\n") << "undo and redo reach the open note too";
}

// Qt's text widgets answer Shift+Return with U+2028 inside the same block, which the note's text
// would not count as a new line.
TEST(EditorTextFlow, ShiftReturnEndsTheLineInsteadOfPuttingALineSeparatorIn)
{
    EditorRig rig;
    rig.load("ab");
    rig.caretAt(1);
    QTest::keyClick(&rig.view, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(rig.view.currentText(), "a\nb");
}

TEST(EditorTextFlow, ScrollToLinePutsTheCaretAtTheLineStart)
{
    EditorRig rig;
    rig.load("zero\none\ntwo\n");
    rig.view.scrollToLine(1);
    EXPECT_EQ(rig.view.textCursor().position(), 5);
    rig.view.scrollToLine(0);
    EXPECT_EQ(rig.view.textCursor().position(), 0);
    // A line past the end is no error: the caret goes to 13, the end of the text, which is also
    // the start of its empty last line.
    rig.view.scrollToLine(99);
    EXPECT_EQ(rig.view.textCursor().position(), 13);
}

// One insertion at the caret, with the whole text and the caret position expected after it.
struct EmbedRow
{
    const char *name;
    const char *text;
    int caret;
    const char *expected;
    int caretAfter;
};

class EditorEmbed : public ::testing::TestWithParam<EmbedRow>
{
};

TEST_P(EditorEmbed, PutsBlanksWhereTheNeighboursNeedThem)
{
    const EmbedRow row = GetParam();
    EditorRig rig;
    rig.load(QString::fromUtf8(row.text));
    rig.caretAt(row.caret);
    rig.view.insertDrawingEmbed("Plan", "draw/p.png");
    EXPECT_EQ(rig.view.currentText(), QString::fromUtf8(row.expected));
    // The caret ends behind the blank that follows the embed, ready for more typing.
    EXPECT_EQ(rig.view.textCursor().position(), row.caretAfter);
    rig.view.undo();
    EXPECT_EQ(rig.view.currentText(), QString::fromUtf8(row.text)) << "one undo step";
}

// The embed itself is 19 characters long. Between "a" and "b" it gets a blank on each side, so the
// caret goes from 1 to 1 + 1 + 19 + 1 = 22. At the start of a note or line there is no blank in
// front, which gives 0 + 19 + 1 = 20 and 2 + 19 + 1 = 22. After "x) " one more blank is added,
// giving 3 + 1 + 19 + 1 = 24.
INSTANTIATE_TEST_SUITE_P(Rows, EditorEmbed,
    ::testing::Values(EmbedRow { "betweenLetters", "ab", 1, "a ![Plan](draw/p.png) b", 22 },
        EmbedRow { "emptyNote", "", 0, "![Plan](draw/p.png) ", 20 },
        EmbedRow { "afterParenthesisAndBlank", "x) ", 3, "x)  ![Plan](draw/p.png) ", 24 },
        EmbedRow { "atLineStartBeforeText", "a\nb", 2, "a\n![Plan](draw/p.png) b", 22 }),
    [](const ::testing::TestParamInfo<EmbedRow> &row) { return std::string(row.param.name); });

// ---- replaceLine ------------------------------------------------------------------------------

TEST(EditorReplaceLine, ChecksTheExpectedTextAndIsOneUndoStep)
{
    EditorRig rig;
    const QString text = "Plain line\n- [ ] first task\n- [ ] second task\n";
    rig.load(text);
    EXPECT_FALSE(rig.view.replaceLine(2, "- [x] second task", "- [ ] first task"));
    EXPECT_EQ(rig.view.currentText(), text);
    EXPECT_FALSE(rig.note.pendingContent());
    EXPECT_FALSE(rig.view.replaceLine(-1, "x", "Plain line"));
    EXPECT_FALSE(rig.view.replaceLine(9, "x", ""));

    // The expected text matches here, so being read-only is the sole reason for the refusal. The
    // same call succeeds once that is lifted.
    rig.view.setReadOnly(true);
    EXPECT_FALSE(rig.view.replaceLine(1, "- [x] first task", "- [ ] first task")) << "refused";
    rig.view.setReadOnly(false);
    ASSERT_TRUE(rig.view.replaceLine(1, "- [x] first task", "- [ ] first task"));
    const QString changed = "Plain line\n- [x] first task\n- [ ] second task\n";
    EXPECT_EQ(rig.view.currentText(), changed);
    EXPECT_EQ(rig.note.pendingContent(), changed) << "the change runs through the text flow";

    rig.view.undo();
    EXPECT_EQ(rig.view.currentText(), text);
    EXPECT_FALSE(rig.view.canUndo()) << "one edit, one undo step";
}

TEST(EditorReplaceLine, EmptyTextRefuses)
{
    EditorRig rig;
    rig.load("");
    EXPECT_FALSE(rig.view.replaceLine(0, "x", ""));
}

TEST(EditorReplaceLine, CrlfLineKeepsItsLineEnd)
{
    EditorRig rig;
    rig.load("a\r\n- [ ] t\r\nz");
    // In a CRLF note the carriage return counts as part of the line's text, so the caller passes
    // it in both the new and the expected text.
    ASSERT_TRUE(rig.view.replaceLine(1, "- [x] t\r", "- [ ] t\r"));
    EXPECT_EQ(rig.view.currentText(), "a\r\n- [x] t\r\nz");
}

// ---- line ends through a real load, edit and save ---------------------------------------------

struct RoundTripRow
{
    // The bytes on disk before and after; the name becomes part of the test's name.
    const char *name;
    QByteArray file;
    int editAt; // position in the editor where "Z" is typed
    QByteArray saved;
};

class EditorRoundTrip : public ::testing::TestWithParam<RoundTripRow>
{
};

TEST_P(EditorRoundTrip, SavedBytesAreTheLoadedOnesPlusTheEdit)
{
    const RoundTripRow row = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath("Note.md");
    {
        // The inner scope closes the file before the note reads it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(row.file);
    }
    EditorRig rig;
    // The note is opened directly because the rig's own load takes a string, while these rows need
    // exact bytes on disk.
    rig.note.open(path);
    rig.view.updateFromState();
    ASSERT_FALSE(rig.note.isDirty());
    rig.caretAt(row.editAt);
    QTest::keyClicks(&rig.view, "Z");
    // Saves at once, so the file can be read back without waiting for a delayed save.
    ASSERT_TRUE(rig.note.flushSave());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), row.saved);
}

// The bytes C2 A0 are a no-break space in UTF-8. Those literals are split before "b" because it is
// a hex digit and would otherwise be read as part of the escape.
INSTANTIATE_TEST_SUITE_P(Rows, EditorRoundTrip,
    ::testing::Values(
        RoundTripRow { "crlf", "# T\r\n\r\n- [ ] a\r\nend\r\n", 1, "#Z T\r\n\r\n- [ ] a\r\nend\r\n" },
        RoundTripRow { "lf", "a\nb\n", 3, "a\nbZ\n" }, RoundTripRow { "lone cr", "a\rb\rc", 5, "a\rb\rcZ" },
        RoundTripRow { "mixed", "a\nb\r\nc\rd", 2, "a\nZb\r\nc\rd" },
        RoundTripRow { "noBreakSpacesAndTabs",
            "a\xC2\xA0"
            "b\tc\r\n\xC2\xA0x",
            0,
            "Za\xC2\xA0"
            "b\tc\r\n\xC2\xA0x" },
        RoundTripRow { "newLineTakesTheFilesEnd", "x\r\ny", 1, "xZ\r\ny" }),
    [](const ::testing::TestParamInfo<RoundTripRow> &row) {
        std::string s = row.param.name;
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so "lone
        // cr" becomes "lone_cr".
        std::replace(s.begin(), s.end(), ' ', '_');
        return s;
    });

TEST(EditorLineEnds, ANewLineInACrlfNoteEndsInCrlf)
{
    EditorRig rig;
    rig.load("one\r\ntwo");
    rig.caretAt(3);
    QTest::keyClick(&rig.view, Qt::Key_Return);
    QTest::keyClicks(&rig.view, "new");
    EXPECT_EQ(rig.view.currentText(), "one\r\nnew\r\ntwo");
    rig.caretAt(rig.doc().findBlockByNumber(2).position());
    // "one" and "new" each count five units with their CR and LF, so the third line starts at 10.
    EXPECT_EQ(rig.view.selectionLocation(), 10) << "positions count the saved text's units";
}

} // namespace
