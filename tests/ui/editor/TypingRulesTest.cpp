// The rewrites typing triggers, as rows of (text and caret before, keys, text and caret after,
// text after one undo), with real key events and today pinned to Monday 2026-07-13.
#include "CaretText.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

using namespace mirvo;
using namespace mirvo::test;

namespace {

// The dates expected below are counted from this Monday; another day would change the weekday rows
// too.
const QDate kToday(2026, 7, 13);

struct TypingRow
{
    const char *name;
    const char *before;
    // Sent one key at a time, so a rule can fire in the middle of the string.
    const char *keys;
    const char *after;
    // The text one undo leaves: the keys as typed, without the rewrite. Null when nothing was
    // rewritten.
    const char *undone;
};

void PrintTo(const TypingRow &row, std::ostream *os)
{
    *os << row.name;
}

// The recording hook captures this rig by address, so a rig must stay where it was made.
struct TypingRig : EditorRig
{
    int recordings = 0;
    TypingRig()
    {
        view.keys().typingRules().setToday([] { return kToday; });
        view.keys().typingRules().setRecordingHook([this] { ++recordings; });
    }
    // Text as an input method commits it (emoji picker, dead keys, compose).
    void commit(const QString &text)
    {
        QInputMethodEvent e;
        e.setCommitString(text);
        QCoreApplication::sendEvent(&view, &e);
    }
    // Text as a key brings it: a key whose keysym is the character, as the X server sends a key
    // mapped to an emoji, with the whole character (two UTF-16 units above U+FFFF) as its text.
    void key(const QString &text)
    {
        // The key code is 0, so the text alone says what was typed. sendEvent delivers before it
        // returns, which lets the event live on the stack.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QCoreApplication::sendEvent(&view, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, text);
        QCoreApplication::sendEvent(&view, &release);
    }
};

class TypingRules : public ::testing::TestWithParam<TypingRow>
{
};

TEST_P(TypingRules, RewritesTheLineAsTypedAndOneUndoTakesBackTheRewrite)
{
    const TypingRow &row = GetParam();
    TypingRig rig;
    loadMarked(rig, QString::fromUtf8(row.before));
    QTest::keyClicks(&rig.view, row.keys);
    EXPECT_EQ(marked(rig), QString::fromUtf8(row.after));
    // The rewritten text must also have reached the note as content to be saved, not just the
    // view.
    EXPECT_EQ(rig.note.pendingContent(), rig.view.currentText());
    // Where nothing was rewritten, an undo would take back plain typing, which these rows do not
    // describe.
    if (!row.undone)
        return;
    rig.view.undo();
    EXPECT_EQ(rig.view.currentText(), QString::fromUtf8(row.undone));
}

// Box shorthands fire on their last character, date and priority words on the blank after them,
// which stays in the text. A weekday means the next such day from today on, 0 to 6 days ahead:
// Monday gives the 13th, Sunday the 19th. Words already in their final form, like "!hoch", are not
// rewritten, so their undone text is null.
const TypingRow typingRows[] = {
    // Checkbox shorthands.
    { "dashBoxAtLineStart", "|", "-[]", "- [ ] |", "-[]" },
    { "starBoxKeepsTheIndent", "  |", "*[]", "  - [ ] |", "  *[]" },
    { "starAndBlank", "|", "* ", "- [ ] |", "* " },
    { "starAndBlankOnALaterLine", "a\n\t|", "* ", "a\n\t- [ ] |", "a\n\t* " },
    { "textBeforeStarStays", "a |", "* ", "a * |", nullptr },
    { "textBeforeDashBoxStays", "x |", "-[]", "x -[]|", nullptr },

    // Date words.
    { "todayOnATaskLine", "- [ ] Call |", "@heute ", "- [ ] Call >2026-07-13 |", "- [ ] Call @heute " },
    { "wordInCapitals", "|", "@HEUTE ", ">2026-07-13 |", "@HEUTE " },
    { "atNeedNotFollowABlank", "mail|", "@morgen ", "mail>2026-07-14 |", "mail@morgen " },
    { "textAfterTheCaretStays", "|\nnext", "@tomorrow ", ">2026-07-14 |\nnext", "@tomorrow \nnext" },
    { "weekdayOfTodayIsToday", "|", "@montag ", ">2026-07-13 |", "@montag " },
    { "sundayIsSixDaysOn", "|", "@sonntag ", ">2026-07-19 |", "@sonntag " },
    { "sonnabendIsSaturday", "|", "@Sonnabend ", ">2026-07-18 |", "@Sonnabend " },
    { "yesterday", "|", "@gestern ", ">2026-07-12 |", "@gestern " },
    { "unknownWordStays", "|", "@foo ", "@foo |", nullptr },
    { "bareAtStays", "|", "@ ", "@ |", nullptr },

    // Priority words, on task lines only.
    { "twoBangsAreHigh", "- [ ] a |", "!! ", "- [ ] a !hoch |", "- [ ] a !! " },
    { "oneBangIsMedium", "- [ ] a |", "! ", "- [ ] a !mittel |", "- [ ] a ! " },
    { "englishWordIsCanonicalised", "- [ ] a |", "!High ", "- [ ] a !hoch |", "- [ ] a !High " },
    { "canonicalWordStays", "- [ ] a |", "!hoch ", "- [ ] a !hoch |", nullptr },
    { "lowWordStays", "- [ ] a |", "!niedrig ", "- [ ] a !niedrig |", nullptr },
    { "unknownWordAfterBangStays", "- [ ] a |", "!xyz ", "- [ ] a !xyz |", nullptr },
    { "plainLineKeepsBangs", "a |", "!! ", "a !! |", nullptr },

    // Typing on a task's prefix lands in the title.
    { "caretAtTheLineStartOfATask", "|- [ ] a", "x", "- [ ] x|a", nullptr },
    { "caretInsideTheBox", "- [| ] a", "x", "- [ ] x|a", nullptr },
    { "caretOnTheBulletAfterAnIndent", "  |- [ ] a", "x", "  - [ ] x|a", nullptr },
    { "caretBeforeTheIndentStays", "|  - [ ] a", "x", "x|  - [ ] a", nullptr },
};

INSTANTIATE_TEST_SUITE_P(Rows, TypingRules, ::testing::ValuesIn(typingRows),
    [](const auto &row) { return std::string(row.param.name); });

TEST(TypingRulesInputMethod, ComposedLettersAndTheHighestPriority)
{
    TypingRig rig;
    loadMarked(rig, "- [ ] a |");
    QTest::keyClicks(&rig.view, "@");
    // The word arrives by two routes, keys and an input method, so the rule has to read it from
    // the line and not from the keys pressed. It means two days on, 13 + 2 = 15.
    rig.commit(QString::fromUtf8("ü"));
    QTest::keyClicks(&rig.view, "bermorgen ");
    EXPECT_EQ(marked(rig), "- [ ] a >2026-07-15 |");
    QTest::keyClicks(&rig.view, "!!!");
    // A blank committed by an input method completes a word just as a typed one does.
    rig.commit(" ");
    EXPECT_EQ(marked(rig), QString::fromUtf8("- [ ] a >2026-07-15 !höchste |"));
    rig.view.undo();
    // Only the priority is taken back; the date rewritten earlier is a separate undo step and
    // stays.
    EXPECT_EQ(rig.view.currentText(), "- [ ] a >2026-07-15 !!! ");
}

struct EmojiRow
{
    const char *name;
    const char *before;
    const char *committed;
    const char *after;
    // How often the recording hook must have been called.
    int recordings;
};

void PrintTo(const EmojiRow &row, std::ostream *os)
{
    *os << row.name;
}

class RecordingEmoji : public ::testing::TestWithParam<EmojiRow>
{
};

TEST_P(RecordingEmoji, AloneOnItsLineAsksForARecording)
{
    const EmojiRow &row = GetParam();
    for (const bool asKey : { false, true }) {
        SCOPED_TRACE(asKey ? "typed as a key" : "committed by an input method");
        // A new rig for each way of input, so the count starts at 0 and the text is fresh.
        TypingRig rig;
        loadMarked(rig, QString::fromUtf8(row.before));
        if (asKey)
            rig.key(QString::fromUtf8(row.committed));
        else
            rig.commit(QString::fromUtf8(row.committed));
        EXPECT_EQ(marked(rig), QString::fromUtf8(row.after));
        EXPECT_EQ(rig.recordings, row.recordings);
    }
}

// When the emoji is alone on its line, it and any blanks before it vanish and one recording is
// asked for. After other text it is ordinary input and stays. With the variation selector it is
// three UTF-16 units, two for the emoji and one for U+FE0F, and all of them must go.
const EmojiRow emojiRows[] = {
    { "alone", "a\n|", "\U0001F399", "a\n|", 1 },
    { "withVariationSelector", "|", "\U0001F399\uFE0F", "|", 1 },
    { "blanksBeforeGoToo", "x\n  |\ny", "\U0001F399", "x\n|\ny", 1 },
    { "afterTextStays", "Note |", "\U0001F399", "Note \U0001F399|", 0 },
};

INSTANTIATE_TEST_SUITE_P(Rows, RecordingEmoji, ::testing::ValuesIn(emojiRows),
    [](const auto &row) { return std::string(row.param.name); });

TEST(TypingRulesPaste, PastedBlankCompletesADateWord)
{
    TypingRig rig;
    loadMarked(rig, "@heute|");
    QClipboard *clipboard = QApplication::clipboard();
    // The clipboard is shared beyond this test, so its text is kept and put back right after the
    // paste, before any check.
    const QString saved = clipboard->text();
    clipboard->setText(QStringLiteral(" "));
    rig.view.paste();
    clipboard->setText(saved);
    EXPECT_EQ(marked(rig), ">2026-07-13 |");
    rig.view.undo();
    EXPECT_EQ(rig.view.currentText(), "@heute ");
}

} // namespace
